// The market-index panel on real windows against the local market server on loopback: which charts
// the 5-second refresh asks for at a given clock, the forced refresh, the charts filling from the
// server (with a capture and a few pixel checks), error replies, Esc and Enter, and a panel
// destroyed while its replies are still on the way.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "chart/MarketIndexDlg.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ReplyRecords.h"
#include "platform/gdi/AfxDC.h"
#include "ui/Theme.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/support/Deadline.h"
#include "tests/support/LocalTimes.h"
#include "tests/support/RoundTrip.h"
#include "tests/support/TempAppDir.h"
#include "tests/window/TestWindow.h"
#include "tests/indexpages/IndexServer.h"
#include "tools/marketsim/MarketServer.h"

namespace {

using namespace std::chrono_literals;

// A moment in the UTC-clock frame of GetUtcClockTime: its local reading shows hh:mm UTC on a
// Wednesday in January (no daylight time anywhere).
// The UTC-clock frame: its reading at UTC+8 shows the UTC wall clock.
__time64_t UtcClock(int hour, int minute) { return Market(2026, 1, 14, hour, minute, 0); }

std::vector<StockCode> Codes(std::initializer_list<const char*> texts) {
  std::vector<StockCode> out;
  for (const char* t : texts) out.emplace_back(t);
  return out;
}

TEST(MiniChartRefreshRuleTest, OnlyMarketsInSessionAreAskedUnlessForced) {
  struct Case {
    int hour, minute;
    bool cn, hk, us;
  } cases[] = {
      {2, 0, true, true, false},    // 10:00 in Beijing and Hong Kong
      {3, 45, false, true, false},  // 11:45: Shanghai at lunch, Hong Kong trading
      {7, 30, false, true, false},  // 15:30
      {15, 0, false, false, true},  // 10:00 in New York
      {10, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
    const __time64_t t = UtcClock(c.hour, c.minute);
    EXPECT_EQ(ShouldRefreshMiniChart(false, StockCode("SH000001"), t), c.cn);
    EXPECT_EQ(ShouldRefreshMiniChart(false, StockCode("HKHSI"), t), c.hk);
    EXPECT_EQ(ShouldRefreshMiniChart(false, StockCode("US_S_DJINDEX"), t), c.us);
    EXPECT_TRUE(ShouldRefreshMiniChart(true, StockCode("US_S_DJINDEX"), t));
  }
}

class MarketIndexPanelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitUi();
    InitLog();
    // The chart headers name their index from the code table.
    s_server = StartIndexServer(100).release();
    ASSERT_NE(s_server, nullptr);
  }
  static void TearDownTestSuite() {
    theClientAsk.Shutdown();
    s_server->Stop();
    delete s_server;
  }

  void SetUp() override { s_server->ClearReceived(); }
  void TearDown() override { s_server->Script().SetReplyDelay(ASK_TICK, 0ms); }

  // A panel on a 900 x 600 parent, shown.
  std::unique_ptr<CMarketIndexDlg> MakePanel(const std::vector<StockCode>& codes, int refreshMs,
                                             CMarketIndexDlg::Clock clock = CMarketIndexDlg::Clock()) {
    auto panel = std::make_unique<CMarketIndexDlg>(refreshMs, std::move(clock));
    panel->SetIndexCodes(codes);
    EXPECT_TRUE(panel->Create(CMarketIndexDlg::kTemplateId, &m_parentWnd));
    panel->MoveWindow(0, 0, 900, 600);
    panel->ShowWindow(SW_SHOW);
    return panel;
  }

  // The tests wait with krvtest::RoundTrip(false): without pumping, for an answer that is no chart, so
  // no tick ask to count. This one waits for a chart of its own (SZ399005 is on no panel), held back
  // as long as the panels'.
  static bool TickRoundTrip() {
    return krvtest::AwaitAnswer(
        [](NetMsgCallback cb) { theClientAsk.AskTick(0, 0, false, std::move(cb), StockCode("SZ399005")); }, false);
  }

  static bool TickAskFor(const marketsim::ReceivedEntry& e, const char* code) {
    if (e.askType != ASK_TICK) return false;
    QZ::QZ_VXN_ASK_TICK_REQ req;
    return req.ParseFromString(e.payload) && StockCode(req.m_stockid().c_str()) == StockCode(code);
  }

