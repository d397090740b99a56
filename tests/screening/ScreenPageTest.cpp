// The screener page and its tabs on real windows: adding (name dialog, the limit of 15), closing
// (neighbour selection, the record of the closed tab by identity, the empty region), the file, the
// one-time clearing of the file, and a tab's own rules (period text, Quenmar, run checks, saving).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/AppSettings.h"
#include "platform/dui/UIBrowserTab.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIDateTime.h"
#include "platform/dui/UIManager.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/UiThread.h"
#include "screening/MaskBoxes.h"
#include "screening/ScreenMasks.h"
#include "screening/ScreenerFile.h"
#include "screening/SelectStockChildDlg.h"
#include "screening/SelectStockMngDlg.h"
#include "ui/UIDialog.h"
#include "tests/screening/ScreenTestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/RealInput.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/WizardOpenings.h"
#include "tests/window/TestWindow.h"

namespace {

class ScreenPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitScreenUi();
    m_savedDelete = g_AppSettings.DeleteSelectStockCache.load();
    m_savedCanModify = g_AppSettings.CanModifySelectSTTime.load();
    g_AppSettings.DeleteSelectStockCache = 2;
    m_parent.Attach(m_main.hwnd());
  }
  void TearDown() override {
    if (m_page && m_page->GetSafeHwnd()) m_page->DestroyWindow();
    m_page.reset();
    m_parent.Detach();
    g_AppSettings.DeleteSelectStockCache = m_savedDelete;
    g_AppSettings.CanModifySelectSTTime = m_savedCanModify;
  }

  void Open() {
    m_page = std::make_unique<CSelectStockMngDlg>(&m_parent);
    ASSERT_TRUE(m_page->CreatePage(&m_parent));
    ::SetWindowPos(m_page->GetSafeHwnd(), nullptr, 0, 0, 1200, 700, SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(m_page->GetSafeHwnd(), SW_SHOW);
    ASSERT_TRUE(krvtest::PumpUntil([&] { return m_page->GetPaintManager().GetRoot() != nullptr; }));
    PumpMessages();
  }
  CControlUI* Find(const char* name) { return m_page->GetPaintManager().FindControl(name); }
  int SelectedIndex() {
    auto* strip = static_cast<CContainerUI*>(Find("SelectSk_Navigate"));
    for (int i = 0; i < strip->GetCount(); ++i)
      if (static_cast<COptionUI*>(strip->GetItemAt(i))->IsSelected()) return i;
    return -1;
  }
  CBrowserTabUI* TabAt(int i) {
    return static_cast<CBrowserTabUI*>(static_cast<CContainerUI*>(Find("SelectSk_Navigate"))->GetItemAt(i));
  }
  void Capture(const char* name) {
    ::InvalidateRect(m_page->GetSafeHwnd(), nullptr, FALSE);
    PumpMessages();
    CaptureWindowToPng(m_page->GetSafeHwnd(), (TestArtifactDir() + name).c_str());
  }
  void AddRecords(int n) {
    for (int i = 0; i < n; ++i) {
      CString name;
      name.Format("选股器%d", i + 1);
      m_page->AdoptScreener(CSelectStockMngDlg::MakeNewScreener(name), i == 0);
    }
  }

  // Adding is refused with the limit's message, and the tabs stay as they are.
  void ExpectAddingRefused(int tabs) {
    std::string text;
    Driver driver;
    driver.Then(driver.AnswerBox("confirm_btn", &text));
    m_page->AddScreener();
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(text, "选股器数量已超出最大限制");
    EXPECT_EQ(m_page->Tabs().GetCount(), tabs);
  }

  TempAppDir m_dir;
  RecordingWindow m_main{WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 1200, 700}};
  CWnd m_parent;
  std::unique_ptr<CSelectStockMngDlg> m_page;
  int m_savedDelete = 0;
  int m_savedCanModify = 0;
};

