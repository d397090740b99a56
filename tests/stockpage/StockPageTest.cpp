// The stock page on real windows built from the program's skin, signed in to the local market server
// on loopback: opening a stock fills the header, the detail panel, the order book and the trade ticks
// from the server; refreshes reach the children they should; replies for a stock the page has left,
// failed replies and pushes of other stocks change nothing; the trade list pages back and grows with
// the pushes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include <algorithm>
#include <cstddef>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMX.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMXTJ_QJ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_SHORT_STATISTICAL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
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
#include "net/FrameCodec.h"
#include "net/NetFrameHeader.h"
#include "net/NetPack.h"
#include "net/TradeListRules.h"
#include "stockpage/OrderPanelLink.h"
#include "trade/TradeOperationDlg.h"
#include "stockpage/EmptyAnalyzeDlg.h"
#include "stockpage/HandicapDlg.h"
#include "stockpage/MoneyFlowDlg.h"
#include "stockpage/SelfPkControl.h"
#include "stockpage/TodayFundControl.h"
#include "stockpage/TradeDistribute.h"
#include "stockpage/CompanyInfoDlg.h"
#include "stockpage/NewsNoticeDlg.h"
#include "stockpage/StockDetailDlg.h"
#include "stockpage/StockPages.h"
#include "stockpage/TradeFilesDlg.h"
#include "stockpage/TradeMngDlg.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/PageFixture.h"
#include "tests/window/TestWindow.h"
#include "platform/qt/QtWindowTable.h"
#include "common/Format.h"
#include "tools/marketsim/AnalysisHandlers.h"
#include "tools/marketsim/MarketServer.h"
#include "tools/marketsim/TradeTape.h"

