// Pushed quotes applied to the stock page: 1,000 snapshots of the page's stock, each setting the
// header, the ten-level order book with its split bar, and inserting one row at the top of a trade
// list of 2,000 rows (the real windows, shown offscreen), each push carried through to the painted
// page: the messages pumped after every push, so that the page repaints what the push changed. The
// baseline formats the same texts with snprintf, inserts the same rows into a std::deque and draws
// the header, the book, the split bar and the trade rows in view with QPainter into an image of the
// page's size after every push. Before anything is timed one push goes through both, and the baseline's
// texts must be the ones the page shows. The program prints the ratio beside its goal
// (bench/README.md) and the mean UI-thread time per push.
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QString>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Goals.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/SkinnedUi.h"
#include "common/DateTime.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "stockpage/HandicapDlg.h"
#include "stockpage/TradeFilesDlg.h"
#include "stockpage/TradeMngDlg.h"

namespace {

constexpr int kPushes = 1000;
constexpr int kTradeRows = 2000;
const StockCode kStock("SH600519");

// The pushes of one run: the day volume grows by a few lots each time, the price and the book move.
std::vector<CStockPanKou> MakePushes(int64_t firstVolume) {
  std::vector<CStockPanKou> pushes(kPushes);
  for (int i = 0; i < kPushes; ++i) {
    CStockPanKou& q = pushes[i];
    q.m_Code = kStock;
    q.m_Time = 1765775845 + i;
    q.m_LastClose = 1500;
    q.m_NewPrice = 1500 + (i % 37) * 0.05 - 0.9;
    q.m_Volume = firstVolume + (i + 1) * 7;
    for (int l = 0; l < 10; ++l) {
      q.m_Buy[l] = {20 + (i * 13 + l * 7) % 900, q.m_NewPrice - 0.05 * (l + 1), 0};
      q.m_Sell[l] = {20 + (i * 17 + l * 11) % 900, q.m_NewPrice + 0.05 * (l + 1), 0};
    }
  }
  return pushes;
}

// The stock page with its children, showing kStock, its trade list filled to kTradeRows.
struct PageScene {
  CWnd owner;
  std::unique_ptr<CTradeMngDlg> page;
  CHandicapDlg* ticks = nullptr;
  int64_t volume = 1000;

  PageScene() {
    // A code table of the usual size, so that the header's name is found as in the program.
    StockInfoMap table;
    for (int i = 0; i < 3000; ++i) {
      char code[16];
      std::snprintf(code, sizeof code, "SH%06d", 600000 + i);
      CStockInfo info;
      CopyBoundedText(info.szCode, sizeof info.szCode, code);
      CopyBoundedText(info.szName, sizeof info.szName, i == 519 ? "贵州茅台" : "华科股份");
      table[StockCode(code)] = info;
    }
    theClientAsk.SetStockTable(table);
    // The page is a child window, as in the main window.
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &::DefWindowProcA;
    wc.lpszClassName = "KrvBenchOwner";
    ::RegisterClassExA(&wc);
    owner.Attach(::CreateWindowExA(0, "KrvBenchOwner", "bench", WS_POPUP, 0, 0, 1360, 740, nullptr, nullptr,
                                   nullptr, nullptr));
    page = std::make_unique<CTradeMngDlg>(&owner);
    if (!page->Create(CTradeMngDlg::kTemplateId, &owner)) std::abort();
    ::SetWindowPos(page->GetSafeHwnd(), nullptr, 0, 0, 1360, 740, SWP_NOZORDER | SWP_NOACTIVATE);
    page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kStock), 0);
    ticks = page->GetTicksPage();
    // The stock's first snapshot (which would load the lists from the server), then a day's trades.
    CStockPanKou first = MakePushes(volume)[0];
    page->OnQuotePush(first);
    ticks->OnQuotePush(first);
    volume = first.m_Volume;
    CListExUI* list = ticks->GetTradeList();
    for (int r = 0; r < kTradeRows; ++r) {
      auto* row = new CListTextExtElementUI;
      row->SetFixedHeight(CHandicapDlg::kRowHeight);
      row->SetText(TRADE_COL_TIME, "10:31:07", 0);
      row->SetText(TRADE_COL_PRICE, "1500.25", 0);
      row->SetText(TRADE_COL_VOLUME, "35", 0);
      list->Add(row);
    }
    ::ShowWindow(owner.GetSafeHwnd(), SW_SHOW);
    PumpMessages();
  }
};

// Counts the paints Qt delivers, so that the benchmark can tell that the page did paint.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    paints += e->type() == QEvent::Paint;
    return false;
  }
};

PageScene& Scene() {
  static PageScene scene;
  return scene;
}

