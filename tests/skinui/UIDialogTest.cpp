// The skinned dialog base: a page built from a fixture skin with a tag of its own, the message chain
// (page hook, menu clicks, paint manager, then the dialog), the caption and size box as hit-test
// codes, and the keys: Enter swallowed, typed keys opening the keyboard wizard while it is switched on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/JpjlFirstKey.h"
#include "common/AppSettings.h"
#include "platform/dui/UIMenu.h"
#include "platform/dui/UIResource.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"
#include "ui/UIDialog.h"

namespace {

// The caption is the top 30 pixels, with the button at x 0 to 40 and the label at 40 to 100.
// Sparkline is a tag the skin library lacks, so it goes to CreateControl.
const char kPage[] = R"(<Window size="300,200" caption="0,0,0,30">
  <VerticalLayout name="root" bkcolor="#FFFFFFFF">
    <HorizontalLayout name="bar" height="30">
      <Button name="btn" width="40"/>
      <Label name="title" width="60" text="t"/>
      <Control/>
    </HorizontalLayout>
    <Sparkline name="spark"/>
  </VerticalLayout>
</Window>)";

// A 4-pixel size box on every edge of a 300 by 200 window, so x 298 is on the right edge.
const char kSizedPage[] = R"(<Window size="300,200" caption="0,0,0,30" sizebox="4,4,4,4">
  <VerticalLayout name="root"/></Window>)";

class TestPage : public CUIDialog {
 public:
  explicit TestPage(const char* skin) : CUIDialog(103, nullptr), m_skin(skin) {}

  CDuiString GetSkinFile() override { return m_skin.c_str(); }
  void InitWindow() override { ++initCount; }
  void Notify(TNotifyUI& msg) override { notes.push_back(msg.sType.GetString()); }
  // Records each class the builder asks about. It makes a plain control only for Sparkline and
  // returns null for every other tag.
  CControlUI* CreateControl(LPCTSTR pstrClass) override {
    tags.push_back(pstrClass);
    return std::string(pstrClass) == "Sparkline" ? new CControlUI() : nullptr;
  }
  // Runs before the base chain. The test sends WM_USER + 7 and expects the 77 set here, which
  // shows the page hook sees messages first.
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (uMsg == WM_USER + 7) {
      *pResult = 77;
      return true;
    }
    return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
  }
  // Owns the MenuCmd passed in wParam and frees it with CPaintManagerUI::DeletePtr. The 1 returned
  // here is what SendMessage hands back.
  LRESULT OnMenuClick(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) override {
    auto* cmd = reinterpret_cast<MenuCmd*>(wParam);
    menuChoices.push_back(cmd->szName);
    CPaintManagerUI::DeletePtr(cmd);
    return 1;  // bHandled stays TRUE
  }
  // Collects the size codes, so maximise then restore can be checked in order.
  void OnWindowStateChanged(UINT nSizeType) override { states.push_back(nSizeType); }

  int initCount = 0;
  std::vector<std::string> notes, tags, menuChoices;
  std::vector<UINT> states;

 private:
  std::string m_skin;
};

class UIDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitUi();
    ClearSkinZip();
    dir.write("page.xml", kPage);
    dir.write("sized.xml", kSizedPage);
  }
  TempAppDir dir;
};

TEST_F(UIDialogTest, APageIsBuiltFromItsSkinWithItsOwnTagsAndInitialisedOnce) {
  TestPage page("page.xml");
  ASSERT_TRUE(page.Create(103, nullptr));
  EXPECT_EQ(page.initCount, 1);
  EXPECT_EQ(page.tags, std::vector<std::string>{"Sparkline"}) << "only the tag the skin library does not know";
  EXPECT_NE(page.GetPaintManager().FindControl("spark"), nullptr);
  RECT rc{};
  page.GetClientRect(&rc);
  EXPECT_EQ(rc.right, 300);
  EXPECT_EQ(rc.bottom, 200);
  EXPECT_TRUE(page.GetStyle() & WS_CLIPCHILDREN);
  page.ShowWindow(SW_SHOW);
  EXPECT_TRUE(krvtest::PumpUntil([&] { return !page.notes.empty(); }));
  EXPECT_EQ(page.notes.front(), "windowinit");
}

TEST_F(UIDialogTest, MessagesPassThePageHookAndMenuClicksReachOnMenuClick) {
  TestPage page("page.xml");
  ASSERT_TRUE(page.Create(103, nullptr));
  EXPECT_EQ(page.SendMessage(WM_USER + 7), 77);
  // Raw storage for the command. Only its name, user data and text fields are filled before it is
  // sent.
  auto* cmd = static_cast<MenuCmd*>(::operator new(sizeof(MenuCmd)));
  std::snprintf(cmd->szName, sizeof cmd->szName, "menu_delete");
  cmd->szUserData[0] = cmd->szText[0] = 0;
  EXPECT_EQ(page.SendMessage(WM_MENU_CLICK, reinterpret_cast<WPARAM>(cmd)), 1);
  EXPECT_EQ(page.menuChoices, std::vector<std::string>{"menu_delete"});
}

