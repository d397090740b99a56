#pragma once
// CTrayIcon: the notification-area icon of a window, over Shell_NotifyIconA. The icon's mouse actions
// arrive at the owner window as the callback message (WM_TRAY_NOTIFY, WM_USER + 1, when none is
// given) with the mouse message in lParam. Where the desktop has no status area the icon is simply
// not shown; the owner's other behaviour does not change.
#include "platform/win/ShellApi.h"

class CTrayIcon {
 public:
  static constexpr UINT kDefaultCallback = WM_USER + 1;

  CTrayIcon() = default;
  virtual ~CTrayIcon();
  CTrayIcon(const CTrayIcon&) = delete;
  CTrayIcon& operator=(const CTrayIcon&) = delete;

  // false when the icon cannot be shown (no status area, no such icon resource is not an error).
  bool CreateTrayIcon(HWND owner, UINT iconResourceId, LPCSTR toolTip = nullptr, UINT callbackMessage = 0);
  void DeleteTrayIcon();
  bool SetTooltipText(LPCSTR toolTip);
  bool IsShown() const { return m_bShown; }
  HWND GetOwnerWindow() const { return m_hOwner; }
  UINT GetCallbackMessage() const { return m_uMessage; }

 protected:
  HWND m_hOwner = nullptr;
  UINT m_uMessage = 0;
  HICON m_hIcon = nullptr;
  bool m_bShown = false;
  NOTIFYICONDATAA m_data{};
};