  static size_t TickAsks(const char* code) {
    return s_server->ReceivedCount([code](const marketsim::ReceivedEntry& e) { return TickAskFor(e, code); });
  }

  static marketsim::MarketServer* s_server;
  TempAppDir m_dir;
  RecordingWindow m_parent{WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 900, 600}};
  CWnd m_parentWnd;

 public:
  MarketIndexPanelTest() { m_parentWnd.Attach(m_parent.hwnd()); }
  ~MarketIndexPanelTest() override { m_parentWnd.Detach(); }
};

marketsim::MarketServer* MarketIndexPanelTest::s_server = nullptr;

TEST_F(MarketIndexPanelTest, TheTimerAsksOnlyForChartsInSessionAndOnlyWhileVisible) {
  // 11:45 Beijing time: Hong Kong trades, Shanghai is at lunch, New York is closed.
  auto panel = MakePanel(Codes({"SH000001", "HKHSI", "US_S_DJINDEX"}), 40, [] { return UtcClock(3, 45); });
  ASSERT_TRUE(s_server->WaitReceived([](const marketsim::ReceivedEntry& e) { return e.askType == ASK_TICK; }, 3,
                                     krvtest::kHangDeadline));
  PumpMessages();
  EXPECT_GE(TickAsks("HKHSI"), 3u);
  EXPECT_EQ(TickAsks("SH000001"), 0u);
  EXPECT_EQ(TickAsks("US_S_DJINDEX"), 0u);

  // Hidden, the timer goes on ticking but asks nothing. What a tick asked before the hide is still on
  // its way: the round trips bring it to the server before the count starts, the second one also
  // what a tick that looked at the panel just before the hide sent while the first was out.
  panel->ShowWindow(SW_HIDE);
  ASSERT_TRUE(krvtest::RoundTrip(false));
  ASSERT_TRUE(krvtest::RoundTrip(false));
  s_server->ClearReceived();
  {
    // A shown panel with the same period on the same timer pool: once it has asked three times, the
    // hidden one's timer has had its chances too.
    auto witness = MakePanel(Codes({"SZ399006"}), 40, [] { return UtcClock(2, 0); });
    ASSERT_TRUE(s_server->WaitReceived([](const marketsim::ReceivedEntry& e) { return TickAskFor(e, "SZ399006"); }, 3,
                                       krvtest::kHangDeadline));
    witness->DestroyWindow();
  }
  ASSERT_TRUE(krvtest::RoundTrip(false));
  EXPECT_EQ(TickAsks("HKHSI"), 0u);

  // A page refresh asks every chart at once, in session or not.
  panel->SendMessage(WM_PAGE_REFRESH, 0, 0);
  for (const char* code : {"SH000001", "HKHSI", "US_S_DJINDEX"}) {
    EXPECT_TRUE(s_server->WaitReceived([code](const marketsim::ReceivedEntry& e) { return TickAskFor(e, code); }, 1,
                                       krvtest::kHangDeadline))
        << code;
  }
}

TEST_F(MarketIndexPanelTest, WithoutCodesThePanelIsBlackAndAsksNothing) {
  auto panel = MakePanel({}, 20, [] { return UtcClock(2, 0); });
  EXPECT_EQ(panel->GetChartCount(), 0);
  panel->SendMessage(WM_PAGE_REFRESH, 0, 0);
  ASSERT_TRUE(krvtest::RoundTrip(false));
  EXPECT_EQ(s_server->ReceivedCount([](const marketsim::ReceivedEntry& e) { return e.askType == ASK_TICK; }), 0u);
  ::InvalidateRect(panel->GetSafeHwnd(), nullptr, FALSE);
  PumpMessages();
  const std::string path = TestArtifactDir() + "market_index_panel_empty.png";
  ASSERT_TRUE(CaptureWindowToPng(panel->GetSafeHwnd(), path.c_str()));
  QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  for (QPoint p : {QPoint(5, 5), QPoint(450, 300), QPoint(299, 100), QPoint(890, 590)}) {
    EXPECT_EQ(QColor(image.pixel(p)), QColor(Qt::black)) << p.x() << "," << p.y();
  }
}

