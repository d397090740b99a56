// The stock page's company tabs against the local market server's HTTP side: each page fills from its
// endpoints, fetches once per stock, and keeps its cleared state on every kind of failed reply (error
// status, no answer in time, refused connection, empty or unreadable body, wrong types). Real windows,
// offscreen; each page leaves a capture.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/AppSettings.h"
#include "common/HttpRequest.h"
#include "common/Log.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UILabel.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIResource.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "stockpage/CompanyInfoDlg.h"
#include "stockpage/FinanceDlg.h"
#include "stockpage/NewsNoticeDlg.h"
#include "stockpage/ReportCharts.h"
#include "stockpage/ShareholderDlg.h"
#include "stockpage/TotalShareChart.h"
#include "tests/support/Deadline.h"
#include "tests/support/LocalTimes.h"
#include "tests/support/TempAppDir.h"
#include "tools/marketsim/NewIssueHttp.h"

namespace {

using marketsim::HttpAnswer;
using namespace std::string_literals;

const StockCode kMoutai("SH600519");
const StockCode kPingAn("SZ000001");

std::string U(const char8_t* utf8) { return reinterpret_cast<const char*>(utf8); }

// How long a request waits for its transfer while the object lives; the program's own wait comes
// back when it goes, also when an assertion ends the test early.
class HttpWait {
 public:
  explicit HttpWait(std::chrono::milliseconds wait) : m_saved(CHttpRequest::s_nWaitMs) {
    CHttpRequest::s_nWaitMs = static_cast<int>(wait.count());
  }
  ~HttpWait() { CHttpRequest::s_nWaitMs = m_saved; }
  HttpWait(const HttpWait&) = delete;
  HttpWait& operator=(const HttpWait&) = delete;

 private:
  const int m_saved;
};

class CompanyPagesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitUi();
    ASSERT_TRUE(SetSkinZipFromResource());
    ASSERT_TRUE(LoadSkinIndex());
  }

  // Each test has a server of its own. The server answers one request at a time, so a late answer
  // that a test leaves behind would keep the next test's requests waiting; stopping the server ends
  // that answer with the test that asked for it.
  void SetUp() override {
    m_http = std::make_unique<marketsim::NewIssueHttpServer>();
    ASSERT_TRUE(m_http->Start(0));
    const std::string root = m_http->RootUrl();
    m_dir.write("config.ini", "[URL]\r\nCompanyBaseInfo=" + root + "/company/baseinfo\r\nCompanySeniorInfo=" + root +
                                  "/company/senior\r\nNotice=" + root + "/company/notice\r\nNews=" + root +
                                  "/company/news\r\nFinance=" + root + "/company/finance\r\nQueryStockEquity=" + root +
                                  "/company/equity\r\n");
    g_AppSettings.Load();
    InitLog();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &::DefWindowProcA;
    wc.lpszClassName = "KrvCompanyOwner";
    ::RegisterClassExA(&wc);
    m_owner.Attach(::CreateWindowExA(0, "KrvCompanyOwner", "owner", WS_POPUP, 0, 0, 1100, 640, nullptr, nullptr,
                                     nullptr, nullptr));
    ::ShowWindow(m_owner.GetSafeHwnd(), SW_SHOW);
  }
  void TearDown() override {
    if (m_page && m_page->GetSafeHwnd()) m_page->DestroyWindow();
    m_page.reset();
    ::DestroyWindow(m_owner.Detach());
    m_http.reset();
  }

  template <class Page>
  Page* Make() {
    auto page = std::make_unique<Page>(&m_owner);
    EXPECT_TRUE(page->Create(Page::kTemplateId, &m_owner));
    ::SetWindowPos(page->GetSafeHwnd(), nullptr, 0, 0, 1100, 640, SWP_NOZORDER | SWP_NOACTIVATE);
    page->ShowWindow(SW_SHOW);
    PumpMessages();
    Page* raw = page.get();
    m_page = std::move(page);
    return raw;
  }
  void Show(const StockCode& code) {
    StockCode copy = code;
    m_page->SendMessage(WM_PAGE_REFRESH, reinterpret_cast<WPARAM>(&copy), 0);
    PumpMessages();
  }
  CString Text(const char* name) {
    CControlUI* control = m_page->GetPaintManager().FindControl(name);
    return control ? CString(control->GetText()) : CString("<none>");
  }
  template <class Control>
  Control* Find(const char* name) {
    return dynamic_cast<Control*>(m_page->GetPaintManager().FindControl(name));
  }
  void Capture(const char* name) {
    ::UpdateWindow(m_page->GetSafeHwnd());
    PumpMessages();
    EXPECT_TRUE(CaptureWindowToPng(m_page->GetSafeHwnd(), (TestArtifactDir() + name).c_str()));
  }
  std::string Log() {
    std::ostringstream all;
    char date[16];
    const time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    std::ifstream file(m_dir.file(std::string("Logs/") + date + ".log"));
    all << file.rdbuf();
    return all.str();
  }
  int Count(const char* path) { return m_http->Company().RequestCount(path); }

  std::unique_ptr<marketsim::NewIssueHttpServer> m_http;
  TempAppDir m_dir;
  CWnd m_owner;
  std::unique_ptr<CUIDialog> m_page;
};

