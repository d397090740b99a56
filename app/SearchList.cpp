#include "app/SearchList.h"

#include <list>
#include <map>
#include <memory>
#include <mutex>

#include "net/ClientAsk.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"

namespace {

// The candidates of each market scope, read from the code table once and kept until the table is
// replaced: a keystroke then searches them without copying the table.
struct ScopeCandidates {
  uint64_t version = 0;
  bool filled = false;
  std::shared_ptr<const std::vector<StockSearchCandidate>> candidates;
};

std::shared_ptr<const std::vector<StockSearchCandidate>> CandidatesOf(int marketScope) {
  static std::mutex mutex;
  static std::map<int, ScopeCandidates> scopes;
  // Scopes other than 0, 1 and 2 all mean every market.
  const int key = marketScope >= 0 && marketScope <= 2 ? marketScope : -1;
  // Read before the copy: a table replaced in between is found stale at the next keystroke.
  const uint64_t version = theClientAsk.GetStockTableVersion();
  std::lock_guard<std::mutex> lock(mutex);
  ScopeCandidates& scope = scopes[key];
  if (!scope.filled || scope.version != version) {
    std::list<CStockInfo> records;
    theClientAsk.GetStockInfoList(records, marketScope);
    static const CRomSpell spell;
    std::vector<StockSearchCandidate> candidates = ToSearchCandidates(records);
    PrepareSearchCandidates(candidates, spell);
    scope.candidates = std::make_shared<const std::vector<StockSearchCandidate>>(std::move(candidates));
    scope.version = version;
    scope.filled = true;
  }
  return scope.candidates;
}

}  // namespace

std::vector<StockSearchItem> SearchCodeTable(const CString& input, int marketScope, const CRomSpell& spell) {
  if (input.IsEmpty()) return {};
  return RankStockSearch(*CandidatesOf(marketScope), input, spell);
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