namespace {

using namespace std::chrono_literals;

const StockCode kMoutai("SH600519");
const StockCode kPingAn("SZ000001");


// The quick-trade panel's order form, as the program has it: the stock page hands it its stock and
// its subscription brings the page the pushes. Null while a test wants no pushes.
CTradeOperationDlg* g_orderPanel = nullptr;
void HandToOrderPanel(const StockCode& code) {
  if (g_orderPanel) g_orderPanel->SetStockCode(code);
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

// Holds back the trade-list requests (30009) while it lives; the test answers them with pages of its
// own, by their order of arrival.
class HeldTradePages {
 public:
  explicit HeldTradePages(marketsim::MarketServer* server) : m_server(server) {
    server->Script().SetHook([this](const marketsim::ReceivedEntry& e) {
      if (e.askType != ASK_STOCK_CJMX) return marketsim::Reaction::Answer;
      std::lock_guard<std::mutex> hold(m_mutex);
      m_sequences.push_back(e.sequence);
      return marketsim::Reaction::Drop;
    });
  }
  ~HeldTradePages() { m_server->Script().SetHook(nullptr); }
  // Pumps until `count` requests were held; false only when that hangs.
  bool Wait(size_t count) {
    return krvtest::PumpUntil([&] {
      std::lock_guard<std::mutex> hold(m_mutex);
      return m_sequences.size() >= count;
    });
  }
  // Sends the payload as the answer to the index-th request (waiting for it first), in a frame
  // compressed as the server compresses it.
  bool Answer(size_t index, const std::string& payload) {
    if (!Wait(index + 1)) return false;
    std::lock_guard<std::mutex> hold(m_mutex);
    Min_Net_MsgBody header;
    header.set_m_lasktype(ASK_STOCK_CJMX);
    header.set_m_cmsgtype(1);
    header.set_m_lasksequence(m_sequences[index]);
    std::string envelope, frame;
    BuildEnvelope(envelope, header, payload);
    if (!EncodeFrame(envelope, 0, frame)) return false;
    m_server->SendEntryToAll(ASK_STOCK_CJMX, 1, m_sequences[index], payload,
                             static_cast<uint8_t>(frame[offsetof(NetFrameHeader, compressFlag)]));
    return true;
  }

 private:
  marketsim::MarketServer* m_server;
  std::mutex m_mutex;
  std::vector<uint64_t> m_sequences;
};

// A trade page of `rows` trades of `volume` shares each, newest first.
std::string TradePage(int rows, double volume) {
  QZ::QZ_VXN_ASK_STOCK_CJMX_RES res;
  res.set_m_stockid("SH600519");
  for (int i = 0; i < rows; ++i) {
    auto* trade = res.add_m_stockdetailay();
    trade->set_m_newprice(12);
    trade->set_m_volume(volume);
    trade->set_m_buyprice1(11.99);
    trade->set_m_sellprice1(12.01);
    trade->set_m_time(1765775845 - i);
  }
  return res.SerializeAsString();
}

CString TopVolume(CHandicapDlg* ticks) {
  auto* top = dynamic_cast<CListTextElementUI*>(ticks->GetTradeList()->GetItemAt(0));
  return top ? CString(top->GetText(TRADE_COL_VOLUME)) : CString();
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
    // The 10-second detail refresh stays out of the way: each test asks by refreshing. The trade-tick
    // statistics come every 300 ms instead of every 5 s.
    m_page = std::make_unique<CTradeMngDlg>(&m_mainWnd, 600000, 300);
    ASSERT_TRUE(m_page->Create(CTradeMngDlg::kTemplateId, &m_mainWnd));
    ::SetWindowPos(m_page->GetSafeHwnd(), nullptr, 0, 0, 1360, 740, SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(m_main->hwnd(), SW_SHOW);
    m_page->ShowWindow(SW_SHOW);
    m_orderPanel = std::make_unique<CTradeOperationDlg>(&m_mainWnd);
    ASSERT_TRUE(m_orderPanel->Create(CTradeOperationDlg::kTemplateId, &m_mainWnd));
    SetOrderPanelCodeReceiver(&HandToOrderPanel);
    PumpMessages();
  }
  void TearDown() override {
    // Pushes already on their way are taken (and their copies freed) before the windows go.
    if (!theClientAsk.GetSubscribedStocks().empty()) {
      theClientAsk.UnsubscribeStocks(NetMsgCallback());
      EXPECT_TRUE(LocalMarket::RoundTrip());
    }
    s_server->Script().SetHook(nullptr);
    SetOrderPanelCodeReceiver(nullptr);
    g_orderPanel = nullptr;
    if (m_orderPanel && m_orderPanel->GetSafeHwnd()) m_orderPanel->DestroyWindow();
    m_orderPanel.reset();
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
    g_orderPanel = subscribe ? m_orderPanel.get() : nullptr;
    m_page->PostMessage(WM_PAGE_REFRESH, 0, 0);
  }
  size_t Received(int64_t askType) {
    return s_server->ReceivedCount([askType](const marketsim::ReceivedEntry& e) { return e.askType == askType; });
  }
  // Tall enough for both charts of an analysis page in the lower tab, as on a desktop.
  void Enlarge() {
    ::SetWindowPos(m_main->hwnd(), nullptr, 0, 0, 1360, 1100, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(m_page->GetSafeHwnd(), nullptr, 0, 0, 1360, 1100, SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();
  }
  // Shows a sub-tab page through its (hidden) option, as the page's own tab bar would.
  void ShowSubTab(const char* option) {
    auto* tab = dynamic_cast<COptionUI*>(PageControl(option));
    ASSERT_NE(tab, nullptr);
    tab->Selected(true);
  }
  // Answers the next request of askType with the test's payload instead of the server's.
  void AnswerNext(int64_t askType, const std::function<void()>& ask, const std::string& payload) {
    std::atomic<uint64_t> sequence{0};
    s_server->Script().SetHook([&](const marketsim::ReceivedEntry& e) {
      if (e.askType != askType) return marketsim::Reaction::Answer;
      uint64_t none = 0;
      sequence.compare_exchange_strong(none, e.sequence);  // the page's own request comes first
      return marketsim::Reaction::Drop;
    });
    ask();
    ASSERT_TRUE(krvtest::PumpUntil([&] { return sequence != 0; }));
    s_server->SendEntryToAll(askType, 1, sequence, payload, 0);
    ASSERT_TRUE(LocalMarket::RoundTrip());  // sent ahead of the round trip's answer, it has been taken
    s_server->Script().SetHook(nullptr);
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
  std::unique_ptr<CTradeOperationDlg> m_orderPanel;
};

marketsim::MarketServer* StockPageTest::s_server = nullptr;
LocalMarket StockPageTest::s_market;

TEST_F(StockPageTest, OpeningAStockFillsHeaderDetailOrderBookAndTicks) {
  Open(kMoutai, true);
  CHandicapDlg* ticks = m_page->GetTicksPage();
  ASSERT_NE(ticks, nullptr);
  auto* chart = Child<ChartDlg>(CHILD_CHART);
  ASSERT_TRUE(chart && chart->GetChart());
  ASSERT_TRUE(krvtest::PumpUntil([&] {
    return !Text("stockprice").IsEmpty() && !Text("selfsel_highest").IsEmpty() && !Text("BuyPrice0").IsEmpty() &&
           ticks->GetTradeList()->GetCount() > 0 && ticks->GetStatList()->GetCount() > 0 &&
           chart->GetChart()->TickEngine() && !chart->GetChart()->TickEngine()->Days().empty();
  }));
  // The chart was handed the stock and asked for it by the refresh.
  EXPECT_STREQ(chart->GetChart()->GetStockCode().c_str(), "SH600519");

  // Header: the code table's name and the pushed quote.
  EXPECT_STREQ(Text("stockname"), "黔峰酒业(SH.600519)");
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

// Collapsed, the detail region shows the first three rows of figures (two a row); expanded, every
// one of the 22 figures, each laid out inside the region's window.
TEST_F(StockPageTest, TheExpandedDetailShowsEveryFigureInsideItsRegion) {
  CStockDetailDlg* detail = m_page->GetDetailPanel();
  ASSERT_NE(detail, nullptr);
  auto* check = dynamic_cast<CCheckBoxUI*>(PageControl("StockShowCheck"));
  ASSERT_NE(check, nullptr);
  const struct {
    bool expanded;
    int height;
    int rowsShown;
  } cases[] = {{true, 200, 11}, {false, 60, 3}, {true, 200, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expanded ? "expanded" : "collapsed");
    check->SetCheck(c.expanded);
    m_page->GetPaintManager().SendNotify(check, "checkclick");
    PumpMessagesUntil([] { return false; }, 200);
    RECT client{};
    ::GetClientRect(detail->GetSafeHwnd(), &client);
    EXPECT_EQ(client.bottom - client.top, c.height);
    for (int i = 0; i < DETAIL_FIELD_COUNT; ++i) {
      const char* name = GetStockDetailField(i)->label;
      CControlUI* label = detail->GetPaintManager().FindControl(name);
      ASSERT_NE(label, nullptr) << name;
      const bool shown = i / 2 < c.rowsShown;
      EXPECT_EQ(label->IsVisible(), shown) << name;
      if (!shown) continue;
      const RECT pos = label->GetPos();
      EXPECT_LT(pos.top, pos.bottom) << name;
      EXPECT_GE(pos.top, client.top) << name;
      EXPECT_LE(pos.bottom, client.bottom) << name;
    }
  }
}

// The page and its trade-tick page listen for pushed quotes; destroyed, they leave every list of the
// request layer.
TEST_F(StockPageTest, ADestroyedPageLeavesTheRequestLayersLists) {
  const HWND page = m_page->GetSafeHwnd();
  const HWND ticks = m_page->GetTicksPage()->GetSafeHwnd();
  EXPECT_TRUE(theClientAsk.IsListener(page));
  EXPECT_TRUE(theClientAsk.IsListener(ticks));
  m_page->DestroyWindow();
  EXPECT_FALSE(theClientAsk.IsListener(page));
  EXPECT_FALSE(theClientAsk.IsListener(ticks));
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
  // Choose the notices page and the short-selling page through their (hidden) options.
  auto* notices = dynamic_cast<COptionUI*>(PageControl("Trade_notice_tab"));
  auto* shortSelling = dynamic_cast<COptionUI*>(PageControl("Trade_ZK_tab"));
  ASSERT_TRUE(notices && shortSelling);
  notices->Selected(true);
  shortSelling->Selected(true);
  auto* notice = Child<CNoticeDlg>(CHILD_NOTICE);
  const auto askedShort = [this] { return Received(ASK_STOCKEX_SHORT_STATISTICAL_DETAIL) >= 1; };
  ASSERT_TRUE(krvtest::PumpUntil([&] { return notice->GetStockCode() == kMoutai; }));
  ASSERT_TRUE(krvtest::PumpUntil(askedShort));
  ASSERT_TRUE(LocalMarket::RoundTrip());  // a second request would have reached the server by now
  // A main-tab option refreshed only the main-tab page, with the page's code; a sub-tab option only
  // the sub-tab page, which asked for its data.
  EXPECT_STREQ(notice->GetStockCode().c_str(), "SH600519");
  EXPECT_EQ(Received(ASK_STOCKEX_SHORT_STATISTICAL_DETAIL), 1u);
  EXPECT_STREQ(Child<CCompanyInfoDlg>(CHILD_COMPANY)->GetStockCode().c_str(), "US") << "a page not shown is not told";

  s_server->ClearReceived();
  m_page->SendMessage(WM_PAGE_REFRESH, REFRESH_ALL, 0);
  EXPECT_TRUE(krvtest::PumpUntil(askedShort));
  EXPECT_TRUE(s_server->WaitReceived([](const auto& e) { return e.askType == ASK_STOCK_DETAIL; }, 1, krvtest::kHangDeadline));
  // Every refresh makes the page current.
  EXPECT_EQ(theClientAsk.GetCurrentPage(), m_page->GetSafeHwnd());
  EXPECT_STREQ(PageControl("TradeSelf")->GetText(), theClientAsk.IsSelfStock(kMoutai) ? "删自选" : "加自选");

  // Kind 2 leaves the main-tab page alone and asks no detail.
  s_server->ClearReceived();
  m_page->SendMessage(WM_PAGE_REFRESH, REFRESH_SUB_TAB, 0);
  EXPECT_TRUE(krvtest::PumpUntil(askedShort));
  ASSERT_TRUE(LocalMarket::RoundTrip());  // a detail request would have reached the server by now
  EXPECT_EQ(Received(ASK_STOCK_DETAIL), 0u);
}

TEST_F(StockPageTest, DetailRepliesForALeftStockOrThatFailLeaveThePanel) {
  // The first stock's answer comes late, after the page has moved on: it is dropped.
  s_server->Script().SetReplyDelay(ASK_STOCK_DETAIL, 600ms);
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  m_page->SendMessage(WM_PAGE_REFRESH, REFRESH_ALL, 0);
  ASSERT_TRUE(s_server->WaitReceived([](const auto& e) { return e.askType == ASK_STOCK_DETAIL; }, 1, krvtest::kHangDeadline));
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kPingAn), 0);
  ASSERT_TRUE(LocalMarket::SnapshotRoundTrip());  // the late answer has landed
  EXPECT_TRUE(Text("selfsel_highest").IsEmpty());
  s_server->Script().SetReplyDelay(ASK_STOCK_DETAIL, 0ms);
  m_page->SendMessage(WM_PAGE_REFRESH, REFRESH_ALL, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !Text("selfsel_highest").IsEmpty(); }));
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
    ASSERT_TRUE(krvtest::PumpUntil([&] { return sequence != 0; }));
    s_server->SendEntryToAll(ASK_STOCK_DETAIL, 1, sequence, payload, 0);
    ASSERT_TRUE(LocalMarket::RoundTrip());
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
  ASSERT_TRUE(s_server->WaitReceived([](const auto& e) { return e.askType == ASK_STOCK_CJMX; }, 1, krvtest::kHangDeadline));
  ASSERT_TRUE(s_server->WaitReceived([](const auto& e) { return e.askType == ASK_STOCK_CJMXTJ_QJ; }, 1, krvtest::kHangDeadline));
  const int day = static_cast<int>(marketsim::TradeTape(s_server->Data(), *s_server->Data().Find("SH600519"),
                                                        std::time(nullptr)).size());
  ASSERT_TRUE(krvtest::PumpUntil([&] { return ticks->GetTradeList()->GetCount() == std::min(day, 200); }));
  if (day > 200) {
    // Scrolled to its end, the list asks the page before and appends it.
    m_page->GetTicksPage()->GetPaintManager().SendNotify(ticks->GetTradeList(), "scrollend");
    ASSERT_TRUE(s_server->WaitReceived([](const auto& e) {
      QZ::QZ_VXN_ASK_STOCK_CJMX_REQ req;
      return e.askType == ASK_STOCK_CJMX && req.ParseFromString(e.payload) && req.m_page() == -2;
    }, 1, krvtest::kHangDeadline));
    ASSERT_TRUE(krvtest::PumpUntil([&] { return ticks->GetTradeList()->GetCount() == std::min(day, 400); }));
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

// Two trade pages that arrive before the UI takes the first are taken one per message, in order: the
// first message shows the first page (not the second one twice), the second message the second page.
TEST_F(StockPageTest, TradePagesArrivingTogetherAreShownInTurn) {
  CHandicapDlg* ticks = m_page->GetTicksPage();
  ASSERT_NE(ticks, nullptr);
  HeldTradePages held(s_server);
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  // A first snapshot loads the newest page; a day volume back at 0 and up again loads it once more.
  ticks->OnQuotePush(Snapshot(kMoutai, 12, 12, 5000));
  ticks->OnQuotePush(Snapshot(kMoutai, 12, 12, 0));
  ticks->OnQuotePush(Snapshot(kMoutai, 12, 12, 5000));
  ASSERT_TRUE(held.Wait(2));  // from here on nothing is pumped until the UI takes a page
  ASSERT_TRUE(held.Answer(0, TradePage(3, 100)));
  ASSERT_TRUE(held.Answer(1, TradePage(5, 200)));
  ASSERT_TRUE(LocalMarket::RoundTrip(false));  // both handled on the network thread, nothing taken yet
  ticks->SendMessage(WM_NET_RESPONSE, ASK_STOCK_CJMX, 0);  // the UI takes one page
  ASSERT_EQ(ticks->GetTradeList()->GetCount(), 3);
  EXPECT_STREQ(TopVolume(ticks), FormatTradeVolume(100));
  PumpMessages();  // the two posted messages: the second page, then nothing left to take
  ASSERT_EQ(ticks->GetTradeList()->GetCount(), 5);
  EXPECT_STREQ(TopVolume(ticks), FormatTradeVolume(200));
}

// The push rule of the trade list: at 200 rows a pushed trade makes 201; from 201 on, each pushed
// trade first drops the last row.
TEST_F(StockPageTest, ATradeListOfExactly200RowsGrowsTo201AndStaysThere) {
  CHandicapDlg* ticks = m_page->GetTicksPage();
  HeldTradePages held(s_server);
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  ticks->OnQuotePush(Snapshot(kMoutai, 12, 12, 5000));
  ASSERT_TRUE(held.Answer(0, TradePage(200, 100)));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return ticks->GetTradeList()->GetCount() == 200; }));
  ticks->OnQuotePush(Snapshot(kMoutai, 12.01, 12, 5300));
  EXPECT_EQ(ticks->GetTradeList()->GetCount(), 201);
  EXPECT_STREQ(TopVolume(ticks), "300");
  ticks->OnQuotePush(Snapshot(kMoutai, 12.02, 12, 5700));
  EXPECT_EQ(ticks->GetTradeList()->GetCount(), 201);
  EXPECT_STREQ(TopVolume(ticks), "400");
}

// A trade page asked for a stock the page has left since is dropped.
TEST_F(StockPageTest, ATradePageOfALeftStockIsDropped) {
  CHandicapDlg* ticks = m_page->GetTicksPage();
  HeldTradePages held(s_server);
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  ticks->OnQuotePush(Snapshot(kMoutai, 12, 12, 5000));
  ASSERT_TRUE(held.Wait(1));
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kPingAn), 0);
  ASSERT_TRUE(held.Answer(0, TradePage(3, 100)));
  ASSERT_TRUE(LocalMarket::RoundTrip());
  EXPECT_EQ(ticks->GetTradeList()->GetCount(), 0);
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
  ASSERT_TRUE(krvtest::PumpUntil([&] { return ticks->GetStatList()->GetCount() > 0; }));
  const int shown = ticks->GetStatList()->GetCount();

  // The periodic refresh asks again; its answers are the test's.
  std::atomic<uint64_t> sequence{0};
  s_server->Script().SetHook([&](const marketsim::ReceivedEntry& e) {
    if (e.askType != ASK_STOCK_CJMXTJ_QJ) return marketsim::Reaction::Answer;
    sequence = e.sequence;
    return marketsim::Reaction::Drop;
  });
  ASSERT_TRUE(krvtest::PumpUntil([&] { return sequence != 0; }));
  s_server->SendEntryToAll(ASK_STOCK_CJMXTJ_QJ, 1, sequence, std::string("\xff\xff\xff", 3), 0);
  ASSERT_TRUE(LocalMarket::RoundTrip());
  EXPECT_EQ(ticks->GetStatList()->GetCount(), shown);

  sequence = 0;
  ASSERT_TRUE(krvtest::PumpUntil([&] { return sequence != 0; }));
  QZ::QZ_VXN_ASK_STOCK_CJMXTJ_QJ_RES refused;
  refused.set_m_errcode(3);
  refused.set_m_info("统计暂不可用");
  s_server->SendEntryToAll(ASK_STOCK_CJMXTJ_QJ, 1, sequence, refused.SerializeAsString(), 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return ticks->GetStatList()->GetCount() == 0; }));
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
  ASSERT_TRUE(krvtest::PumpUntil([] { return g_pStockFilterDlg != nullptr; }));
  auto* page = dynamic_cast<CTradeMngDlg*>(main->GetTabPage(MAIN_TAB_STOCK));
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->GetStockCode().c_str(), "SH600519");  // the start-up stock

  main->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kPingAn), 0);
  EXPECT_STREQ(page->GetStockCode().c_str(), "SZ000001");
  ASSERT_TRUE(krvtest::PumpUntil([&] { return main->GetCurrentMainTab() == MAIN_TAB_STOCK; }));
  ASSERT_TRUE(krvtest::PumpUntil([&] {
    CControlUI* label = page->GetPaintManager().FindControl("industrylable");
    return label && !label->GetText().IsEmpty() && ::IsWindowVisible(page->GetSafeHwnd());
  }));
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


