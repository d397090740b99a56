// The market tab hosts, their list pages and the self-selected page inside the real main window,
// signed in to the local market server on loopback: rows filled from the ranking and the snapshot,
// the page table (descriptor and back pair of every page), going back, the US new issues over HTTP,
// replies that fail, and a page destroyed while its reply is on the way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_RANK.pb.h"
#include "app/HalvexDlg.h"
#include "app/MainTabPages.h"
#include "common/AppSettings.h"
#include "common/Log.h"
#include "market/MarketHostDlg.h"
#include "market/MarketListPage.h"
#include "market/MarketPages.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/LoginSession.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIResource.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Encoding.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "selflist/SelfListPages.h"
#include "selflist/SelfMngDlg.h"
#include "selflist/SelfStockDlg.h"
#include "tests/support/Deadline.h"
#include "tests/support/PageFixture.h"
#include "tests/support/RealInput.h"
#include "tests/support/TempAppDir.h"
#include "tools/marketsim/MarketServer.h"
#include "tools/marketsim/NewIssueHttp.h"

namespace {

using namespace std::chrono_literals;


std::string CodeField(const std::string& field) { return std::string(field.c_str()); }

class MarketPagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitUi();
    InitLog();
    ASSERT_TRUE(SetSkinZipFromResource());
    ASSERT_TRUE(LoadSkinIndex());
    s_http = new marketsim::NewIssueHttpServer;
    ASSERT_TRUE(s_http->Start(0));
    s_server = s_market.Start(200);
    ASSERT_NE(s_server, nullptr);
    ASSERT_TRUE(s_market.SignIn());
  }
  static void TearDownTestSuite() {
    s_market.Stop();
    s_http->Stop();
    delete s_http;
  }

  void SetUp() override {
    m_dir.write("config.ini", "[URL]\r\nNewStock=" + s_http->BaseUrl() + "\r\n");
    g_AppSettings.Load();
    RegisterMarketPages();
    RegisterSelfListPages();
    s_server->ClearReceived();
    ASSERT_TRUE(CreateMainWindow(m_app, m_dlg));
    ASSERT_TRUE(krvtest::PumpUntil([&] { return Host(MAIN_TAB_CN) && Host(MAIN_TAB_CN)->GetCurrentPage() == 0; }));
  }
  void TearDown() override {
    DestroyMainWindow(m_app, m_dlg);
    ClearMainTabPages();
    theClientAsk.SetCurrentPage(nullptr);
  }

  CMarketHostDlg* Host(int tab) { return dynamic_cast<CMarketHostDlg*>(m_dlg->GetTabPage(tab)); }
  CMarketListPage* ListPage(int tab, int index) {
    CMarketHostDlg* host = Host(tab);
    return host ? dynamic_cast<CMarketListPage*>(host->GetPage(index)) : nullptr;
  }
  // Shows a page the way Esc brings it back: the main window selects the tab, the host the page.
  void ShowPage(int tab, int index) { ::PostMessageA(m_dlg->GetSafeHwnd(), WM_NAV_BACK, tab, index); }
  bool WaitRows(CQuoteListDlg* list) {
    return krvtest::PumpUntil([&] { return list->GetStockList() && list->GetStockList()->GetCount() > 0; });
  }
  // A point in the code column of a row, left of the window's edge whatever the columns' widths.
  static POINT RowPoint(const RECT& rc) { return POINT{rc.left + 150, (rc.top + rc.bottom) / 2}; }
  // The list of "上海A股" as a click on its option shows it, painted, with its first row clicked,
  // which gives the list the keyboard.
  void ClickFirstShanghaiRow(CListExUI** rows, HWND* window) {
    auto* option = dynamic_cast<COptionUI*>(Host(MAIN_TAB_CN)->GetPaintManager().FindControl("CN_HA_Tab"));
    ASSERT_NE(option, nullptr);
    option->Selected(true);
    CMarketListPage* page = ListPage(MAIN_TAB_CN, 2);
    ASSERT_NE(page, nullptr);
    CUsStockList* list = page->GetStockList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitRows(list));
    *rows = list->GetStockList();
    ASSERT_GE((*rows)->GetCount(), 40);
    *window = list->GetSafeHwnd();
    ::UpdateWindow(*window);
    PumpMessages();
    ASSERT_TRUE(RealClick(*window, RowPoint((*rows)->GetItemAt(0)->GetPos())));
    ASSERT_TRUE(krvtest::PumpUntil([&] { return (*rows)->GetCurSel() == 0; }));
  }
  void Capture(HWND hwnd, const char* name) {
    ::InvalidateRect(hwnd, nullptr, FALSE);
    PumpMessages();
    EXPECT_TRUE(CaptureWindowToPng(hwnd, (TestArtifactDir() + name).c_str()));
  }

  static marketsim::MarketServer* s_server;
  static marketsim::NewIssueHttpServer* s_http;
  static LocalMarket s_market;
  TempAppDir m_dir;
  CWinApp m_app;
  std::unique_ptr<CHalvexDlg> m_dlg;
};

