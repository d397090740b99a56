// Qt input into Windows messages: the key table, mouse buttons, wheel, characters and input-method text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/qt/QtInput.h"
#include "platform/qt/QtWindowTable.h"
#include "tests/support/Deadline.h"
#include "tests/window/TestWindow.h"

namespace {

TEST(InputTranslationTest, QtKeysMapToVirtualKeys) {
  // Each row pairs a Qt key and its modifiers with the virtual key KrvVirtualKeyFromQt must
  // return. The keypad modifier picks the numeric-pad codes for digits and plus, while keypad
  // Enter and the main Return both give VK_RETURN. Shift with Key_Exclam gives '1', the key that
  // carries it, not the character. Qt::Key_unknown must give 0.
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    UINT vk;
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, 'A'},           {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
      {Qt::Key_0, Qt::NoModifier, '0'},           {Qt::Key_9, Qt::NoModifier, '9'},
      {Qt::Key_5, Qt::KeypadModifier, VK_NUMPAD5}, {Qt::Key_Plus, Qt::KeypadModifier, VK_ADD},
      {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN}, {Qt::Key_Return, Qt::NoModifier, VK_RETURN},
      {Qt::Key_Escape, Qt::NoModifier, VK_ESCAPE}, {Qt::Key_Left, Qt::NoModifier, VK_LEFT},
      {Qt::Key_Up, Qt::NoModifier, VK_UP},        {Qt::Key_Right, Qt::NoModifier, VK_RIGHT},
      {Qt::Key_Down, Qt::NoModifier, VK_DOWN},    {Qt::Key_F1, Qt::NoModifier, VK_F1},
      {Qt::Key_F7, Qt::NoModifier, VK_F7},        {Qt::Key_F12, Qt::NoModifier, VK_F12},
      {Qt::Key_PageUp, Qt::NoModifier, VK_PRIOR}, {Qt::Key_PageDown, Qt::NoModifier, VK_NEXT},
      {Qt::Key_Home, Qt::NoModifier, VK_HOME},    {Qt::Key_End, Qt::NoModifier, VK_END},
      {Qt::Key_Delete, Qt::NoModifier, VK_DELETE}, {Qt::Key_Backspace, Qt::NoModifier, VK_BACK},
      {Qt::Key_Tab, Qt::NoModifier, VK_TAB},      {Qt::Key_Space, Qt::NoModifier, VK_SPACE},
      {Qt::Key_Control, Qt::ControlModifier, VK_CONTROL}, {Qt::Key_Shift, Qt::ShiftModifier, VK_SHIFT},
      {Qt::Key_Alt, Qt::AltModifier, VK_MENU},    {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
      {Qt::Key_Comma, Qt::NoModifier, VK_OEM_COMMA}, {Qt::Key_Minus, Qt::NoModifier, VK_OEM_MINUS},
      {Qt::Key_unknown, Qt::NoModifier, 0},
  };
  // The Qt key is printed in hex on failure so the failing row can be found among the cases.
  for (const Case& c : cases) EXPECT_EQ(KrvVirtualKeyFromQt(c.key, c.mods), c.vk) << "Qt key 0x" << std::hex << c.key;
  // KrvIsSystemKey holds for a letter with Alt alone and for F10 with no modifier, but not for a
  // letter with Control and Alt together.
  EXPECT_TRUE(KrvIsSystemKey('F', Qt::AltModifier));
  EXPECT_TRUE(KrvIsSystemKey(VK_F10, Qt::NoModifier));
  EXPECT_FALSE(KrvIsSystemKey('F', Qt::ControlModifier | Qt::AltModifier));
}

TEST(InputTranslationTest, MouseButtonsStateAndWheel) {
  // KrvMouseButtonMessage turns a button and an action into one message; a button with no message
  // of its own, such as Back, gives 0.
  EXPECT_EQ(KrvMouseButtonMessage(Qt::LeftButton, MouseAction::Down), static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(KrvMouseButtonMessage(Qt::LeftButton, MouseAction::DoubleClick), static_cast<UINT>(WM_LBUTTONDBLCLK));
  EXPECT_EQ(KrvMouseButtonMessage(Qt::RightButton, MouseAction::Up), static_cast<UINT>(WM_RBUTTONUP));
  EXPECT_EQ(KrvMouseButtonMessage(Qt::MiddleButton, MouseAction::Down), static_cast<UINT>(WM_MBUTTONDOWN));
  EXPECT_EQ(KrvMouseButtonMessage(Qt::BackButton, MouseAction::Down), 0u);
  // Buttons and modifiers are OR-ed into a single MK_ mask, whichever of the two arguments they
  // come from.
  EXPECT_EQ(KrvMouseKeyState(Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier),
            static_cast<WPARAM>(MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL));
  // The signed delta travels in the high word of wParam, so -120 reads back as -WHEEL_DELTA, and
  // the low word holds the MK_ key state. The 240 case shows that a delta of two notches passes
  // through unscaled.
  WPARAM down = KrvWheelWParam(-120, Qt::NoButton, Qt::ControlModifier);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(down), -WHEEL_DELTA);
  EXPECT_EQ(GET_KEYSTATE_WPARAM(down), MK_CONTROL);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(KrvWheelWParam(240, Qt::NoButton, Qt::NoModifier)), 240);
  // The value given after VK_LEFT must come back in bits 16 to 23 of the built lParam.
  LPARAM up = KrvKeyLParam(VK_LEFT, 0x4B, false, false, true);
  EXPECT_EQ((up >> 16) & 0xFF, 0x4B);
  EXPECT_TRUE(up & (1 << 24));     // an extended key
  EXPECT_TRUE(static_cast<DWORD>(up) & 0x80000000u);  // released
}