// --- money flow and short selling -----------------------------------------------------------------

// Pixels of one colour in a rectangle of a capture.
int CountPixels(const QImage& image, const RECT& rc, QRgb colour) {
  int count = 0;
  for (int y = std::max(0, int(rc.top)); y < std::min(image.height(), int(rc.bottom)); ++y) {
    for (int x = std::max(0, int(rc.left)); x < std::min(image.width(), int(rc.right)); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
    }
  }
  return count;
}

QImage CaptureAs(HWND hwnd, const char* name) {
  const std::string png = TestArtifactDir() + name;
  if (!CaptureWindowToPng(hwnd, png.c_str())) return QImage();
  return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

// A control's rectangle in its window, less a margin.
RECT Inside(const CControlUI* control, int margin = 0) {
  const RECT rc = control->GetPos();
  return RECT{rc.left + margin, rc.top + margin, rc.right - margin, rc.bottom - margin};
}

TEST_F(StockPageTest, MoneyFlowDrawsTheDaysFundAndTheTradeDistribution) {
  Enlarge();
  auto* flow = Child<CMoneyFlowDlg>(CHILD_MONEY_FLOW);
  ASSERT_TRUE(flow && flow->GetFundChart() && flow->GetDistributionChart());
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  ShowSubTab("Trade_ZJ_tab");
  m_page->SendMessage(WM_PAGE_REFRESH, REFRESH_ALL, 0);
  CTodayFundControl* fund = flow->GetFundChart();
  CTradeDistribute* distribution = flow->GetDistributionChart();
  ASSERT_TRUE(krvtest::PumpUntil([&] {
    return !fund->GetPoints().empty() && distribution->GetData().Total() > 0 && ::IsWindowVisible(flow->GetSafeHwnd());
  }));
  // The day's minutes of an A share, the points' own reference and a scale around it.
  EXPECT_EQ(fund->GetTimeAxis().nPoints, 242);
  const std::vector<FundPoint>& points = fund->GetPoints();
  EXPECT_LE(points.size(), 242u);
  EXPECT_DOUBLE_EQ(fund->GetReference(), FundReference(points));
  EXPECT_GE(points.back().dValue, points.front().dValue) << "the inflow only grows during the day";
  EXPECT_LE(fund->GetScale().dLower, points.front().dValue);
  EXPECT_GE(fund->GetScale().dUpper, points.back().dValue);
  EXPECT_EQ(fund->GetScale().grid.size(), 5u);
  // The six amounts of the quote detail, buyers and sellers of every size.
  for (int type = 0; type < SLICE_COUNT; ++type) EXPECT_GT(distribution->GetData().Value(type), 0) << type;

  // Another stock empties the fund line until its own ticks come, on its own market's day.
  const StockCode hk("HK00700");
  if (s_server->Data().Find("HK00700")) {
    m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&hk), 0);
    EXPECT_TRUE(fund->GetPoints().empty());
    EXPECT_EQ(fund->GetTimeAxis().nPoints, 332);
    m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
    m_page->SendMessage(WM_PAGE_REFRESH, REFRESH_SUB_TAB, 0);
    ASSERT_TRUE(krvtest::PumpUntil([&] { return !fund->GetPoints().empty(); }));
  }

  PumpMessagesUntil([] { return false; }, 300);
  const QImage image = CaptureAs(flow->GetSafeHwnd(), "money_flow_page.png");
  ASSERT_FALSE(image.isNull());
  // The fund line in its colour inside the chart; the ring's biggest buy and sell slices and their bars.
  EXPECT_GT(CountPixels(image, Inside(fund), 0xD3D08B), 50);
  const RECT ring = Inside(distribution);
  EXPECT_GT(CountPixels(image, ring, 0xF01C22), 100);
  EXPECT_GT(CountPixels(image, ring, 0x09A06E), 100);
  EXPECT_EQ(CountPixels(image, Inside(fund, 2), 0xFFFFFF), 0) << "black chart, no white background";
}

