// The stock page on real windows built from the program's skin, signed in to the local market server
// on loopback: opening a stock fills the header, the detail panel, the order book and the trade ticks
// from the server; refreshes reach the children they should; replies for a stock the page has left,
// failed replies and pushes of other stocks change nothing; the trade list pages back and grows with
// the pushes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMX.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMXTJ_QJ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "app/HalvexDlg.h"
#include "app/MainTabPages.h"
#include "app/StockFilterDlg.h"
#include "chart/ChartDlg.h"
#include "chart/KlineDlg.h"
#include "chart/TickAndFiveTickDraw.h"
#include "common/AppSettings.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/LoginSession.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UILabel.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIResource.h"
#include "platform/dui/UIWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "stockpage/HandicapDlg.h"
#include "stockpage/CompanyInfoDlg.h"
#include "stockpage/NewsNoticeDlg.h"
#include "stockpage/StockChildPages.h"
#include "stockpage/StockDetailDlg.h"
#include "stockpage/StockPages.h"
#include "stockpage/TradeFilesDlg.h"
#include "stockpage/TradeMngDlg.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/PageFixture.h"
#include "tests/window/TestWindow.h"
#include "tools/marketsim/MarketServer.h"
#include "tools/marketsim/TradeTape.h"

namespace {

using namespace std::chrono_literals;

const StockCode kMoutai("SH600519");
const StockCode kPingAn("SZ000001");


// The order panel's part: pushes of the subscribed stock go to the request layer's listeners.
StockCode g_subscribed;
bool OnPush(const Min_Net_MsgBody&, const std::string& payload, const int64_t& askType, const int64_t&) {
  CStockPanKou quote;
  if (askType == ASK_PUSH_STOCK_PANKOUNEW && StockPanKouFromPush(payload, g_subscribed, &quote)) {
    theClientAsk.SetQuoteSnapshot(quote);
  }
  return true;
}

CStockPanKou Snapshot(const StockCode& code, double price, double lastClose, int64_t volume) {
  CStockPanKou q;
  q.m_Code = code;
  q.m_NewPrice = price;
  q.m_LastClose = lastClose;
  q.m_Volume = volume;
  q.m_Time = 1765775845;
  q.m_Buy[0] = {100, price - 0.01, 0};
  q.m_Sell[0] = {100, price + 0.01, 0};
  return q;
}

class StockPageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitUi();
    InitLog();
    ASSERT_TRUE(SetSkinZipFromResource());
    ASSERT_TRUE(LoadSkinIndex());
    marketsim::ServerOptions options;
    options.stocksPerMarket = 200;
    options.pushInterval = 200ms;
    s_server = s_market.Start(options);
    ASSERT_NE(s_server, nullptr);
    ASSERT_TRUE(s_market.SignIn());
  }
  static void TearDownTestSuite() { s_market.Stop(); }

  void SetUp() override {
    s_server->ClearReceived();
    s_server->Script().SetHook(nullptr);
    m_main = std::make_unique<RecordingWindow>(WS_POPUP, nullptr, RECT{0, 0, 1360, 740});
    m_mainWnd.Attach(m_main->hwnd());
    m_app.m_pMainWnd = &m_mainWnd;
    // The 10-second detail refresh stays out of the way: each test asks by refreshing.
    m_page = std::make_unique<CTradeMngDlg>(&m_mainWnd, 600000);
    ASSERT_TRUE(m_page->Create(CTradeMngDlg::kTemplateId, &m_mainWnd));
    ::SetWindowPos(m_page->GetSafeHwnd(), nullptr, 0, 0, 1360, 740, SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(m_main->hwnd(), SW_SHOW);
    m_page->ShowWindow(SW_SHOW);
    PumpMessages();
  }
  void TearDown() override {
    // Pushes already on their way are taken (and their copies freed) before the windows go.
    if (!theClientAsk.GetSubscribedStocks().empty()) {
      theClientAsk.UnsubscribeStocks(NetMsgCallback());
      PumpMessagesUntil([] { return false; }, 600);
    }
    s_server->Script().SetHook(nullptr);
    if (m_page && m_page->GetSafeHwnd()) m_page->DestroyWindow();
    m_page.reset();
    m_app.m_pMainWnd = nullptr;
    m_mainWnd.Detach();
    theClientAsk.SetCurrentPage(nullptr);
  }

  CString Text(const char* name) {
    for (CPaintManagerUI* pm : CPaintManagerUI::GetPaintManagers()) {
      HWND hwnd = pm->GetPaintWindow();
      if (hwnd != m_page->GetSafeHwnd() && ::GetParent(hwnd) != m_page->GetSafeHwnd()) continue;
      if (CControlUI* control = pm->FindControl(name)) return CString(control->GetText());
    }
    return CString();
  }
  CControlUI* PageControl(const char* name) { return m_page->GetPaintManager().FindControl(name); }
  void Open(const StockCode& code, bool subscribe) {
    m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&code), 0);
    if (subscribe) {
      g_subscribed = code;
      theClientAsk.SubscribeStocks(NetMsgCallback(&OnPush), std::vector<StockCode>{code});
    }
    m_page->PostMessage(WM_PAGE_REFRESH, 0, 0);
  }
  size_t Received(int64_t askType) {
    return s_server->ReceivedCount([askType](const marketsim::ReceivedEntry& e) { return e.askType == askType; });
  }
  template <class Page>
  Page* Child(int child) {
    return dynamic_cast<Page*>(m_page->GetChild(child));
  }

  static marketsim::MarketServer* s_server;
  static LocalMarket s_market;
  CWinApp m_app;
  std::unique_ptr<RecordingWindow> m_main;
  CWnd m_mainWnd;
  std::unique_ptr<CTradeMngDlg> m_page;
};

