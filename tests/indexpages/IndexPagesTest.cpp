// The index and industry pages on real windows against the local market server on loopback: the
// China page's panel filling from the server (with a capture and pixel checks), the Hong Kong list of
// indices, the US page's six boards with the rows that fit, the quick-trade toggle and the region
// heights, a board's double click and error replies, and the industry pages' reselection and strip.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <functional>
#include <thread>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_INDUSTRYRANK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_RANK.pb.h"
#include "app/HalvexDlg.h"
#include "chart/MarketIndexDlg.h"
#include "common/Log.h"
#include "market/ChildRankDlg.h"
#include "market/IndexPageDlg.h"
#include "market/IndustryDlg.h"
#include "app/MainTabs.h"
#include "market/MarketPageTable.h"
#include "market/UsStockList.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/NetPack.h"
#include "net/ReplyRecords.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIResource.h"
#include "platform/dui/UIWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/support/Deadline.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TempAppDir.h"
#include "tests/window/TestWindow.h"
#include "tests/indexpages/IndexServer.h"
#include "tools/marketsim/MarketLists.h"
#include "tools/marketsim/MarketServer.h"

namespace {

using namespace std::chrono_literals;

// Shares one market server across the suite. Each test builds its page under a fresh popup parent,
// which is attached as the app's main window so that messages a page sends to its parent reach the
// recording window.
class IndexPagesTest : public ::testing::Test {
 protected:
  // Runs once per suite. The skin must be loaded before any page is created, and the industry
  // names are fetched first because the pages show industries by code.
  static void SetUpTestSuite() {
    InitUi();
    InitLog();
    ASSERT_TRUE(SetSkinZipFromResource());
    ASSERT_TRUE(LoadSkinIndex());
    // Ownership moves from the unique_ptr to the static pointer, which TearDownTestSuite deletes.
    s_server = StartIndexServer(200).release();
    ASSERT_NE(s_server, nullptr);
    // The industry names, as the main window asks for them at its start.
    theClientAsk.AskUsIndustryBaseInfo(NetMsgCallback(), std::string(), false);
    // Waits until a Hong Kong industry code resolves to a name other than the unknown-industry
    // text, which means the base-info reply has been taken in.
    ASSERT_TRUE(krvtest::PumpUntil([] { return theClientAsk.GetIndustryName("HKI0001") != "未知行业"; }));
  }
  static void TearDownTestSuite() {
    // The request layer is shut down before the server it talks to is stopped.
    theClientAsk.Shutdown();
    s_server->Stop();
    delete s_server;
  }

  void SetUp() override {
    // Each test's counts of received asks start from zero.
    s_server->ClearReceived();
    // Wraps the test's popup in a CWnd without owning it. Detach in TearDown hands the handle
    // back, so destroying the CWnd leaves the window to RecordingWindow.
    m_parentWnd.Attach(m_parent.hwnd());
    m_app.m_pMainWnd = &m_parentWnd;
  }
  void TearDown() override {
    m_app.m_pMainWnd = nullptr;
    m_parentWnd.Detach();
    // Clears the current page, which the page created in this test set and which is already
    // destroyed.
    theClientAsk.SetCurrentPage(nullptr);
  }

  // Creates, sizes and shows a page under the parent, then pumps messages so layout and the first
  // paint have run. A failed CreatePage is recorded, but the page is still returned.
  template <class Page>
  std::unique_ptr<Page> MakePage(int width, int height) {
    auto page = std::make_unique<Page>(&m_parentWnd);
    EXPECT_TRUE(page->CreatePage(&m_parentWnd));
    page->MoveWindow(0, 0, width, height);
    page->ShowWindow(SW_SHOW);
    PumpMessages();
    return page;
  }

  // Forces a full repaint before the capture so the PNG shows the current state. The file is read
  // back as 32-bit RGB for the colour counts.
  std::string CaptureTo(HWND hwnd, const char* name, QImage* image) {
    ::InvalidateRect(hwnd, nullptr, TRUE);
    PumpMessages();
    const std::string path = TestArtifactDir() + name;
    EXPECT_TRUE(CaptureWindowToPng(hwnd, path.c_str()));
    *image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    return path;
  }

  static marketsim::MarketServer* s_server;
  TempAppDir m_dir;
  CWinApp m_app;
  // Declared before m_parentWnd, so the window is built first and destroyed last, after the CWnd
  // has let go of it.
  RecordingWindow m_parent{WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 1280, 800}};
  CWnd m_parentWnd;
};

