// The plates page and the recently viewed list on real windows, signed in to the local market server
// on loopback: adding plates (name dialog, the limit of 15), stocks picked in the keyboard wizard,
// the row menu, closing a plate (its own plate, a refresh in flight), the file after every change and
// after a restart; and inside the real main window the stock page feeding the recently viewed list,
// with captures of both pages.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HalvexDlg.h"
#include "app/MainTabPages.h"
#include "app/MainTabs.h"
#include "common/AppSettings.h"
#include "common/Log.h"
#include "market/PageSlots.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIBrowserTab.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIMenu.h"
#include "platform/dui/UIResource.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "selflist/MyPlateChildDlg.h"
#include "selflist/MyPlateDlg.h"
#include "selflist/RecentlyListDlg.h"
#include "selflist/SelfListFiles.h"
#include "selflist/SelfListPages.h"
#include "selflist/SelfMngDlg.h"
#include "stockpage/StockPages.h"
#include "tests/screening/ScreenTestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TempAppDir.h"
#include "tests/window/TestWindow.h"
#include "tools/marketsim/MarketServer.h"

namespace {

using namespace std::chrono_literals;

std::vector<std::string> Texts(const std::vector<CString>& codes) {
  std::vector<std::string> out;
  for (const CString& c : codes) out.emplace_back(c.GetString());
  return out;
}

std::vector<std::string> PlateCodes(const CMyPlateContent& plate) {
  std::vector<std::string> out;
  for (int i = 0; i < plate.m_arrCodes.GetSize(); ++i) out.emplace_back(plate.m_arrCodes[i].GetString());
  return out;
}

std::vector<std::string> RowCodes(CListUI* list) {
  std::vector<std::string> out;
  for (int i = 0; list && i < list->GetCount(); ++i) {
    auto* row = dynamic_cast<CListTextElementUI*>(list->GetItemAt(i));
    const char* code = row ? row->GetText(SLC_FULL_CODE) : nullptr;
    out.emplace_back(code ? code : "");
  }
  return out;
}

bool IsStockDetail(const marketsim::ReceivedEntry& e) { return e.askType == ASK_STOCK_DETAIL; }

// One local market server and one sign-in for every test of the program: the request layer is
// started once per process.
LocalMarket s_market;
marketsim::MarketServer* s_server = nullptr;

class SignedInServer : public ::testing::Environment {
 public:
  void SetUp() override {
    InitScreenUi();
    s_server = s_market.Start(200);
    ASSERT_NE(s_server, nullptr);
    ASSERT_TRUE(s_market.SignIn());
  }
  void TearDown() override { s_market.Stop(); }
};
[[maybe_unused]] ::testing::Environment* const g_server = ::testing::AddGlobalTestEnvironment(new SignedInServer);

class PlatePagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSelfListPages();  // also makes the two file classes known
    m_parent.Attach(m_main.hwnd());
    s_server->ClearReceived();
    s_server->Script().SetReplyDelay(ASK_STOCK_DETAIL, 0ms);
  }
  void TearDown() override {
    if (m_page && m_page->GetSafeHwnd()) m_page->DestroyWindow();
    m_page.reset();
    m_parent.Detach();
    s_server->Script().SetReplyDelay(ASK_STOCK_DETAIL, 0ms);
    ClearPageSlots();
  }

  void OpenPlates() {
    m_page = std::make_unique<CMyPlateDlg>(&m_parent);
    ASSERT_TRUE(m_page->CreatePage(&m_parent));
    ::SetWindowPos(m_page->GetSafeHwnd(), nullptr, 0, 0, 1200, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(m_page->GetSafeHwnd(), SW_SHOW);
    krvtest::PumpUntil([&] { return m_page->GetPaintManager().GetRoot() != nullptr; });
    PumpMessages();
  }
  CControlUI* Find(const char* name) { return m_page->GetPaintManager().FindControl(name); }
  int MainSwitchPage() { return static_cast<CTabLayoutUI*>(Find("plate_main_switch"))->GetCurSel(); }
  CContainerUI* Strip() { return static_cast<CContainerUI*>(Find("myPlateSk_Navigate")); }
  CBrowserTabUI* TabAt(int i) { return static_cast<CBrowserTabUI*>(Strip()->GetItemAt(i)); }
  std::vector<std::string> TabTexts() {
    std::vector<std::string> out;
    for (int i = 0; i < Strip()->GetCount(); ++i) out.emplace_back(TabAt(i)->GetText().GetString());
    return out;
  }
  int SelectedTab() {
    for (int i = 0; i < Strip()->GetCount(); ++i)
      if (TabAt(i)->IsSelected()) return i;
    return -1;
  }
  CMyPlateContent* Adopt(const char* name, std::vector<std::string> codes, bool select) {
    CMyPlateContent* plate = CMyPlateContent::MakeNew(name);
    for (const auto& c : codes) plate->AddCode(c.c_str());
    m_page->AdoptPlate(plate, select);
    return plate;
  }
  std::vector<std::unique_ptr<CMyPlateContent>> FilePlates() {
    std::vector<std::unique_ptr<CMyPlateContent>> plates;
    EXPECT_EQ(LoadPlateFile(m_dir.file(kPlateFileName), &plates), RecordFileLoad::Ok);
    return plates;
  }
  bool WaitRows(CQuoteListDlg* page, int rows) {
    return krvtest::PumpUntil([&] { return page->GetStockList() && page->GetStockList()->GetCount() == rows; });
  }
  void Capture(HWND hwnd, const char* name) {
    ::InvalidateRect(hwnd, nullptr, FALSE);
    PumpMessages();
    EXPECT_TRUE(CaptureWindowToPng(hwnd, (TestArtifactDir() + name).c_str()));
  }

  TempAppDir m_dir;
  RecordingWindow m_main{WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 1200, 600}};
  CWnd m_parent;
  std::unique_ptr<CMyPlateDlg> m_page;
};