// --- profile --------------------------------------------------------------------------------------

TEST_F(CompanyPagesTest, ProfileShowsTheCompanyAndItsExecutivesOncePerStock) {
  auto* page = Make<CCompanyInfoDlg>();
  const int before = Count("/company/baseinfo");
  Show(kMoutai);
  EXPECT_EQ(Text("SecuritiesCode"), "600519");
  EXPECT_FALSE(Text("Companyname").IsEmpty());
  EXPECT_FALSE(Text("industry").IsEmpty());
  EXPECT_EQ(Text("exchange"), "上海证券交易所");
  EXPECT_EQ(std::string(Text("companyInduRegion")).rfind("        ", 0), 0u) << "the profile is indented";
  auto* executives = Find<CContainerUI>("executiveRegion");
  ASSERT_NE(executives, nullptr);
  EXPECT_EQ(executives->GetCount(), 8);
  EXPECT_EQ(m_http->Company().LastQuery("/company/baseinfo"), "stockId=600519");
  EXPECT_EQ(m_http->Company().LastQuery("/company/senior"), "pageNum=0&pageSize=50&stockId=600519");
  Capture("company_profile.png");

  // The same stock in another case fetches nothing; another stock fetches again.
  Show(StockCode("sh600519"));
  EXPECT_EQ(Count("/company/baseinfo"), before + 1);
  Show(kPingAn);
  EXPECT_EQ(Count("/company/baseinfo"), before + 2);
  EXPECT_EQ(Text("exchange"), "深圳证券交易所");
  EXPECT_EQ(page->GetStockCode(), kPingAn);
}

TEST_F(CompanyPagesTest, ProfileKeepsItsClearedLabelsOnEveryFailedReply) {
  struct Case {
    const char* name;
    HttpAnswer answer;
  } cases[] = {
      {"404", {404, "not found"}},
      {"500", {500, "{}"}},
      {"empty body", {200, ""}},
      {"array root", {200, R"([{"data":{"properName":"x"}}])"}},
      {"not JSON", {200, "<html>"}},
      {"NUL before the data", {200, "{\"x\":1}\0{\"data\":{\"properName\":\"x\"}}"s}},
      {"wrong types", {200, R"({"data":{"properName":5,"industry":[],"ticker":{},"countryName":null,"fullProfile":1.5}})"}},
      {"data not an object", {200, R"({"data":"x"})"}},
  };
  auto* page = Make<CCompanyInfoDlg>();
  Show(kPingAn);
  ASSERT_FALSE(Text("Companyname").IsEmpty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_http->Company().SetFixture("/company/baseinfo", c.answer);
    page->LoadCompanyInfo();
    EXPECT_EQ(Text("Companyname"), "");
    EXPECT_EQ(Text("industry"), "");
    EXPECT_EQ(Text("companyInduRegion"), "");
    EXPECT_EQ(Text("SecuritiesCode"), "000001");
    // The executives are fetched whatever became of the profile.
    EXPECT_EQ(Find<CContainerUI>("executiveRegion")->GetCount(), 8);
  }
  const std::string log = Log();
  EXPECT_NE(log.find("获取公司信息失败！--state:404--error:404--CCompanyInfoDlg--"), std::string::npos) << log;
  EXPECT_NE(log.find("获取公司信息失败！--state:500--error:500--CCompanyInfoDlg--"), std::string::npos);
}

