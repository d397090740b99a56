#pragma once
// Menus: handles to item lists built in code or loaded from a "MENU" resource written in the
// resource-script form
//   160 MENU
//   BEGIN
//     POPUP "统计"
//     BEGIN
//       MENUITEM "区间统计", 32771
//       MENUITEM SEPARATOR
//     END
//   END
// (UTF-8 text; item texts become GBK). TrackPopupMenu shows a pop-up menu and reports the choice as
// WM_COMMAND (posted to the owner) or, with TPM_RETURNCMD, as its result.
#include "platform/win/WinUser.h"

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);  // destroys its sub-menus too
BOOL IsMenu(HMENU menu);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCSTR text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCSTR text);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // -1 for a sub-menu or a bad position
HMENU GetSubMenu(HMENU menu, int position);
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);  // previous state, or -1
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// NULL when there is no such resource or it does not parse.
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
HMENU LoadMenuFromScript(const char* text, size_t length);
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

#define AppendMenu AppendMenuA
#define InsertMenu InsertMenuA
#define GetMenuString GetMenuStringA
#define LoadMenu LoadMenuA

// The items of a menu as the toolkit backend reads them.
struct MenuItemInfo {
  UINT flags;
  UINT_PTR id;
  const char* text;  // GBK
  HMENU subMenu;
};
int GetMenuItems(HMENU menu, MenuItemInfo* items, int capacity);