TEST_F(PlatePagesTest, AddingAPlateAsksForAFreshNameAndWritesTheFile) {
  OpenPlates();
  EXPECT_EQ(MainSwitchPage(), 0);
  EXPECT_FALSE(m_dir.exists(kPlateFileName));
  Capture(m_page->GetSafeHwnd(), "plates_page_empty.png");
  std::string title, tip, refusal;
  Driver driver;
  driver.Then([&] {
    CPaintManagerUI* pm = ManagerOfClass("AddSelectStockNameDlg");
    if (!pm) return false;
    title = pm->FindControl("wndtitle")->GetText().GetString();
    tip = pm->FindControl("edittips")->GetText().GetString();
    pm->FindControl("selectSkName")->SetText("白酒");
    return Driver::ClickWhenLaidOut(pm, "confirm_btn");
  });
  m_page->AddPlate();
  ASSERT_TRUE(driver.Done());
  EXPECT_EQ(title, "添加板块");
  EXPECT_EQ(tip, "板块名称：");
  ASSERT_EQ(m_page->Plates().size(), 1u);
  EXPECT_EQ(MainSwitchPage(), 1);
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"白酒"}));
  EXPECT_EQ(SelectedTab(), 0);
  auto saved = FilePlates();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_STREQ(saved[0]->m_strName.GetString(), "白酒");
  EXPECT_EQ(saved[0]->m_strId, m_page->Plates()[0]->m_strId);

  // A name in use is refused by the dialog, which stays open until cancelled: no plate is made.
  Driver again;
  again.Then([&] {
    CPaintManagerUI* pm = ManagerOfClass("AddSelectStockNameDlg");
    if (!pm) return false;
    pm->FindControl("selectSkName")->SetText("白酒");
    return Driver::ClickWhenLaidOut(pm, "confirm_btn");
  });
  again.Then(again.AnswerBox("confirm_btn", &refusal));
  again.Then([&] {
    CPaintManagerUI* pm = ManagerOfClass("AddSelectStockNameDlg");
    return pm && Driver::ClickWhenLaidOut(pm, "cancel_btn");
  });
  m_page->AddPlate();
  EXPECT_TRUE(again.Done());
  EXPECT_EQ(refusal, "名称已存在，请重新输入");
  EXPECT_EQ(m_page->Plates().size(), 1u);
}

