// Clicks and their notifications: buttons, option groups, check boxes, disabled controls, presses that
// leave the control, focus, and attribute values that cannot be read.
#include <gtest/gtest.h>

#include "platform/win/WinMessages.h"
#include "tests/dui/DuiTestSupport.h"

namespace {

// One page for every test here, laid out at 300 by 100: three options share group period with day
// selected, other is alone in group second, and the second row holds a check box, an enabled and a
// disabled button; rows are 30 high and controls keep their fixed widths.
const char kOptionsPage[] = R"(
<VerticalLayout name="root">
  <HorizontalLayout height="30">
    <Option name="day" group="period" selected="true" width="50"/>
    <Option name="week" group="period" width="50"/>
    <Option name="month" group="period" width="50"/>
    <Option name="other" group="second" width="50"/>
  </HorizontalLayout>
  <HorizontalLayout height="30">
    <CheckBox name="check" width="60"/>
    <Button name="ok" text="OK" width="60"/>
    <Button name="off" width="60" enabled="false"/>
  </HorizontalLayout>
  <Label name="label"/>
</VerticalLayout>)";

// The static cast is valid only for names declared as Option in kOptionsPage.
COptionUI* Option(SkinPage& page, const char* name) { return static_cast<COptionUI*>(page.Find(name)); }

TEST(ButtonTest, PressAndReleaseInsideSendsClick) {
  SkinPage page(kOptionsPage, 300, 100);
  ASSERT_TRUE(page.builder.GetErrors().empty()) << page.builder.GetErrors().front();
  // Click presses and releases the left button inside the control, so exactly one click
  // notification is expected.
  page.Click("ok");
  EXPECT_EQ(page.recorder.Summary(), (std::vector<std::string>{"click:ok"}));
}

TEST(ButtonTest, ReleaseOutsideSendsNothingAndDisabledButtonsStayQuiet) {
  SkinPage page(kOptionsPage, 300, 100);
  RECT ok = page.Pos("ok");
  LRESULT result = 0;
  // Driving the messages by hand: ok spans x 60 to 120 and y 30 to 60, so the later point 250,90
  // lies in the label below, outside the button.
  page.manager.MessageHandler(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ok.left + 5, ok.top + 5), result);
  auto* button = static_cast<CButtonUI*>(page.Find("ok"));
  EXPECT_TRUE(button->GetButtonState() & UISTATE_PUSHED);
  page.manager.MessageHandler(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(250, 90), result);
  EXPECT_FALSE(button->GetButtonState() & UISTATE_PUSHED) << "the button pops up when the mouse leaves it";
  page.manager.MessageHandler(WM_LBUTTONUP, 0, MAKELPARAM(250, 90), result);
  // off is disabled and the label is no button; with the release outside ok, none of these may
  // notify, and the final check covers all of them together.
  page.Click("off");
  page.Click("label");
  EXPECT_EQ(page.recorder.Summary(), std::vector<std::string>{});
}

TEST(ButtonTest, HoverFollowsTheMouse) {
  SkinPage page(kOptionsPage, 300, 100);
  auto* button = static_cast<CButtonUI*>(page.Find("ok"));
  RECT ok = page.Pos("ok");
  LRESULT result = 0;
  // Hovering ok makes it the manager's hover control and sets UISTATE_HOT; WM_MOUSELEAVE must
  // clear both.
  page.manager.MessageHandler(WM_MOUSEMOVE, 0, MAKELPARAM(ok.left + 1, ok.top + 1), result);
  EXPECT_EQ(page.manager.GetHover(), button);
  EXPECT_TRUE(button->GetButtonState() & UISTATE_HOT);
  page.manager.MessageHandler(WM_MOUSELEAVE, 0, 0, result);
  EXPECT_EQ(page.manager.GetHover(), nullptr);
  EXPECT_FALSE(button->GetButtonState() & UISTATE_HOT);
}

TEST(OptionTest, GroupKeepsOneSelectedAndNotifiesClickThenTheChanges) {
  SkinPage page(kOptionsPage, 300, 100);
  EXPECT_TRUE(Option(page, "day")->IsSelected());
  page.Click("week");
  EXPECT_FALSE(Option(page, "day")->IsSelected());
  EXPECT_TRUE(Option(page, "week")->IsSelected());
  EXPECT_FALSE(Option(page, "month")->IsSelected());
  // The option that lost the selection is told first; the newly selected one comes last and also says
  // that it is the chosen radio.
  EXPECT_EQ(page.recorder.Summary(), (std::vector<std::string>{"click:week", "selectchanged:day", "selectchanged:week",
                                                               "audioselectchanged:week"}));

  // The log is cleared so the next click is judged alone.
  page.recorder.log.clear();
  // Clicking the option that is already selected produces only the click, no selection change.
  page.Click("week");
  EXPECT_TRUE(Option(page, "week")->IsSelected()) << "clicking the selected option of a group keeps it selected";
  EXPECT_EQ(page.recorder.Summary(), (std::vector<std::string>{"click:week"}));

  // other belongs to group second, so selecting it must leave week selected in group period.
  page.Click("other");
  EXPECT_TRUE(Option(page, "other")->IsSelected());
  EXPECT_TRUE(Option(page, "week")->IsSelected()) << "another group is not touched";
}