void BM_StockPagePushes(benchmark::State& state) {
  PageScene& scene = Scene();
  PaintCounter counter;
  QCoreApplication::instance()->installEventFilter(&counter);
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<CStockPanKou> pushes = MakePushes(scene.volume);
    scene.volume = pushes.back().m_Volume;
    state.ResumeTiming();
    // What the UI thread does for WM_QUOTE_PUSH at the page and at its trade ticks.
    for (const CStockPanKou& q : pushes) {
      scene.page->OnQuotePush(q);
      scene.ticks->OnQuotePush(q);
      PumpMessages();
    }
  }
  QCoreApplication::instance()->removeEventFilter(&counter);
  state.counters["rows"] = scene.ticks->GetTradeList()->GetCount();
  state.counters["paints"] = counter.paints;
  if (counter.paints == 0) state.SkipWithError("the page never painted");
}

// The baseline's paint after a push: the page cleared, then every text in its own cell.
template <typename Rows>
void PaintPlainPage(QImage& image, const std::array<std::string, 4>& header, const std::array<std::string, 40>& levels,
                    const std::array<std::string, 2>& bar, const Rows& rows, int visibleRows) {
  QPainter p(&image);
  p.fillRect(image.rect(), Qt::black);
  p.setPen(Qt::white);
  auto text = [&](int x, int y, const std::string& s) {
    p.drawText(QRect(x, y, 120, 20), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(s.data(), int(s.size())));
  };
  for (int i = 0; i < 4; ++i) text(10 + 130 * i, 5, header[i]);
  for (int i = 0; i < 40; ++i) text(10 + 130 * (i % 2), 40 + 20 * (i / 2), levels[i]);
  for (int i = 0; i < 2; ++i) text(10 + 130 * i, 450, bar[i]);
  int y = 40;
  for (int r = 0; r < visibleRows && r < static_cast<int>(rows.size()); ++r, y += 20) {
    for (int c = 0; c < 5; ++c) text(300 + 90 * c, y, rows[r][c]);
  }
}

// One push the baseline's way: the same texts with snprintf into strings kept in place, and the
// trade row into a deque of five strings each. volume is the day volume of the push before.
void PlainPush(const CStockPanKou& q, int64_t& volume, std::array<std::string, 4>& header,
               std::array<std::string, 40>& levels, std::array<std::string, 2>& bar,
               std::deque<std::array<std::string, 5>>& rows) {
  char text[64];
  const char* fmt = q.m_NewPrice >= 1 ? "%.2f" : "%.4f";
  std::snprintf(text, sizeof text, "%s(%s.%s)", "贵州茅台", "SH", "600519");
  header[0] = text;
  std::snprintf(text, sizeof text, fmt, q.m_NewPrice);
  header[1] = text;
  std::snprintf(text, sizeof text, fmt, q.m_NewPrice - q.m_LastClose);
  header[2] = text;
  std::snprintf(text, sizeof text, "%.2f%%", (q.m_NewPrice - q.m_LastClose) / q.m_LastClose * 100);
  header[3] = text;
  int64_t buy = 0, sell = 0;
  for (int l = 0; l < 10; ++l) {
    const PanKouLevel* side[2] = {&q.m_Buy[l], &q.m_Sell[l]};
    for (int s = 0; s < 2; ++s) {
      std::snprintf(text, sizeof text, fmt, side[s]->m_Price);
      levels[s * 20 + l * 2] = text;
      std::snprintf(text, sizeof text, "%d手", side[s]->m_Volume);
      levels[s * 20 + l * 2 + 1] = text;
    }
    buy += q.m_Buy[l].m_Volume;
    sell += q.m_Sell[l].m_Volume;
  }
  std::snprintf(text, sizeof text, "%.2f%%", buy * 100.0 / (buy + sell));
  bar[0] = text;
  std::snprintf(text, sizeof text, "%.2f%%", sell * 100.0 / (buy + sell));
  bar[1] = text;
  std::array<std::string, 5> row;
  const int64_t shown = q.m_Time + kProtocolZoneOffset;  // the page reads times at UTC+8
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(shown / 3600 % 24), int(shown / 60 % 60), int(shown % 60));
  row[0] = text;
  std::snprintf(text, sizeof text, fmt, q.m_Buy[0].m_Price);
  row[1] = text;
  std::snprintf(text, sizeof text, fmt, q.m_Sell[0].m_Price);
  row[2] = text;
  std::snprintf(text, sizeof text, fmt, q.m_NewPrice);
  row[3] = text;
  std::snprintf(text, sizeof text, "%lld", static_cast<long long>(q.m_Volume - volume));
  row[4] = text;
  volume = q.m_Volume;
  if (rows.size() > 200) rows.pop_back();
  rows.push_front(std::move(row));
}

