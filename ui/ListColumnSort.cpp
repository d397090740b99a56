/*
 * Sorts a list's rows by the text of one column: each row's text is collected into a
 * ListColumnOrder by row position, then the list reorders rows with a comparator that indexes
 * those keys.
 */
#include "ui/ListColumnSort.h"

#include <vector>

#include "common/Format.h"
#include "platform/dui/UIList.h"

bool SortListByColumn(CListUI* list, int column, int sortType, bool ascending) {
  if (!list) return false;
  const int count = list->GetCount();
  ListColumnOrder keys(sortType, ascending);
  keys.Reserve(static_cast<size_t>(count));
  std::vector<bool> isText(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const char* text = list->GetRowText(i, column);
    isText[static_cast<size_t>(i)] = text != nullptr;
    keys.Add(text ? text : "");
  }
  return list->SortItemsByPosition([&](int a, int b) {
    const bool textA = isText[static_cast<size_t>(a)], textB = isText[static_cast<size_t>(b)];
    // Rows with text come before rows without; two rows without text compare equal both ways.
    if (!textA || !textB) return textA && !textB;
    return keys.Less(static_cast<size_t>(a), static_cast<size_t>(b));
  });
}