marketsim::MarketServer* StockPageTest::s_server = nullptr;
LocalMarket StockPageTest::s_market;

TEST_F(StockPageTest, OpeningAStockFillsHeaderDetailOrderBookAndTicks) {
  Open(kMoutai, true);
  CHandicapDlg* ticks = m_page->GetTicksPage();
  ASSERT_NE(ticks, nullptr);
  auto* chart = Child<ChartDlg>(CHILD_CHART);
  ASSERT_TRUE(chart && chart->GetChart());
  ASSERT_TRUE(PumpMessagesUntil([&] {
    return !Text("stockprice").IsEmpty() && !Text("selfsel_highest").IsEmpty() && !Text("BuyPrice0").IsEmpty() &&
           ticks->GetTradeList()->GetCount() > 0 && ticks->GetStatList()->GetCount() > 0 &&
           chart->GetChart()->TickEngine() && !chart->GetChart()->TickEngine()->Days().empty();
  }, 20000));
  // The chart was handed the stock and asked for it by the refresh.
  EXPECT_STREQ(chart->GetChart()->GetStockCode().c_str(), "SH600519");

  // Header: the code table's name and the pushed quote.
  EXPECT_STREQ(Text("stockname"), "贵州茅台(SH.600519)");
  const auto* stock = s_server->Data().Find("SH600519");
  const marketsim::SimQuote quote = s_server->Data().QuoteAt(*stock, std::time(nullptr));
  CString lastClose;
  lastClose.Format("%.2f", quote.lastClose);
  EXPECT_STREQ(Text("selfsel_YesClose"), lastClose);
  EXPECT_NE(std::string(Text("stockrate")).find('%'), std::string::npos);
  // Industry line from the code table.
  EXPECT_EQ(std::string(Text("industrylable")).rfind("所属行业：", 0), 0u);
  EXPECT_NE(Text("industrylable"), "所属行业：--");
  // Detail: all 22 figures, the valuation rows filled for a stock whose flag is set.
  for (int i = 0; i < DETAIL_FIELD_COUNT; ++i) {
    EXPECT_FALSE(Text(GetStockDetailField(i)->label).IsEmpty()) << GetStockDetailField(i)->label;
  }
  EXPECT_STRNE(Text("selfsel_PERadio"), "--");
  // Order book: ten levels a side; the bar splits its width.
  EXPECT_FALSE(Text("SellPrice9").IsEmpty());
  EXPECT_NE(std::string(Text("BuyNum0")).find("手"), std::string::npos);
  EXPECT_EQ(PageControl("FilesRegion")->GetFixedHeight(), 220);
  EXPECT_NE(std::string(Text("BuyPer")).find('%'), std::string::npos);
  // The trade list holds the newest page of the day; the statistics' shares are of the pushed volume.
  EXPECT_EQ(Received(ASK_STOCK_CJMX), 1u);
  EXPECT_GE(Received(ASK_STOCK_CJMXTJ_QJ), 1u);
  const int trades = ticks->GetTradeList()->GetCount();
  EXPECT_GT(trades, 0);
  EXPECT_LE(trades, 201);
  auto* first = dynamic_cast<CListTextElementUI*>(ticks->GetTradeList()->GetItemAt(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::strlen(first->GetText(TRADE_COL_TIME)), 8u);
  EXPECT_NE(std::string(first->GetText(TRADE_COL_PRICE)).find('.'), std::string::npos);

  // Expand the detail region and look at the page.
  auto* check = dynamic_cast<CCheckBoxUI*>(PageControl("StockShowCheck"));
  ASSERT_NE(check, nullptr);
  check->SetCheck(true);
  m_page->GetPaintManager().SendNotify(check, "checkclick");
  EXPECT_EQ(PageControl("StockDetailRegion")->GetFixedHeight(), 200);
  EXPECT_STREQ(check->GetText(), "收起");
  PumpMessagesUntil([] { return false; }, 400);
  EXPECT_TRUE(CaptureWindowToPng(m_page->GetSafeHwnd(), (TestArtifactDir() + "stock_page.png").c_str()));
}

TEST_F(StockPageTest, TheSameStockInOtherLettersChangesNothing) {
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  const StockCode lower("sh600519");
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&lower), 0);
  auto* flow = Child<CMoneyFlowDlg>(CHILD_MONEY_FLOW);
  ASSERT_NE(flow, nullptr);
  EXPECT_STREQ(flow->GetStockCode().c_str(), "SH600519");
  EXPECT_STREQ(Child<CEmptyAnalyzeDlg>(CHILD_SHORT)->GetStockCode().c_str(), "SH600519");
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kPingAn), 0);
  EXPECT_STREQ(flow->GetStockCode().c_str(), "SZ000001");
}