TEST_F(CompanyPagesTest, ASilentOrAbsentServerFailsEachRequestOnItsOwn) {
  auto* page = Make<CCompanyInfoDlg>();
  // The executives answer too late: the profile stays, the executive request is given up. The wait
  // is longer than the program's own here, so that a loaded machine still answers the profile within
  // it; the executives would come 1.5 s after it, and the test's end stops their answer.
  {
    const HttpWait wait(std::chrono::seconds(30));
    m_http->Company().SetFixture("/company/senior", HttpAnswer{200, marketsim::CompanyHttp::SeniorBody("600519"),
                                                               "application/json", 31500});
    Show(kMoutai);
  }
  EXPECT_FALSE(Text("Companyname").IsEmpty());
  EXPECT_EQ(Find<CContainerUI>("executiveRegion")->GetCount(), 0);

  // A server that is not there fails each request as soon as the connection is refused instead of
  // waiting out the limit. With the limit at the hang deadline, a request that waited it out alone
  // would take the whole deadline; the refused pair ends long before it, however loaded the machine.
  TempAppDir dead;
  dead.write("config.ini",
             "[URL]\r\nCompanyBaseInfo=http://127.0.0.1:1/company/baseinfo\r\nCompanySeniorInfo=http://127.0.0.1:1/s\r\n");
  g_AppSettings.Load();
  const HttpWait wait(krvtest::kHangDeadline);
  const auto start = std::chrono::steady_clock::now();
  page->LoadCompanyInfo();
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, krvtest::kHangDeadline) << "a refused connection does not wait for the time-out";
  EXPECT_EQ(Text("Companyname"), "");
  EXPECT_EQ(Find<CContainerUI>("executiveRegion")->GetCount(), 0);
}

// --- news and notices -----------------------------------------------------------------------------

TEST_F(CompanyPagesTest, NewsAndNoticesListTheirItemsWithLinks) {
  Make<CNewDlg>();
  Show(kMoutai);
  auto* news = Find<CListExUI>("selfsel_new_Listex");
  ASSERT_NE(news, nullptr);
  EXPECT_EQ(news->GetCount(), 30);
  EXPECT_EQ(m_http->Company().LastQuery("/company/news"), "stockName=SH600519&pageSize=200");
  auto* row = dynamic_cast<CListTextExtElementUI*>(news->GetItemAt(0));
  ASSERT_NE(row, nullptr);
  EXPECT_NE(std::string(row->GetText(0)), "");
  EXPECT_EQ(std::string(row->GetUserData()).rfind(m_http->RootUrl() + "/company/page/news/", 0), 0u);
  Capture("company_news.png");

  Make<CNoticeDlg>();
  Show(kMoutai);
  auto* notices = Find<CListExUI>("selfsel_notice_Listex");
  ASSERT_NE(notices, nullptr);
  EXPECT_EQ(notices->GetCount(), 24);
  EXPECT_EQ(m_http->Company().LastQuery("/company/notice"), "stockId=SH600519&pageSize=200");
  row = dynamic_cast<CListTextExtElementUI*>(notices->GetItemAt(0));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(std::string(row->GetText(1)).size(), 10u) << "a yyyy-mm-dd date";
  Capture("company_notices.png");
}

