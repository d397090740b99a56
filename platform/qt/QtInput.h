#pragma once
// Translation of Qt input into the numbers of Windows messages: virtual-key codes, mouse-button
// messages, the key-state word of mouse messages and the wheel word. Pure functions, testable alone.
#include <Qt>

#include "platform/win/WinMessages.h"

enum class MouseAction { Down, Up, DoubleClick };

// The virtual-key code of a Qt key; keypad flags pick the VK_NUMPAD codes. 0 when there is none.
UINT KrvVirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
// WM_LBUTTONDOWN ... WM_MBUTTONDBLCLK; 0 for buttons Windows has no message for here.
UINT KrvMouseButtonMessage(Qt::MouseButton button, MouseAction action);
// MK_* flags of the buttons held and of Shift and Ctrl.
WPARAM KrvMouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// WM_MOUSEWHEEL's wParam: key state low, the signed delta high (120 per notch, up positive).
WPARAM KrvWheelWParam(int angleDelta, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
// lParam of WM_KEYDOWN/UP: repeat count 1, scan code, extended-key bit, Alt context, previous state and
// transition bits.
LPARAM KrvKeyLParam(UINT vk, unsigned scanCode, bool alt, bool autoRepeat, bool keyUp);
// Keys pressed with Alt (and F10) are system keys: WM_SYSKEYDOWN rather than WM_KEYDOWN.
bool KrvIsSystemKey(UINT vk, Qt::KeyboardModifiers modifiers);