// The baseline: every push formatted as above and the page painted plainly after it.
void BM_PlainPushes(benchmark::State& state) {
  InitUi();  // text needs the application's fonts
  QImage image(1360, 740, QImage::Format_RGB32);
  const int visibleRows = (Scene().ticks->GetTradeList()->GetPos().bottom - Scene().ticks->GetTradeList()->GetPos().top) / CHandicapDlg::kRowHeight;
  std::deque<std::array<std::string, 5>> rows(kTradeRows);
  std::array<std::string, 4> header;    // name, price, change, rate
  std::array<std::string, 40> levels;   // price and volume of ten bid and ten ask levels
  std::array<std::string, 2> bar;
  int64_t volume = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<CStockPanKou> pushes = MakePushes(volume);
    state.ResumeTiming();
    for (const CStockPanKou& q : pushes) {
      PlainPush(q, volume, header, levels, bar, rows);
      PaintPlainPage(image, header, levels, bar, rows, visibleRows);
    }
    benchmark::DoNotOptimize(rows.front().data());
    benchmark::DoNotOptimize(levels.data());
    benchmark::DoNotOptimize(header.data());
    benchmark::DoNotOptimize(bar.data());
  }
}

// Before timing: one push through the page and the same push the baseline's way must leave the same
// texts in the header, the ten levels of either side, the split bar and the new top trade row.
void CheckSameTexts() {
  PageScene& scene = Scene();
  const CStockPanKou q = MakePushes(scene.volume)[0];
  int64_t volume = scene.volume;
  scene.page->OnQuotePush(q);
  scene.ticks->OnQuotePush(q);
  PumpMessages();
  scene.volume = q.m_Volume;
  std::deque<std::array<std::string, 5>> rows(kTradeRows);
  std::array<std::string, 4> header;
  std::array<std::string, 40> levels;
  std::array<std::string, 2> bar;
  PlainPush(q, volume, header, levels, bar, rows);

  int compared = 0, differing = 0;
  auto compare = [&](const std::string& what, const char* shown, const std::string& plain) {
    ++compared;
    if (shown && plain == shown) return;
    if (++differing <= 10)
      std::printf("  %s: the page shows \"%s\", the baseline \"%s\"\n", what.c_str(), shown ? shown : "(none)",
                  plain.c_str());
  };
  auto compareLabel = [&](CUIDialog* dialog, const std::string& name, const std::string& plain) {
    CControlUI* control = dialog ? dialog->GetPaintManager().FindControl(name.c_str()) : nullptr;
    const CDuiString text = control ? control->GetText() : CDuiString();
    compare(name, control ? text.GetString() : nullptr, plain);
  };
  const char* const headerNames[4] = {"stockname", "stockprice", "stockrise", "stockrate"};
  for (int i = 0; i < 4; ++i) compareLabel(scene.page.get(), headerNames[i], header[i]);
  CTradeFilesDlg* book = scene.page->GetOrderBook();
  const char* const sides[2] = {"Buy", "Sell"};
  for (int side = 0; side < 2; ++side) {
    for (int l = 0; l < 10; ++l) {
      compareLabel(book, sides[side] + std::string("Price") + std::to_string(l), levels[side * 20 + l * 2]);
      compareLabel(book, sides[side] + std::string("Num") + std::to_string(l), levels[side * 20 + l * 2 + 1]);
    }
    compareLabel(book, sides[side] + std::string("Per"), bar[side]);
  }
  CListExUI* trades = scene.ticks->GetTradeList();
  for (int c = 0; c < 5; ++c) compare("trade row 0, column " + std::to_string(c), trades->GetRowText(0, c), rows[0][c]);
  std::printf("one push: %d texts of the page compared with the baseline's, %d differ\n", compared, differing);
  if (differing) {
    std::printf("the baseline does not format the texts the page shows\n");
    std::fflush(stdout);
    scene.page->DestroyWindow();
    theClientAsk.Shutdown();
    std::exit(1);
  }
}

BENCHMARK(BM_StockPagePushes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPushes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  krvbench::TakeQuickCheck(&argc, argv);  // before Qt reads the command line
  if (!krvbench::StartSkinnedUi(&argc, argv, "bench_stockpage")) return 1;
  Scene();  // built before timing
  const int result = krvbench::RunWithRatios(
      argc, argv, [] { CheckSameTexts(); },
      [](const krvbench::RatioReporter& times) {
        const auto page = times.TimeOf("BM_StockPagePushes");
        if (page) std::printf("stock page: %.1f us per push on the UI thread\n", *page * 1000 / kPushes);
        const auto ratio = times.Ratio("BM_StockPagePushes", "BM_PlainPushes");
        if (ratio) krvbench::PrintFigure(krvbench::goals::kStockPagePush, "stock page / plain deque", *ratio);
      });
  Scene().page->DestroyWindow();
  theClientAsk.Shutdown();
  return result;
}
