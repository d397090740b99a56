// The chart tab against the local market server: a hosted ChartDlg opens a stock, shows today's
// time-share chart, switches to day bars, pages back once, and opens the interval pop-up. Captures
// of each go to the artifacts folder; a few pixels of the candles are checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <memory>

#include "chart/ChartDlg.h"
#include "chart/DayLineDraw.h"
#include "chart/DialogInterval.h"
#include "chart/KlineDlg.h"
#include "chart/TickAndFiveTickDraw.h"
#include "common/AppSettings.h"
#include "common/Log.h"
#include "formula/FormularLibrary.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UICombo.h"
#include "platform/dui/UIResource.h"
#include "platform/gdi/AfxDC.h"
#include "platform/gdi/AfxGdi.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/FileSystem.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/support/Deadline.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TempAppDir.h"
#include "tests/window/TestWindow.h"
#include "tools/marketsim/MarketData.h"
#include "tools/marketsim/MarketServer.h"

namespace {

class ChartEndToEndTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitUi();
    InitLog();
    ASSERT_TRUE(SetSkinZipFromResource());
    ASSERT_TRUE(LoadSkinIndex());
    s_server = s_market.Start(100);
    ASSERT_NE(s_server, nullptr);
  }
  static void TearDownTestSuite() { s_market.Stop(); }
  void SetUp() override {
    // The shipped formula library (packed into the build tree), so that the panes can show formulas.
    g_AppSettings.Load();
    for (const char* name : {"indexdata.dat", "screendata.dat", "klinegroup.dat"}) {
      std::ifstream in(std::string(KRV_BUILD_DIR) + "self/formular/" + name, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      ::CreateDirectoryA(dir.file("self").c_str(), nullptr);
      ::CreateDirectoryA(dir.file("self/formular").c_str(), nullptr);
      dir.write(std::string("self/formular/") + name, bytes.str());
    }
    LoadFormularLibrary();
    parent = std::make_unique<RecordingWindow>(WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 1200, 760});
    page = std::make_unique<ChartDlg>();
    ASSERT_TRUE(page->Create(ChartDlg::kTemplateId, CWnd::FromHandle(parent->hwnd())));
    ::SetWindowPos(page->GetSafeHwnd(), nullptr, 0, 0, 1200, 760, SWP_NOZORDER | SWP_NOACTIVATE);
    page->ShowWindow(SW_SHOW);
    ASSERT_NE(page->GetChart(), nullptr);
    ASSERT_TRUE(krvtest::PumpUntil([&] { return page->GetChart()->KlineEngine() != nullptr; }));
  }
  void TearDown() override {
    if (page && page->GetSafeHwnd()) page->DestroyWindow();
    page.reset();
    parent.reset();
  }
  void Select(const char* option) {
    auto* o = dynamic_cast<COptionUI*>(page->GetPaintManager().FindControl(option));
    ASSERT_NE(o, nullptr) << option;
    o->Selected(true);
    PumpMessages();
  }
  std::string Artifact(const char* name) { return TestArtifactDir() + name; }

  static LocalMarket s_market;
  static marketsim::MarketServer* s_server;
  TempAppDir dir;
  std::unique_ptr<RecordingWindow> parent;
  std::unique_ptr<ChartDlg> page;
};
LocalMarket ChartEndToEndTest::s_market;
marketsim::MarketServer* ChartEndToEndTest::s_server = nullptr;