TEST_F(StockPageTest, RefreshKindsReachTheirChildren) {
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  // Choose the notices page and the money-flow page through their (hidden) options.
  auto* notices = dynamic_cast<COptionUI*>(PageControl("Trade_notice_tab"));
  auto* moneyFlow = dynamic_cast<COptionUI*>(PageControl("Trade_ZJ_tab"));
  ASSERT_TRUE(notices && moneyFlow);
  notices->Selected(true);
  moneyFlow->Selected(true);
  auto* notice = Child<CNoticeDlg>(CHILD_NOTICE);
  auto* flow = Child<CMoneyFlowDlg>(CHILD_MONEY_FLOW);
  ASSERT_TRUE(PumpMessagesUntil([&] { return notice->GetStockCode() == kMoutai && flow->GetRefreshCount() >= 1; }, 5000));
  PumpMessages();
  // A main-tab option refreshed only the main-tab page, with the page's code; a sub-tab option only
  // the sub-tab page, with its kind.
  EXPECT_STREQ(notice->GetStockCode().c_str(), "SH600519");
  EXPECT_EQ(flow->GetRefreshCount(), 1);
  EXPECT_EQ(flow->GetLastRefreshWParam(), static_cast<WPARAM>(REFRESH_SUB_TAB));
  EXPECT_STREQ(Child<CCompanyInfoDlg>(CHILD_COMPANY)->GetStockCode().c_str(), "US") << "a page not shown is not told";

  s_server->ClearReceived();
  m_page->SendMessage(WM_PAGE_REFRESH, REFRESH_ALL, 0);
  PumpMessagesUntil([&] { return flow->GetRefreshCount() == 2; }, 5000);
  EXPECT_EQ(flow->GetRefreshCount(), 2);
  EXPECT_EQ(flow->GetLastRefreshWParam(), static_cast<WPARAM>(REFRESH_ALL));
  EXPECT_TRUE(s_server->WaitReceived([](const auto& e) { return e.askType == ASK_STOCK_DETAIL; }, 1, 5s));
  // Every refresh makes the page current.
  EXPECT_EQ(theClientAsk.GetCurrentPage(), m_page->GetSafeHwnd());
  EXPECT_STREQ(PageControl("TradeSelf")->GetText(), theClientAsk.IsSelfStock(kMoutai) ? "删自选" : "加自选");

  // Kind 2 leaves the main-tab page alone and asks no detail.
  s_server->ClearReceived();
  m_page->SendMessage(WM_PAGE_REFRESH, REFRESH_SUB_TAB, 0);
  PumpMessagesUntil([&] { return flow->GetRefreshCount() == 3; }, 5000);
  PumpMessagesUntil([] { return false; }, 200);
  EXPECT_EQ(flow->GetRefreshCount(), 3);
  EXPECT_EQ(Received(ASK_STOCK_DETAIL), 0u);
}