// Each test gets a fresh visible pop-up window and the widget that stands for it; events sent to
// the widget come back as messages recorded by the window.
class InputWindowTest : public ::testing::Test {
 protected:
  InputWindowTest() : window(WS_POPUP | WS_VISIBLE) { widget = WidgetOf(window.hwnd()); }
  RecordingWindow window;
  QWidget* widget = nullptr;
};

// sendEvent delivers at once, so the counts are checked right after without pumping. A press with
// text "a" must give WM_KEYDOWN with the upper-case virtual key 'A' and a WM_CHAR with 'a'. The
// release gives WM_KEYUP only.
TEST_F(InputWindowTest, KeyPressGivesKeyDownThenCharacters) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(widget, &release);
  ASSERT_EQ(window.Count(WM_KEYDOWN), 1u);
  EXPECT_EQ(window.Messages(WM_KEYDOWN)[0].wParam, static_cast<WPARAM>('A'));
  ASSERT_EQ(window.Count(WM_CHAR), 1u);
  EXPECT_EQ(window.Messages(WM_CHAR)[0].wParam, static_cast<WPARAM>('a'));
  EXPECT_EQ(window.Count(WM_KEYUP), 1u);

  // With Alt held, the same press arrives as the system pair WM_SYSKEYDOWN and WM_SYSCHAR instead.
  QKeyEvent alt(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f");
  QApplication::sendEvent(widget, &alt);
  EXPECT_EQ(window.Count(WM_SYSKEYDOWN), 1u);
  EXPECT_EQ(window.Count(WM_SYSCHAR), 1u);
}

// The filter returns TRUE, taking the message, only for the key-down of Return; every other
// message passes.
BOOL EatReturn(MSG* msg) { return msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN; }

// The filter is installed for this one event and the previous one is restored right after, so
// later tests keep the old chain. Once the key-down is taken, the character that would follow it
// is not produced either.
TEST_F(InputWindowTest, AKeyTheFilterEatsGivesNoCharacter) {
  MessageFilterProc old = SetMessageFilter(EatReturn);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(widget, &press);
  SetMessageFilter(old);
  EXPECT_EQ(window.Count(WM_KEYDOWN), 0u);
  EXPECT_EQ(window.Count(WM_CHAR), 0u);
}

// A key with code 0 whose text is one non-ASCII character gives that character as two WM_CHAR
// messages of one byte each, lead byte first.
TEST_F(InputWindowTest, ChineseCharactersArriveAsGbkBytes) {
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("中"));
  QApplication::sendEvent(widget, &press);
  auto chars = window.Messages(WM_CHAR);
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].wParam, 0xD6u);
  EXPECT_EQ(chars[1].wParam, 0xD0u);
}