marketsim::MarketServer* IndexPagesTest::s_server = nullptr;

TEST_F(IndexPagesTest, TheChinaPageShowsItsSixIndicesOverTheWholePage) {
  auto page = MakePage<CCNIndexDlg>(1200, 700);
  // Creating the page makes it the request layer's current page.
  EXPECT_EQ(theClientAsk.GetCurrentPage(), page->GetSafeHwnd());
  ASSERT_NE(page->GetPanel(), nullptr);
  EXPECT_EQ(page->GetPanel()->GetChartCount(), 6);
  EXPECT_EQ(page->GetIndexRegion()->GetFixedHeight(), 700);
  // Posted rather than sent, so the refresh runs inside the pump below.
  page->PostMessage(WM_PAGE_REFRESH, 0, 0);
  // Waits until every chart has points, which means all six index replies have been applied.
  ASSERT_TRUE(krvtest::PumpUntil(
      [&] {
        for (const auto& chart : page->GetPanel()->GetCharts())
          if (chart->GetData().points.empty()) return false;
        return true;
      }));
  QImage image;
  CaptureTo(page->GetSafeHwnd(), "index_page_cn.png", &image);
  ASSERT_EQ(image.width(), 1200);
  // Six cells of 400 x 350: each has its price line, volume sticks and grey name in the header.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    // Cell i sits in column i % 3 and row i / 3; for i = 4 that gives x = 400, y = 350.
    const int x = (i % 3) * 400, y = (i / 3) * 350;
    const TickLineLayout layout = MakeTickLineLayout(x, y, x + 400, y + 350);
    EXPECT_GT(CountColour(image, QRect(layout.price.left, layout.price.top, layout.price.right - layout.price.left,
                                       layout.price.bottom - layout.price.top),
                          QColor(0xC5, 0xC5, 0xC5)),
              60);
    // Counts inside the volume area, less 2 rows at the top and 1 at the bottom.
    EXPECT_GT(CountColour(image, QRect(layout.volume.left, layout.volume.top + 2, layout.volume.right - layout.volume.left,
                                       layout.volume.bottom - layout.volume.top - 3),
                          QColor(0xFB, 0xFB, 0x3F)),
              60);
    EXPECT_GT(CountColour(image, QRect(x + 10, y, 150, 30), QColor(0xEB, 0xEB, 0xEB)), 10);
  }
}

TEST_F(IndexPagesTest, TheHongKongPageListsOnlyIndicesAndGivesWayToTheQuickTradePanel) {
  auto page = MakePage<CHKIndexDlg>(1200, 1000);
  EXPECT_EQ(page->GetIndexRegion()->GetFixedHeight(), 400);
  page->PostMessage(WM_PAGE_REFRESH, 0, 0);
  ASSERT_NE(page->GetList(), nullptr);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return page->GetList()->GetRowCount() > 0; }));
  const int rows = page->GetList()->GetRowCount();
  EXPECT_EQ(rows, 6);  // the six Hong Kong indices of the server, no stock
  QImage image;
  CaptureTo(page->GetSafeHwnd(), "index_page_hk.png", &image);

  // The quick-trade panel shown hides the index region; hidden, it comes back.
  CWndUI fastTrade;
  // The global host is swapped for a local panel, so the toggle reads this panel's visibility. The
  // saved host is restored below.
  CWndUI* saved = g_pFastTradeHost;
  g_pFastTradeHost = &fastTrade;
  fastTrade.SetVisible(true);
  // Sent rather than posted, so the toggle has run before the check.
  page->SendMessage(WM_FAST_TRADE_TOGGLE, 0, 0);
  EXPECT_FALSE(page->GetIndexRegion()->IsVisible());
  fastTrade.SetVisible(false);
  page->SendMessage(WM_FAST_TRADE_TOGGLE, 0, 0);
  EXPECT_TRUE(page->GetIndexRegion()->IsVisible());
  g_pFastTradeHost = saved;

  // Destroyed, the page leaves the request layer's lists: no toggle is posted to its handle.
  const HWND hwnd = page->GetSafeHwnd();
  // While the page is alive it is registered as a listener of the request layer.
  EXPECT_TRUE(theClientAsk.IsListener(hwnd));
  page->DestroyWindow();
  EXPECT_FALSE(theClientAsk.IsListener(hwnd));
}

