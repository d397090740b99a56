// A full refresh of a 10,000-row rank list: the ranking and snapshot replies parsed into the tables
// (rows filtered, formatted, matched to the snapshot by code), change directions against the
// previous fill, the sort by the header's column, the list control rebuilt and one page painted.
// The baseline does the same work with the plainest means: it parses the same replies, formats the
// same 26 strings per row, sorts an index of them by code and paints one page of a plain QPainter grid.
// The UI thread's part (the rows the reply thread built and sorted put into the list, one page
// painted) is reported on its own. Both figures are printed beside their goals (bench/README.md).
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_RANK.pb.h"
#include "bench/support/MemoryCanvas.h"
#include "bench/support/Goals.h"
#include "bench/support/RatioReporter.h"
#include "common/Format.h"
#include "market/QuoteListDlg.h"
#include "market/RankRows.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIManager.h"
#include "platform/win/UiThread.h"

namespace {

constexpr int kRows = 10000;
constexpr int kWidth = 1360;
constexpr int kHeight = 700;
constexpr int kRowHeight = 30;
const int kWidths[SLC_COUNT] = {40, 44, 0, 66, 100, 66, 66, 66, 0, 0, 86, 80, 86, 64, 54, 64, 76, 76, 64, 64, 64, 64, 62, 0, 120, 60};

struct Replies {
  std::string rank;
  std::string detail;
  std::unordered_map<std::string, StockFacts> facts;
};

// The same market every time: codes, prices and a tick of change between two refreshes.
const Replies& MakeReplies(int tick) {
  static Replies replies[2];
  Replies& r = replies[tick & 1];
  if (!r.rank.empty()) return r;
  QZ::QZ_VXN_ASK_STOCK_RANK_RES rank;
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES detail;
  for (int i = 0; i < kRows; ++i) {
    char code[16];
    std::snprintf(code, sizeof(code), "SH%06d", (i * 7919) % 1000000);
    const double price = 0.5 + (i % 4000) / 10.0 + (tick & 1) * 0.01 * (i % 3);
    auto* item = rank.add_m_stockdetailay();
    item->set_m_stockid(code);
    item->set_m_newprice(price);
    item->set_m_high(price * 1.03);
    item->set_m_low(price * 0.97);
    item->set_m_open(price * 0.99);
    item->set_m_lastclose(price * 0.995);
    item->set_m_volume(1000 + i * 13);
    item->set_m_yearhigh(price * 1.5);
    item->set_m_yearlow(price * 0.6);
    item->set_m_buyprice1(price - 0.01);
    item->set_m_sellprice1(price + 0.01);
    item->set_m_rate((i % 200 - 100) / 10.0);
    item->set_m_rise(price * 0.005);
    auto* d = detail.add_m_stockdetailay();
    d->set_m_stockid(code);
    d->set_m_newprice(price);
    d->set_m_volume(1000 + i * 13);
    d->set_m_dalltrade(price * (1000 + i * 13) * 100);
    d->set_m_i64totalequity(100000000LL + i * 1000);
    d->set_m_i64float(80000000LL + i * 1000);
    d->set_m_dearningspershare((i % 50 - 5) / 10.0);
    d->set_m_dliangbi(0.5 + (i % 20) / 10.0);
    d->set_m_ilimitbus(i % 3 == 0 ? 4 : 0);
    d->set_m_dannulinterest(0.05);
    StockFacts f;
    f.name = "Company " + std::to_string(i);  // no "ST" in it: such names are not listed
    f.bFlagY = true;
    f.bHasIndustries = true;
    f.industries = "Banks,Finance";
    r.facts[code] = f;
  }
  r.rank = rank.SerializeAsString();
  r.detail = detail.SerializeAsString();
  return r;
}

// The rank list's quote list, as its skin makes it, in a paint manager without a window.
struct ListScene {
  CPaintManagerUI manager;
  CListExUI* list = nullptr;
  ListScene() {
    list = new CListExUI();
    for (int c = 0; c < SLC_COUNT; ++c) {
      auto* item = new CListContainerHeaderItemUI();
      if (kWidths[c] == 0) item->SetVisible(false);
      item->SetFixedWidth(kWidths[c]);
      list->Add(item);
    }
    manager.AttachDialog(list);
    list->InitListCtrl();
  }
};

std::vector<StockFacts> FactsOf(const std::unordered_map<std::string, StockFacts>& table,
                                const std::vector<StockCode>& codes) {
  std::vector<StockFacts> facts;
  facts.reserve(codes.size());
  for (const StockCode& code : codes) {
    auto it = table.find(std::string(code.view()));
    facts.push_back(it == table.end() ? StockFacts() : it->second);
  }
  return facts;
}

// The network thread's part: both replies into the current table.
void ReadReplies(const Replies& r, StockListTable& current, StockListTable& previous) {
  std::vector<StockRankRow> ranked;
  std::string error;
  ParseStockRankReply(r.rank, &ranked, &error);
  std::vector<StockCode> codes;
  codes.reserve(ranked.size());
  for (const auto& row : ranked) codes.push_back(row.code);
  StockListTable fresh;
  BuildRankTable(ranked, FactsOf(r.facts, codes), "", &fresh);
  previous.Swap(current);
  current.Swap(fresh);
  std::vector<QuoteDetailRow> snapshot;
  ParseStockDetailReply(r.detail, &snapshot, &error);
  codes.clear();
  for (const auto& row : snapshot) codes.push_back(row.code);
  MergeSnapshotIntoTable(snapshot, FactsOf(r.facts, codes), &current);
}

// The rest of the reply thread's part, as the rank list does it before it posts: the rows to show
// built from the table, sorted by the header's column, and their texts made for the list.
std::vector<ListTextRow> PrepareShownRows(const StockListTable& current, const StockListTable& previous) {
  std::vector<ShownStockRow> rows = BuildShownRows(current, previous, RowFilter::RankList);
  SortShownRows(rows, SLC_CODE, 2, true);
  return StockListTextRows(rows);
}

// The UI thread's part: the prepared rows put into the list, one page painted.
void ShowAndPaint(ListScene& scene, krvbench::MemoryCanvas& canvas, std::vector<ListTextRow> rows) {
  ShowStockListRows(scene.list, std::move(rows));
  scene.manager.SetLayoutRect(RECT{0, 0, kWidth, kHeight});
  scene.manager.Paint(canvas.dc.GetSafeHdc(), RECT{0, 0, kWidth, kHeight});
}

void BM_RankListRefresh(benchmark::State& state) {
  InitUi();
  ListScene scene;
  krvbench::MemoryCanvas canvas(kWidth, kHeight);
  StockListTable current, previous;
  int tick = 0;
  for (auto _ : state) {
    ReadReplies(MakeReplies(tick++), current, previous);
    const StockListTable shownTable = current;  // the page builds its rows from a copy of its table
    ShowAndPaint(scene, canvas, PrepareShownRows(shownTable, previous));
  }
  state.counters["rows"] = scene.list->GetCount();
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_RankListUiThread(benchmark::State& state) {
  InitUi();
  ListScene scene;
  krvbench::MemoryCanvas canvas(kWidth, kHeight);
  // Two refreshes in turn, so that every pass changes the rows as a refresh does.
  StockListTable current[2], previous[2];
  ReadReplies(MakeReplies(0), current[0], previous[0]);
  ReadReplies(MakeReplies(1), current[0], previous[0]);
  ReadReplies(MakeReplies(1), current[1], previous[1]);
  ReadReplies(MakeReplies(0), current[1], previous[1]);
  const std::vector<ListTextRow> rows[2] = {PrepareShownRows(current[0], previous[0]),
                                            PrepareShownRows(current[1], previous[1])};
  int tick = 0;
  for (auto _ : state) {
    // The copy stands for the rows the reply thread hands over; it is not the UI thread's work.
    state.PauseTiming();
    std::vector<ListTextRow> handed = rows[tick & 1];
    state.ResumeTiming();
    ShowAndPaint(scene, canvas, std::move(handed));
    ++tick;
  }
  state.counters["rows"] = scene.list->GetCount();
}

using BareRow = std::array<std::string, SLC_COUNT>;

// The baseline's work before painting: the same replies parsed, 26 strings formatted per row, and an
// index of the rows sorted by code.
void BareRowsInOrder(const Replies& r, std::vector<BareRow>& rows, std::vector<int>& order) {
  QZ::QZ_VXN_ASK_STOCK_RANK_RES rank;
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES detail;
  rank.ParseFromString(r.rank);
  detail.ParseFromString(r.detail);
  rows.assign(static_cast<size_t>(rank.m_stockdetailay_size()), BareRow());
  char text[64];
  for (int i = 0; i < rank.m_stockdetailay_size(); ++i) {
    const auto& a = rank.m_stockdetailay(i);
    const auto& d = detail.m_stockdetailay(i);  // the baseline knows the replies line up
    const double v[SLC_COUNT] = {0, double(i + 1), 0, 0, 0, a.m_newprice(), a.m_rise(), a.m_rate(), a.m_buyprice1(),
                                 a.m_sellprice1(), double(d.m_i64totalequity()) * a.m_newprice(), a.m_volume(),
                                 d.m_dalltrade(), a.m_volume() * 100 / double(d.m_i64float()) * 100, d.m_dliangbi(),
                                 a.m_newprice() / d.m_dearningspershare(), a.m_yearhigh(), a.m_yearlow(), a.m_open(),
                                 a.m_lastclose(), a.m_high(), a.m_low(),
                                 (a.m_high() - a.m_low()) / a.m_lastclose() * 100, d.m_dannulinterest() * 100, 0, 0};
    BareRow& row = rows[static_cast<size_t>(i)];
    for (int c = 0; c < SLC_COUNT; ++c) {
      std::snprintf(text, sizeof(text), "%.2f", v[c]);
      row[c] = text;
    }
    row[SLC_FULL_CODE] = row[SLC_CODE] = a.m_stockid();
    row[SLC_NAME] = r.facts.at(a.m_stockid()).name;
  }
  order.resize(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return rows[x][SLC_CODE] < rows[y][SLC_CODE]; });
}

// The baseline: the rows above, then one page of a plain grid.
void BM_BareRefresh(benchmark::State& state) {
  InitUi();  // text needs the application's fonts; with interleaving the baseline may run first
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  std::vector<BareRow> rows;
  std::vector<int> order;
  int tick = 0;
  for (auto _ : state) {
    BareRowsInOrder(MakeReplies(tick++), rows, order);
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::black);
    p.setPen(Qt::white);
    const int visible = kHeight / kRowHeight;
    for (int r = 0; r < visible && r < static_cast<int>(order.size()); ++r) {
      const BareRow& row = rows[static_cast<size_t>(order[static_cast<size_t>(r)])];
      int x = 0;
      for (int c = 0; c < SLC_COUNT; ++c) {
        if (!kWidths[c]) continue;
        p.drawText(QRect(x, r * kRowHeight, kWidths[c], kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromLatin1(row[c].c_str()));
        x += kWidths[c];
      }
    }
    p.end();
    benchmark::DoNotOptimize(image.bits());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Before timing: the baseline lists the same stocks in the same order as the rank list.
void CheckBaselineOrder() {
  StockListTable current, previous;
  ReadReplies(MakeReplies(0), current, previous);
  const std::vector<ListTextRow> shown = PrepareShownRows(current, previous);
  std::vector<BareRow> rows;
  std::vector<int> order;
  BareRowsInOrder(MakeReplies(0), rows, order);
  bool same = shown.size() == order.size();
  for (size_t i = 0; same && i < shown.size(); ++i) {
    same = shown[i].texts[SLC_FULL_CODE] == rows[static_cast<size_t>(order[i])][SLC_FULL_CODE];
  }
  if (!same) {
    std::printf("the baseline does not list the rank list's rows in its order (%zu rows against %zu)\n",
                order.size(), shown.size());
    std::exit(1);
  }
}

BENCHMARK(BM_RankListRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankListUiThread)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(
      argc, argv,
      [] {
        MakeReplies(0);  // built before timing
        MakeReplies(1);
        CheckBaselineOrder();
      },
      [](const krvbench::RatioReporter& times) {
        if (const auto r = times.Ratio("BM_RankListRefresh", "BM_BareRefresh")) {
          krvbench::PrintFigure(krvbench::goals::kRankListRefresh, "rank list refresh / bare baseline, 10,000 rows", *r);
        }
        if (const auto ui = times.TimeOf("BM_RankListUiThread")) {
          krvbench::PrintFigure(krvbench::goals::kRankListUiThread, "UI thread part of the refresh, 10,000 rows (CPU)", *ui);
        }
      });
}