TEST_F(PlatePagesTest, TheSixteenthPlateIsRefused) {
  OpenPlates();
  for (int i = 0; i < CMyPlateDlg::kMaxPlates; ++i) Adopt(("板块" + std::to_string(i + 1)).c_str(), {}, i == 0);
  std::string text;
  Driver driver;
  driver.Then(driver.AnswerBox("confirm_btn", &text));
  m_page->AddPlate();
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(text, "板块数量已超出最大限制");
  EXPECT_EQ(m_page->Tabs().GetCount(), 15);
  EXPECT_EQ(m_page->Plates().size(), 15u);
}

TEST_F(PlatePagesTest, StocksPickedInTheWizardAreAddedOnceAndTheWizardStaysOpen) {
  OpenPlates();
  CMyPlateContent* plate = Adopt("科技", {}, true);
  PumpMessages();
  CMyPlateChildDlg* child = m_page->SelectedPlatePage();
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->GetPlate(), plate);

  // The real wizard over the plate page: its title, and two picks of the same stock.
  std::string title;
  int picks = 0;
  Driver driver;
  driver.Then([&] {
    CPaintManagerUI* pm = ManagerOfClass("JpjlDlg");
    if (!pm) return false;
    title = pm->FindControl("titleName")->GetText().GetString();
    CControlUI* edit = pm->FindControl("StockSearch");
    edit->SetFocus();
    edit->SetText("600519");
    pm->SendNotify(edit, "textchanged");
    return true;
  });
  for (int i = 0; i < 2; ++i) {
    driver.Then([&] {
      CPaintManagerUI* pm = ManagerOfClass("JpjlDlg");
      auto* list = pm ? dynamic_cast<CListUI*>(pm->FindControl("StockSearchList")) : nullptr;
      if (!list || list->GetCount() == 0) return false;
      list->SelectItem(0);
      pm->SendNotify(list->GetItemAt(0), "itemdbclick");
      ++picks;
      return true;
    });
  }
  driver.Then([&] {
    CPaintManagerUI* pm = ManagerOfClass("JpjlDlg");  // still open after both picks
    return pm && Driver::ClickWhenLaidOut(pm, "closebtn");
  });
  child->OpenStockWizard();
  ASSERT_TRUE(driver.Done());
  EXPECT_EQ(title, "添加股票");
  EXPECT_EQ(picks, 2);
  EXPECT_EQ(PlateCodes(*plate), (std::vector<std::string>{"SH600519"}));

  // Picks as the wizard hands them: each answered 1; a duplicate changes nothing; the file follows.
  StockCode second("SZ000001");
  EXPECT_EQ(::SendMessageA(child->GetSafeHwnd(), WM_STOCK_PICKED, reinterpret_cast<WPARAM>(&second), 0), 1);
  EXPECT_EQ(::SendMessageA(child->GetSafeHwnd(), WM_STOCK_PICKED, reinterpret_cast<WPARAM>(&second), 0), 1);
  EXPECT_EQ(PlateCodes(*plate), (std::vector<std::string>{"SH600519", "SZ000001"}));
  auto saved = FilePlates();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(PlateCodes(*saved[0]), (std::vector<std::string>{"SH600519", "SZ000001"}));
  // The page asked for the quotes of its stocks by itself.
  ASSERT_TRUE(WaitRows(child, 2));
  Capture(m_page->GetSafeHwnd(), "plates_page_one_plate.png");
}