TEST_F(ScreenPageTest, AddingAScreenerAsksForItsNameAndGivesThePagesDefaults) {
  Open();
  EXPECT_TRUE(Find("emptyRegion")->IsVisible());
  EXPECT_STREQ(Find("addSelectSkBtn")->GetText().GetString(), "请点击添加选股器");
  Capture("screener_page_empty.png");
  Driver driver;
  driver.Then([&] {
    CPaintManagerUI* pm = ManagerOfClass("AddSelectStockNameDlg");
    if (!pm) return false;
    pm->FindControl("selectSkName")->SetText("均线突破");
    return Driver::ClickWhenLaidOut(pm, "confirm_btn");
  });
  m_page->AddScreener();
  ASSERT_TRUE(driver.Done());
  ASSERT_EQ(m_page->Contents().size(), 1u);
  const CStockFilterContent& r = *m_page->Contents()[0];
  EXPECT_STREQ(r.m_strName.GetString(), "均线突破");
  EXPECT_EQ(r.m_nPeriods, 0x40);
  EXPECT_EQ(r.m_nConditions, 0x26);
  EXPECT_EQ(r.m_nMarkets, 0x3E);
  EXPECT_EQ(r.m_nModes, 0);
  EXPECT_FALSE(r.m_bSaved);
  EXPECT_STREQ(r.m_strState.GetString(), "未执行");
  EXPECT_GT(r.m_nDate, 20200101);
  EXPECT_FALSE(r.m_strId.IsEmpty());
  EXPECT_FALSE(Find("emptyRegion")->IsVisible());
  EXPECT_TRUE(Find("haveRegion")->IsVisible());
  EXPECT_EQ(SelectedIndex(), 0);
  EXPECT_STREQ(TabAt(0)->GetText().GetString(), "均线突破");
  PumpMessages();
  Capture("screener_page_one_tab.png");
  // A screener whose settings were never saved does not reach the file.
  m_page->SaveScreeners();
  std::vector<std::unique_ptr<CStockFilterContent>> loaded;
  ASSERT_EQ(LoadScreenerFile(m_dir.file(kScreenerFileName), &loaded), ScreenerLoad::Ok);
  EXPECT_TRUE(loaded.empty());
}

TEST_F(ScreenPageTest, TheSixteenthScreenerIsRefused) {
  Open();
  AddRecords(15);
  ExpectAddingRefused(15);
}

// A file with more screeners than may be added (written by hand or by another build) keeps them all:
// each gets its tab, the next save writes every one, and adding stays refused.
TEST_F(ScreenPageTest, AFileBeyondTheLimitKeepsEveryScreener) {
  std::vector<std::unique_ptr<CStockFilterContent>> owned;
  std::vector<CStockFilterContent*> records;
  for (int i = 0; i < 17; ++i) {
    owned.push_back(std::make_unique<CStockFilterContent>());
    owned.back()->m_strName.Format("选股器%d", i + 1);
    owned.back()->m_bSaved = true;
    records.push_back(owned.back().get());
  }
  ASSERT_TRUE(SaveScreenerFile(m_dir.file(kScreenerFileName), records));
  Open();
  ASSERT_EQ(m_page->Tabs().GetCount(), 17);
  EXPECT_STREQ(TabAt(16)->GetText().GetString(), "选股器17");
  m_page->SaveScreeners();
  std::vector<std::unique_ptr<CStockFilterContent>> loaded;
  ASSERT_EQ(LoadScreenerFile(m_dir.file(kScreenerFileName), &loaded), ScreenerLoad::Ok);
  ASSERT_EQ(loaded.size(), 17u);
  EXPECT_STREQ(loaded[16]->m_strName.GetString(), "选股器17");
  ExpectAddingRefused(17);
}

