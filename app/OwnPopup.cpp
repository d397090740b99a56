#include "app/OwnPopup.h"

#include "platform/win/WinMessages.h"
#include "ui/MsgWnd.h"

COwnPopup::COwnPopup() = default;

COwnPopup::~COwnPopup() = default;

LRESULT COwnPopup::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != WM_KEYDOWN) return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  LRESULT result = 0;
  if (m_PaintManager.PreMessageHandler(uMsg, wParam, lParam, result)) return 0;
  // Tab moves along the window's fields, as it does from inside one of them.
  if (CPaintManagerUI::IsTabKey(uMsg, wParam)) {
    m_PaintManager.TabFromKey();
  } else {
    OnWindowKeyDown(wParam);
  }
  return 0;
}

void COwnPopup::OnFinalMessage(HWND hWnd) {
  // No reply reaches the window from here on; a handler still running only posts and returns.
  m_token.Revoke();
  WindowImplBase::OnFinalMessage(hWnd);
  delete this;
}

void COwnPopup::Tell(const char* text) {
  ShowMessageBox(m_hWnd, text, 0, "确认", "取消");
  if (m_hWnd) ::SetFocus(m_hWnd);
}