TEST_F(StockPageTest, DetailRepliesForALeftStockOrThatFailLeaveThePanel) {
  // The first stock's answer comes late, after the page has moved on: it is dropped.
  s_server->Script().SetReplyDelay(ASK_STOCK_DETAIL, 600ms);
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  m_page->SendMessage(WM_PAGE_REFRESH, REFRESH_ALL, 0);
  ASSERT_TRUE(s_server->WaitReceived([](const auto& e) { return e.askType == ASK_STOCK_DETAIL; }, 1, 5s));
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kPingAn), 0);
  PumpMessagesUntil([] { return false; }, 1200);
  EXPECT_TRUE(Text("selfsel_highest").IsEmpty());
  s_server->Script().SetReplyDelay(ASK_STOCK_DETAIL, 0ms);
  m_page->SendMessage(WM_PAGE_REFRESH, REFRESH_ALL, 0);
  ASSERT_TRUE(PumpMessagesUntil([&] { return !Text("selfsel_highest").IsEmpty(); }, 10000));
  const CString shown = Text("selfsel_YesClose");

  // A reply with an error code, and one that does not parse, change nothing.
  std::atomic<uint64_t> sequence{0};
  s_server->Script().SetHook([&](const marketsim::ReceivedEntry& e) {
    if (e.askType != ASK_STOCK_DETAIL) return marketsim::Reaction::Answer;
    sequence = e.sequence;
    return marketsim::Reaction::Drop;
  });
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES refused;
  refused.set_m_errcode(5);
  refused.set_m_info("行情服务繁忙");
  refused.add_m_stockdetailay()->set_m_stockid("SZ000001");
  for (const std::string& payload : {refused.SerializeAsString(), std::string("\xff\xff\xff", 3)}) {
    sequence = 0;
    m_page->SendMessage(WM_PAGE_REFRESH, REFRESH_ALL, 0);
    ASSERT_TRUE(PumpMessagesUntil([&] { return sequence != 0; }, 5000));
    s_server->SendEntryToAll(ASK_STOCK_DETAIL, 1, sequence, payload, 0);
    PumpMessagesUntil([] { return false; }, 300);
    EXPECT_STREQ(Text("selfsel_YesClose"), shown);
    EXPECT_FALSE(Text("selfsel_highest").IsEmpty());
  }
}

TEST_F(StockPageTest, PushesOfOtherStocksAreIgnoredAndTheBookSizesItsRegion) {
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  CStockPanKou book = Snapshot(kMoutai, 0.5, 0, 1000);
  for (int i = 0; i < 3; ++i) book.m_Buy[i] = {100, 0.49 - 0.01 * i, 0};
  for (int i = 0; i < 7; ++i) book.m_Sell[i] = {100, 0.51 + 0.01 * i, 0};
  m_page->OnQuotePush(book);
  EXPECT_STREQ(Text("stockprice"), "0.5000");
  EXPECT_STREQ(Text("stockrise"), "0.5000");
  EXPECT_STREQ(Text("stockrate"), "0.00%");
  EXPECT_STREQ(Text("BuyPrice0"), "0.4900");
  EXPECT_EQ(PageControl("FilesRegion")->GetFixedHeight(), 160);
  EXPECT_TRUE(PageControl("stockriseImg")->IsVisible());

  m_page->OnQuotePush(Snapshot(kPingAn, 12.3, 12, 1000));
  EXPECT_STREQ(Text("stockprice"), "0.5000");
  m_page->OnQuotePush(Snapshot(kMoutai, 12, 12, 1000));
  EXPECT_STREQ(Text("stockprice"), "12.00");
  EXPECT_FALSE(PageControl("stockriseImg")->IsVisible());
  EXPECT_EQ(PageControl("FilesRegion")->GetFixedHeight(), 40);
}

