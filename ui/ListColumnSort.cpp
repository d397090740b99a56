#include "ui/ListColumnSort.h"

#include <vector>

#include "common/Format.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"

bool SortListByColumn(CListUI* list, int column, int sortType, bool ascending) {
  if (!list) return false;
  const int count = list->GetCount();
  ListColumnOrder keys(sortType, ascending);
  keys.Reserve(static_cast<size_t>(count));
  std::vector<bool> isText(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    CControlUI* control = list->GetItemAt(i);
    auto* row = control ? static_cast<const CListTextElementUI*>(control->GetInterface("ListTextElement")) : nullptr;
    isText[static_cast<size_t>(i)] = row != nullptr;
    keys.Add(row ? row->GetText(column) : "");
  }
  return list->SortItemsByPosition([&](int a, int b) {
    const bool textA = isText[static_cast<size_t>(a)], textB = isText[static_cast<size_t>(b)];
    if (!textA || !textB) return textA && !textB;
    return keys.Less(static_cast<size_t>(a), static_cast<size_t>(b));
  });
}
