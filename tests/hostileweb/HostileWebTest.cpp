// The web side against a hostile server: [URL] NewStock and the company profile's two addresses point
// at a server that nests its reply a million levels deep, sends a text as long as the body bound
// allows, sends 300 MB with or without announcing it, or breaks UTF-8. The program stays up; a reply
// it cannot take leaves the page as it was (the new-issue rows) or as the fetch cleared it (the
// profile) and is logged; a huge text is held once and drawn only as far as it shows, so a repaint of
// the page costs no more than a page of text; and no reply, with the repaint after it, takes the process
// anywhere near 200 MB. How long such a repaint takes is a speed goal, not this test's.
#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/MainTabs.h"
#include "common/AppSettings.h"
#include "common/HttpRequest.h"
#include "common/Log.h"
#include "market/MarketListPage.h"
#include "market/MarketPageTable.h"
#include "market/UsStockList.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIResource.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "stockpage/CompanyInfoDlg.h"
#include "tests/hostileweb/HostileWebServer.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"

namespace {

constexpr long kPeakLimitMiB = 200;

long StatusMiB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key)) / 1024;
  }
  return -1;
}
long PeakRssMiB() { return StatusMiB("VmHWM:"); }
void ResetPeakRss() { std::ofstream("/proc/self/clear_refs") << "5"; }

const char* Name(HostileMode mode) {
  switch (mode) {
    case HostileMode::Normal: return "normal";
    case HostileMode::DeepNesting: return "deep nesting";
    case HostileMode::HugeText: return "huge text";
    case HostileMode::HugeBody: return "huge body";
    case HostileMode::HugeBodyUnannounced: return "huge body, unannounced";
    case HostileMode::InvalidUtf8: return "invalid UTF-8";
  }
  return "";
}

// What one reply does to a page.
enum class Outcome { Kept, HugeText, InvalidText };

struct Case {
  HostileMode mode;
  Outcome outcome;
  const char* logged;  // a line the reply leaves in the log, or null
};

const Case kCases[] = {
    {HostileMode::DeepNesting, Outcome::Kept, nullptr},
    {HostileMode::HugeBody, Outcome::Kept, "--state:200--error:-8--"},
    {HostileMode::HugeBodyUnannounced, Outcome::Kept, "--state:200--error:-8--"},
    {HostileMode::HugeText, Outcome::HugeText, nullptr},
    {HostileMode::InvalidUtf8, Outcome::InvalidText, nullptr},
};

class HostileWebTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitUi();
    ASSERT_TRUE(SetSkinZipFromResource());
    ASSERT_TRUE(LoadSkinIndex());
    s_server = new HostileWebServer;
    ASSERT_TRUE(s_server->ok());
    // Every reply here arrives whole, however slowly a loaded machine moves a mebibyte: what the
    // page makes of it is the question, not how long the program waits for it.
    CHttpRequest::s_nWaitMs = static_cast<int>(krvtest::kHangDeadline.count());
  }
  static void TearDownTestSuite() {
    CHttpRequest::s_nWaitMs = kHttpWaitMs;
    delete s_server;
    s_server = nullptr;
  }

  void SetUp() override {
    m_dir.write("config.ini", "[URL]\r\nNewStock=" + s_server->Url("/newstock") +
                                  "\r\nCompanyBaseInfo=" + s_server->Url("/baseinfo") +
                                  "\r\nCompanySeniorInfo=" + s_server->Url("/senior") + "\r\n");
    g_AppSettings.Load();
    InitLog();
    s_server->SetMode(HostileMode::Normal);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &::DefWindowProcA;
    wc.lpszClassName = "KrvHostileOwner";
    ::RegisterClassExA(&wc);
    m_owner.Attach(::CreateWindowExA(0, "KrvHostileOwner", "owner", WS_POPUP, 0, 0, 1100, 640, nullptr, nullptr,
                                     nullptr, nullptr));
    ::ShowWindow(m_owner.GetSafeHwnd(), SW_SHOW);
  }
  void TearDown() override {
    if (m_page && ::IsWindow(m_page)) ::DestroyWindow(m_page);
    PumpMessages();
    ::DestroyWindow(m_owner.Detach());
  }

  void Place(HWND page) {
    m_page = page;
    ::SetWindowPos(page, nullptr, 0, 0, 1100, 640, SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(page, SW_SHOW);
    PumpMessages();
  }

  // A full repaint of the page, done before UpdateWindow returns.
  void Repaint() {
    ::InvalidateRect(m_page, nullptr, FALSE);
    ::UpdateWindow(m_page);
  }

  std::string Log() {
    char date[16];
    const time_t now = std::time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    std::ifstream file(m_dir.file(std::string("Logs/") + date + ".log"));
    std::ostringstream all;
    all << file.rdbuf();
    return all.str();
  }

  // Runs load under the mode and repaints the whole page, then checks the process's peak.
  void Load(HostileMode mode, const std::function<void()>& load) {
    s_server->SetMode(mode);
    PumpMessages();
    ResetPeakRss();
    const long before = PeakRssMiB();
    load();
    PumpMessages();
    // A repaint that laid out the whole of a huge text held the UI thread for minutes and took
    // gigabytes; drawn only as far as it shows, it takes what a page of text takes. The peak below
    // covers the repaint.
    Repaint();
    const long peak = PeakRssMiB();
    std::printf("%-24s peak %ld MiB (%ld MiB before)\n", Name(mode), peak, before);
    // Under the sanitizers the window, the skin and Qt already take about a hundred megabytes; what
    // counts is what the reply and the repaint added to them.
    EXPECT_LT(peak - before, kPeakLimitMiB / 2) << "MiB more at the peak";
  }

  static HostileWebServer* s_server;
  TempAppDir m_dir;
  CWnd m_owner;
  HWND m_page = nullptr;
};

HostileWebServer* HostileWebTest::s_server = nullptr;

std::string RowText(CListUI* list, int row, int column) {
  auto* element = list ? dynamic_cast<CListTextExtElementUI*>(list->GetItemAt(row)) : nullptr;
  return element ? std::string(element->GetText(column)) : std::string("<no row>");
}

TEST_F(HostileWebTest, UsNewIssuesStayAsTheyWereOrShowTheBoundedText) {
  const MarketPageSpec* spec = FindMarketPage(MAIN_TAB_US, 6);
  ASSERT_NE(spec, nullptr);
  std::unique_ptr<CWnd> made(MakeMarketListPage(*spec, &m_owner));
  auto* page = dynamic_cast<CUsNewStockDlg*>(made.get());
  ASSERT_NE(page, nullptr);
  Place(page->GetSafeHwnd());
  CUsStockList* list = page->GetStockList();
  ASSERT_NE(list, nullptr);
  auto* newTab = dynamic_cast<COptionUI*>(page->GetPaintManager().FindControl("US_NEW_Tab"));
  ASSERT_NE(newTab, nullptr);
  newTab->Selected(true);  // the page reads its address from config.ini and the list loads
  CListExUI* issues = list->GetNewStockList();
  ASSERT_NE(issues, nullptr);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return issues->GetCount() > 0; }));
  EXPECT_EQ(RowText(issues, 0, 1), "NORM");

  const auto refresh = [&] { ::SendMessageA(list->GetSafeHwnd(), WM_PAGE_REFRESH, 0, 0); };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Name(c.mode));
    Load(c.mode, refresh);
    ASSERT_EQ(issues->GetCount(), 1);
    switch (c.outcome) {
      case Outcome::Kept:
        EXPECT_EQ(RowText(issues, 0, 1), "NORM") << "the rows stay as they were";
        break;
      case Outcome::HugeText:
        // Held once as it came (the list's text), drawn only as far as it shows.
        EXPECT_TRUE(RowText(issues, 0, 1) == HostileWebServer::HugeTextField()) << RowText(issues, 0, 1).size();
        break;
      case Outcome::InvalidText:
        EXPECT_EQ(RowText(issues, 0, 1).rfind("BAD", 0), 0u);
        break;
    }
    if (c.logged) {
      EXPECT_NE(Log().find(std::string("获取新股数据失败！") + c.logged), std::string::npos) << Log();
    }
    // Back to a plain list for the next reply.
    Load(HostileMode::Normal, refresh);
    EXPECT_EQ(RowText(issues, 0, 1), "NORM");
  }
  EXPECT_NE(Log().find("新股数据无法读取"), std::string::npos) << "the nested reply is logged as unreadable";
  ::InvalidateRect(m_page, nullptr, FALSE);
  PumpMessages();
  EXPECT_TRUE(CaptureWindowToPng(m_page, (TestArtifactDir() + "hostile_us_new_issues.png").c_str()));
  page->DestroyWindow();
  m_page = nullptr;
}