TEST_F(IndexPagesTest, TheUsPageFillsSixBoardsWithTheRowsThatFit) {
  auto page = MakePage<CUSIndexDlg>(1200, 1000);
  EXPECT_EQ(page->GetIndexRegion()->GetFixedHeight(), 400);
  const std::vector<CChildRankDlg*> boards = page->GetBoards();
  ASSERT_EQ(boards.size(), 6u);
  // The tab each of the six boards shows by default, in board order.
  const int expectedPage[] = {1, 0, 0, 1, 0, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(boards[i]->GetPage(), expectedPage[i]) << i;
    RECT rc{};
    ::GetWindowRect(boards[i]->GetSafeHwnd(), &rc);
    EXPECT_EQ(rc.right - rc.left, 400) << i;
    EXPECT_EQ(rc.bottom - rc.top, 300) << i;
  }
  page->PostMessage(WM_PAGE_REFRESH, 0, 0);
  // Waits until each board's active tab has rows and the first chart has points.
  ASSERT_TRUE(krvtest::PumpUntil(
      [&] {
        for (CChildRankDlg* board : boards)
          if (board->GetRowCount(board->GetPage()) == 0) return false;
        return !page->GetPanel()->GetCharts()[0]->GetData().points.empty();
      }));
  // 300 - 1 - 25 title = 274 for the tab layout: 249 for rows: 12 rows of 20 + 9 / 12 (or all the
  // list has, when that is fewer).
  for (int i = 0; i < 6; ++i) {
    const RankListParam param = boards[i]->GetRankListParam();
    // For list kind 1 the expected row count is 12 outright. For other kinds it can be no more
    // than the server's list for that market holds.
    const size_t members = param.nListKind == 1 ? 12 : marketsim::ListMembers(s_server->Data(), "USS", param.szMarketID, "").size();
    EXPECT_EQ(boards[i]->GetRowCount(boards[i]->GetPage()), static_cast<int>(std::min<size_t>(12, members))) << i;
    EXPECT_EQ(boards[i]->GetRowHeight(), 20) << i;
  }
  // Counts rank asks whose page size is 12, the row count worked out from the board height.
  size_t asked = s_server->ReceivedCount([](const marketsim::ReceivedEntry& e) {
    QZ::QZ_VXN_ASK_STOCK_RANK_REQ req;
    return e.askType == ASK_STOCK_RANK && req.ParseFromString(e.payload) && req.m_singlesize() == 12;
  });
  EXPECT_GE(asked, 4u);
  QImage image;
  CaptureTo(page->GetSafeHwnd(), "index_page_us.png", &image);
  // Rise and fall colours both show in the boards' rate columns.
  EXPECT_GT(CountColour(image, QRect(0, 400, 1200, 600), QColor(0xFF, 0x32, 0x32)) +
                CountColour(image, QRect(0, 400, 1200, 600), QColor(0x3F, 0xC1, 0x55)),
            100);
}

TEST_F(IndexPagesTest, ABoardOpensTheStockOfADoubleClickedRowAndKeepsRowsOnAnError) {
  auto page = MakePage<CUSIndexDlg>(1200, 1000);
  page->PostMessage(WM_PAGE_REFRESH, 0, 0);
  // Board 0 is read on its tab 1, where column 5 of a row holds the leader stock's code.
  CChildRankDlg* industry = page->GetBoards()[0];
  ASSERT_TRUE(krvtest::PumpUntil([&] { return industry->GetRowCount(1) > 0; }));
  auto* row = dynamic_cast<CListTextExtElementUI*>(industry->GetList(1)->GetItemAt(0));
  ASSERT_NE(row, nullptr);
  const std::string leader = row->GetText(5);
  EXPECT_EQ(leader.compare(0, 2, "US"), 0);
  std::string opened;
  m_parent.SetHandler([&](UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    // Records the code that arrives with WM_OPEN_STOCK.
    if (message == WM_OPEN_STOCK) opened = reinterpret_cast<const StockCode*>(wParam)->c_str();
    return false;
  });
  // The notify goes straight through the board's paint manager, so the handler has run by the time
  // it returns.
  industry->GetPaintManager().SendNotify(row, "itemdbclick", 0);
  EXPECT_EQ(opened, leader);
  // Unhooked before the locals the handler captured go out of scope.
  m_parent.SetHandler(nullptr);

  // An error reply changes nothing and posts nothing.
  const int before = industry->GetRowCount(1);
  QZ::QZ_VXN_ASK_STOCK_INDUSTRYRANK_RES refused;
  refused.set_m_errcode(5);
  refused.set_m_info("busy");
  Min_Net_MsgBody head;
  const int64_t ask = ASK_STOCK_INDUSTRYRANK, reserved = 0;
  // Replies are fed straight to the handler with an empty header, bypassing the network. The first
  // has a non-zero error code; the second is a 9-byte payload that does not parse as the reply.
  industry->OnRankReply(head, refused.SerializeAsString(), ask, reserved);
  industry->OnRankReply(head, std::string("\x01\x02garbage", 9), ask, reserved);
  // Lets anything the handler posted run before the row count is compared.
  PumpMessages();
  EXPECT_EQ(industry->GetRowCount(1), before);
}