TEST_F(UIDialogTest, TheCaptionDragsExceptOnControlsAndTheSizeBoxSizesUnlessMaximised) {
  TestPage page("page.xml");
  ASSERT_TRUE(page.Create(103, nullptr));
  page.MoveWindow(40, 50, 300, 200);
  // Lays the controls out without showing the window, so the button and label have positions for
  // hit testing.
  page.GetPaintManager().SetLayoutRect(RECT{0, 0, 300, 200});
  TestPage sized("sized.xml");
  ASSERT_TRUE(sized.Create(103, nullptr));
  sized.MoveWindow(400, 50, 300, 200);

  struct Case {
    TestPage* page;
    int x, y;  // client coordinates
    LRESULT expected;
    const char* what;
  };
  const Case cases[] = {
      {&page, 20, 10, HTCLIENT, "a button in the caption"},
      {&page, 70, 10, HTCAPTION, "a label in the caption"},
      {&page, 200, 10, HTCAPTION, "empty caption"},
      {&page, 200, 100, HTCLIENT, "below the caption"},
      {&sized, 1, 1, HTTOPLEFT, "top-left corner"},
      {&sized, 150, 1, HTTOP, "top edge"},
      {&sized, 298, 100, HTRIGHT, "right edge"},
      {&sized, 1, 198, HTBOTTOMLEFT, "bottom-left corner"},
      {&sized, 150, 198, HTBOTTOM, "bottom edge"},
      {&sized, 150, 15, HTCAPTION, "caption"},
  };
  for (const Case& c : cases) {
    POINT pt{c.x, c.y};
    // WM_NCHITTEST carries screen coordinates, so each client point is converted first.
    c.page->ClientToScreen(&pt);
    EXPECT_EQ(c.page->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), c.expected) << c.what;
  }

  sized.ShowWindow(SW_MAXIMIZE);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return sized.IsZoomed() != FALSE; }));
  RECT rc{};
  sized.GetWindowRect(&rc);
  // HitTestBorder takes screen coordinates. When maximised, a corner point that would size now
  // drags, and a right-edge point gives 0.
  EXPECT_EQ(sized.HitTestBorder(sized, rc.left + 1, rc.top + 1), HTCAPTION) << "maximised: the caption still drags";
  EXPECT_EQ(sized.HitTestBorder(sized, rc.right - 1, (rc.top + rc.bottom) / 2), 0) << "maximised: no sizing";
  sized.ShowWindow(SW_RESTORE);
  // Waits for both the maximise and the restore notifications before checking their order.
  ASSERT_TRUE(krvtest::PumpUntil([&] { return sized.states.size() >= 2; }));
  EXPECT_EQ(sized.states, (std::vector<UINT>{SIZE_MAXIMIZED, SIZE_RESTORED}));
}

// The keyboard wizard as the application shell hooks it in.
std::vector<std::string> g_wizardOpenings;

// Mirrors the shell's hook. Input-method text becomes the first key directly; a virtual key opens
// the wizard only if CaptureJpjlFirstKey takes it. Returning false leaves the key unconsumed.
bool TestWizard(CUIDialog*, UINT nVirtKey, const CString* pImeText) {
  if (pImeText) {
    SetJpjlFirstKey(*pImeText);
  } else if (!CaptureJpjlFirstKey(nVirtKey)) {
    return false;
  }
  g_wizardOpenings.push_back(g_strJpjlFirstKey.GetString());
  return true;
}

TEST_F(UIDialogTest, EnterIsSwallowedAndTypedKeysOpenTheWizardOnlyWhileItIsOn) {
  TestPage page("page.xml");
  ASSERT_TRUE(page.Create(103, nullptr));
  JpjlWizardHook old = SetJpjlWizardHook(&TestWizard);
  int oldAutoShow = g_AppSettings.AutoShow;
  struct Case {
    int autoShow;
    UINT key;
    BOOL consumed;
    const char* opened;  // the wizard's first text, or "" when it stays shut
  };
  // Letters, digits and keypad digits open the wizard, and VK_NUMPAD3 gives "3". Arrows, F5 and
  // Tab pass through. Enter is consumed whatever AutoShow is, but it never opens the wizard.
  const Case cases[] = {
      {1, 'A', TRUE, "A"},       {1, '7', TRUE, "7"},     {1, VK_NUMPAD3, TRUE, "3"},
      {1, VK_LEFT, FALSE, ""},   {1, VK_F5, FALSE, ""},   {1, VK_TAB, FALSE, ""},
      {1, VK_RETURN, TRUE, ""},  {0, 'A', FALSE, ""},     {0, VK_RETURN, TRUE, ""},
  };
  for (const Case& c : cases) {
    g_AppSettings.AutoShow = c.autoShow;
    g_wizardOpenings.clear();
    // The MSG fields are window, message and key in wParam, with an empty lParam, time and point.
    MSG msg{page, WM_KEYDOWN, c.key, 0, 0, {0, 0}};
    EXPECT_EQ(page.PreTranslateMessage(&msg), c.consumed) << c.key << " autoshow " << c.autoShow;
    EXPECT_EQ(g_wizardOpenings, *c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{}) << c.key;
  }
  // Esc never opens the wizard (and a page, being a dialog, cancels on it).
  g_AppSettings.AutoShow = 1;
  g_wizardOpenings.clear();
  MSG esc{page, WM_KEYDOWN, VK_ESCAPE, 0, 0, {0, 0}};
  // The consumed flag is not checked here, only that the wizard stayed shut.
  page.PreTranslateMessage(&esc);
  EXPECT_TRUE(g_wizardOpenings.empty());

  // Restores the shared setting and hook for the tests after this one.
  g_AppSettings.AutoShow = oldAutoShow;
  SetJpjlWizardHook(old);
}

}  // namespace
