#pragma once
// The rows the keyboard wizard and the search pop-up show for a search: the code table of one market
// scope ranked by RankStockSearch, each row the code without its market prefix, the name and the
// market's region.
#include <list>
#include <vector>

#include "app/StockSearch.h"
#include "net/RequestRecords.h"

constexpr int kSearchRowHeight = 30;

struct StockSearchRow {
  CString code;    // without the two-letter market prefix
  CString name;
  CString region;  // GetMarketRegionName
};

std::vector<StockSearchCandidate> ToSearchCandidates(const std::list<CStockInfo>& records);
StockSearchRow MakeSearchRow(const StockSearchItem& item);
// The code as the user types it: without the two-letter market prefix (empty for a shorter code).
CString CodeWithoutMarket(const StockCode& code);
