// Tab and Shift+Tab in a skin window: the focus, the caret and the typing move along the page's fields
// in the order of its control tree, passing by what is disabled or hidden, and wrapping at the ends.
// Keys and clicks are real Qt events, each key given to the widget that has the toolkit's focus, as the
// X server gives it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>
#include <vector>

#include "platform/dui/UIEdit.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinUser.h"
#include "tests/dui/SkinTestWindow.h"
#include "tests/support/Deadline.h"
#include "tests/support/RealInput.h"

namespace {

// Between "first" and "left" lie a button (no stop), a disabled edit, a hidden one, one inside a hidden
// row and a tab layout whose shown page is the second.
const char kForm[] = R"(<Window size="320,280"><Font id="0" name="WenQuanYi Micro Hei" size="14" default="true"/>
  <VerticalLayout bkcolor="#FFFFFFFF" inset="6,6,6,6" childpadding="4">
    <Edit name="first" height="24"/>
    <Button name="button" height="24" text="button"/>
    <Edit name="off" height="24" enabled="false"/>
    <Edit name="hidden" height="24" visible="false"/>
    <HorizontalLayout height="24" visible="false"><Edit name="inhidden"/></HorizontalLayout>
    <TabLayout height="24" selectedid="1"><Edit name="page0"/><Edit name="page1"/></TabLayout>
    <HorizontalLayout height="24" childpadding="4"><Edit name="left"/><Edit name="right"/></HorizontalLayout>
  </VerticalLayout></Window>)";

class TabOrderTest : public ::testing::Test {
 protected:
  TabOrderTest() : window(kForm, 320, 280) {}

  void SetUp() override {
    // The window a person types into is the active one: the toolkit's focus widget is its.
    QWidget* top = WidgetOf(window.hwnd());
    ASSERT_NE(top, nullptr);
    top->activateWindow();
    ASSERT_TRUE(krvtest::PumpUntil([&] { return QApplication::activeWindow() == top; }));
  }

  CEditUI* Edit(const char* name) { return static_cast<CEditUI*>(window.Find(name)->GetInterface("Edit")); }

  // Where the X server would send a key: the toolkit's focus widget, else the window.
  QWidget* KeyTarget() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : WidgetOf(window.hwnd());
  }

  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(KeyTarget(), key, modifiers);
  }

  void Type(const char* text) { QTest::keyClicks(KeyTarget(), text); }

  void ClickOn(const char* name) { ASSERT_TRUE(RealClickCentre(window.hwnd(), window.Find(name)->GetPos())); }

  std::string Focused() const {
    CControlUI* focus = window.manager.GetFocus();
    return focus ? focus->GetName().GetString() : "";
  }

  // The edit has the focus as a person sees it: its field is shown with the caret, and the keys go there.
  void ExpectEditing(const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Focused(), name);
    CEditUI* edit = Edit(name);
    ASSERT_TRUE(edit->IsEditing());
    QWidget* field = WidgetOf(edit->GetNativeWindow());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), field->findChild<QLineEdit*>()) << "the caret stayed elsewhere";
    EXPECT_EQ(GetFocus(), edit->GetNativeWindow());
  }

  SkinTestWindow window;
};

TEST_F(TabOrderTest, TabAndShiftTabWalkTheShownEnabledFieldsInTreeOrderAndWrap) {
  ClickOn("first");
  ExpectEditing("first");
  Type("1");
  struct Step {
    bool back;
    const char* lands;
    const char* typed;
  } const steps[] = {
      {false, "page1", "2"}, {false, "left", "3"},  {false, "right", "4"}, {false, "first", "5"},  // wraps
      {true, "right", "6"},  {true, "left", "7"},   {true, "page1", "8"},  {true, "first", "9"},
      {true, "right", "0"},  // wraps backwards
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.back ? "Shift+Tab to " : "Tab to ") + s.lands);
    Press(Qt::Key_Tab, s.back ? Qt::ShiftModifier : Qt::NoModifier);
    ExpectEditing(s.lands);
    Type(s.typed);
  }
  struct Text {
    const char* edit;
    const char* text;
  } const texts[] = {{"first", "159"}, {"page1", "28"}, {"left", "37"}, {"right", "460"},
                     {"off", ""},      {"hidden", ""},  {"inhidden", ""}, {"page0", ""}};
  for (const Text& t : texts) EXPECT_EQ(std::string(Edit(t.edit)->GetText()), t.text) << t.edit;
  for (const char* other : {"first", "page1", "left"}) EXPECT_FALSE(Edit(other)->IsEditing()) << other;
}

// With the keyboard in the page window itself (a button was clicked), Tab goes on from the button's
// place. A line edit of some other child window, shown beside the page's fields, is passed by: the
// toolkit's own focus chain would have picked it.
TEST_F(TabOrderTest, TabFromTheWindowItselfCountsFromTheFocusedControlAndSkipsForeignFields) {
  HWND foreign = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 200, 250, 100, 24, window.hwnd(), nullptr,
                                 nullptr, nullptr);
  ASSERT_NE(foreign, nullptr);
  struct Case {
    bool back;
    const char* lands;
  } const cases[] = {{false, "page1"}, {true, "first"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lands);
    ClickOn("button");
    ASSERT_EQ(Focused(), "button");
    ASSERT_EQ(GetFocus(), window.hwnd());
    Press(Qt::Key_Tab, c.back ? Qt::ShiftModifier : Qt::NoModifier);
    ExpectEditing(c.lands);
  }
  DestroyWindow(foreign);
}

// A page without a field to stop at leaves Tab to the focused control, as any other key.
TEST(TabOrderNoStopTest, APageWithoutFieldsLeavesTheFocusWhereItIs) {
  SkinTestWindow window(R"(<Window size="200,60"><VerticalLayout bkcolor="#FFFFFFFF">
    <Button name="a" height="24" text="a"/><Edit name="off" height="24" enabled="false"/></VerticalLayout></Window>)",
                        200, 60);
  ASSERT_TRUE(RealClickCentre(window.hwnd(), window.Find("a")->GetPos()));
  ASSERT_EQ(window.manager.GetFocus(), window.Find("a"));
  EXPECT_FALSE(window.manager.SetNextTabControl(true));
  QTest::keyClick(WidgetOf(window.hwnd()), Qt::Key_Tab);
  EXPECT_EQ(window.manager.GetFocus(), window.Find("a"));
}

}  // namespace