TEST_F(StockPageTest, TheSplitBarMeasuresItsTextsInTheLabelsLooks) {
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  CStockPanKou quote = Snapshot(kMoutai, 12, 12, 1000);
  quote.m_Buy[0] = {1, 11.99, 0};
  quote.m_Sell[0] = {99999, 12.01, 0};
  m_page->OnQuotePush(quote);
  auto* buy = dynamic_cast<CLabelUI*>(m_page->GetOrderBook()->GetPaintManager().FindControl("BuyPer"));
  ASSERT_NE(buy, nullptr);
  EXPECT_STREQ(buy->GetText(), "0.00%");
  const int width = buy->GetFixedWidth();
  EXPECT_GT(width, 0) << "a share too narrow for its text gets the text's width";
  m_page->OnQuotePush(quote);
  EXPECT_EQ(buy->GetFixedWidth(), width) << "the same text, the same width";
  RECT padding = buy->GetTextPadding();
  padding.left += 10;
  buy->SetTextPadding(padding);
  m_page->OnQuotePush(quote);
  EXPECT_EQ(buy->GetFixedWidth(), width + 10) << "a label with another padding is measured anew";
}

TEST_F(StockPageTest, TradeListPagesBackAndGrowsWithPushes) {
  CHandicapDlg* ticks = m_page->GetTicksPage();
  ASSERT_NE(ticks, nullptr);
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  // The first snapshot asks the newest page and the statistics at once.
  ticks->OnQuotePush(Snapshot(kMoutai, 12, 12, 5000));
  ASSERT_TRUE(s_server->WaitReceived([](const auto& e) { return e.askType == ASK_STOCK_CJMX; }, 1, 5s));
  ASSERT_TRUE(s_server->WaitReceived([](const auto& e) { return e.askType == ASK_STOCK_CJMXTJ_QJ; }, 1, 5s));
  const int day = static_cast<int>(marketsim::TradeTape(s_server->Data(), *s_server->Data().Find("SH600519"),
                                                        std::time(nullptr)).size());
  ASSERT_TRUE(PumpMessagesUntil([&] { return ticks->GetTradeList()->GetCount() == std::min(day, 200); }, 10000));
  if (day > 200) {
    // Scrolled to its end, the list asks the page before and appends it.
    m_page->GetTicksPage()->GetPaintManager().SendNotify(ticks->GetTradeList(), "scrollend");
    ASSERT_TRUE(s_server->WaitReceived([](const auto& e) {
      QZ::QZ_VXN_ASK_STOCK_CJMX_REQ req;
      return e.askType == ASK_STOCK_CJMX && req.ParseFromString(e.payload) && req.m_page() == -2;
    }, 1, 5s));
    ASSERT_TRUE(PumpMessagesUntil([&] { return ticks->GetTradeList()->GetCount() == std::min(day, 400); }, 10000));
  }

  // A grown day volume puts a row on top; an unchanged one and another stock's add nothing.
  const int before = ticks->GetTradeList()->GetCount();
  ticks->OnQuotePush(Snapshot(kMoutai, 12.01, 12, 5000));
  ticks->OnQuotePush(Snapshot(kPingAn, 9, 9, 9000));
  EXPECT_EQ(ticks->GetTradeList()->GetCount(), before);
  ticks->OnQuotePush(Snapshot(kMoutai, 12.02, 12, 5300));
  auto* top = dynamic_cast<CListTextExtElementUI*>(ticks->GetTradeList()->GetItemAt(0));
  ASSERT_NE(top, nullptr);
  EXPECT_STREQ(top->GetText(TRADE_COL_VOLUME), "300");
  EXPECT_STREQ(top->GetText(TRADE_COL_PRICE), "12.02");
  EXPECT_EQ(top->GetChange(TRADE_COL_PRICE), 1);
  // Over 200 rows the push drops the last row first, so the list stays at its length plus one.
  const int rows = ticks->GetTradeList()->GetCount();
  ticks->OnQuotePush(Snapshot(kMoutai, 12.02, 12, 5400));
  EXPECT_EQ(ticks->GetTradeList()->GetCount(), rows > 200 ? rows : rows + 1);
}