TEST_F(PlatePagesTest, TheRowMenuRemovesTheStockItCarriesNotTheSelectedOne) {
  OpenPlates();
  CMyPlateContent* plate = Adopt("三只", {"SH600000", "SH600001", "SH600002"}, true);
  PumpMessages();
  CMyPlateChildDlg* child = m_page->SelectedPlatePage();
  ASSERT_NE(child, nullptr);
  ::PostMessageA(m_page->GetSafeHwnd(), WM_PAGE_REFRESH, 0, 0);
  ASSERT_TRUE(WaitRows(child, 3));
  CListUI* list = child->GetStockList();
  const std::vector<std::string> rows = RowCodes(list);

  // The menu of the second row carries its code; the selection moves before the choice arrives.
  list->SelectItem(1);
  const std::string carried = rows[1];
  ASSERT_TRUE(child->ShowRowMenu());
  CPaintManagerUI* menuPm = nullptr;
  ASSERT_TRUE(krvtest::PumpUntil([&] { return (menuPm = ManagerOfClass("KrvMenuWnd")) != nullptr; }));
  CMenuUI* items = dynamic_cast<CMenuUI*>(menuPm->GetRoot());
  if (!items) {
    menuPm->GetRoot()->ForEach([&](CControlUI* c) {
      if (!items) items = dynamic_cast<CMenuUI*>(c);
      return items == nullptr;
    });
  }
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->GetCount(), 1);
  auto* item = dynamic_cast<CMenuElementUI*>(items->GetItemAt(0));
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->GetText().GetString(), "删除");
  EXPECT_EQ(std::string(item->GetUserData().GetString()), carried);
  items->GetMenuWnd()->ChooseItem(item);  // posts the choice
  list->SelectItem(0);
  krvtest::PumpUntil([&] { return list->GetCount() == 2; });

  std::vector<std::string> expected = rows;
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(RowCodes(list), expected);
  std::vector<std::string> codes = {"SH600000", "SH600001", "SH600002"};
  codes.erase(std::find(codes.begin(), codes.end(), carried));
  EXPECT_EQ(PlateCodes(*plate), codes);
  auto saved = FilePlates();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(PlateCodes(*saved[0]), codes);
  // The rows are numbered again.
  auto* first = dynamic_cast<CListTextElementUI*>(list->GetItemAt(1));
  EXPECT_STREQ(first->GetText(SLC_NUMBER), "2");
}

// A snapshot asked while the stock was still in the plate comes after it was removed: it is dropped,
// and the removed stock's row does not come back.
TEST_F(PlatePagesTest, ASnapshotAskedBeforeAStockLeftThePlateBringsNoRowBack) {
  OpenPlates();
  CMyPlateContent* plate = Adopt("两只", {"SH600000", "SH600001"}, true);
  PumpMessages();
  CMyPlateChildDlg* child = m_page->SelectedPlatePage();
  ASSERT_NE(child, nullptr);
  ::PostMessageA(m_page->GetSafeHwnd(), WM_PAGE_REFRESH, 0, 0);
  ASSERT_TRUE(WaitRows(child, 2));

  s_server->ClearReceived();
  s_server->Script().SetReplyDelay(ASK_STOCK_DETAIL, 400ms);
  ::PostMessageA(m_page->GetSafeHwnd(), WM_PAGE_REFRESH, 0, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return s_server->ReceivedCount(&IsStockDetail) > 0; }));
  child->RemoveStock("SH600001");
  EXPECT_EQ(RowCodes(child->GetStockList()), (std::vector<std::string>{"SH600000"}));
  ASSERT_TRUE(LocalMarket::SnapshotRoundTrip());  // the late snapshot has landed
  EXPECT_EQ(RowCodes(child->GetStockList()), (std::vector<std::string>{"SH600000"}));
  EXPECT_EQ(PlateCodes(*plate), (std::vector<std::string>{"SH600000"}));
}

TEST_F(PlatePagesTest, ClosingAPlateWithARefreshInFlightRemovesItsOwnPlate) {
  OpenPlates();
  // Two plates of one name (a file can hold them): closing the second must not free the first.
  CMyPlateContent* first = Adopt("同名", {"SH600000"}, false);
  CMyPlateContent* second = Adopt("同名", {"SH600001", "SH600002"}, true);
  PumpMessages();
  CMyPlateChildDlg* child = m_page->SelectedPlatePage();
  ASSERT_NE(child, nullptr);
  ASSERT_EQ(child->GetPlate(), second);
  child->SetRefreshPeriod(50);  // the timer keeps firing while the tab closes

  s_server->Script().SetReplyDelay(ASK_STOCK_DETAIL, 400ms);
  ::PostMessageA(m_page->GetSafeHwnd(), WM_PAGE_REFRESH, 0, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return s_server->ReceivedCount(&IsStockDetail) > 0; }));
  m_page->ClosePlate(TabAt(1), 1);
  // The reply of the closed page arrives later; nothing of that page may run.
  ASSERT_TRUE(LocalMarket::SnapshotRoundTrip());

  ASSERT_EQ(m_page->Plates().size(), 1u);
  EXPECT_EQ(m_page->Plates()[0], first);
  EXPECT_EQ(PlateCodes(*first), (std::vector<std::string>{"SH600000"}));
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"同名"}));
  EXPECT_EQ(SelectedTab(), 0);
  auto saved = FilePlates();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(PlateCodes(*saved[0]), (std::vector<std::string>{"SH600000"}));

  // Closing the last plate shows the page with the one add button.
  m_page->ClosePlate(TabAt(0), 1);
  EXPECT_EQ(MainSwitchPage(), 0);
  EXPECT_STREQ(Find("add_myplate_btn")->GetText().GetString(), "请点击添加板块");
  EXPECT_TRUE(FilePlates().empty());
}