TEST_F(ScreenPageTest, ClosingTabsSelectsANeighbourAndEndsInTheEmptyRegion) {
  Open();
  AddRecords(3);
  TabAt(2)->Selected(true);
  PumpMessages();
  // The selected last tab: the one before it is selected.
  m_page->CloseTab(TabAt(2), 1);
  EXPECT_EQ(m_page->Tabs().GetCount(), 2);
  EXPECT_EQ(SelectedIndex(), 1);
  // A tab that is not selected: the selection stays.
  m_page->CloseTab(TabAt(0), 0);
  EXPECT_EQ(m_page->Tabs().GetCount(), 1);
  EXPECT_EQ(SelectedIndex(), 0);
  EXPECT_STREQ(TabAt(0)->GetText().GetString(), "选股器2");
  ASSERT_EQ(m_page->Contents().size(), 1u);
  EXPECT_STREQ(m_page->Contents()[0]->m_strName.GetString(), "选股器2");
  m_page->CloseTab(TabAt(0), 1);
  EXPECT_TRUE(m_page->Contents().empty());
  EXPECT_TRUE(Find("emptyRegion")->IsVisible());
  EXPECT_FALSE(Find("haveRegion")->IsVisible());
}

// The strip's own notifications reach the page: a tab's close button closes it with its record, a
// chosen tab shows its screener; the same notification from any other control is not a tab's.
TEST_F(ScreenPageTest, TheStripsNotificationsCloseAndShowTabs) {
  Open();
  AddRecords(3);
  CPaintManagerUI& pm = m_page->GetPaintManager();
  pm.SendNotify(Find("addSelectSkBtn"), "tabclose", 1);
  EXPECT_EQ(m_page->Tabs().GetCount(), 3);
  pm.SendNotify(TabAt(0), "tabclose", 1);
  PumpMessages();
  EXPECT_EQ(m_page->Tabs().GetCount(), 2);
  ASSERT_EQ(m_page->Contents().size(), 2u);
  EXPECT_STREQ(m_page->Contents()[0]->m_strName.GetString(), "选股器2");
  EXPECT_EQ(SelectedIndex(), 0);
  TabAt(1)->Selected(true);
  PumpMessages();
  ASSERT_NE(m_page->SelectedScreener(), nullptr);
  EXPECT_EQ(m_page->SelectedScreener()->GetContent(), m_page->Contents()[1]);
  EXPECT_EQ(static_cast<CTabLayoutUI*>(Find("SelectSktab_switch"))->GetCurSel(), 1);
}

TEST_F(ScreenPageTest, ClosingATabRemovesItsOwnRecordEvenWhenAnotherHasItsName) {
  // Two records of one name: only a damaged or hand-made file holds that.
  auto a = std::make_unique<CStockFilterContent>();
  a->m_strName = "同名";
  a->m_arrCodes.Add("SH600000");
  a->m_bSaved = true;
  auto b = std::make_unique<CStockFilterContent>();
  b->m_strName = "同名";
  b->m_arrCodes.Add("SZ000001");
  b->m_bSaved = true;
  ASSERT_TRUE(SaveScreenerFile(m_dir.file(kScreenerFileName), {a.get(), b.get()}));
  Open();
  ASSERT_EQ(m_page->Contents().size(), 2u);
  EXPECT_EQ(SelectedIndex(), 0);
  CStockFilterContent* first = m_page->Contents()[0];
  m_page->CloseTab(TabAt(1), 0);
  ASSERT_EQ(m_page->Contents().size(), 1u);
  EXPECT_EQ(m_page->Contents()[0], first);
  // The file written at the close holds the record that is left.
  std::vector<std::unique_ptr<CStockFilterContent>> loaded;
  ASSERT_EQ(LoadScreenerFile(m_dir.file(kScreenerFileName), &loaded), ScreenerLoad::Ok);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_STREQ(loaded[0]->m_arrCodes[0].GetString(), "SH600000");
}

TEST_F(ScreenPageTest, TheOldFileIsClearedOnceAtTheFirstStart) {
  auto a = std::make_unique<CStockFilterContent>();
  a->m_strName = "旧的";
  a->m_bSaved = true;
  ASSERT_TRUE(SaveScreenerFile(m_dir.file(kScreenerFileName), {a.get()}));
  g_AppSettings.DeleteSelectStockCache = 0;
  Open();
  EXPECT_FALSE(m_dir.exists(kScreenerFileName));
  EXPECT_EQ(g_AppSettings.DeleteSelectStockCache.load(), 2);
  EXPECT_TRUE(m_page->Contents().empty());
}

