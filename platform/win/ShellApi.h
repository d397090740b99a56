#pragma once
// The notification-area (tray) icon and icons from resources. Where the desktop has no status area the
// icon cannot be added: Shell_NotifyIconA(NIM_ADD) answers FALSE and the program goes on without it.
// The icon reports mouse actions as its callback message to its window: wParam the icon's id, lParam
// WM_MOUSEMOVE, WM_LBUTTONDOWN/UP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN/UP. (The desktop tells only
// clicks, so a move is reported just before each click.)
#include "platform/win/WinUser.h"

#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002
#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004

struct NOTIFYICONDATAA {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  CHAR szTip[128];  // GBK
};
typedef NOTIFYICONDATAA NOTIFYICONDATA;

BOOL Shell_NotifyIconA(DWORD message, NOTIFYICONDATAA* data);
#define Shell_NotifyIcon Shell_NotifyIconA

// An icon from the "ICON" resource of that id (PNG or ICO bytes); NULL when there is none.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
BOOL DestroyIcon(HICON icon);
// The bytes behind an icon handle, for the toolkit backend.
bool GetIconBytes(HICON icon, const void** data, size_t* size);
#define LoadIcon LoadIconA