TEST_F(MarketIndexPanelTest, ChartsFillFromTheServerAndShowTheirDay) {
  auto panel = MakePanel(Codes({"SH000001", "SZ399001", "SZ399006", "SH000016", "SH000300", "SH000688"}),
                         CMarketIndexDlg::kRefreshPeriodMs, [] { return UtcClock(10, 0); });
  panel->PostMessage(WM_PAGE_REFRESH, 0, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] {
    for (const auto& chart : panel->GetCharts())
      if (chart->GetData().points.empty()) return false;
    return true;
  }));
  for (const auto& chart : panel->GetCharts()) {
    SCOPED_TRACE(chart->GetStockCode().c_str());
    EXPECT_LE(chart->GetData().points.size(), 242u);
    EXPECT_GT(chart->GetData().dLastClose, 0);
    EXPECT_TRUE(chart->GetData().bHasScale);
  }
  ::InvalidateRect(panel->GetSafeHwnd(), nullptr, FALSE);
  PumpMessages();
  const std::string path = TestArtifactDir() + "market_index_panel_cn.png";
  ASSERT_TRUE(CaptureWindowToPng(panel->GetSafeHwnd(), path.c_str()));
  QImage image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.width(), 900);
  // Two rows of three: the cell border lines, the price line and volume sticks in each cell.
  EXPECT_EQ(QColor(image.pixel(299, 150)), QColor(0x25, 0x2D, 0x37));
  EXPECT_EQ(QColor(image.pixel(450, 300)), QColor(0x25, 0x2D, 0x37));
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const int x = (i % 3) * 300, y = (i / 3) * 300;
    const TickLineLayout layout = MakeTickLineLayout(x, y, x + 300, y + 300);
    const QRect price(layout.price.left, layout.price.top, layout.price.right - layout.price.left,
                      layout.price.bottom - layout.price.top);
    const QRect volume(layout.volume.left, layout.volume.top + 1, layout.volume.right - layout.volume.left,
                       layout.volume.bottom - layout.volume.top - 2);
    EXPECT_GT(CountColour(image, price, QColor(0xC5, 0xC5, 0xC5)), 40);
    EXPECT_GT(CountColour(image, volume, QColor(0xFB, 0xFB, 0x3F)), 40);
    // The header's name is written in light grey.
    EXPECT_GT(CountColour(image, QRect(x + 10, y, 120, 30), QColor(0xEB, 0xEB, 0xEB)), 10);
  }
}

// At the sizes the index page gets on a 1280 x 800 and a 1600 x 1000 screen, in this system's font,
// the change labels of one chart and the price labels of the chart to its right keep apart: in the
// geometry, and on the screen, where no label pixel comes near the line between two cells.
TEST_F(MarketIndexPanelTest, ScaleLabelsOfNeighbouringChartsKeepApartInTheRealFont) {
  auto panel = MakePanel(Codes({"SH000001", "SZ399001", "SZ399006", "SH000016", "SH000300", "SH000688"}),
                         CMarketIndexDlg::kRefreshPeriodMs, [] { return UtcClock(10, 0); });
  panel->PostMessage(WM_PAGE_REFRESH, 0, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] {
    for (const auto& chart : panel->GetCharts())
      if (!chart->GetData().bHasScale) return false;
    return true;
  }));
  CDC measure;
  ASSERT_TRUE(measure.CreateCompatibleDC(nullptr));
  measure.SelectObject(&theTheme.m_fonts[0]);
  const TickTextWidth width = [&measure](const CString& text) { return static_cast<int>(measure.GetTextExtent(text).cx); };
  const QColor grid(0x25, 0x2D, 0x37);
  for (const auto& [w, h] : {std::pair{1280, 696}, std::pair{1600, 896}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    ::MoveWindow(m_parent.hwnd(), 0, 0, w, h, TRUE);
    panel->MoveWindow(0, 0, w, h);
    ::InvalidateRect(panel->GetSafeHwnd(), nullptr, FALSE);
    PumpMessages();
    const std::string path = TestArtifactDir() + "market_index_panel_" + std::to_string(w) + ".png";
    ASSERT_TRUE(CaptureWindowToPng(panel->GetSafeHwnd(), path.c_str()));
    const QImage image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.width(), w);
    const auto charts = panel->GetCharts();
    for (size_t i = 0; i < charts.size(); ++i) {
      SCOPED_TRACE(charts[i]->GetStockCode().c_str());
      const TickLineLayout& layout = charts[i]->GetLayout();
      ASSERT_EQ(layout.cell.right - layout.cell.left, w / 3);
      std::vector<TickScaleLabel> prices, rates;
      TickPriceScaleLabels(layout, charts[i]->GetData().scale, width, &prices, &rates);
      for (size_t j = 0; j < prices.size(); ++j) {
        EXPECT_GE(prices[j].rc.left - layout.cell.left, kTickLabelClearance) << prices[j].text.GetString();
        EXPECT_GE(layout.cell.right - rates[j].rc.right, kTickLabelClearance) << rates[j].text.GetString();
      }
      if (i % 3 == 2) continue;
      std::vector<TickScaleLabel> nextPrices, nextRates;
      TickPriceScaleLabels(charts[i + 1]->GetLayout(), charts[i + 1]->GetData().scale, width, &nextPrices, &nextRates);
      for (size_t j = 0; j < rates.size(); ++j) {
        EXPECT_GE(nextPrices[j].rc.left - rates[j].rc.right, 2 * kTickLabelClearance)
            << rates[j].text.GetString() << "|" << nextPrices[j].text.GetString();
      }
      // On the screen: beside the line between the cells, over the height of the price scale, only
      // black and the line itself.
      const int line = layout.cell.right - 1;
      int marks = 0;
      for (int y = layout.price.top - 8; y <= layout.price.bottom + 8; ++y) {
        for (int x = line - kTickLabelClearance + 1; x < line + kTickLabelClearance; ++x) {
          const QColor c(image.pixel(x, y));
          if (c != QColor(Qt::black) && c != grid) ++marks;
        }
      }
      EXPECT_EQ(marks, 0) << "label pixels beside the line at x " << line;
    }
  }
}