TEST_F(ScreenPageTest, ADamagedFileGivesTheScreenersBeforeTheDamage) {
  auto a = std::make_unique<CStockFilterContent>();
  a->m_strName = "完好";
  a->m_bSaved = true;
  auto b = std::make_unique<CStockFilterContent>();
  b->m_strName = "损坏";
  b->m_bSaved = true;
  ASSERT_TRUE(SaveScreenerFile(m_dir.file(kScreenerFileName), {a.get(), b.get()}));
  const std::string bytes = m_dir.read(kScreenerFileName);
  m_dir.write(kScreenerFileName, bytes.substr(0, bytes.size() - 3));
  Open();
  ASSERT_EQ(m_page->Contents().size(), 1u);
  EXPECT_STREQ(m_page->Contents()[0]->m_strName.GetString(), "完好");
  EXPECT_TRUE(m_dir.exists(std::string(kScreenerFileName) + ".bad"));
}

// --- one tab -----------------------------------------------------------------------------------------

class ScreenTabTest : public ScreenPageTest {
 protected:
  CSelectStockChildDlg* OpenTab() {
    Open();
    AddRecords(1);
    PumpMessages();
    return m_page->SelectedScreener();
  }
  static CCheckBoxUI* Box(CSelectStockChildDlg* tab, const char* name) {
    return static_cast<CCheckBoxUI*>(tab->GetPaintManager().FindControl(name));
  }
};

// A click on the screening date opens it for typing: the digits typed then are the date's (a year
// typed over the selected year makes the date's year), and the keyboard wizard, which a digit typed
// over the page around it opens, stays shut.
TEST_F(ScreenTabTest, DigitsTypedIntoTheDateAreTheDates) {
  WizardOpenings wizard;
  g_AppSettings.CanModifySelectSTTime = 1;
  CSelectStockChildDlg* tab = OpenTab();
  ASSERT_NE(tab, nullptr);
  auto* date = dynamic_cast<CDateTimeUI*>(tab->GetPaintManager().FindControl("selectDateTime"));
  ASSERT_TRUE(date && date->IsEnabled() && date->IsVisible());
  ASSERT_TRUE(RealClickCentre(tab->GetSafeHwnd(), date->GetPos()));
  PumpMessages();
  ASSERT_TRUE(date->IsEditing());
  const SYSTEMTIME before = date->GetTime();
  wizard.Reset();
  for (const char* digit : {"2", "0", "1", "6"}) {
    ASSERT_TRUE(RealKeyToFocus(digit)) << "nothing has the keyboard";
    PumpMessages();
  }
  EXPECT_EQ(wizard.Count(), 0);
  EXPECT_EQ(date->GetTime().wYear, 2016);
  EXPECT_EQ(date->GetTime().wMonth, before.wMonth);
  EXPECT_EQ(date->GetTime().wDay, before.wDay);
}

TEST_F(ScreenTabTest, ThePeriodButtonShowsOneOrTwoPeriodsAndKeepsItsTextOtherwise) {
  CSelectStockChildDlg* tab = OpenTab();
  ASSERT_NE(tab, nullptr);
  CControlUI* button = tab->GetPaintManager().FindControl("cond_date1");
  EXPECT_STREQ(button->GetText().GetString(), "日线");
  EXPECT_STREQ(button->GetUserData().GetString(), "64");
  tab->SetPeriodText(0x060);
  EXPECT_STREQ(button->GetText().GetString(), "60分钟,日线");
  EXPECT_STREQ(button->GetUserData().GetString(), "96");
  tab->SetPeriodText(0x0E0);  // three periods
  tab->SetPeriodText(0);
  EXPECT_STREQ(button->GetText().GetString(), "60分钟,日线");
  EXPECT_STREQ(button->GetUserData().GetString(), "96");
}