TEST_F(PlatePagesTest, AfterARestartThePlatesComeBackInFileOrderWithTheFirstSelected) {
  {
    std::vector<std::unique_ptr<CMyPlateContent>> plates;
    for (const char* name : {"甲", "乙", "丙"}) plates.emplace_back(CMyPlateContent::MakeNew(name));
    plates[1]->AddCode("SZ000001");
    ASSERT_TRUE(SavePlateFile(m_dir.file(kPlateFileName), {plates[0].get(), plates[1].get(), plates[2].get()}));
  }
  OpenPlates();
  EXPECT_EQ(MainSwitchPage(), 1);
  EXPECT_EQ(TabTexts(), (std::vector<std::string>{"甲", "乙", "丙"}));
  EXPECT_EQ(SelectedTab(), 0);
  ASSERT_EQ(m_page->Plates().size(), 3u);
  EXPECT_EQ(PlateCodes(*m_page->Plates()[1]), (std::vector<std::string>{"SZ000001"}));
  // Choosing a tab shows that plate's page.
  TabAt(1)->Selected(true);
  PumpMessages();
  ASSERT_NE(m_page->SelectedPlatePage(), nullptr);
  EXPECT_EQ(m_page->SelectedPlatePage()->GetPlate(), m_page->Plates()[1]);
  EXPECT_EQ(static_cast<CTabLayoutUI*>(Find("myPlateStock_switch"))->GetCurSel(), 1);
}

// The whole self-selected tab inside the real main window, with the stock page.
class PlatesInMainWindowTest : public PlatePagesTest {
 protected:
  void SetUp() override {
    PlatePagesTest::SetUp();
    g_AppSettings.Load();
    RegisterSelfListPages();
    RegisterStockPages();
    ASSERT_TRUE(CreateMainWindow(m_app, m_dlg));
    ASSERT_TRUE(krvtest::PumpUntil([&] { return Recent() != nullptr; }));
    PumpMessages();
  }
  void TearDown() override {
    DestroyMainWindow(m_app, m_dlg);
    ClearMainTabPages();
    theClientAsk.SetCurrentPage(nullptr);
    PlatePagesTest::TearDown();
  }
  CSelfMngDlg* Self() { return m_dlg ? dynamic_cast<CSelfMngDlg*>(m_dlg->GetTabPage(MAIN_TAB_SELF)) : nullptr; }
  CRecentlyListDlg* Recent() { return Self() ? dynamic_cast<CRecentlyListDlg*>(Self()->GetSubPage(2)) : nullptr; }
  CMyPlateDlg* Plates() { return Self() ? dynamic_cast<CMyPlateDlg*>(Self()->GetSubPage(1)) : nullptr; }
  void Open(const char* text) {
    StockCode code(text);
    ::SendMessageA(m_dlg->GetSafeHwnd(), WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&code), 0);
    PumpMessages();
  }
  std::vector<std::string> FileRecent() {
    std::unique_ptr<CRecentlyListContent> loaded;
    EXPECT_EQ(LoadRecentFile(m_dir.file(kRecentFileName), &loaded), RecordFileLoad::Ok);
    std::vector<std::string> out;
    for (int i = 0; loaded && i < loaded->m_arrCodes.GetSize(); ++i) out.emplace_back(loaded->m_arrCodes[i].GetString());
    return out;
  }

  CWinApp m_app;
  std::unique_ptr<CHalvexDlg> m_dlg;
};