TEST(OptionTest, RepeatTrigNotifiesAgainAndSelectingInCodeCanStayQuiet) {
  SkinPage page(kOptionsPage, 300, 100);
  // With repeattrig, a click on the already selected day still announces selectchanged and
  // audioselectchanged.
  Option(page, "day")->SetRepeatTrig(true);
  page.Click("day");
  EXPECT_EQ(page.recorder.Summary(),
            (std::vector<std::string>{"click:day", "selectchanged:day", "audioselectchanged:day"}));
  page.recorder.log.clear();
  // Selecting the already selected radio in code tells the page again only with repeattrig.
  Option(page, "day")->Selected(true);
  // Traced against the expected log: the call on day, already selected with repeattrig, adds only
  // audioselectchanged:day; selecting week tells day first and then week twice; the second call on
  // week adds nothing, as week has no repeattrig.
  Option(page, "week")->Selected(true);
  Option(page, "week")->Selected(true);
  EXPECT_EQ(page.recorder.Summary(), (std::vector<std::string>{"audioselectchanged:day", "selectchanged:day",
                                                               "selectchanged:week", "audioselectchanged:week"}));
  // Day is selected again so that a quiet selection can be shown to deselect it; passing false
  // selects month without a single notification.
  Option(page, "day")->Selected(true);
  page.recorder.log.clear();
  Option(page, "month")->Selected(true, false);
  EXPECT_TRUE(Option(page, "month")->IsSelected());
  EXPECT_FALSE(Option(page, "day")->IsSelected());
  EXPECT_TRUE(page.recorder.log.empty());
}

TEST(OptionTest, DeletedOptionLeavesItsGroup) {
  SkinPage page(kOptionsPage, 300, 100);
  auto* row = static_cast<CContainerUI*>(Option(page, "day")->GetParent());
  // Removing the option takes it out of the period group, which shrinks from three members to two.
  ASSERT_TRUE(row->Remove(Option(page, "day")));
  EXPECT_EQ(page.manager.GetOptionGroup("period").size(), 2u);
  page.Click("week");  // must not touch the deleted option
  EXPECT_TRUE(Option(page, "week")->IsSelected());
}

TEST(CheckBoxTest, EachClickToggles) {
  SkinPage page(kOptionsPage, 300, 100);
  auto* check = static_cast<CCheckBoxUI*>(page.Find("check"));
  EXPECT_FALSE(check->GetCheck());
  page.Click("check");
  EXPECT_TRUE(check->GetCheck());
  page.Click("check");
  EXPECT_FALSE(check->GetCheck());
  // Each click yields three notifications in order: click, selectchanged and checkclick.
  EXPECT_EQ(page.recorder.Summary(), (std::vector<std::string>{"click:check", "selectchanged:check", "checkclick:check",
                                                               "click:check", "selectchanged:check", "checkclick:check"}));
  page.recorder.log.clear();
  check->SetCheck(true);
  EXPECT_EQ(page.recorder.Summary(), (std::vector<std::string>{"selectchanged:check"})) << "no checkclick for code";
}

TEST(FocusTest, ClickFocusesAndHiddenControlsLoseFocus) {
  SkinPage page(kOptionsPage, 300, 100);
  page.Click("ok");
  EXPECT_EQ(page.manager.GetFocus(), page.Find("ok"));
  EXPECT_TRUE(page.Find("ok")->IsFocused());
  page.Click("check");
  EXPECT_FALSE(page.Find("ok")->IsFocused());
  // Hiding the row that contains the focused check box must clear the manager's focus.
  page.Find("check")->GetParent()->SetVisible(false);
  EXPECT_EQ(page.manager.GetFocus(), nullptr);
}

TEST(NotifyTest, ListenerRemovedDuringANotificationIsNotCalledAgain) {
  SkinPage page(kOptionsPage, 300, 100);
  // Registered before second, so it runs first and takes second off the list in the middle of the
  // same dispatch.
  struct Remover : INotifyUI {
    CPaintManagerUI* manager = nullptr;
    INotifyUI* other = nullptr;
    void Notify(TNotifyUI&) override { manager->RemoveNotifier(other); }
  } remover;
  NotifyRecorder second;
  remover.manager = &page.manager;
  remover.other = &second;
  // The page's own recorder is removed so that only these two listeners hear the click.
  page.manager.RemoveNotifier(&page.recorder);
  page.manager.AddNotifier(&remover);
  page.manager.AddNotifier(&second);
  page.Click("ok");
  EXPECT_TRUE(second.log.empty());
}