marketsim::MarketServer* MarketPagesTest::s_server = nullptr;
marketsim::NewIssueHttpServer* MarketPagesTest::s_http = nullptr;
LocalMarket MarketPagesTest::s_market;

TEST_F(MarketPagesTest, ChinaListPageShowsRankedRowsCompletedByTheSnapshot) {
  auto* host = Host(MAIN_TAB_CN);
  ASSERT_NE(host, nullptr);
  auto* option = dynamic_cast<COptionUI*>(host->GetPaintManager().FindControl("CN_HA_Tab"));
  ASSERT_NE(option, nullptr);
  option->Selected(true);  // what a click on "上海A股" does
  CMarketListPage* page = ListPage(MAIN_TAB_CN, 2);
  ASSERT_NE(page, nullptr);
  CUsStockList* list = page->GetStockList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitRows(list));
  EXPECT_EQ(host->GetCurrentPage(), 2);

  // The ranking of the list, then its snapshot by the list code without padding.
  EXPECT_TRUE(s_server->WaitReceived([](const marketsim::ReceivedEntry& e) {
    if (e.askType != ASK_STOCK_RANK) return false;
    QZ::QZ_VXN_ASK_STOCK_RANK_REQ req;
    return req.ParseFromString(e.payload) && req.m_strmarketid() == "CNC_SHA" && req.m_strmarkettype() == "CNS" &&
           req.m_singlesize() == 10000 && req.m_sorttype() == 2 && req.m_page() == 0;
  }, 1, krvtest::kHangDeadline));
  EXPECT_TRUE(s_server->WaitReceived([](const marketsim::ReceivedEntry& e) {
    if (e.askType != ASK_STOCK_DETAIL) return false;
    QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ req;
    return req.ParseFromString(e.payload) && req.m_stockiday_size() == 1 && req.m_stockiday(0) == "CNC_SHA" &&
           req.m_markettype() == "CNS";
  }, 1, krvtest::kHangDeadline));

  CListExUI* rows = list->GetStockList();
  int previous = -1;
  for (int i = 0; i < rows->GetCount(); ++i) {
    auto* row = dynamic_cast<CListTextExtElementUI*>(rows->GetItemAt(i));
    ASSERT_NE(row, nullptr);
    const std::string full = row->GetText(SLC_FULL_CODE);
    EXPECT_EQ(full.substr(0, 2), "SH");
    EXPECT_EQ(std::string(row->GetText(SLC_CODE)), full.substr(2));
    EXPECT_STRNE(row->GetText(SLC_NAME), "");
    EXPECT_EQ(std::string(row->GetText(SLC_NAME)).find("ST"), std::string::npos);
    EXPECT_STRNE(row->GetText(SLC_MARKET_VALUE), "--");
    EXPECT_STREQ(row->GetText(SLC_REGION), "上海");
    EXPECT_EQ(std::string(row->GetText(SLC_NUMBER)), std::to_string(i + 1));
    // Sorted by code, ascending, as the list starts.
    const int code = std::atoi(row->GetText(SLC_CODE));
    EXPECT_GT(code, previous);
    previous = code;
  }
  Capture(m_dlg->GetSafeHwnd(), "market_cn_list.png");

  // A refresh refills the rows on screen: a text spoilt since is the reply's again, and the row the
  // user selected stays the selected stock's.
  const int shown = rows->GetCount();
  auto nameOfFirst = [&] {
    auto* row = dynamic_cast<CListTextExtElementUI*>(rows->GetItemAt(0));
    return std::string(row ? row->GetText(SLC_NAME) : "");
  };
  const std::string name = nameOfFirst();
  dynamic_cast<CListTextExtElementUI*>(rows->GetItemAt(0))->SetText(SLC_NAME, "stale");
  rows->SelectItem(1, false, false);
  const std::string selectedCode = rows->GetRowText(1, SLC_FULL_CODE);
  ::PostMessageA(list->GetSafeHwnd(), WM_PAGE_REFRESH, 0, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return nameOfFirst() == name; }));
  EXPECT_EQ(rows->GetCount(), shown);
  ASSERT_EQ(rows->GetCurSel(), 1);
  EXPECT_EQ(std::string(rows->GetRowText(1, SLC_FULL_CODE)), selectedCode);
  Capture(m_dlg->GetSafeHwnd(), "market_cn_list_refreshed.png");
}

