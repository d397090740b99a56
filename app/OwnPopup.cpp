#include "app/OwnPopup.h"

#include "platform/win/WinMessages.h"
#include "ui/MsgWnd.h"

LRESULT COwnPopup::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg != WM_KEYDOWN) return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
  LRESULT result = 0;
  if (!m_PaintManager.PreMessageHandler(uMsg, wParam, lParam, result)) OnWindowKeyDown(wParam);
  return 0;
}

void COwnPopup::OnFinalMessage(HWND hWnd) {
  WindowImplBase::OnFinalMessage(hWnd);
  delete this;
}

void COwnPopup::Tell(const char* text) {
  ShowMessageBox(m_hWnd, text, 0, "确认", "取消");
  if (m_hWnd) ::SetFocus(m_hWnd);
}
