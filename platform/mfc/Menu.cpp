/*
 * Owns or borrows a menu handle: Attach marks every handle it takes as owned, so the destructor
 * and DestroyMenu free it, while the wrappers GetSubMenu caches only borrow and are cleared before
 * the parent is destroyed or detached.
 */
#include "platform/mfc/Menu.h"

CMenu::~CMenu() {
  if (m_bOwns) DestroyMenu();
}

BOOL CMenu::LoadMenu(UINT resourceId) {
  HMENU menu = ::LoadMenuA(nullptr, MAKEINTRESOURCE(resourceId));
  if (!menu) return FALSE;
  return Attach(menu);
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  m_subMenus.clear();
  BOOL ok = m_bOwns ? ::DestroyMenu(m_hMenu) : TRUE;
  m_hMenu = nullptr;
  m_bOwns = false;
  return ok;
}

BOOL CMenu::Attach(HMENU menu) {
  if (!menu || m_hMenu) return FALSE;
  m_hMenu = menu;
  m_bOwns = true;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  m_subMenus.clear();
  m_hMenu = nullptr;
  m_bOwns = false;
  return menu;
}

// The wrapper is cached per handle, so repeated calls for one sub-menu return the same pointer.
CMenu* CMenu::GetSubMenu(int position) {
  HMENU sub = ::GetSubMenu(m_hMenu, position);
  if (!sub) return nullptr;
  auto& wrapper = m_subMenus[sub];
  if (!wrapper) {
    wrapper = std::make_unique<CMenu>();
    wrapper->m_hMenu = sub;  // borrowed: the parent menu destroys it
  }
  return wrapper.get();
}

// The first call only measures, e.g. 4 for "Open"; the second gets length + 1 so the terminator
// fits.
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
  char* buffer = text.GetBuffer(length);
  int n = ::GetMenuStringA(m_hMenu, item, buffer, length + 1, flags);
  text.ReleaseBuffer(n);
  return n;
}
