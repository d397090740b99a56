// Menus from resource scripts and pop-up menus reporting the choice.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "platform/mfc/Menu.h"
#include "platform/win/Resources.h"
#include "tests/support/Deadline.h"
#include "tests/window/TestWindow.h"

namespace {

// One pop-up holding an item, a separator and a grayed item, so position 1 is the separator.
const char kScript[] =
    "160 MENU\n"
    "BEGIN\n"
    "  POPUP \"统计\"\n"
    "  BEGIN\n"
    "    MENUITEM \"区间统计\", 32771\n"
    "    MENUITEM SEPARATOR\n"
    "    MENUITEM \"关闭\", 32772, GRAYED\n"
    "  END\n"
    "END\n";

TEST(MenuTest, ResourceScriptBuildsPopupWithGbkTexts) {
  // Subtracting one leaves the terminating NUL out of the registered length.
  KrvRegisterResource("MENU", 160, kScript, sizeof kScript - 1);
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(160));
  CMenu* popup = menu.GetSubMenu(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetMenuItemCount(), 3);
  EXPECT_EQ(popup->GetMenuItemID(0), 32771u);
  CString text;
  popup->GetMenuString(32771, text, MF_BYCOMMAND);
  EXPECT_EQ(text, "\xC7\xF8\xBC\xE4\xCD\xB3\xBC\xC6");
  EXPECT_TRUE(popup->GetMenuState(32772, MF_BYCOMMAND) & MF_GRAYED);
  EXPECT_TRUE(popup->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR);
  // An id never registered fails to load, and a MENUITEM with no command id makes the parser
  // return null.
  EXPECT_FALSE(CMenu().LoadMenu(999));
  const char broken[] = "161 MENU\nBEGIN\n  MENUITEM \"x\"\nEND\n";
  EXPECT_EQ(LoadMenuFromScript(broken, sizeof broken - 1), nullptr);
}

// Picks the action with the given id from the open pop-up, as a user's click would.
void ChooseLater(UINT id) {
  // The timer runs while TrackPopupMenu's own loop is running. It finds the open pop-up, makes
  // current the action whose data holds the id, and presses Return to choose it.
  QTimer::singleShot(20, [id] {
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    for (QAction* action : open->actions())
      if (action->data().toULongLong() == id) open->setActiveAction(action);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(open, &enter);
  });
}

TEST(MenuTest, TrackPopupMenuPostsTheChoiceAsCommandOrReturnsIt) {
  RecordingWindow owner(WS_POPUP | WS_VISIBLE);
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 7, "seven");
  menu.AppendMenu(MF_STRING, 8, "eight");
  ChooseLater(8);
  // Without TPM_RETURNCMD the choice is posted to the owner as WM_COMMAND with the id in the low
  // word, so the test pumps until it arrives.
  ASSERT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, CWnd::FromHandle(owner.hwnd())));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return owner.Count(WM_COMMAND) == 1; }));
  EXPECT_EQ(LOWORD(owner.Messages(WM_COMMAND)[0].wParam), 8);

  ChooseLater(7);
  // With TPM_RETURNCMD the id is the return value and no WM_COMMAND is posted, so the count stays
  // at one.
  EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 10, 10, CWnd::FromHandle(owner.hwnd())), 7);
  EXPECT_EQ(owner.Count(WM_COMMAND), 1u);
}

}  // namespace