TEST_F(ScreenTabTest, QuenmarNeverGoesWithAnotherCondition) {
  CSelectStockChildDlg* tab = OpenTab();
  ASSERT_NE(tab, nullptr);
  CPaintManagerUI& pm = tab->GetPaintManager();
  // The new screener has Tamsel, Vorrick and Pellaro. Quenmar, then "取消": nothing changes.
  std::string question;
  Driver cancel;
  cancel.Then(cancel.AnswerBox("cancel_btn", &question));
  Box(tab, "cond_qnmr")->SetCheck(true, false);
  tab->OnConditionClicked(Box(tab, "cond_qnmr"));
  EXPECT_TRUE(cancel.Done());
  EXPECT_EQ(question, "当前所选指标与已选指标有冲突，请确认是否继续？");
  EXPECT_FALSE(Box(tab, "cond_qnmr")->GetCheck());
  EXPECT_TRUE(Box(tab, "cond_ChipLayout")->GetCheck());
  // Quenmar, then "确认": Quenmar alone.
  Driver confirm;
  confirm.Then(confirm.AnswerBox("confirm_btn"));
  Box(tab, "cond_qnmr")->SetCheck(true, false);
  tab->OnConditionClicked(Box(tab, "cond_qnmr"));
  EXPECT_TRUE(confirm.Done());
  EXPECT_TRUE(Box(tab, "cond_qnmr")->GetCheck());
  EXPECT_FALSE(Box(tab, "cond_ChipLayout")->GetCheck());
  EXPECT_FALSE(Box(tab, "cond_OffensiveTable")->GetCheck());
  // Norwick while Quenmar is checked, then "取消": Norwick stays unchecked, Quenmar checked.
  Driver cancel2;
  cancel2.Then(cancel2.AnswerBox("cancel_btn"));
  Box(tab, "cond_OneLineFuture")->SetCheck(true, false);
  tab->OnConditionClicked(Box(tab, "cond_OneLineFuture"));
  EXPECT_TRUE(cancel2.Done());
  EXPECT_FALSE(Box(tab, "cond_OneLineFuture")->GetCheck());
  EXPECT_TRUE(Box(tab, "cond_qnmr")->GetCheck());
  // ... and "确认": Norwick in, Quenmar out.
  Driver confirm2;
  confirm2.Then(confirm2.AnswerBox("confirm_btn"));
  Box(tab, "cond_OneLineFuture")->SetCheck(true, false);
  tab->OnConditionClicked(Box(tab, "cond_OneLineFuture"));
  EXPECT_TRUE(confirm2.Done());
  EXPECT_TRUE(Box(tab, "cond_OneLineFuture")->GetCheck());
  EXPECT_FALSE(Box(tab, "cond_qnmr")->GetCheck());
  (void)pm;
}

