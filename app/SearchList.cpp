#include "app/SearchList.h"

#include <list>

#include "net/ClientAsk.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"

std::vector<StockSearchItem> SearchCodeTable(const CString& input, int marketScope, const CRomSpell& spell) {
  std::list<CStockInfo> records;
  theClientAsk.GetStockInfoList(records, marketScope);
  return RankStockSearch(ToSearchCandidates(records), input, spell);
}

void FillSearchList(CListUI* list, const std::vector<StockSearchItem>& results) {
  if (!list) return;
  list->RemoveAll();
  for (const StockSearchItem& item : results) {
    StockSearchRow row = MakeSearchRow(item);
    auto* element = new CListTextElementUI;
    element->SetFixedHeight(kSearchRowHeight);
    list->Add(element);
    element->SetText(0, row.code);
    element->SetText(1, row.name);
    element->SetText(2, row.region);
  }
  if (list->GetCount() > 0) list->SelectItem(0);
}

void SelectNextRow(CListUI* list) {
  if (!list) return;
  int next = list->GetCurSel() + 1;
  if (next < list->GetCount()) {
    list->SelectItem(next);
    list->EnsureVisible(next);
  }
}

void SelectPrevRow(CListUI* list) {
  if (!list) return;
  int selected = list->GetCurSel();
  if (selected > 0) {
    list->SelectItem(selected - 1);
    list->EnsureVisible(selected - 1);
  }
}
