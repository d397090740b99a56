/*
 * Builds a one-item context menu at the cursor for a list's selected row and carries one of that
 * row's cells as the item's user data. When the click comes back, its record is copied out and
 * then released. The caller owns the returned menu window.
 */
#include "market/RowDeleteMenu.h"

#include "market/StockListRows.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIMenu.h"
#include "platform/win/WinUser.h"

std::unique_ptr<CMenuWnd> ShowDeleteRowMenu(CPaintManagerUI* pm, CListUI* list, const char* itemName) {
  return ShowRowMenu(pm, list, itemName, "删除", SLC_FULL_CODE);
}

std::unique_ptr<CMenuWnd> ShowRowMenu(CPaintManagerUI* pm, CListUI* list, const char* itemName, const char* text,
                                      int column) {
  if (!pm || !list) return nullptr;
  const int sel = list->GetCurSel();
  // GetCurSel is negative when no row is selected. The upper check covers a selection past the
  // current row count.
  if (sel < 0 || sel >= list->GetCount()) return nullptr;
  // Only text rows have cells to read; any other element type gets no menu.
  auto* row = dynamic_cast<CListTextElementUI*>(list->GetItemAt(sel));
  if (!row) return nullptr;
  auto menu = std::make_unique<CMenuWnd>();
  POINT at{};
  ::GetCursorPos(&at);
  // When Init fails, the unique_ptr frees the window and the caller gets null.
  if (!menu->Init("menu.xml", at, pm)) return nullptr;
  auto* item = new CMenuElementUI;
  item->SetFixedWidth(80);
  item->SetFixedHeight(25);
  item->SetText(text);
  item->SetName(itemName);
  const char* cell = row->GetText(column);
  // A null cell becomes empty user data rather than a null pointer.
  item->SetUserData(cell ? cell : "");
  if (CMenuUI* items = menu->GetMenuUI()) items->Add(item);
  // Resizes after the item is added, so the menu fits it.
  menu->ResizeMenu();
  return menu;
}

bool TakeMenuChoice(WPARAM wParam, CString* name, CString* userData) {
  auto* cmd = reinterpret_cast<MenuCmd*>(wParam);
  if (!cmd) return false;
  *name = cmd->szName;
  *userData = cmd->szUserData;
  // Both texts are copied into the CStrings before the record is released.
  CPaintManagerUI::DeletePtr(cmd);
  return true;
}
