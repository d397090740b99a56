#include "platform/dui/UIWindow.h"

#include "platform/win/UiThread.h"

CWindowWnd::CWindowWnd() = default;

CWindowWnd::~CWindowWnd() {
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    // The object is going first: the window must not call into it any more.
    HWND hwnd = m_hWnd;
    ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    m_hWnd = nullptr;
    ::DestroyWindow(hwnd);
  }
}

bool CWindowWnd::RegisterWindowClass() {
  WNDCLASSEXA existing{};
  if (::GetClassInfoExA(nullptr, GetWindowClassName(), &existing)) return true;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = GetClassStyle();
  wc.lpfnWndProc = &CWindowWnd::__WndProc;
  wc.lpszClassName = GetWindowClassName();
  return ::RegisterClassExA(&wc) != 0 || ::GetClassInfoExA(nullptr, GetWindowClassName(), &existing);
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x, int y, int cx,
                        int cy, HMENU hMenu) {
  if (m_hWnd) return nullptr;
  InitUi();
  if (!RegisterWindowClass()) return nullptr;
  // WM_NCCREATE binds the handle to this object. A refused creation has destroyed the window, so
  // OnFinalMessage has run and the object may be gone: it is not touched again here.
  return ::CreateWindowExA(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx, cy, hwndParent, hMenu,
                           nullptr, this);
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT& rc,
                        HMENU hMenu) {
  return Create(hwndParent, pstrName, dwStyle, dwExStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                hMenu);
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
  if (!::IsWindow(m_hWnd)) return;
  ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
  if (bShow && bTakeFocus) ::SetFocus(m_hWnd);
}

UINT CWindowWnd::ShowModal() {
  if (!::IsWindow(m_hWnd) || !IsUiThread()) return static_cast<UINT>(IDCANCEL);
  HWND hwnd = m_hWnd;
  HWND owner = ::GetWindow(hwnd, GW_OWNER);
  // The owner stays disabled while the window runs, so that input goes only to it; it is given back
  // (the keyboard to the list or the chart the wizard was opened over) as the window leaves the screen.
  if (owner && ::IsWindowEnabled(owner)) {
    ::EnableWindow(owner, FALSE);
    ::SetModalOwner(hwnd, owner);
  }
  int result = IDCANCEL;
  m_pModalResult = &result;
  ShowWindow(true, true);
  ::RunModalLoop(hwnd);
  // A loop ended by a quit leaves the window (and so the object) alive; it must forget the result.
  if (::IsWindow(hwnd)) m_pModalResult = nullptr;
  ::GiveBackModalOwner(hwnd);
  return static_cast<UINT>(result);
}

void CWindowWnd::Close(UINT nRet) {
  if (!::IsWindow(m_hWnd)) return;
  m_nCloseCode = nRet;
  m_bCloseRequested = true;
  ::PostMessageA(m_hWnd, WM_CLOSE, nRet, 0);
}

void CWindowWnd::CenterWindow() {
  if (!::IsWindow(m_hWnd)) return;
  HWND reference = (::GetWindowLongPtrA(m_hWnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
  ::CenterWindowOver(m_hWnd, reference);
}

void CWindowWnd::ResizeClient(int cx, int cy) {
  RECT rc{};
  if (!::GetClientRect(m_hWnd, &rc)) return;
  if (cx < 0) cx = rc.right - rc.left;
  if (cy < 0) cy = rc.bottom - rc.top;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return ::SendMessageA(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return ::PostMessageA(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return ::DefWindowProcA(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::__WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  CWindowWnd* self = nullptr;
  if (uMsg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
    self = static_cast<CWindowWnd*>(cs->lpCreateParams);
    if (self) {
      self->m_hWnd = hWnd;
      ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
  } else {
    self = reinterpret_cast<CWindowWnd*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
  }
  if (!self) return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
  if (uMsg == WM_CLOSE && self->m_pModalResult) {
    *self->m_pModalResult = self->m_bCloseRequested ? static_cast<int>(self->m_nCloseCode) : IDCANCEL;
  }
  if (uMsg == WM_CLOSE) self->m_bCloseRequested = false;
  if (uMsg == WM_NCDESTROY) {
    LRESULT result = self->HandleMessage(uMsg, wParam, lParam);
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
    self->m_hWnd = nullptr;
    self->m_pModalResult = nullptr;
    self->OnFinalMessage(hWnd);  // may delete the object
    return result;
  }
  return self->HandleMessage(uMsg, wParam, lParam);
}