TEST_F(StockPageTest, MoneyFlowKeepsItsLineOnFailedOrUnreadableReplies) {
  auto* flow = Child<CMoneyFlowDlg>(CHILD_MONEY_FLOW);
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  flow->RequestFundTicks();
  CTodayFundControl* fund = flow->GetFundChart();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !fund->GetPoints().empty(); }));
  const size_t shown = fund->GetPoints().size();
  QZ::QZ_VXN_ASK_TICK_RES refused;
  refused.set_m_errcode(4);
  refused.set_m_info("分时数据暂不可用");
  refused.add_m_tickdataay()->set_m_dintrade(5);
  for (const std::string& payload : {refused.SerializeAsString(), std::string("\xff\xff\xff", 3)}) {
    AnswerNext(ASK_TICK, [&] { flow->RequestFundTicks(); }, payload);
    EXPECT_EQ(fund->GetPoints().size(), shown);
  }
  // A reply with no ticks at all empties the line: the chart paints only its background.
  AnswerNext(ASK_TICK, [&] { flow->RequestFundTicks(); }, QZ::QZ_VXN_ASK_TICK_RES().SerializeAsString());
  EXPECT_TRUE(fund->GetPoints().empty());

  // An answer for a stock the page has left since is dropped.
  s_server->Script().SetReplyDelay(ASK_TICK, 600ms);
  flow->RequestFundTicks();
  ASSERT_TRUE(s_server->WaitReceived([](const auto& e) { return e.askType == ASK_TICK; }, 1, krvtest::kHangDeadline));
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kPingAn), 0);
  ASSERT_TRUE(s_market.RoundTripBehind(600ms));  // the late answer has arrived
  EXPECT_TRUE(fund->GetPoints().empty());
  s_server->Script().SetReplyDelay(ASK_TICK, 0ms);
}