// The list under real mouse and keys: a click takes the keyboard, the keys move the selection down a
// long list (the rows coming into view painted with their own texts), and a double click on a row far
// down opens that row's stock.
TEST_F(MarketPagesTest, KeysAndADoubleClickReachTheRightRowFarDownTheList) {
  CListExUI* rows = nullptr;
  HWND window = nullptr;
  ASSERT_NO_FATAL_FAILURE(ClickFirstShanghaiRow(&rows, &window));
  for (int i = 0; i < 3; ++i) RealKey(window, "PageDown");
  RealKey(window, "Down");
  ASSERT_TRUE(krvtest::PumpUntil([&] { return rows->GetCurSel() > 3; }));
  ::UpdateWindow(window);
  PumpMessages();
  const int selected = rows->GetCurSel();
  EXPECT_GT(rows->GetBody()->GetScrollPos().cy, 0) << "the selection was brought into view";
  // The row above the selected one is in view, painted with its own texts.
  auto* above = dynamic_cast<CListTextExtElementUI*>(rows->GetItemAt(selected - 1));
  ASSERT_NE(above, nullptr);
  EXPECT_STREQ(above->GetText(SLC_FULL_CODE), rows->GetRowText(selected - 1, SLC_FULL_CODE));
  EXPECT_EQ(std::string(above->GetText(SLC_NUMBER)), std::to_string(selected));

  const std::string code = rows->GetRowText(selected - 1, SLC_CODE);
  ASSERT_TRUE(RealDoubleClick(window, RowPoint(above->GetPos())));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return m_dlg->GetCurrentMainTab() == MAIN_TAB_STOCK; }));
  CControlUI* search = m_dlg->GetPaintManager().FindControl("stockfilterEdit");
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(std::string(search->GetText().GetString()), code);

  EXPECT_LT(rows->GetBody()->GetCount(), 60) << "row controls only for the rows that were in view";
}

