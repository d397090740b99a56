/*
 * Drives the skinned windows of the account tests with real input. A control is found by name
 * through the paint manager that paints the given window, and is then clicked, sent keys or typed
 * into. Each step pumps messages so the handlers have run before the caller checks anything. A
 * MessageBoxAnswerer registers itself in a file-level pointer while it lives. A thread timer then
 * looks through every paint manager for a visible box with a MessageText control, keeps that box's
 * text once and posts Enter to it.
 */
#include "tests/account/AccountWindowSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "app/HalvexApp.h"
#include "platform/dui/UIControl.h"
#include "platform/dui/UIEdit.h"
#include "platform/dui/UIManager.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/win/Encoding.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/support/RealInput.h"
#include "tests/support/Deadline.h"

namespace {
// The timer callback reaches the answerer only through this pointer. A second answerer made while
// one lives replaces the first.
MessageBoxAnswerer* s_answerer = nullptr;
}  // namespace

void InitAccountTestUi() {
  InitUi();
  LoadSkinResources();
}

std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8); }

std::string Utf8(const std::string& gbk) { return GbkToUtf8(gbk); }

// Returns null when no paint manager paints this window.
CControlUI* FindIn(HWND window, const char* name) {
  for (CPaintManagerUI* pm : CPaintManagerUI::GetPaintManagers()) {
    if (pm->GetPaintWindow() == window) return pm->FindControl(name);
  }
  return nullptr;
}

std::string TextOf(HWND window, const char* name) {
  CControlUI* control = FindIn(window, name);
  // Returns an empty string when the control is not found.
  return control ? control->GetText().GetString() : std::string();
}

void ClickControl(HWND window, const char* name) {
  CControlUI* control = FindIn(window, name);
  if (!control) return;
  RealClickCentre(window, control->GetPos());
  PumpMessages();
}

void PressKey(HWND window, Qt::Key key) {
  QWidget* widget = WidgetOf(window);
  if (!widget) return;
  // The key events go straight to the widget rather than through the system's input queue.
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
  PumpMessages();
}

void TypeInto(HWND window, const char* edit, const std::string& text) {
  ClickControl(window, edit);
  auto* field = dynamic_cast<CEditUI*>(FindIn(window, edit));
  // The keys go where the keyboard is: into the field once it has it.
  krvtest::PumpUntil(
      [field] { return field && field->GetNativeWindow() && ::GetFocus() == field->GetNativeWindow(); });
  std::vector<INPUT> keys;
  for (unsigned char ch : text) {
    // Each byte becomes a down and an up event, so typing "pw" sends four INPUTs. With
    // KEYEVENTF_UNICODE, wScan carries the byte as a character code, which is why only ASCII comes
    // out as written.
    for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
      INPUT key{};
      key.type = INPUT_KEYBOARD;
      key.ki.wScan = ch;
      key.ki.dwFlags = KEYEVENTF_UNICODE | up;
      keys.push_back(key);
    }
  }
  ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  PumpMessages();
}

bool WaitReady(HWND window, const char* control) {
  return krvtest::PumpUntil(
      [window, control] {
        CControlUI* c = FindIn(window, control);
        // Keyboard focus on the window is part of being ready, so the keys sent afterwards land in
        // it.
        return c && c->IsVisible() && c->GetWidth() > 0 && ::GetFocus() == window;
      });
}

bool WaitClosed(HWND window) {
  return krvtest::PumpUntil([window] { return !::IsWindow(window); });
}

MessageBoxAnswerer::MessageBoxAnswerer() {
  s_answerer = this;
  // A timer with no window, every 20 ms. It fires whenever this thread's messages are pumped.
  m_timer = ::SetTimer(nullptr, 0, 20, &MessageBoxAnswerer::Tick);
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
  ::KillTimer(nullptr, m_timer);
  s_answerer = nullptr;
}

bool MessageBoxAnswerer::WaitAnswered(size_t count) {
  return krvtest::PumpUntil([this, count] { return m_texts.size() >= count; });
}

void MessageBoxAnswerer::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (!s_answerer) return;
  for (CPaintManagerUI* pm : CPaintManagerUI::GetPaintManagers()) {
    HWND hwnd = pm->GetPaintWindow();
    CControlUI* text = pm->FindControl("MessageText");
    if (!hwnd || !text || !::IsWindowVisible(hwnd)) continue;
    // Answered once: the box may take a moment to go.
    if (!s_answerer->m_answered.insert(hwnd).second) continue;
    s_answerer->m_texts.push_back(text->GetText().GetString());
    ::PostMessageA(hwnd, WM_KEYDOWN, VK_RETURN, 0);
  }
}