// A listener told of one posted notification may delete the control of a later one; that one is
// dropped instead of reaching the listeners with a deleted sender.
TEST(NotifyTest, PostedNotificationOfAControlDeletedMeanwhileIsDropped) {
  SkinPage page(kOptionsPage, 300, 100);
  struct Deleter : INotifyUI {
    CContainerUI* parent = nullptr;
    CControlUI* victim = nullptr;
    void Notify(TNotifyUI& msg) override {
      // The victim is removed only on the notification typed first; victim is then cleared on
      // every call, so later notifications remove nothing.
      if (msg.sType == "first" && victim) parent->Remove(victim);
      victim = nullptr;
    }
  } deleter;
  deleter.victim = page.Find("ok");
  // GetInterface returns non-null only when the parent really is a container, which the next line
  // checks.
  deleter.parent = static_cast<CContainerUI*>(deleter.victim->GetParent()->GetInterface("Container"));
  ASSERT_NE(deleter.parent, nullptr);
  page.manager.RemoveNotifier(&page.recorder);
  page.manager.AddNotifier(&deleter);
  // The recorder is added after the deleter, so for each posted notification the deleter acts
  // before anything is recorded.
  page.manager.AddNotifier(&page.recorder);
  // The final true posts instead of sending: nothing is delivered until WM_UI_ASYNC_NOTIFY is
  // handled below.
  page.manager.SendNotify(page.Find("check"), "first", 0, 0, true);
  page.manager.SendNotify(deleter.victim, "second", 0, 0, true);
  page.manager.SendNotify(page.Find("label"), "third", 0, 0, true);
  LRESULT result = 0;
  // A program's own message of that neighbourhood is not the skin's: it delivers nothing.
  EXPECT_FALSE(page.manager.MessageHandler(WM_APP + 1, 0, 0, result));
  EXPECT_TRUE(page.recorder.Summary().empty());
  // The queue is delivered in order; while first is delivered ok is removed, so second, whose
  // sender is ok, never arrives.
  page.manager.MessageHandler(WM_UI_ASYNC_NOTIFY, 0, 0, result);
  EXPECT_EQ(page.recorder.Summary(), (std::vector<std::string>{"first:check", "third:label"}));
  EXPECT_EQ(page.Find("ok"), nullptr);
}

// One table row: attribute name, text value, and whether SetAttribute should report success.
struct AttributeCase {
  const char* name;
  const char* value;
  bool accepted;
};

TEST(AttributeTest, TypedSettersRefuseValuesTheyCannotRead) {
  // The cases cover a number with trailing junk, an empty value, colours of eight or six hex
  // digits against a name or five digits, rectangles needing four numbers, booleans taking true
  // but not yes, an unknown align value and an unknown name.
  const AttributeCase cases[] = {
      {"width", "40", true},          {"width", "4x", false},        {"height", "", false},
      {"bkcolor", "#FF102030", true}, {"bkcolor", "#102030", true},  {"bkcolor", "red", false},
      {"bkcolor", "#12345", false},   {"padding", "1,2,3,4", true},  {"padding", "1,2,3", false},
      {"visible", "true", true},      {"visible", "yes", false},     {"align", "center", true},
      {"align", "middle", false},     {"group", "g", true},          {"nosuchattribute", "1", false},
      {"pos", "1,2,30,40", true},     {"borderround", "4,4", true},  {"font", "2", true},
  };
  for (const AttributeCase& c : cases) {
    // A fresh option for each case keeps an accepted value from affecting the next.
    COptionUI option;
    EXPECT_EQ(option.SetAttribute(c.name, c.value), c.accepted) << c.name << "=" << c.value;
  }
  CControlUI control;
  EXPECT_FALSE(control.SetAttribute("group", "g")) << "an option's attribute is unknown to a plain control";
  ASSERT_TRUE(control.SetAttribute("pos", "1,2,30,40"));
  // pos 1,2,30,40 gives a fixed width of 30 - 1 = 29 and a height of 40 - 2 = 38.
  EXPECT_EQ(control.GetFixedWidth(), 29);
  EXPECT_EQ(control.GetFixedHeight(), 38);
  ASSERT_TRUE(control.SetAttribute("bkcolor", "#00FFFFFF"));
  // Alpha 00 in the colour makes it fully transparent.
  EXPECT_FALSE(control.HasBkColor()) << "a fully transparent colour paints nothing";
}

}  // namespace
