/*
 * Checks that a search list shows its rows whole, in a fixed order: the list must have rows and at
 * least three columns, every column must end within the body's view rect, and column 2 must be
 * centred. It then measures each row's first three cells in the list's font on a memory DC and
 * returns the first fault as text, or an empty string.
 */
#include "tests/mainwindow/SearchListFit.h"

#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIScrollBar.h"
#include "platform/gdi/Gdi.h"

// A null list is caught here, before any member is read.
std::string SearchListFault(CListUI* list) {
  if (!list || list->GetCount() == 0) return "no rows";
  TListInfoUI* info = list->GetListInfo();
  if (info->rcColumn.size() < 3) return "fewer than three columns";
  const RECT view = list->GetBody()->GetViewRect();
  for (size_t i = 0; i < info->rcColumn.size(); ++i) {
    if (info->rcColumn[i].right > view.right)
      return "column " + std::to_string(i) + " runs under the scroll bar (" + std::to_string(info->rcColumn[i].right) +
             " > " + std::to_string(view.right) + ")";
  }
  if (info->nColumnAlign.size() < 3 || info->nColumnAlign[2] != DT_CENTER) return "the region column is not centred";
  CPaintManagerUI* pm = list->GetManager();
  // A negative font index means the list uses the manager's default font.
  HFONT font = info->nFont >= 0 ? pm->GetFont(info->nFont) : pm->GetDefaultFont();
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, font);
  std::string fault;
  // The loop conditions end both loops at the first fault.
  for (int row = 0; row < list->GetCount() && fault.empty(); ++row) {
    auto* element = static_cast<CListTextElementUI*>(list->GetItemAt(row));
    for (int col = 0; col < 3 && fault.empty(); ++col) {
      const char* text = element->GetText(col);
      SIZE extent{};
      ::GetTextExtentPoint32A(dc, text, static_cast<int>(std::string(text).size()), &extent);
      const RECT& column = info->rcColumn[col];
      // Example: a column from 10 to 110 with padding 4 and 4 leaves 92 px.
      const int room = (column.right - column.left) - info->rcTextPadding.left - info->rcTextPadding.right;
      if (extent.cx > room)
        fault = "row " + std::to_string(row) + " column " + std::to_string(col) + " \"" + text + "\" needs " +
                std::to_string(extent.cx) + " px, has " + std::to_string(room);
    }
  }
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return fault;
}