TEST_F(StockPageTest, ShortSellingListsAYearAndChartsItOldestFirst) {
  Enlarge();
  auto* shorts = Child<CEmptyAnalyzeDlg>(CHILD_SHORT);
  ASSERT_TRUE(shorts && shorts->GetList() && shorts->GetChart());
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  ShowSubTab("Trade_ZK_tab");
  CListExUI* list = shorts->GetList();
  CSelfPkControl* chart = shorts->GetChart();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return list->GetCount() > 0 && ::IsWindowVisible(shorts->GetSafeHwnd()); }));

  // The request: the year up to today, the code as 32 bytes.
  QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_REQ req;
  ASSERT_EQ(s_server->ReceivedCount([&](const marketsim::ReceivedEntry& e) {
    return e.askType == ASK_STOCKEX_SHORT_STATISTICAL_DETAIL && req.ParseFromString(e.payload);
  }), 1u);
  const ShortStatPeriod period = ShortStatPeriodAt(std::time(nullptr));
  EXPECT_EQ(req.m_ibegintime(), period.nBeginDate);
  EXPECT_EQ(req.m_iendtime(), period.nEndDate);
  EXPECT_EQ(req.m_strstockid(), std::string("SH600519") + std::string(24, '\0'));

  // The list in the server's order (newest first), the chart oldest first with the newest in view.
  QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_RES res;
  ASSERT_TRUE(res.ParseFromString(
      marketsim::ShortStatisticsReply(s_server->Data(), req.SerializeAsString(), std::time(nullptr)).payload));
  ASSERT_EQ(list->GetCount(), res.m_shortdataay_size());
  ASSERT_GE(res.m_shortdataay_size(), 20);
  const auto& newest = res.m_shortdataay(0);
  auto* top = dynamic_cast<CListTextElementUI*>(list->GetItemAt(0));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->GetFixedHeight(), 20);
  EXPECT_STREQ(top->GetText(SHORT_COL_DATE), std::to_string(newest.m_idate()).c_str());
  EXPECT_STREQ(top->GetText(SHORT_COL_UNCOVERED), FormatVolumeText(newest.m_i64uncovershortsingle()));
  EXPECT_STREQ(top->GetText(SHORT_COL_VOLUME), FormatVolumeText(newest.m_i64volume()));
  CString days;
  days.Format("%.2f", newest.m_dperholdingtime());
  EXPECT_STREQ(top->GetText(SHORT_COL_DAYS), days);
  const std::vector<ShortStatPoint>& points = chart->GetPoints();
  ASSERT_EQ(static_cast<int>(points.size()), res.m_shortdataay_size());
  EXPECT_EQ(points.back().nDate, newest.m_idate());
  EXPECT_LT(points.front().nDate, points.back().nDate);
  EXPECT_DOUBLE_EQ(points.back().dRatio, ShortRatio(newest.m_i64uncovershortsingle(), newest.m_i64float()));
  EXPECT_EQ(chart->GetHoverIndex(), static_cast<int>(points.size()) - 1);

  // The mouse over the chart picks the day under it; leaving the chart shows the newest again.
  PumpMessagesUntil([] { return false; }, 300);
  QWidget* widget = WidgetOf(shorts->GetSafeHwnd());
  ASSERT_NE(widget, nullptr);
  const CSelfPkScales& scales = chart->GetScales();
  const RECT plot = chart->GetLayout().rcPlot;
  const QPointF over(scales.PointXs()[3], (plot.top + plot.bottom) / 2);
  QMouseEvent move(QEvent::MouseMove, over, widget->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return chart->GetHoverIndex() == 3; }));
  const QImage hovered = CaptureAs(shorts->GetSafeHwnd(), "short_selling_page.png");
  ASSERT_FALSE(hovered.isNull());
  const RECT area = Inside(chart);
  EXPECT_GT(CountPixels(hovered, chart->GetLayout().rcLower, 0x3691FC), 200) << "the bars";
  EXPECT_GT(CountPixels(hovered, chart->GetLayout().rcUpper, 0xE6A60A), 30) << "the ratio line";
  EXPECT_EQ(CountPixels(hovered, RECT{area.left, area.top, area.right, area.top + 40}, 0xE6A60A) > 0, true)
      << "the header's ratio";
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(widget, &leave);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return chart->GetHoverIndex() == -1; }));
}

