/*
 * Translates Qt key codes, mouse buttons, modifiers and wheel deltas into the numbers that Windows
 * messages carry, with no state kept between calls. Key translation tries the keypad table only
 * when Qt flags the key as coming from the keypad, then the contiguous digit, letter and
 * function-key ranges, then kKeys, and kShiftedDigits last. Tables are searched in order, so a Qt
 * key listed in two tables gets the code of whichever is tried first. The mouse and lParam helpers
 * build their words bit by bit from flags and button masks.
 */
#include "platform/qt/QtInput.h"

namespace {

struct KeyPair {
  int qt;
  UINT vk;
};

const KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},     {Qt::Key_Tab, VK_TAB},           {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},        {Qt::Key_Return, VK_RETURN},     {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},        {Qt::Key_Control, VK_CONTROL},   {Qt::Key_Alt, VK_MENU},
    {Qt::Key_AltGr, VK_MENU},         {Qt::Key_Pause, VK_PAUSE},       {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},      {Qt::Key_Space, VK_SPACE},       {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},      {Qt::Key_End, VK_END},           {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},          {Qt::Key_Up, VK_UP},             {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},          {Qt::Key_Print, VK_SNAPSHOT},    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},      {Qt::Key_Help, VK_HELP},         {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},          {Qt::Key_NumLock, VK_NUMLOCK},   {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},    {Qt::Key_Colon, VK_OEM_1},       {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},      {Qt::Key_Comma, VK_OEM_COMMA},   {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},    {Qt::Key_Underscore, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},       {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},    {Qt::Key_AsciiTilde, VK_OEM_3},  {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},    {Qt::Key_Backslash, VK_OEM_5},   {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},  {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
};

// Keypad keys that are not digits keep one code whatever the NumLock state.
const KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Enter, VK_RETURN},
};

// Shifted digits on a US keyboard still carry the digit key's code.
const KeyPair kShiftedDigits[] = {
    {Qt::Key_ParenRight, '0'}, {Qt::Key_Exclam, '1'},      {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},      {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},  {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
};

}  // namespace

UINT KrvVirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers & Qt::KeypadModifier;
  if (keypad) {
    // Qt digit keys and VK_NUMPAD0..9 are both contiguous, so keypad Qt::Key_7 gives VK_NUMPAD0 +
    // 7, that is VK_NUMPAD7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + (qtKey - Qt::Key_0);
    for (const KeyPair& k : kKeypad)
      if (k.qt == qtKey) return k.vk;
  }
  // Qt digit and letter keys equal their ASCII codes, as the Windows codes do: Qt::Key_C gives 'A'
  // + 2 = 'C'.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
  for (const KeyPair& k : kKeys)
    if (k.qt == qtKey) return k.vk;
  // Searched only after kKeys. Without the keypad flag, Qt::Key_Asterisk gives '8' and
  // Qt::Key_Exclam gives '1'.
  for (const KeyPair& k : kShiftedDigits)
    if (k.qt == qtKey) return k.vk;
  // Callers get 0 for any key found in no range and no table.
  return 0;
}

// Windows numbers each button's down, up and double-click messages consecutively, so Up is base +
// 1 and DoubleClick is base + 2: the left button's DoubleClick gives WM_LBUTTONDBLCLK. Any other
// button gives 0.
UINT KrvMouseButtonMessage(Qt::MouseButton button, MouseAction action) {
  UINT base = 0;
  switch (button) {
    case Qt::LeftButton: base = WM_LBUTTONDOWN; break;
    case Qt::RightButton: base = WM_RBUTTONDOWN; break;
    case Qt::MiddleButton: base = WM_MBUTTONDOWN; break;
    default: return 0;
  }
  switch (action) {
    case MouseAction::Down: return base;
    case MouseAction::Up: return base + 1;
    case MouseAction::DoubleClick: return base + 2;
  }
  // Reached only for a MouseAction outside its three enumerators.
  return 0;
}

// Alt has no MK_ flag, so only Shift and Ctrl are carried.
WPARAM KrvMouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM keys = 0;
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

// Going through short keeps the sign in 16 bits: -120 becomes 0xFF88 in the high word, and deltas
// beyond the range of short wrap.
WPARAM KrvWheelWParam(int angleDelta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  // Qt counts in eighths of a degree, 120 to a notch, the same unit as WHEEL_DELTA.
  return MAKEWPARAM(KrvMouseKeyState(buttons, modifiers), static_cast<WORD>(static_cast<short>(angleDelta)));
}

LPARAM KrvKeyLParam(UINT vk, unsigned scanCode, bool alt, bool autoRepeat, bool keyUp) {
  // Repeat count 1 in bits 0-15 and the scan code's low byte in bits 16-23.
  DWORD value = 1 | ((scanCode & 0xFF) << 16);
  switch (vk) {
    // Keys listed here get the extended-key bit 24.
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT:
    case VK_DOWN: case VK_INSERT: case VK_DELETE: case VK_DIVIDE: case VK_NUMLOCK: case VK_RCONTROL:
    case VK_RMENU:
      value |= 1u << 24;
      break;
    default: break;
  }
  if (alt) value |= 1u << 29;
  // Bit 30 is the previous state: set for a repeat, and for a release because the key was down
  // before.
  if (autoRepeat || keyUp) value |= 1u << 30;
  if (keyUp) value |= 1u << 31;
  // Going through LONG sign-extends, so a key-up value is negative. VK_LEFT released with scan
  // code 0x4B builds 0xC14B0001.
  return static_cast<LPARAM>(static_cast<LONG>(value));
}

// F10 counts as a system key on its own; any other key counts only when Alt is held without Ctrl.
bool KrvIsSystemKey(UINT vk, Qt::KeyboardModifiers modifiers) {
  if (vk == VK_F10) return true;
  return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier);
}
