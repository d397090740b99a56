#pragma once
// CMenu: a menu handle with its owner. A CMenu made by LoadMenu or Create... destroys its menu; the
// sub-menu wrappers that GetSubMenu hands out only borrow theirs and live as long as their parent.
#include <map>
#include <memory>

#include "platform/mfc/Wnd.h"
#include "platform/win/WinMenu.h"

class CMenu {
 public:
  CMenu() = default;
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }

  BOOL LoadMenu(UINT resourceId);
  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL DestroyMenu();
  BOOL Attach(HMENU menu);
  HMENU Detach();

  CMenu* GetSubMenu(int position);
  BOOL AppendMenu(UINT flags, UINT_PTR idOrSubMenu = 0, LPCSTR text = nullptr) {
    return ::AppendMenuA(m_hMenu, flags, idOrSubMenu, text);
  }
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrSubMenu = 0, LPCSTR text = nullptr) {
    return ::InsertMenuA(m_hMenu, position, flags, idOrSubMenu, text);
  }
  BOOL RemoveMenu(UINT position, UINT flags) { return ::RemoveMenu(m_hMenu, position, flags); }
  BOOL DeleteMenu(UINT position, UINT flags) { return ::DeleteMenu(m_hMenu, position, flags); }
  UINT EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }
  UINT CheckMenuItem(UINT item, UINT flags) { return ::CheckMenuItem(m_hMenu, item, flags); }
  int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
  UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
  UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  // The choice arrives as WM_COMMAND at wnd (or as the result with TPM_RETURNCMD).
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* wnd, LPCRECT rect = nullptr) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, HwndOf(wnd), rect);
  }

 private:
  bool m_bOwns = false;
  std::map<HMENU, std::unique_ptr<CMenu>> m_subMenus;
};