// With Quenmar checked, a real click on every other box the tab shows: only the six other condition
// boxes ask the conflict question (answered "确认", which drops Quenmar); the market and mode boxes just
// change their own state.
TEST_F(ScreenTabTest, OnlyTheConditionBoxesTakePartInTheQuenmarRule) {
  CSelectStockChildDlg* tab = OpenTab();
  ASSERT_NE(tab, nullptr);
  CPaintManagerUI& pm = tab->GetPaintManager();
  std::vector<CCheckBoxUI*> boxes;
  pm.GetRoot()->ForEach([&](CControlUI* c) {
    auto* box = dynamic_cast<CCheckBoxUI*>(c);
    bool shown = box != nullptr;
    for (CControlUI* up = c; up && shown; up = up->GetParent()) shown = up->IsVisible();
    if (shown && c->GetName() != "cond_qnmr") boxes.push_back(box);
    return true;
  });
  ASSERT_EQ(boxes.size(), 17u) << "six conditions besides Quenmar, five markets and six modes";
  for (CCheckBoxUI* box : boxes) {
    const std::string name = box->GetName().GetString();
    SCOPED_TRACE(name);
    const bool isCondition = IsCondBoxName("cond_", name.c_str());
    ShowCondBoxes(pm, "cond_", COND_QUENMAR);
    ShowMarketBoxes(pm, 0);
    ShowModeBoxes(pm, 0);
    box->SetCheck(false, false);
    // The click is handled in one go: either the box is checked, or a question is open (answered here).
    std::string question;
    Driver driver;
    auto answer = driver.AnswerBox("confirm_btn", &question);
    driver.Then([&] { return Driver::ClickWhenLaidOut(&pm, name.c_str()); }).Then([&] {
      return ManagerOfClass("MsgWnd") ? answer() : box->GetCheck();
    });
    ASSERT_TRUE(driver.RunToEnd());
    ASSERT_TRUE(krvtest::PumpUntil([&] { return box->GetCheck(); })) << "the click checked the box";
    if (isCondition) {
      EXPECT_EQ(question, "当前所选指标与已选指标有冲突，请确认是否继续？");
      EXPECT_FALSE(Box(tab, "cond_qnmr")->GetCheck()) << "Quenmar dropped";
    } else {
      EXPECT_EQ(question, "") << "no question";
      EXPECT_TRUE(Box(tab, "cond_qnmr")->GetCheck()) << "Quenmar stays";
    }
  }
}

TEST_F(ScreenTabTest, ARunNeedsPeriodsConditionsAndMarkets) {
  CSelectStockChildDlg* tab = OpenTab();
  ASSERT_NE(tab, nullptr);
  CPaintManagerUI& pm = tab->GetPaintManager();
  std::string noCondition, noMarket;
  for (const auto& e : CondMaskTable()) Box(tab, (std::string("cond_") + e.suffix).c_str())->SetCheck(false, false);
  Driver d1;
  d1.Then(d1.AnswerBox("confirm_btn", &noCondition));
  tab->Run();
  EXPECT_EQ(noCondition, "请选择选股条件");
  Box(tab, "cond_ChipLayout")->SetCheck(true, false);
  for (const auto& e : MarketMaskTable()) Box(tab, e.box)->SetCheck(false, false);
  Driver d2;
  d2.Then(d2.AnswerBox("confirm_btn", &noMarket));
  tab->Run();
  EXPECT_EQ(noMarket, "请选择选股范围");
  pm.FindControl("cond_date1")->SetUserData("");
  std::string noPeriod;
  Driver d3;
  d3.Then(d3.AnswerBox("confirm_btn", &noPeriod));
  tab->Run();
  EXPECT_EQ(noPeriod, "请添加选股周期");
}

TEST_F(ScreenTabTest, SavingStoresTheControlsAndWritesTheFile) {
  CSelectStockChildDlg* tab = OpenTab();
  ASSERT_NE(tab, nullptr);
  Box(tab, "cond_DividingLine")->SetCheck(true, false);
  Box(tab, "mode_DividingLine")->SetCheck(true, false);
  Box(tab, "cond_BJS")->SetCheck(false, false);
  tab->SetPeriodText(0x060);
  ::SendMessageA(tab->GetSafeHwnd(), WM_SAVE_DATA, 0, 0);
  const CStockFilterContent& r = *tab->GetContent();
  EXPECT_TRUE(r.m_bSaved);
  EXPECT_EQ(r.m_nConditions, 0x26 | 0x08);
  EXPECT_EQ(r.m_nModes, 0x08);
  EXPECT_EQ(r.m_nMarkets, 0x1E);
  EXPECT_EQ(r.m_nPeriods, 0x060);
  EXPECT_EQ(r.m_nLogic, 0);
  EXPECT_EQ(r.m_nFirstDay, 1);
  std::vector<std::unique_ptr<CStockFilterContent>> loaded;
  ASSERT_EQ(LoadScreenerFile(m_dir.file(kScreenerFileName), &loaded), ScreenerLoad::Ok);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0]->m_nModes, 0x08);
}

}  // namespace