TEST_F(HostileWebTest, CompanyProfileKeepsItsClearedStateOrShowsTheBoundedText) {
  auto page = std::make_unique<CCompanyInfoDlg>(&m_owner);
  ASSERT_TRUE(page->Create(CCompanyInfoDlg::kTemplateId, &m_owner));
  Place(page->GetSafeHwnd());
  const auto text = [&](const char* name) {
    CControlUI* control = page->GetPaintManager().FindControl(name);
    return control ? std::string(control->GetText()) : std::string("<none>");
  };
  auto* executives = dynamic_cast<CContainerUI*>(page->GetPaintManager().FindControl("executiveRegion"));
  ASSERT_NE(executives, nullptr);
  // Each reply is for another stock: the page fetches once per stock.
  const char* const codes[] = {"USAAPL", "USMSFT", "USNVDA", "USAMZN", "USMETA", "USTSLA"};
  int next = 0;
  const auto show = [&] {
    StockCode code(codes[next++ % 6]);
    page->SendMessage(WM_PAGE_REFRESH, reinterpret_cast<WPARAM>(&code), 0);
  };
  Load(HostileMode::Normal, show);
  EXPECT_EQ(text("Companyname"), "Normal Co");
  EXPECT_EQ(executives->GetCount(), 1);

  for (const Case& c : kCases) {
    SCOPED_TRACE(Name(c.mode));
    Load(c.mode, show);
    switch (c.outcome) {
      case Outcome::Kept:
        EXPECT_EQ(text("Companyname"), "") << "the page keeps what the fetch cleared";
        EXPECT_EQ(text("companyInduRegion"), "");
        EXPECT_EQ(executives->GetCount(), 0);
        break;
      case Outcome::HugeText: {
        EXPECT_EQ(text("Companyname"), "Normal Co");
        const std::string profile = text("companyInduRegion");
        EXPECT_TRUE(profile == "        " + HostileWebServer::HugeTextField()) << profile.size();
        ASSERT_EQ(executives->GetCount(), 1);
        EXPECT_EQ(static_cast<size_t>(executives->GetItemAt(0)->GetText().GetLength()), HostileWebServer::HugeTextField().size() + 5);
        break;
      }
      case Outcome::InvalidText:
        EXPECT_EQ(text("Companyname"), "Normal Co");
        EXPECT_EQ(text("companyInduRegion").rfind("        BAD", 0), 0u);
        EXPECT_EQ(executives->GetCount(), 1);
        break;
    }
    if (c.logged) {
      EXPECT_NE(Log().find(std::string("获取公司信息失败！") + c.logged), std::string::npos) << Log();
      EXPECT_NE(Log().find(std::string("获取公司高层信息失败！") + c.logged), std::string::npos) << Log();
    }
  }
  ::InvalidateRect(m_page, nullptr, FALSE);
  PumpMessages();
  EXPECT_TRUE(CaptureWindowToPng(m_page, (TestArtifactDir() + "hostile_company_profile.png").c_str()));
  page->DestroyWindow();
  m_page = nullptr;
}

}  // namespace