TEST_F(MarketIndexPanelTest, AnErrorReplyLeavesTheChartAsItWas) {
  auto panel = MakePanel(Codes({"SH000001", "SH999999"}), CMarketIndexDlg::kRefreshPeriodMs);
  panel->SendMessage(WM_PAGE_REFRESH, 0, 0);
  const auto charts = panel->GetCharts();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !charts[0]->GetData().points.empty(); }));
  // The refusal of the unknown code came back before the round trip's answer.
  ASSERT_TRUE(krvtest::RoundTrip(false));
  PumpMessages();
  // The unknown code was refused: no data, no scale, the header still paints its zeros.
  EXPECT_TRUE(charts[1]->GetData().points.empty());
  EXPECT_FALSE(charts[1]->GetData().bHasScale);
  EXPECT_FALSE(charts[1]->ApplyPending());
}

TEST_F(MarketIndexPanelTest, EscGoesBackAndEnterIsSwallowed) {
  auto panel = MakePanel(Codes({"SH000001"}), CMarketIndexDlg::kRefreshPeriodMs);
  RecordingWindow previous(WS_POPUP);
  theClientAsk.SetCurrentPage(nullptr);
  theClientAsk.SetActiveDialog(previous.hwnd());
  theClientAsk.SetActiveDialog(panel->GetSafeHwnd());
  MSG enter{panel->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0};
  EXPECT_TRUE(panel->PreTranslateMessage(&enter));
  PumpMessages();
  EXPECT_EQ(previous.Count(WM_NAV_BACK), 0u);
  MSG esc{panel->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0};
  EXPECT_TRUE(panel->PreTranslateMessage(&esc));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return previous.Count(WM_NAV_BACK) == 1; }));
  EXPECT_TRUE(::IsWindow(panel->GetSafeHwnd()));
  theClientAsk.SetCurrentPage(nullptr);
}

TEST_F(MarketIndexPanelTest, RepliesForADestroyedPanelAreDropped) {
  s_server->Script().SetReplyDelay(ASK_TICK, 300ms);
  auto panel = MakePanel(Codes({"SH000001", "HKHSI", "US_S_SPINDEX"}), 10, [] { return UtcClock(2, 0); });
  const auto charts = panel->GetCharts();
  panel->SendMessage(WM_PAGE_REFRESH, 0, 0);
  ASSERT_TRUE(s_server->WaitReceived([](const marketsim::ReceivedEntry& e) { return e.askType == ASK_TICK; }, 3,
                                     krvtest::kHangDeadline));
  panel->DestroyWindow();
  panel.reset();
  // Held back as long as the panel's, the round trip's answer comes after theirs.
  ASSERT_TRUE(TickRoundTrip());
  PumpMessages();
  for (const auto& chart : charts) EXPECT_FALSE(chart->ApplyPending()) << chart->GetStockCode().c_str();
}

}  // namespace
