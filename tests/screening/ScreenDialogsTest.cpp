// The period and name dialogs on real windows from the program's skin: what they accept, what they
// refuse with which message, and what the caller reads afterwards.
#include <gtest/gtest.h>

#include <string>

#include "platform/dui/UIButton.h"
#include "platform/dui/UIManager.h"
#include "platform/win/UiThread.h"
#include "market/AddSelectStockNameDlg.h"
#include "screening/SelectStockDateDlg.h"
#include "tests/screening/ScreenTestSupport.h"
#include "tests/support/TempAppDir.h"
#include "tests/window/TestWindow.h"

namespace {

// InitScreenUi runs in SetUp, before every test. Each test gets its own visible 800 by 600 popup
// as the owner of the modal dialogs.
class ScreenDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override { InitScreenUi(); }
  RecordingWindow m_owner{WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 800, 600}};
};

// Sets the period boxes of the open dialog and presses confirm.
std::function<bool()> TickPeriods(std::vector<const char*> boxes, bool capture = false) {
  // The lambda copies the box names and the capture flag, so it can run after TickPeriods returns.
  // It reports false while no SelectStockDateDlg paint manager exists yet.
  return [boxes, capture] {
    CPaintManagerUI* pm = ManagerOfClass("SelectStockDateDlg");
    if (!pm) return false;
    // All nine boxes are cleared first, so a period from the preset mask does not add to the ones
    // the step ticks.
    for (const char* name : {"min1_date", "min5_date", "min15_date", "min30_date", "min60_date", "day_date",
                             "week_date", "mon_date", "year_date"})
      static_cast<CCheckBoxUI*>(pm->FindControl(name))->SetCheck(false, false);
    for (const char* name : boxes) static_cast<CCheckBoxUI*>(pm->FindControl(name))->SetCheck(true, false);
    // The window is repainted and the messages pumped before the capture, so the PNG shows the
    // boxes as just set.
    if (capture) {
      ::InvalidateRect(pm->GetPaintWindow(), nullptr, FALSE);
      PumpMessages();
      CaptureWindowToPng(pm->GetPaintWindow(), (TestArtifactDir() + "screener_period_dialog.png").c_str());
    }
    return Driver::ClickWhenLaidOut(pm, "confirm_btn");
  };
}

// The confirm with no period and the one with three each raise a message box, and its text is read
// into none or three. The third step's day and min60 pair is accepted.
TEST_F(ScreenDialogsTest, ThePeriodDialogTakesOneOrTwoPeriods) {
  std::string none, three;
  Driver driver;
  driver.Then(TickPeriods({}))
      .Then(driver.AnswerBox("confirm_btn", &none))
      .Then(TickPeriods({"min1_date", "day_date", "week_date"}))
      .Then(driver.AnswerBox("confirm_btn", &three))
      .Then(TickPeriods({"day_date", "min60_date"}, true));
  int mask = 0;
  // Choose runs the dialog modally while the driver's steps act on it. On confirm it returns true
  // and writes the mask: 0x200 shows year_date ticked, and day plus min60 give 0x060.
  EXPECT_TRUE(CSelectStockDateDlg::Choose(m_owner.hwnd(), 0x200, &mask));
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(none, "请添加周期");
  EXPECT_EQ(three, "周期最多可以同时添加2个");
  EXPECT_EQ(mask, 0x060);
}

TEST_F(ScreenDialogsTest, ThePeriodDialogShowsItsPresetAndCancelsWithoutAMask) {
  // dayShown starts true, so the expectation below fails if the step never reads the box.
  bool yearShown = false, dayShown = true;
  Driver driver;
  driver.Then([&] {
    CPaintManagerUI* pm = ManagerOfClass("SelectStockDateDlg");
    if (!pm) return false;
    yearShown = static_cast<CCheckBoxUI*>(pm->FindControl("year_date"))->GetCheck();
    dayShown = static_cast<CCheckBoxUI*>(pm->FindControl("day_date"))->GetCheck();
    // Cancel is sent as a click notification rather than a mouse click. Choose then returns false
    // and leaves the mask at -1.
    pm->SendNotify(pm->FindControl("cancel_btn"), "click");
    return true;
  });
  int mask = -1;
  EXPECT_FALSE(CSelectStockDateDlg::Choose(m_owner.hwnd(), 0x200, &mask));
  EXPECT_TRUE(yearShown);
  EXPECT_FALSE(dayShown);
  EXPECT_EQ(mask, -1);
}

// Types a name into the open name dialog and presses confirm.
std::function<bool()> TypeName(const char* name, bool capture = false) {
  return [name, capture] {
    CPaintManagerUI* pm = ManagerOfClass("AddSelectStockNameDlg");
    if (!pm) return false;
    pm->FindControl("selectSkName")->SetText(name);
    if (capture) {
      ::InvalidateRect(pm->GetPaintWindow(), nullptr, FALSE);
      PumpMessages();
      CaptureWindowToPng(pm->GetPaintWindow(), (TestArtifactDir() + "screener_name_dialog.png").c_str());
    }
    return Driver::ClickWhenLaidOut(pm, "confirm_btn");
  };
}

// A null message means the first typed name is accepted, and only those cases capture a PNG. The
// check against taken names is case-sensitive: "macd" passes although "MACD" is taken. A name of
// spaces only is returned as typed.
TEST_F(ScreenDialogsTest, TheNameDialogRefusesEmptyAndTakenNames) {
  const struct {
    const char* what;
    const char* typed;
    const char* message;  // null: accepted
  } cases[] = {
      {"empty", "", "名称不能为空，请重新输入"},
      {"taken", "均线", "名称已存在，请重新输入"},
      {"other letter case", "macd", nullptr},
      {"spaces only", "   ", nullptr},
  };
  CStringSet names;
  names.insert("均线");
  names.insert("MACD");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string shown;
    Driver driver;
    driver.Then(TypeName(c.typed, c.message == nullptr));
    // After a refusal the message box is answered and a fresh name is typed, so Ask can still end
    // with a name.
    if (c.message) driver.Then(driver.AnswerBox("confirm_btn", &shown)).Then(TypeName("新名称"));
    CString name;
    EXPECT_TRUE(CAddSelectStockNameDlg::Ask(m_owner.hwnd(), names, &name));
    EXPECT_TRUE(driver.Done());
    if (c.message) {
      EXPECT_EQ(shown, c.message);
      EXPECT_STREQ(name.GetString(), "新名称");
    } else {
      EXPECT_STREQ(name.GetString(), c.typed);
    }
  }
}

// The title and tip passed to Ask are shown in wndtitle and edittips. Closing with closebtn makes
// Ask return false.
TEST_F(ScreenDialogsTest, TheNameDialogTakesTheCreatorsTextsAndClosesWithoutAName) {
  std::string title, tip;
  Driver driver;
  driver.Then([&] {
    CPaintManagerUI* pm = ManagerOfClass("AddSelectStockNameDlg");
    if (!pm) return false;
    title = pm->FindControl("wndtitle")->GetText().GetString();
    tip = pm->FindControl("edittips")->GetText().GetString();
    pm->SendNotify(pm->FindControl("closebtn"), "click");
    return true;
  });
  // The sentinel shows that a closed dialog writes nothing into name.
  CString name = "unchanged";
  EXPECT_FALSE(CAddSelectStockNameDlg::Ask(m_owner.hwnd(), {}, &name, "添加板块", "板块名称："));
  EXPECT_EQ(title, "添加板块");
  EXPECT_EQ(tip, "板块名称：");
  EXPECT_STREQ(name.GetString(), "unchanged");
}

}  // namespace
