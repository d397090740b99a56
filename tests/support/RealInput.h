#pragma once
// Input as a person gives it: Qt mouse and key events delivered to a window's widget through the
// toolkit (QTest), so that they meet Qt's checks on enabled windows as real input does. Window messages
// posted or sent by hand skip those checks and prove nothing about them.
// Each returns false when the window has no widget or its widget takes no input (disabled, hidden);
// the event is delivered all the same.
#include "platform/win/WinUser.h"

// A left click at a point of the window's client area.
bool RealClick(HWND hwnd, POINT client);
// A left click at the centre of a rectangle of the window's client area (a skin control's place).
bool RealClickCentre(HWND hwnd, const RECT& client);
// A left double click at a point of the window's client area.
bool RealDoubleClick(HWND hwnd, POINT client);
// Press and release of one key. keyName: "Return", "Escape", "PageDown", "PageUp", "Tab", "Backspace",
// "Down", "Up", "End", "Home", or one printable ASCII character ("6", "a").
bool RealKey(HWND hwnd, const char* keyName);
// The same key given where the X server gives keys: to the widget that has the toolkit's keyboard
// focus, whichever window it is in. false, and no key, when no widget has it.
bool RealKeyToFocus(const char* keyName);
// Shift+Tab: the Shift key held over a Tab, as a keyboard gives it.
bool RealBackTab(HWND hwnd);
// Printable ASCII text, key by key.
bool RealType(HWND hwnd, const char* text);
