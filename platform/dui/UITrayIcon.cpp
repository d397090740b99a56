/*
 * Adds, updates and removes one notification-area icon through Shell_NotifyIconA. It keeps the
 * NOTIFYICONDATAA it added, so later updates and the removal name the same window and id.
 * CreateTrayIcon first removes any icon this object shows. DeleteTrayIcon, which the destructor
 * also runs, removes the icon and destroys its handle.
 */
#include "platform/dui/UITrayIcon.h"

#include <cstring>

CTrayIcon::~CTrayIcon() { DeleteTrayIcon(); }

bool CTrayIcon::CreateTrayIcon(HWND owner, UINT iconResourceId, LPCSTR toolTip, UINT callbackMessage) {
  DeleteTrayIcon();
  m_hOwner = owner;
  m_uMessage = callbackMessage ? callbackMessage : kDefaultCallback;
  m_hIcon = LoadIconA(nullptr, MAKEINTRESOURCE(iconResourceId));
  m_data = NOTIFYICONDATAA{};
  m_data.cbSize = sizeof m_data;
  m_data.hWnd = owner;
  m_data.uID = iconResourceId;
  m_data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  m_data.uCallbackMessage = m_uMessage;
  m_data.hIcon = m_hIcon;
  // The copy stops one byte short of szTip, and the zeroed struct leaves that byte as the
  // terminator.
  if (toolTip) std::strncpy(m_data.szTip, toolTip, sizeof m_data.szTip - 1);
  m_bShown = Shell_NotifyIconA(NIM_ADD, &m_data) != FALSE;
  return m_bShown;
}

void CTrayIcon::DeleteTrayIcon() {
  if (m_bShown) Shell_NotifyIconA(NIM_DELETE, &m_data);
  m_bShown = false;
  if (m_hIcon) DestroyIcon(m_hIcon);
  m_hIcon = nullptr;
}

bool CTrayIcon::SetTooltipText(LPCSTR toolTip) {
  std::memset(m_data.szTip, 0, sizeof m_data.szTip);
  if (toolTip) std::strncpy(m_data.szTip, toolTip, sizeof m_data.szTip - 1);
  if (!m_bShown) return false;
  // Only the tip is updated; the icon and callback stay as added.
  m_data.uFlags = NIF_TIP;
  return Shell_NotifyIconA(NIM_MODIFY, &m_data) != FALSE;
}