TEST_F(PlatesInMainWindowTest, TheStockPageFeedsTheRecentListAndBothPagesShowTheirStocks) {
  // A fresh installation: no list until the stock page shows its first stock, which writes the file.
  CRecentlyListDlg* recent = Recent();
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(theClientAsk.GetRecentlyViewedWnd(), recent->GetSafeHwnd());
  EXPECT_TRUE(recent->Codes().empty());
  EXPECT_FALSE(m_dir.exists(kRecentFileName));
  Open("SH600519");
  ASSERT_TRUE(krvtest::PumpUntil([&] { return recent->Codes().size() == 1; }));
  EXPECT_EQ(FileRecent(), (std::vector<std::string>{"SH600519"}));

  Open("SZ000001");
  Open("SZ000002");
  Open("SH600519");  // viewed again: moves to the end
  ASSERT_TRUE(krvtest::PumpUntil([&] { return recent->Codes().size() == 3 && recent->Codes().back() == "SH600519"; }));
  EXPECT_EQ(Texts(recent->Codes()), (std::vector<std::string>{"SZ000001", "SZ000002", "SH600519"}));
  EXPECT_EQ(FileRecent(), (std::vector<std::string>{"SZ000001", "SZ000002", "SH600519"}));

  // Shown again while it is the newest (every visit of the stock tab): nothing changes, and the file
  // is not written again (gone, it stays gone until the next change).
  ASSERT_TRUE(std::filesystem::remove(m_dir.file(kRecentFileName)));
  Open("SH600519");
  ASSERT_TRUE(LocalMarket::RoundTrip());  // the stock page's refresh, posted before, has run
  EXPECT_FALSE(m_dir.exists(kRecentFileName));
  EXPECT_EQ(Texts(recent->Codes()), (std::vector<std::string>{"SZ000001", "SZ000002", "SH600519"}));
  Open("SZ000002");
  ASSERT_TRUE(krvtest::PumpUntil([&] { return recent->Codes().back() == "SZ000002"; }));
  EXPECT_EQ(FileRecent(), (std::vector<std::string>{"SZ000001", "SH600519", "SZ000002"}));

  // The list shows them once its tab is shown (the way Esc brings it back).
  ::PostMessageA(m_dlg->GetSafeHwnd(), WM_NAV_BACK, MAIN_TAB_SELF, 2);
  ASSERT_TRUE(WaitRows(recent, 3));
  Capture(m_dlg->GetSafeHwnd(), "recently_viewed.png");

  // Going back from it asks the main window for the self-selected tab's third sub-page.
  RecordingWindow fakeMain(WS_POPUP);
  CWnd fake;
  fake.Attach(fakeMain.hwnd());
  m_app.m_pMainWnd = &fake;
  ::SendMessageA(recent->GetSafeHwnd(), WM_NAV_BACK, 0, 0);
  ::SendMessageA(Plates()->GetSafeHwnd(), WM_NAV_BACK, 0, 0);
  PumpMessages();
  m_app.m_pMainWnd = m_dlg.get();
  fake.Detach();
  const auto backs = fakeMain.Messages(WM_NAV_BACK);
  ASSERT_EQ(backs.size(), 2u);
  EXPECT_EQ(backs[0].wParam, static_cast<WPARAM>(MAIN_TAB_SELF));
  EXPECT_EQ(backs[0].lParam, 2);
  EXPECT_EQ(backs[1].lParam, 1);

  // Removing a stock through the row menu takes it out of the list and the file at once.
  recent->RemoveStock("SZ000002");
  EXPECT_EQ(recent->GetStockList()->GetCount(), 2);
  EXPECT_EQ(FileRecent(), (std::vector<std::string>{"SZ000001", "SH600519"}));

  // A plate with two stocks, on its tab.
  CMyPlateDlg* plates = Plates();
  ASSERT_NE(plates, nullptr);
  CMyPlateContent* plate = CMyPlateContent::MakeNew("白酒银行");
  plate->AddCode("SH600519");
  plate->AddCode("SZ000001");
  plates->AdoptPlate(plate, true);
  plates->SavePlates();
  ::PostMessageA(m_dlg->GetSafeHwnd(), WM_NAV_BACK, MAIN_TAB_SELF, 1);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return plates->SelectedPlatePage() != nullptr; }));
  ASSERT_TRUE(WaitRows(plates->SelectedPlatePage(), 2));
  Capture(m_dlg->GetSafeHwnd(), "my_plate.png");
}

}  // namespace