// A committed input-method string must arrive as a single WM_IME_COMPOSITION with GCS_RESULTSTR
// set in lParam. A null buffer then makes ImmGetCompositionStringA report the length in bytes: 4
// for two characters of two bytes each.
TEST_F(InputWindowTest, InputMethodResultIsGbkCompositionString) {
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("中国"));
  QApplication::sendEvent(widget, &commit);
  ASSERT_EQ(window.Count(WM_IME_COMPOSITION), 1u);
  EXPECT_EQ(window.Messages(WM_IME_COMPOSITION)[0].lParam & GCS_RESULTSTR, GCS_RESULTSTR);
  HIMC context = ImmGetContext(window.hwnd());
  LONG length = ImmGetCompositionStringA(context, GCS_RESULTSTR, nullptr, 0);
  ASSERT_EQ(length, 4);
  // The spare fifth byte stays zero so that EXPECT_STREQ finds the end; the second call copies
  // exactly length bytes.
  char text[5] = {};
  ImmGetCompositionStringA(context, GCS_RESULTSTR, text, length);
  ImmReleaseContext(window.hwnd(), context);
  EXPECT_STREQ(text, "\xD6\xD0\xB9\xFA");
  // Unhandled, the result arrives as characters, byte by byte.
  ASSERT_TRUE(krvtest::PumpUntil([&] { return window.Count(WM_CHAR) == 4; }));
}

// Button messages pack the client point, 12 and 34 here, into lParam and the button and modifier
// mask into wParam.
TEST_F(InputWindowTest, MouseMessagesCarryClientPointsAndWheelCarriesScreenPoint) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(12, 34), widget->mapToGlobal(QPointF(12, 34)), Qt::LeftButton,
                    Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(widget, &press);
  ASSERT_EQ(window.Count(WM_LBUTTONDOWN), 1u);
  auto down = window.Messages(WM_LBUTTONDOWN)[0];
  EXPECT_EQ(GET_X_LPARAM(down.lParam), 12);
  EXPECT_EQ(GET_Y_LPARAM(down.lParam), 34);
  EXPECT_EQ(down.wParam, static_cast<WPARAM>(MK_LBUTTON | MK_SHIFT));
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(12, 34), widget->mapToGlobal(QPointF(12, 34)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &dbl);
  EXPECT_EQ(window.Count(WM_LBUTTONDBLCLK), 1u);
  // On a release the held-buttons argument is NoButton, since nothing is held any more; the
  // message follows the button that changed.
  QMouseEvent rup(QEvent::MouseButtonRelease, QPointF(3, 4), widget->mapToGlobal(QPointF(3, 4)), Qt::RightButton,
                  Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &rup);
  EXPECT_EQ(window.Count(WM_RBUTTONUP), 1u);

  // A wheel message carries the screen point rather than the client one, so its x is compared with
  // the mapped global position.
  QPointF global = widget->mapToGlobal(QPointF(5, 6));
  // An angle delta of (0, -120) is one notch; its y becomes the wheel delta in wParam.
  QWheelEvent wheel(QPointF(5, 6), global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(widget, &wheel);
  ASSERT_EQ(window.Count(WM_MOUSEWHEEL), 1u);
  auto w = window.Messages(WM_MOUSEWHEEL)[0];
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(w.wParam), -120);
  EXPECT_EQ(GET_X_LPARAM(w.lParam), static_cast<int>(global.x()));
}

TEST_F(InputWindowTest, CaptionHitStartsNoClientClick) {
  // The handler answers WM_NCHITTEST with HTCAPTION and returns false for everything else, leaving
  // those messages to default handling.
  window.SetHandler([](UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != WM_NCHITTEST) return false;
    *result = HTCAPTION;
    return true;
  });
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // A press on a point that hit-tests as caption must come as WM_NCLBUTTONDOWN in place of
  // WM_LBUTTONDOWN.
  QApplication::sendEvent(widget, &press);
  EXPECT_EQ(window.Count(WM_LBUTTONDOWN), 0u);
  EXPECT_EQ(window.Count(WM_NCLBUTTONDOWN), 1u);
}

}  // namespace