TEST_F(MarketPagesTest, EveryPageOfTheTableRefreshesItsListAndGoesBackToItself) {
  size_t count = 0;
  const MarketPageSpec* pages = MarketPages(&count);
  ASSERT_EQ(count, 25u);
  int listPages = 0;
  for (size_t i = 0; i < count; ++i) {
    const MarketPageSpec& spec = pages[i];
    SCOPED_TRACE(spec.tag);
    ASSERT_NE(Host(spec.nMainTab), nullptr);
    CWnd* made = Host(spec.nMainTab)->GetPage(spec.nPageIndex);
    ASSERT_NE(made, nullptr);
    if (spec.kind == MarketPageKind::Slot) {
      EXPECT_EQ(dynamic_cast<CMarketListPage*>(made), nullptr);
      continue;
    }
    ++listPages;
    auto* page = dynamic_cast<CMarketListPage*>(made);
    ASSERT_NE(page, nullptr);
    ShowPage(spec.nMainTab, spec.nPageIndex);
    ASSERT_TRUE(krvtest::PumpUntil([&] {
      return m_dlg->GetCurrentMainTab() == spec.nMainTab && Host(spec.nMainTab)->GetCurrentPage() == spec.nPageIndex &&
             CodeField(page->GetStockList()->GetRankListParam().szMarketID) == spec.marketId;
    }));
    RankListParam param = page->GetStockList()->GetRankListParam();
    EXPECT_STREQ(param.szMarketType, spec.marketType);
    EXPECT_STREQ(param.szSonMarketID, "");
    EXPECT_EQ(param.nSortType, 2);
    EXPECT_EQ(theClientAsk.GetCurrentPage(), page->GetSafeHwnd());
    // Esc from another tab comes back here: the page posts its back pair.
    ShowPage(MAIN_TAB_SELF, 0);
    ASSERT_TRUE(krvtest::PumpUntil([&] { return m_dlg->GetCurrentMainTab() == MAIN_TAB_SELF; }));
    ::PostMessageA(page->GetSafeHwnd(), WM_NAV_BACK, 0, 0);
    EXPECT_TRUE(krvtest::PumpUntil([&] {
      return m_dlg->GetCurrentMainTab() == spec.nMainTab && Host(spec.nMainTab)->GetCurrentPage() == spec.nPageIndex;
    }));
  }
  EXPECT_EQ(listPages, 19);
  // The hidden "沪深A股" option is selected by going back to its page all the same.
  auto* hidden = dynamic_cast<COptionUI*>(Host(MAIN_TAB_CN)->GetPaintManager().FindControl("CN_HSA_Tab"));
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(hidden->IsVisible());
  ShowPage(MAIN_TAB_CN, 4);
  EXPECT_TRUE(krvtest::PumpUntil([&] { return hidden->IsSelected() && Host(MAIN_TAB_CN)->GetCurrentPage() == 4; }));
}

TEST_F(MarketPagesTest, HongKongAndUsListsFill) {
  for (auto [tab, index, capture] : {std::tuple{MAIN_TAB_HK, 1, "market_hk_list.png"}, std::tuple{MAIN_TAB_US, 2, "market_us_list.png"}}) {
    ShowPage(tab, index);
    CMarketListPage* page = ListPage(tab, index);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitRows(page->GetStockList()));
    Capture(m_dlg->GetSafeHwnd(), capture);
  }
}

TEST_F(MarketPagesTest, UsNewIssuesOverHttpAndBackToTheSubNewRanking) {
  ShowPage(MAIN_TAB_US, 6);
  auto* page = dynamic_cast<CUsNewStockDlg*>(Host(MAIN_TAB_US) ? Host(MAIN_TAB_US)->GetPage(6) : nullptr);
  ASSERT_NE(page, nullptr);
  CUsStockList* list = page->GetStockList();
  ASSERT_TRUE(WaitRows(list));
  EXPECT_STREQ(list->GetRankListParam().szMarketID, "USC_SECOND_NEW_STOCK");
  auto* newTab = dynamic_cast<COptionUI*>(page->GetPaintManager().FindControl("US_NEW_Tab"));
  ASSERT_NE(newTab, nullptr);
  newTab->Selected(true);
  CListExUI* issues = list->GetNewStockList();
  ASSERT_NE(issues, nullptr);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return issues->GetCount() > 0; }));
  EXPECT_EQ(list->GetListPage(), CUsStockList::kNewIssuePage);
  auto* first = dynamic_cast<CListTextExtElementUI*>(issues->GetItemAt(0));
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->GetText(0), "1");
  EXPECT_STRNE(first->GetText(1), "");
  EXPECT_EQ(std::strlen(first->GetText(4)), 10u);  // a date from the millisecond stamp
  Capture(m_dlg->GetSafeHwnd(), "market_us_new_issues.png");

  // The list's refresh reads the answer before it returns: each check below follows a finished load.
  // A name whose GBK form ends in the byte of '\' sits beside a plain one; both rows are listed.
  s_http->SetListBody(GbkToUtf8(R"({"state":1,"data":{"data":[{"symbol":"DAZH","companyName":"大衆科技"},)"
                                R"({"symbol":"CHXN","companyName":"誠信控股"}]}})"));
  ::SendMessageA(list->GetSafeHwnd(), WM_PAGE_REFRESH, 0, 0);
  ASSERT_EQ(issues->GetCount(), 2);
  EXPECT_STREQ(dynamic_cast<CListTextExtElementUI*>(issues->GetItemAt(0))->GetText(2), "大衆科技");
  EXPECT_STREQ(dynamic_cast<CListTextExtElementUI*>(issues->GetItemAt(1))->GetText(2), "誠信控股");

  // An answer whose state is not 1 leaves the rows as they are.
  const int shown = issues->GetCount();
  s_http->SetListBody(R"({"state":0,"data":{"data":[]}})");
  ::SendMessageA(list->GetSafeHwnd(), WM_PAGE_REFRESH, 0, 0);
  EXPECT_EQ(issues->GetCount(), shown);
  s_http->SetListBody("");

  auto* subNew = dynamic_cast<COptionUI*>(page->GetPaintManager().FindControl("US_SUBNEW_Tab"));
  ASSERT_NE(subNew, nullptr);
  subNew->Selected(true);
  EXPECT_TRUE(krvtest::PumpUntil([&] { return list->GetListPage() == CUsStockList::kRankingPage; }));
}