TEST_F(ChartEndToEndTest, OpensAStockSwitchesPeriodsPagesBackAndShowsTheIntervalPopup) {
  const std::string code = s_server->Data().Stocks().front().code;
  StockCode stock(code.c_str());
  page->SetStockCode(stock);
  ::PostMessageA(page->GetSafeHwnd(), WM_PAGE_REFRESH, reinterpret_cast<WPARAM>(&stock), 0);
  CKlineDlg* chart = page->GetChart();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !chart->TickEngine()->Days().empty(); }));
  auto* combo = page->GetAdjustCombo();
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(combo->IsVisible());
  chart->TickEngine()->m_cursor = {500, 150};
  chart->InvalidateChart();
  PumpMessages();
  EXPECT_TRUE(CaptureWindowToPng(page->GetSafeHwnd(), Artifact("chart_timeshare.png").c_str()));

  Select("Kline_FiveDays_tab");
  EXPECT_EQ(chart->GetPeriod(), 11);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return chart->TickEngine()->Days().size() > 1; }));
  EXPECT_TRUE(CaptureWindowToPng(page->GetSafeHwnd(), Artifact("chart_fiveday.png").c_str()));

  Select("Kline_OneDay_tab");
  EXPECT_EQ(chart->GetPeriod(), 6);
  EXPECT_TRUE(combo->IsVisible());
  CDayLineDraw* engine = chart->KlineEngine();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return engine->Bars().size() >= 250; }));
  EXPECT_EQ(engine->Bars().size(), 250u);
  EXPECT_FALSE(engine->NoMoreHistory());

  // Zooming out past the oldest bar asks for the next older page.
  RECT rc;
  ::GetClientRect(chart->GetSafeHwnd(), &rc);
  for (int i = 0; i < 12 && engine->Bars().size() == 250; ++i) {
    MSG msg{chart->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0, 0, {0, 0}};
    chart->PreTranslateMessage(&msg);
    PumpMessages();
  }
  ASSERT_TRUE(krvtest::PumpUntil([&] { return engine->Bars().size() >= 500; }));
  EXPECT_EQ(engine->Bars().size(), 500u);
  for (size_t i = 1; i < engine->Bars().size(); ++i) ASSERT_LT(+(engine->Bars()[i - 1].time), +(engine->Bars()[i].time));

  // Back to the default zoom for the captures, with the crosshair on a bar of the main chart.
  Select("Kline_Week_tab");
  Select("Kline_OneDay_tab");
  ASSERT_TRUE(krvtest::PumpUntil([&] { return engine->Bars().size() >= 250; }));
  const int count = static_cast<int>(engine->Bars().size());
  // The MA overlay and the VOL and MACD panes, picked on their strips.
  {
    CIndexDraw& panes = engine->Panes();
    const auto& en = panes.Entries();
    ASSERT_TRUE(panes.OnLButtonDown(en[0].strip.left + 2 * CIndexDraw::kCellWidth + 5, en[0].strip.top + 5));
    ASSERT_TRUE(panes.OnLButtonDown(en[1].strip.left + 6 * CIndexDraw::kCellWidth + 5, en[1].strip.top + 5));
    ASSERT_TRUE(panes.OnLButtonDown(en[2].strip.left + 6 * CIndexDraw::kCellWidth + 5, en[2].strip.top + 5));
    EXPECT_STREQ(en[2].name, "MACD");
  }
  const int cross = engine->FirstVisible() + engine->VisibleCount() / 3;
  ::SendMessageA(chart->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(engine->BarIndexToX(cross), 120));
  PumpMessages();
  // The offscreen cursor is elsewhere: place the crosshair where the move pointed.
  engine->OnMouseMove(engine->BarIndexToX(cross), 120);
  EXPECT_TRUE(CaptureWindowToPng(page->GetSafeHwnd(), Artifact("chart_kline.png").c_str()));

  // Candles by the colour setting, with hollow bodies: paint into a bitmap and read it, without the
  // main chart's overlay (a click right of its items on the strip removes it).
  const RECT strip = engine->StripRect();
  ASSERT_TRUE(engine->Panes().OnLButtonDown(strip.left + 8 * CIndexDraw::kCellWidth + 5, strip.top + 5));
  for (int colour : {1, 0}) {
    g_AppSettings.Color = colour;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, rc.right, rc.bottom);
    CBitmap* old = dc.SelectObject(&bmp);
    engine->OnMouseLeave();
    engine->SetAnchor(0, 0);
    engine->Paint(&dc, 0, 0, rc.right, rc.bottom);
    int checked = 0;
    for (int i = engine->FirstVisible(); i < count && checked < 3; ++i) {
      const KLineBar& b = engine->Bars()[i];
      if (b.close - b.open < 0.005 * b.close) continue;  // a clearly rising candle
      const int x = engine->BarIndexToX(i);
      const int top = engine->PriceToY(b.close), bottom = engine->PriceToY(b.open);
      if (bottom - top < 6) continue;
      const int left = static_cast<int>(x - engine->BarWidth() * 0.5);
      const COLORREF edge = dc.GetPixel(left, (top + bottom) / 2);
      const COLORREF inside = dc.GetPixel(left + 2, (top + bottom) / 2);
      EXPECT_EQ(edge, colour ? RGB(0xFF, 0x32, 0x32) : RGB(0x3F, 0xC1, 0x55)) << i;
      EXPECT_EQ(inside, RGB(0, 0, 0)) << i;  // hollow
      ++checked;
    }
    EXPECT_GT(checked, 0);
    dc.SelectObject(old);
  }
  g_AppSettings.Load();

  // A selection and the interval pop-up.
  const int a = engine->FirstVisible() + 10, b = engine->FirstVisible() + 40;
  engine->OnLButtonDown(engine->BarIndexToX(a), 100);
  engine->OnMouseMove(engine->BarIndexToX(b), 100);
  ASSERT_TRUE(engine->OnLButtonUp(engine->BarIndexToX(b), 100));
  chart->InvalidateChart();
  PumpMessages();
  EXPECT_TRUE(CaptureWindowToPng(page->GetSafeHwnd(), Artifact("chart_selection.png").c_str()));
  ::SendMessageA(chart->GetSafeHwnd(), WM_COMMAND, kCmdIntervalStats, 0);
  CDialogInterval* popup = chart->IntervalPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return popup->IsWindowVisible() != FALSE; }));
  EXPECT_EQ(popup->Stats().count, 31);
  PumpMessages();
  EXPECT_TRUE(CaptureWindowToPng(popup->GetSafeHwnd(), Artifact("chart_interval.png").c_str()));
  ::SendMessageA(chart->GetSafeHwnd(), WM_TAB_SWITCHED, 0, 0);
  EXPECT_FALSE(popup->IsWindowVisible());
}

}  // namespace

