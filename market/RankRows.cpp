/*
 * Turns a ranking reply into a numbered table indexed by code, leaving out names that are
 * filtered, and later completes rows of that table from a snapshot by matching codes. Until
 * BuildRankTable has reindexed the table, Find returns -1, so a merge finds no rows.
 */
#include "market/RankRows.h"

#include <algorithm>

bool RankNameListed(const std::string& name, const std::string& nameFilter) {
  // An empty filter accepts every name. The filter is a byte-wise substring match.
  if (!nameFilter.empty() && name.find(nameFilter) == std::string::npos) return false;
  std::string upper = name;
  // Byte-wise, as the list has always done: a GBK trail byte that reads as a letter counts too.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
  return upper.find("ST") == std::string::npos;
}

void BuildRankTable(const std::vector<StockRankRow>& items, const std::vector<StockFacts>& facts,
                    const std::string& nameFilter, StockListTable* table) {
  table->Clear();
  table->MutableRows().reserve(items.size());
  int number = 0;
  // Stops at the shorter of the two vectors, so items with no facts are dropped.
  for (size_t i = 0; i < items.size() && i < facts.size(); ++i) {
    if (!RankNameListed(facts[i].name, nameFilter)) continue;
    // The number advances only for rows that are kept, so leaving out a name leaves no gap: items
    // A, an ST name, and C become rows 1 and 2.
    FillRankRow(table->Append(), items[i], facts[i], ++number);
  }
  // Clear emptied the index; without this call, Find returns -1 for every code.
  table->Reindex();
}

int MergeSnapshotIntoTable(const std::vector<QuoteDetailRow>& items, const std::vector<StockFacts>& facts,
                           StockListTable* table) {
  int merged = 0;
  for (size_t i = 0; i < items.size() && i < facts.size(); ++i) {
    const int row = table->Find(std::string(items[i].code.view()));
    if (row < 0) continue;
    MergeSnapshotIntoRow(table->MutableRows()[static_cast<size_t>(row)], items[i], facts[i]);
    ++merged;
  }
  return merged;
}