TEST_F(StockPageTest, AStatisticsErrorEmptiesItsListAndGarbageLeavesIt) {
  CHandicapDlg* ticks = m_page->GetTicksPage();
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  // A day volume of the server's own day so far (twice it, so that the tape growing before the reply
  // keeps every share within 100%): a fixed large one hides every level early in the session, where
  // each reads 0.00%.
  const marketsim::SimQuote live =
      marketsim::LiveQuote(s_server->Data(), *s_server->Data().Find("SH600519"), std::time(nullptr));
  ticks->OnQuotePush(Snapshot(kMoutai, 12, 12, std::max<int64_t>(1, std::llround(live.volume * 2))));
  ASSERT_TRUE(PumpMessagesUntil([&] { return ticks->GetStatList()->GetCount() > 0; }, 10000));
  const int shown = ticks->GetStatList()->GetCount();

  // The 5-second refresh asks again; its answers are the test's.
  std::atomic<uint64_t> sequence{0};
  s_server->Script().SetHook([&](const marketsim::ReceivedEntry& e) {
    if (e.askType != ASK_STOCK_CJMXTJ_QJ) return marketsim::Reaction::Answer;
    sequence = e.sequence;
    return marketsim::Reaction::Drop;
  });
  ASSERT_TRUE(PumpMessagesUntil([&] { return sequence != 0; }, 10000));
  s_server->SendEntryToAll(ASK_STOCK_CJMXTJ_QJ, 1, sequence, std::string("\xff\xff\xff", 3), 0);
  PumpMessagesUntil([] { return false; }, 300);
  EXPECT_EQ(ticks->GetStatList()->GetCount(), shown);

  sequence = 0;
  ASSERT_TRUE(PumpMessagesUntil([&] { return sequence != 0; }, 10000));
  QZ::QZ_VXN_ASK_STOCK_CJMXTJ_QJ_RES refused;
  refused.set_m_errcode(3);
  refused.set_m_info("统计暂不可用");
  s_server->SendEntryToAll(ASK_STOCK_CJMXTJ_QJ, 1, sequence, refused.SerializeAsString(), 0);
  ASSERT_TRUE(PumpMessagesUntil([&] { return ticks->GetStatList()->GetCount() == 0; }, 5000));
}

// Whatever opens a stock (a list, the search pop-up, the keyboard wizard) sends WM_OPEN_STOCK to the
// main window, which selects the stock tab: the page registered for it shows the stock.
TEST_F(StockPageTest, TheMainWindowOpensAStockOnThisPage) {
  m_page->DestroyWindow();
  m_page.reset();
  RegisterStockPages();
  const int savedExit = g_AppSettings.Exit.load();
  std::unique_ptr<CHalvexDlg> main;
  ASSERT_TRUE(CreateMainWindow(m_app, main));
  ASSERT_TRUE(PumpMessagesUntil([] { return g_pStockFilterDlg != nullptr; }, 10000));
  auto* page = dynamic_cast<CTradeMngDlg*>(main->GetTabPage(MAIN_TAB_STOCK));
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->GetStockCode().c_str(), "SH600519");  // the start-up stock

  main->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kPingAn), 0);
  EXPECT_STREQ(page->GetStockCode().c_str(), "SZ000001");
  ASSERT_TRUE(PumpMessagesUntil([&] { return main->GetCurrentMainTab() == MAIN_TAB_STOCK; }, 5000));
  ASSERT_TRUE(PumpMessagesUntil([&] {
    CControlUI* label = page->GetPaintManager().FindControl("industrylable");
    return label && !label->GetText().IsEmpty() && ::IsWindowVisible(page->GetSafeHwnd());
  }, 5000));
  EXPECT_EQ(theClientAsk.GetCurrentPage(), page->GetSafeHwnd());
  // Esc on the page asks the main window for the stock tab.
  page->SendMessage(WM_NAV_BACK, 0, 0);
  PumpMessages();
  EXPECT_EQ(main->GetCurrentMainTab(), MAIN_TAB_STOCK);

  DestroyMainWindow(m_app, main);
  m_app.m_pMainWnd = &m_mainWnd;
  ClearMainTabPages();
  g_AppSettings.Exit = savedExit;
}

}  // namespace
