#pragma once
// The row menu of the lists whose stocks the user keeps (a plate, the recently viewed stocks, a
// screener's result): one item "删除" named itemName whose user data is the selected row's full code.
// The choice reaches pm's window as WM_MENU_CLICK.
#include <memory>

#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

class CListUI;
class CMenuWnd;
class CPaintManagerUI;

// Shows the menu at the cursor; null when no row is selected or the menu could not be shown.
std::unique_ptr<CMenuWnd> ShowDeleteRowMenu(CPaintManagerUI* pm, CListUI* list, const char* itemName);
// The same menu with one item of any text, whose user data is cell `column` of the selected row.
std::unique_ptr<CMenuWnd> ShowRowMenu(CPaintManagerUI* pm, CListUI* list, const char* itemName, const char* text,
                                      int column);

// WM_MENU_CLICK: frees the choice's record (wParam) and hands out its item name and user data; false
// when there is no record.
bool TakeMenuChoice(WPARAM wParam, CString* name, CString* userData);