TEST_F(MarketPagesTest, FailedRepliesLeaveTheRowsAsTheyWere) {
  ShowPage(MAIN_TAB_CN, 3);
  CMarketListPage* page = ListPage(MAIN_TAB_CN, 3);
  ASSERT_NE(page, nullptr);
  CUsStockList* list = page->GetStockList();
  ASSERT_TRUE(WaitRows(list));
  const int shown = list->GetRowCount();
  Min_Net_MsgBody ok;
  Min_Net_MsgBody failedEnvelope;
  failedEnvelope.set_m_lresult(1);
  QZ::QZ_VXN_ASK_STOCK_RANK_RES failedRank;
  failedRank.set_m_errcode(5);
  failedRank.set_m_info("busy");
  QZ::QZ_VXN_ASK_STOCK_RANK_RES emptyRank;
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES failedDetail;
  failedDetail.set_m_errcode(5);
  struct Case {
    const char* name;
    const Min_Net_MsgBody& head;
    std::string payload;
    int64_t askType;
  } cases[] = {
      {"error code", ok, failedRank.SerializeAsString(), ASK_STOCK_RANK},
      {"envelope failed", failedEnvelope, emptyRank.SerializeAsString(), ASK_STOCK_RANK},
      {"payload does not parse", ok, std::string("\xff\xff\xff", 3), ASK_STOCK_RANK},
      {"empty ranking", ok, emptyRank.SerializeAsString(), ASK_STOCK_RANK},
      {"snapshot error code", ok, failedDetail.SerializeAsString(), ASK_STOCK_DETAIL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list->OnRankListReply(c.head, c.payload, c.askType, 0);
    PumpMessages();  // what the reply posted
    EXPECT_EQ(list->GetRowCount(), shown);
  }
}

TEST_F(MarketPagesTest, SelfSelectedPageFollowsTheServersList) {
  ShowPage(MAIN_TAB_SELF, 0);
  auto* self = dynamic_cast<CSelfMngDlg*>(m_dlg->GetTabPage(MAIN_TAB_SELF));
  ASSERT_NE(self, nullptr);
  CSelfStockDlg* page = self->GetSelfStockPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return page->GetRowCount() == 3; }));
  Capture(m_dlg->GetSafeHwnd(), "market_self_selected.png");
  // Every row is ticked: they are all in the list.
  CListExUI* rows = page->GetStockList();
  for (int i = 0; i < rows->GetCount(); ++i) {
    auto* row = dynamic_cast<CListTextExtElementUI*>(rows->GetItemAt(i));
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->GetCheck());
  }
  // Clearing a box removes the stock on the server; the list follows.
  auto* first = dynamic_cast<CListTextExtElementUI*>(rows->GetItemAt(0));
  page->GetPaintManager().SendNotify(first, "listitemchecked", 0, 0);
  EXPECT_TRUE(krvtest::PumpUntil([&] { return page->GetRowCount() == 2; }));
  // Put it back for the other cases.
  theClientAsk.AskUpdateSelfStockId(NetMsgCallback(), 1, {StockCode("SH600519")});
  theClientAsk.AskUpdateSelfStockId(NetMsgCallback(), 1, {StockCode("SZ000001")});
  theClientAsk.AskUpdateSelfStockId(NetMsgCallback(), 1, {StockCode("USAAPL")});
  EXPECT_TRUE(krvtest::PumpUntil([&] { return page->GetRowCount() == 3; }));
  // Going back to the self page asks the main window for tab 4, sub-page 0.
  ShowPage(MAIN_TAB_CN, 2);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return m_dlg->GetCurrentMainTab() == MAIN_TAB_CN; }));
  ::PostMessageA(page->GetSafeHwnd(), WM_NAV_BACK, 0, 0);
  EXPECT_TRUE(krvtest::PumpUntil([&] { return m_dlg->GetCurrentMainTab() == MAIN_TAB_SELF; }));
}

