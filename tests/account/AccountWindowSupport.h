#pragma once
// What the tests of the settings, customer-service and registration windows share: the UI and the
// skin, real Qt input (mouse clicks at a control's centre, key presses, typed text) into a skin
// window, and an answerer of the message boxes those windows show from their own handlers.
#include <set>
#include <string>
#include <vector>

#include <QtCore/Qt>

#include "platform/win/WinTypes.h"

class CControlUI;
class CPaintManagerUI;

// The UI thread and the program's skin, once per process.
void InitAccountTestUi();
// A UTF-8 literal as the program's GBK text.
std::string Gbk(const char* utf8);
// The program's GBK text as UTF-8, for messages.
std::string Utf8(const std::string& gbk);

CControlUI* FindIn(HWND window, const char* name);
std::string TextOf(HWND window, const char* name);
// A left click at the control's centre, as the toolkit delivers it; then what it caused runs.
void ClickControl(HWND window, const char* name);
// A key press and release on the window's widget, as the toolkit delivers them.
void PressKey(HWND window, Qt::Key key);
// A click into the edit, then one key press and release per character (ASCII).
void TypeInto(HWND window, const char* edit, const std::string& text);
// Delivers messages until the window has the keyboard and the control is shown and laid out; false
// after 10 s.
bool WaitReady(HWND window, const char* control);
// Delivers messages until the window is gone; false when it is still there after 10 s.
bool WaitClosed(HWND window);

// While alive, every message box that comes up is closed with Enter and its text kept (GBK).
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer();
  ~MessageBoxAnswerer();
  // Delivers messages until count boxes have been answered; false after 30 s.
  bool WaitAnswered(size_t count = 1);
  const std::vector<std::string>& Texts() const { return m_texts; }
  std::string Last() const { return m_texts.empty() ? std::string() : m_texts.back(); }

 private:
  static void Tick(HWND, UINT, UINT_PTR, DWORD);
  std::vector<std::string> m_texts;
  std::set<HWND> m_answered;
  UINT_PTR m_timer = 0;
};
