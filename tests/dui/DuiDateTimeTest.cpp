// The date control: its own date text, refusal of days that do not exist, and the native date field
// that edits it while it has the focus.
#include <gtest/gtest.h>

#include <QDateEdit>

#include <string>

#include "platform/dui/UIDateTime.h"
#include "platform/qt/QtWindowTable.h"
#include "tests/dui/SkinTestWindow.h"

namespace {

// Fills only the date fields and hour 13; every other field stays zero.
SYSTEMTIME Date(int y, int m, int d) {
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(y);
  st.wMonth = static_cast<WORD>(m);
  st.wDay = static_cast<WORD>(d);
  st.wHour = 13;  // dropped: the control keeps dates only
  return st;
}

class DateTimeTest : public ::testing::Test {
 protected:
  // The window holds an editable date control, a button to take the focus away from it, and a
  // disabled date control.
  DateTimeTest()
      : window(R"(<Window size="200,60"><VerticalLayout>
            <DateTime name="date" height="24"/><Button name="other" height="24"/><DateTime name="off" height="10" enabled="false"/>
          </VerticalLayout></Window>)",
               200, 60) {}
  // GetInterface gives null for a control that is not a DateTime.
  CDateTimeUI* Control(const char* name) { return static_cast<CDateTimeUI*>(window.Find(name)->GetInterface("DateTime")); }
  // The native field is looked up as a QDateEdit inside the widget behind the control's native
  // window; null when there is no window or no such child.
  QDateEdit* Native() {
    HWND hwnd = Control("date")->GetNativeWindow();
    QWidget* widget = hwnd ? WidgetOf(hwnd) : nullptr;
    return widget ? widget->findChild<QDateEdit*>() : nullptr;
  }
  SkinTestWindow window;
};

TEST_F(DateTimeTest, StartsTodayAndTakesOnlyRealDays) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  CDateTimeUI* date = Control("date");
  EXPECT_EQ(date->GetTime().wYear, now.wYear);
  EXPECT_EQ(date->GetTime().wDay, now.wDay);

  struct Case {
    int y, m, d;
    bool ok;
    const char* text;
  };
  // A refused date keeps the previous text: 2023-02-29 and 1900-02-29 fall in years that are not
  // leap years, while month 13 and April 31 do not exist.
  const Case cases[] = {{2024, 2, 29, true, "2024-02-29"}, {2023, 2, 29, false, "2024-02-29"},
                        {2026, 13, 1, false, "2024-02-29"}, {2026, 12, 31, true, "2026-12-31"},
                        {2026, 4, 31, false, "2026-12-31"}, {1900, 2, 29, false, "2026-12-31"}};
  for (const Case& c : cases) {
    SYSTEMTIME st = Date(c.y, c.m, c.d);
    EXPECT_EQ(date->SetTime(&st), c.ok) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(std::string(date->GetText()), c.text);
  }
  // The hour 13 that Date sets is dropped to 0.
  EXPECT_EQ(date->GetTime().wHour, 0);
  EXPECT_EQ(date->GetTime().wDayOfWeek, 4);  // 2026-12-31 is a Thursday
  EXPECT_FALSE(date->SetTime(nullptr));
}

TEST_F(DateTimeTest, NativeFieldEditsTheDateAndNotifies) {
  SYSTEMTIME st = Date(2025, 6, 15);
  Control("date")->SetTime(&st);
  // Clicking gives the control the focus, which opens the native field showing the control's date.
  window.Click("date");
  ASSERT_TRUE(Control("date")->IsEditing());
  QDateEdit* native = Native();
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->date(), QDate(2025, 6, 15));

  native->setDate(QDate(2025, 7, 1));  // as the calendar does when the user picks a day
  EXPECT_EQ(std::string(Control("date")->GetText()), "2025-07-01");
  EXPECT_EQ(Control("date")->GetTime().wMonth, 7);
  EXPECT_EQ(window.recorder.Summary(), (std::vector<std::string>{"datetimechanged:date", "textchanged:date"}));

  // Set by the program while editing: the field follows, nobody is told.
  st = Date(2020, 1, 2);
  Control("date")->SetTime(&st);
  EXPECT_EQ(native->date(), QDate(2020, 1, 2));
  // Still only the two notifications from the native edit.
  EXPECT_EQ(window.recorder.Summary().size(), 2u);

  // Moving the focus to another control ends editing, and the date set in code stays.
  window.Click("other");
  EXPECT_FALSE(Control("date")->IsEditing());
  EXPECT_EQ(std::string(Control("date")->GetText()), "2020-01-02");
}

TEST_F(DateTimeTest, DisabledOrReadOnlyIsNotEdited) {
  window.Click("off");
  EXPECT_FALSE(Control("off")->IsEditing());
  // The disabled control never gets a native window.
  EXPECT_EQ(Control("off")->GetNativeWindow(), nullptr);
  Control("date")->SetReadOnly(true);
  window.Click("date");
  EXPECT_FALSE(Control("date")->IsEditing());
}

}  // namespace