namespace {

using namespace std::chrono_literals;

// The chart window goes while its requests' replies are still on their way: the replies reach
// nothing of it (the sanitized build reports any use of the freed window).
TEST_F(ChartEndToEndTest, AChartDestroyedWithRepliesOnTheirWayReceivesNothing) {
  const std::string code = s_server->Data().Stocks().front().code;
  StockCode stock(code.c_str());
  for (int64_t askType : {ASK_KLINE_DAYLINE, ASK_KLINE_MIN, ASK_TICK}) s_server->Script().SetReplyDelay(askType, 400ms);
  s_server->ClearReceived();
  page->SetStockCode(stock);
  ::PostMessageA(page->GetSafeHwnd(), WM_PAGE_REFRESH, reinterpret_cast<WPARAM>(&stock), 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] {
    return s_server->ReceivedCount([](const marketsim::ReceivedEntry& e) {
      return e.askType == ASK_KLINE_DAYLINE || e.askType == ASK_KLINE_MIN || e.askType == ASK_TICK;
    }) > 0;
  }));
  page->DestroyWindow();
  page.reset();
  const bool arrived = s_market.RoundTripBehind(400ms);
  for (int64_t askType : {ASK_KLINE_DAYLINE, ASK_KLINE_MIN, ASK_TICK}) s_server->Script().SetReplyDelay(askType, 0ms);
  EXPECT_TRUE(arrived);
}

}  // namespace