TEST_F(MarketPagesTest, APageDestroyedWhileItsReplyIsOnTheWayReceivesNothing) {
  s_server->Script().SetReplyDelay(ASK_STOCK_RANK, 400ms);
  ShowPage(MAIN_TAB_CN, 6);
  ASSERT_TRUE(krvtest::PumpUntil([] {
    return s_server->ReceivedCount([](const marketsim::ReceivedEntry& e) { return e.askType == ASK_STOCK_RANK; }) > 0;
  }));
  DestroyMainWindow(m_app, m_dlg);  // every host, page and list goes with it
  ASSERT_TRUE(s_market.RoundTripBehind(400ms));  // the delayed reply arrives and is dropped
  s_server->Script().SetReplyDelay(ASK_STOCK_RANK, 0ms);
}

// The page shown again, as Esc brings it back, rebuilds its rows: the row of the stock the user had
// selected far down the list by mouse and keys is selected again and in view, and the next Down goes
// on from it instead of from the top.
TEST_F(MarketPagesTest, ARebuiltListKeepsTheSelectedStocksRowSelectedAndInView) {
  CListExUI* rows = nullptr;
  HWND window = nullptr;
  ASSERT_NO_FATAL_FAILURE(ClickFirstShanghaiRow(&rows, &window));
  // PageDown until the list has scrolled, short of its last row.
  while (rows->GetBody()->GetScrollPos().cy == 0) {
    const int before = rows->GetCurSel();
    RealKey(window, "PageDown");
    ASSERT_TRUE(krvtest::PumpUntil([&] { return rows->GetCurSel() > before; }));
  }
  const int selected = rows->GetCurSel();
  ASSERT_LT(selected + 1, rows->GetCount()) << "Down needs a row below";
  const std::string code = rows->GetRowText(selected, SLC_FULL_CODE);
  ASSERT_TRUE(rows->IsRowInView(selected));

  // A text spoilt on the row above tells when the rows have been rebuilt.
  rows->SetRowText(selected - 1, SLC_NAME, "stale");
  ShowPage(MAIN_TAB_SELF, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return m_dlg->GetCurrentMainTab() == MAIN_TAB_SELF; }));
  ShowPage(MAIN_TAB_CN, 2);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return std::string(rows->GetRowText(selected - 1, SLC_NAME)) != "stale"; }));
  ::UpdateWindow(window);
  PumpMessages();
  const int now = rows->GetCurSel();
  ASSERT_GE(now, 0) << "the selection was dropped";
  EXPECT_EQ(std::string(rows->GetRowText(now, SLC_FULL_CODE)), code);
  EXPECT_TRUE(rows->IsRowInView(now));

  RealKey(window, "Down");
  ASSERT_TRUE(krvtest::PumpUntil([&] { return rows->GetCurSel() != now; }));
  EXPECT_EQ(rows->GetCurSel(), now + 1);
  EXPECT_GT(rows->GetBody()->GetScrollPos().cy, 0) << "the list went back to the top";
}

}  // namespace