TEST_F(IndexPagesTest, TheChinaIndustryPageKeepsThePickedIndustryAcrossRebuilds) {
  auto page = MakePage<CCNIndustryPlateDlg>(1200, 700);
  // Sets the period of the page's refresh timer, so rebuilds come while the test waits below.
  page->SetRefreshPeriod(150);
  page->PostMessage(WM_PAGE_REFRESH, 0, 0);
  // Twelve industry options in the strip and stock rows in the list mean both replies have
  // arrived.
  ASSERT_TRUE(krvtest::PumpUntil([&] { return page->GetRegion()->GetCount() == 12 && page->GetList()->GetRowCount() > 0; }));
  // The first industry is picked by itself; the list shows its stocks.
  auto* first = dynamic_cast<COptionUI*>(page->GetRegion()->GetItemAt(0));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsSelected());
  EXPECT_STREQ(page->GetSelectedIndustry(), first->GetName());
  EXPECT_STRNE(first->GetText(), "未知行业");
  auto* third = dynamic_cast<COptionUI*>(page->GetRegion()->GetItemAt(2));
  const CString picked = third->GetName();
  third->Selected(true);
  EXPECT_STREQ(page->GetSelectedIndustry(), picked);
  // Let the timer rebuild the column a few times.
  s_server->ClearReceived();
  // Three industry ranking asks mean at least three rebuilds have been requested.
  ASSERT_TRUE(s_server->WaitReceived([](const marketsim::ReceivedEntry& e) { return e.askType == ASK_STOCK_INDUSTRYRANK; }, 3, krvtest::kHangDeadline));
  ASSERT_TRUE(LocalMarket::RoundTrip());  // their answers have been taken
  EXPECT_STREQ(page->GetSelectedIndustry(), picked);
  // After the rebuilds only the option with the picked name may be selected.
  for (int i = 0; i < page->GetRegion()->GetCount(); ++i) {
    auto* option = dynamic_cast<COptionUI*>(page->GetRegion()->GetItemAt(i));
    EXPECT_EQ(option->IsSelected(), option->GetName() == picked) << i;
  }
  QImage image;
  CaptureTo(page->GetSafeHwnd(), "industry_page_cn.png", &image);
}