TEST_F(StockPageTest, ShortSellingErrorEmptiesThePageAndGarbageLeavesIt) {
  auto* shorts = Child<CEmptyAnalyzeDlg>(CHILD_SHORT);
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kMoutai), 0);
  shorts->SendMessage(WM_PAGE_REFRESH, REFRESH_SUB_TAB, 0);
  CListExUI* list = shorts->GetList();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return list->GetCount() > 0; }));
  const int shown = list->GetCount();
  const auto refresh = [&] { shorts->SendMessage(WM_PAGE_REFRESH, REFRESH_SUB_TAB, 0); };

  AnswerNext(ASK_STOCKEX_SHORT_STATISTICAL_DETAIL, refresh, std::string("\xff\xff\xff", 3));
  EXPECT_EQ(list->GetCount(), shown);
  EXPECT_EQ(static_cast<int>(shorts->GetChart()->GetPoints().size()), shown);

  // A stale answer for a stock the page has left is dropped.
  s_server->Script().SetReplyDelay(ASK_STOCKEX_SHORT_STATISTICAL_DETAIL, 600ms);
  refresh();
  ASSERT_TRUE(s_server->WaitReceived([](const auto& e) { return e.askType == ASK_STOCKEX_SHORT_STATISTICAL_DETAIL; },
                                     1, krvtest::kHangDeadline));
  m_page->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&kPingAn), 0);
  ASSERT_TRUE(s_market.RoundTripBehind(600ms));  // the late answer has arrived
  EXPECT_EQ(list->GetCount(), shown);
  s_server->Script().SetReplyDelay(ASK_STOCKEX_SHORT_STATISTICAL_DETAIL, 0ms);

  QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_RES refused;
  refused.set_m_ierrcode(7);
  refused.set_m_strinfo("该股票无做空数据");
  refused.add_m_shortdataay()->set_m_idate(20240101);
  AnswerNext(ASK_STOCKEX_SHORT_STATISTICAL_DETAIL, refresh, refused.SerializeAsString());
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_TRUE(shorts->GetChart()->GetPoints().empty());
  EXPECT_EQ(shorts->GetChart()->GetHoverIndex(), -1);
}

}  // namespace
