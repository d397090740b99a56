#include "platform/dui/UIWnd.h"

#include <cstring>

#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"

LPVOID CWndUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "Wnd") == 0) return this;
  return CControlUI::GetInterface(pstrName);
}

BOOL CWndUI::Attach(HWND hWndNew) {
  if (!::IsWindow(hWndNew)) return FALSE;
  m_hWnd = hWndNew;
  // The window follows the control from the start: a host that a tab layout hid before the window
  // was attached must hide it now, or the page shows over the selected one.
  ShowHosted();
  return TRUE;
}

void CWndUI::ShowHosted() {
  // The window is shown only where the control itself is shown: a control made visible inside a
  // hidden tab page keeps its window hidden until the page comes back.
  if (m_hWnd) ::ShowWindow(m_hWnd, IsVisible() ? SW_SHOWNORMAL : SW_HIDE);
}

bool CWndUI::IsTabStop() const {
  return m_hWnd && (::GetWindowLongPtrA(m_hWnd, GWL_STYLE) & WS_TABSTOP) != 0 && ::IsWindowEnabled(m_hWnd);
}

void CWndUI::DoEvent(TEventUI& event) {
  // The focus given to the place is the window's: it takes the keyboard, as a field Tab lands on does.
  if (event.Type == UIEVENT_SETFOCUS) {
    if (IsTabStop()) ::SetFocus(m_hWnd);
    return;
  }
  if (event.Type == UIEVENT_KILLFOCUS) return;
  CControlUI::DoEvent(event);
}

void CWndUI::SetVisible(bool bVisible) {
  CControlUI::SetVisible(bVisible);
  ShowHosted();
}

void CWndUI::SetInternVisible(bool bVisible) {
  CControlUI::SetInternVisible(bVisible);
  ShowHosted();
}

void CWndUI::SetPos(RECT rc, bool bNeedInvalidate) {
  RECT old = m_rcItem;
  CControlUI::SetPos(rc, bNeedInvalidate);
  bool resized = old.right - old.left != GetWidth() || old.bottom - old.top != GetHeight();
  bool moved = old.left != m_rcItem.left || old.top != m_rcItem.top;
  // A resize has told the listeners already.
  if (moved && !resized) OnSize(this);
}