TEST_F(CompanyPagesTest, NoticesTakeLongListsAndOddTitles) {
  std::string body = R"({"data":{"data":[)";
  for (int i = 0; i < 200; ++i) {
    if (i) body += ",";
    body += U(u8R"({"title":"公告?嘰😀)") + std::to_string(i) + R"(","createTime":1765771200000,"herf":"javascript:x"})";
  }
  body += "]}}";
  m_http->Company().SetFixture("/company/notice", HttpAnswer{200, body});
  auto* page = Make<CNoticeDlg>();
  Show(kPingAn);
  auto* list = page->GetList();
  ASSERT_EQ(list->GetCount(), 200);
  auto* last = dynamic_cast<CListTextExtElementUI*>(list->GetItemAt(199));
  EXPECT_STREQ(last->GetText(0), "公告嘰199");
  // A link that is not a web address is never opened; the double click is answered all the same.
  TNotifyUI msg;
  msg.sType = "itemdbclick";
  msg.pSender = last;
  page->Notify(msg);
  EXPECT_NE(Log().find("链接不是网页地址"), std::string::npos);

  // A failed reload empties the list.
  m_http->Company().SetFixture("/company/notice", HttpAnswer{500, "x"});
  Show(kMoutai);
  EXPECT_EQ(list->GetCount(), 0);
}

// --- shareholders ---------------------------------------------------------------------------------

TEST_F(CompanyPagesTest, ShareholdersShowOneOfFourTablesColouredBySign) {
  auto* page = Make<CShareholderDlg>();
  Show(kMoutai);
  CListExUI* list = page->GetList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->GetCount(), 8);
  EXPECT_EQ(page->GetTable(2).m_arrRows.GetSize(), 10);
  Capture("company_shareholders.png");
  Find<COptionUI>("holder_GDCY_tab")->Selected(true);
  EXPECT_EQ(page->GetTabIndex(), 2);
  EXPECT_EQ(list->GetCount(), 10);
  // Row 2 of the generated lists has a fall, row 1 a rise, row 0 no change.
  auto* unchanged = dynamic_cast<CListTextExtElementUI*>(list->GetItemAt(0));
  auto* fall = dynamic_cast<CListTextExtElementUI*>(list->GetItemAt(2));
  EXPECT_STREQ(unchanged->GetText(3), "不变");
  EXPECT_EQ(page->GetItemTextColor(unchanged, 0, 3, 0xFF123456), 0xFF123456u);
  const DWORD fallColour = g_AppSettings.Color.load() ? 0xFF3FC155 : 0xFFFF3232;
  EXPECT_EQ(page->GetItemTextColor(fall, 2, 3, 0xFF123456), fallColour);
  EXPECT_EQ(page->GetItemTextColor(fall, 2, 4, 0xFF123456), fallColour);
  EXPECT_EQ(page->GetItemTextColor(fall, 2, 1, 0xFF123456), 0xFF123456u);

  // A failed reply empties every table; the tab chosen stays.
  m_http->Company().SetFixture("/company/equity", HttpAnswer{404, ""});
  Show(kPingAn);
  EXPECT_EQ(list->GetCount(), 0);
  Find<COptionUI>("holder_JGCY_tab")->Selected(true);
  EXPECT_EQ(list->GetCount(), 0);
  EXPECT_EQ(Log().find("CShareholderDlg"), std::string::npos) << "the page logs nothing";
}

// --- finance --------------------------------------------------------------------------------------

TEST_F(CompanyPagesTest, FinanceLoadsThreeAnnualReportsAndTheShareCapital) {
  auto* page = Make<CFinanceDlg>();
  page->SetClock([] { return std::time(nullptr); });
  Show(kMoutai);
  for (int r = 0; r < REPORT_COUNT; ++r) {
    SCOPED_TRACE(r);
    // The title column and five period columns, each followed by its separator.
    ASSERT_EQ(page->GetGridRegion(r)->GetCount(), 12);
    EXPECT_EQ(page->GetReportChart(r)->GetData().size(), 5u);
    for (CLabelUI* label : page->GetChangeLabels(r)) EXPECT_FALSE(label->IsVisible());
  }
  EXPECT_EQ(page->GetShareChart()->GetData().size(), 5u);
  EXPECT_EQ(m_http->Company().LastQuery("/company/equity"), "stockId=600519&pageNum=0&pageSize=5");
  Capture("finance_analysis.png");

  // Comparison shown, the profit report on quarters.
  page->SelectSubTab(1);
  Find<COptionUI>("Compareshow")->Selected(true);
  for (CLabelUI* label : page->GetChangeLabels(REPORT_PROFIT)) EXPECT_TRUE(label->IsVisible());
  Capture("finance_profit_annual.png");
  const int financeRequests = Count("/company/finance");
  Find<COptionUI>("profit_seasonReport")->Selected(true);
  EXPECT_EQ(Count("/company/finance"), financeRequests + 1);
  EXPECT_NE(m_http->Company().LastQuery("/company/finance").find("reportType=1&reportScope=1"), std::string::npos);
  EXPECT_LE(page->GetGridRegion(REPORT_PROFIT)->GetCount(), 2 + 2 * 4);
  EXPECT_EQ(page->GetReportChart(REPORT_PROFIT)->GetData().size(), 5u) << "quarters leave the chart alone";
  page->SelectSubTab(2);
  Capture("finance_cash_flow.png");
  page->SelectSubTab(3);
  Capture("finance_balance_sheet.png");

  // A new stock starts again on annual reports with the changes hidden.
  Show(kPingAn);
  EXPECT_TRUE(Find<COptionUI>("profit_yearReport")->IsSelected());
  EXPECT_TRUE(Find<COptionUI>("Comparenoshow")->IsSelected());
  EXPECT_EQ(page->GetGridRegion(REPORT_PROFIT)->GetCount(), 12);
  for (CLabelUI* label : page->GetChangeLabels(REPORT_PROFIT)) EXPECT_FALSE(label->IsVisible());
  EXPECT_EQ(Count("/company/finance"), financeRequests + 4);
}

