/*
 * Wraps an existing child window in a CWndUI so the skin's layout positions it.
 */
#include "trade/WndHost.h"

#include "platform/dui/UIWnd.h"
#include "platform/win/WinUser.h"

CWndUI* HostChildWindow(HWND hwnd, bool visible) {
  auto* host = new CWndUI;
  if (::IsWindow(hwnd)) host->Attach(hwnd);
  // On each resize of the host, the window is moved and sized to the host's rectangle without
  // activation or z-order change.
  host->OnSize += [](void* param) {
    auto* wndHost = dynamic_cast<CWndUI*>(static_cast<CControlUI*>(param));
    if (wndHost && wndHost->GetHWND()) {
      RECT rc = wndHost->GetPos();
      ::SetWindowPos(wndHost->GetHWND(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                     SWP_NOACTIVATE | SWP_NOZORDER);
    }
    return true;
  };
  if (visible) host->SetInternVisible(true);
  return host;
}