// Esc on an industry page (WM_NAV_BACK) asks the main window for the page's own tab and page, the
// pair under which the market's host lists it.
TEST_F(IndexPagesTest, EachIndustryPageSendsItsOwnBackPair) {
  struct Case {
    const char* name;
    // Each case builds its page through MakePage and holds it as the common base class.
    std::function<std::unique_ptr<CIndustryPageDlg>()> make;
    int tab, page;
    const char* className;
  } cases[] = {
      {"China", [&] { return std::unique_ptr<CIndustryPageDlg>(MakePage<CCNIndustryPlateDlg>(800, 600)); },
       MAIN_TAB_CN, 1, "CCNIndustryPlateDlg"},
      {"Hong Kong", [&] { return std::unique_ptr<CIndustryPageDlg>(MakePage<CHKHsIndustyDlg>(800, 600)); },
       MAIN_TAB_HK, 6, "CHKHsIndustyDlg"},
      {"US", [&] { return std::unique_ptr<CIndustryPageDlg>(MakePage<CUsHotPlateDlg>(800, 600)); }, MAIN_TAB_US, 4,
       "CUsHotPlateDlg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CIndustryPageDlg> page = c.make();
    // Taken before the send, so the wait looks for exactly one more WM_NAV_BACK.
    const size_t before = m_parent.Count(WM_NAV_BACK);
    page->SendMessage(WM_NAV_BACK, 0, 0);
    ASSERT_TRUE(krvtest::PumpUntil([&] { return m_parent.Count(WM_NAV_BACK) == before + 1; }));
    const RecordedMessage back = m_parent.Messages(WM_NAV_BACK).back();
    // wParam carries the tab and lParam the page index.
    EXPECT_EQ(back.wParam, static_cast<WPARAM>(c.tab));
    EXPECT_EQ(back.lParam, static_cast<LPARAM>(c.page));
    // The same pair must find this page, under its class name, in the market page table.
    const MarketPageSpec* listed = FindMarketPage(c.tab, c.page);
    ASSERT_NE(listed, nullptr);
    EXPECT_STREQ(listed->className, c.className);
  }
}

TEST_F(IndexPagesTest, TheHongKongStripShowsArrowsWhenWiderThanThePageAndScrolls) {
  // At 500 pixels the page is narrower than a strip of 12 industries, so both arrows show.
  auto page = MakePage<CHKHsIndustyDlg>(500, 600);
  page->PostMessage(WM_PAGE_REFRESH, 0, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return page->GetRegion()->GetCount() == 12 && page->GetList()->GetRowCount() > 0; }));
  EXPECT_GT(page->GetStripWidth(), 500);
  CControlUI* right = page->GetPaintManager().FindControl("BtnRight");
  CControlUI* left = page->GetPaintManager().FindControl("BtnLeft");
  ASSERT_TRUE(right && left);
  EXPECT_TRUE(right->IsVisible());
  EXPECT_TRUE(left->IsVisible());
  EXPECT_STREQ(page->GetSelectedIndustry(), page->GetRegion()->GetItemAt(0)->GetName());
  // Lets pending messages run before the scroll position is read.
  PumpMessages();
  const int before = page->GetRegion()->GetScrollPos().cx;
  page->GetPaintManager().SendNotify(right, "click", 0);
  // Each arrow click moves the strip by kStripScrollStep pixels; a left click after a right one
  // returns to the start.
  EXPECT_EQ(page->GetRegion()->GetScrollPos().cx, before + CIndustryPageDlg::kStripScrollStep);
  page->GetPaintManager().SendNotify(left, "click", 0);
  EXPECT_EQ(page->GetRegion()->GetScrollPos().cx, before);
  // A later refresh does not rebuild the strip: it re-points the list at the chosen industry.
  const int width = page->GetStripWidth();
  s_server->ClearReceived();
  page->SendMessage(WM_PAGE_REFRESH, 0, 0);
  ASSERT_TRUE(LocalMarket::RoundTrip());  // a ranking request would have reached the server by now
  // No industry ranking ask was sent, and the strip width is unchanged.
  EXPECT_EQ(s_server->ReceivedCount([](const marketsim::ReceivedEntry& e) { return e.askType == ASK_STOCK_INDUSTRYRANK; }), 0u);
  EXPECT_EQ(page->GetStripWidth(), width);
  QImage image;
  CaptureTo(page->GetSafeHwnd(), "industry_page_hk.png", &image);
}

TEST_F(IndexPagesTest, AnIndustryErrorReplyLeavesTheStripAsItWas) {
  // The page is created but not refreshed, so its strip is still empty when the error reply comes.
  auto page = MakePage<CUsHotPlateDlg>(1200, 600);
  QZ::QZ_VXN_ASK_STOCK_INDUSTRYRANK_RES refused;
  refused.set_m_errcode(2);
  refused.set_m_info("no data");
  Min_Net_MsgBody head;
  const int64_t ask = ASK_STOCK_INDUSTRYRANK, reserved = 0;
  page->OnIndustryReply(head, refused.SerializeAsString(), ask, reserved);
  PumpMessages();
  EXPECT_EQ(page->GetRegion()->GetCount(), 0);
  // Its first refresh then asks, as its strip is still empty.
  page->PostMessage(WM_PAGE_REFRESH, 0, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return page->GetRegion()->GetCount() == 12; }));
  // An unknown code shows as the unknown industry.
  QZ::QZ_VXN_ASK_STOCK_INDUSTRYRANK_RES odd;
  auto* item = odd.add_m_industrydetailay();
  item->set_m_strmarketid("NO_SUCH_INDUSTRY");
  item->set_m_strstockid("USAAPL");
  page->OnIndustryReply(head, odd.SerializeAsString(), ask, reserved);
  // The reply replaces the strip's 12 options with this single one.
  ASSERT_TRUE(krvtest::PumpUntil([&] { return page->GetRegion()->GetCount() == 1; }));
  EXPECT_STREQ(page->GetRegion()->GetItemAt(0)->GetText(), "未知行业");
}

}  // namespace