TEST_F(CompanyPagesTest, FinanceFailuresLeaveTheTitleColumnAndTheChartsAsTheyWere) {
  auto* page = Make<CFinanceDlg>();
  Show(kMoutai);
  ASSERT_EQ(page->GetReportChart(REPORT_CASH_FLOW)->GetData().size(), 5u);
  m_http->Company().SetFixture("/company/finance", HttpAnswer{200, R"({"data":{"date":"2025-12-31"}})"});
  m_http->Company().SetFixture("/company/equity", HttpAnswer{503, "busy"});
  Show(kPingAn);
  for (int r = 0; r < REPORT_COUNT; ++r) {
    EXPECT_EQ(page->GetGridRegion(r)->GetCount(), 2) << "the title column only";
    EXPECT_EQ(page->GetReportChart(r)->GetData().size(), 5u) << "the chart keeps its points";
  }
  EXPECT_EQ(page->GetShareChart()->GetData().size(), 5u);
  EXPECT_NE(Log().find("获取总股本数据失败！--state:503--error:503--CFinanceDlg--"), std::string::npos);

  // Counts the reader types as real (beyond 32 bits, or written with a point) are skipped; the element
  // nearer the start wins a shared date.
  m_http->Company().ClearFixtures();
  m_http->Company().SetFixture(
      "/company/equity",
      HttpAnswer{200, R"({"data":{"zongGuBenList":[{"date":"2025-12-31","zongguben":4294967289},
        {"date":"2025-12-31","zongguben":7},{"date":"2025-06-30","zongguben":4294967295},
        {"date":"2025-03-31","zongguben":4294967296},
        {"date":"2024-12-31","zongguben":1.5e3},{"date":"2024-06-30","zongguben":"5"},{"zongguben":5}]}})"});
  page->LoadTotalShares();
  const auto& shares = page->GetShareChart()->GetData();
  ASSERT_EQ(shares.size(), 2u);
  EXPECT_DOUBLE_EQ(shares.at(20251231), 4294967289.0);
  EXPECT_DOUBLE_EQ(shares.at(20250630), 4294967295.0) << "a count that fits 32 bits unsigned is whole";
  // An empty list empties the chart; a data null report empties its chart as well.
  m_http->Company().SetFixture("/company/equity", HttpAnswer{200, R"({"data":{"zongGuBenList":null}})"});
  page->LoadTotalShares();
  EXPECT_TRUE(page->GetShareChart()->GetData().empty());
  m_http->Company().SetFixture("/company/finance", HttpAnswer{200, R"({"data":null})"});
  page->LoadReport(REPORT_PROFIT, kAnnualReport);
  EXPECT_TRUE(page->GetReportChart(REPORT_PROFIT)->GetData().empty());
}

TEST_F(CompanyPagesTest, ChangeFiguresTakeTheColourOfTheirSign) {
  m_http->Company().SetFixture(
      "/company/finance",
      HttpAnswer{200, R"({"data":[{"date":"2025-12-31","netIncome":"50"},{"date":"2024-12-31","netIncome":"100"},
                                  {"date":"2023-12-31","netIncome":"80"}]})"});
  auto* page = Make<CFinanceDlg>();
  Show(kMoutai);
  page->SelectSubTab(1);
  PumpMessages();  // the posted redraw recolours
  const auto& labels = page->GetChangeLabels(REPORT_PROFIT);
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0]->GetText(), "--");
  EXPECT_EQ(labels[1]->GetText(), "25.00%");
  EXPECT_EQ(labels[2]->GetText(), "-50.00%");
  const bool redRises = g_AppSettings.Color.load() != 0;
  const COLORREF red = RGB(0xFF, 0x32, 0x32), green = RGB(0x3F, 0xC1, 0x55);
  EXPECT_EQ(labels[1]->GetTextColor(), redRises ? red : green);
  EXPECT_EQ(labels[2]->GetTextColor(), redRises ? green : red);
  EXPECT_EQ(labels[0]->GetTextColor(), RGB(0xEB, 0xEB, 0xEB));
}

}  // namespace
