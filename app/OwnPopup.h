#pragma once
// The base of the program's own skin pop-ups (settings, customer service, registration): made on the
// heap over the window that opens them as a shown tool window, centred and run modally, and deleted
// when their window is gone; openers never delete them.
#include "net/LifetimeToken.h"
#include "platform/dui/WindowImplBase.h"

class COwnPopup : public WindowImplBase {
 public:
  COwnPopup();

 protected:
  ~COwnPopup() override;
  // A key press that reaches the window itself passes the key filter (Esc closes); then a Tab moves
  // the focus along the window's fields and any other key goes to OnWindowKeyDown, never further.
  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
  virtual void OnWindowKeyDown(WPARAM virtualKey) {}
  void OnFinalMessage(HWND hWnd) override;
  // The program's message box over the window with one button, then the keyboard back to the window.
  void Tell(const char* text);

  // Revoked as the window goes: reply callbacks bound to it are not called after that.
  CLifetimeToken m_token;
};

// Makes a T over owner, shown and centred, without its modal loop (tests drive it so); null when the
// window could not be made (the object is gone then).
template <class T>
T* MakeOwnPopup(HWND owner) {
  T* popup = new T;
  if (!popup->Create(owner, nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW)) return nullptr;
  popup->CenterWindow();
  return popup;
}

// Makes a T and runs it modally; the code of its Close, IDCANCEL when it could not be made.
template <class T>
UINT OpenOwnPopup(HWND owner) {
  T* popup = MakeOwnPopup<T>(owner);
  return popup ? popup->ShowModal() : IDCANCEL;
}
