/*
 * Turns request-layer stock records into search candidates and ranked results into display rows:
 * ToSearchCandidates feeds the ranking, and MakeSearchRow formats each item for the list.
 */
#include "app/SearchRows.h"

#include <cstring>

#include "common/Format.h"

std::vector<StockSearchCandidate> ToSearchCandidates(const std::list<CStockInfo>& records) {
  std::vector<StockSearchCandidate> candidates;
  candidates.reserve(records.size());
  for (const CStockInfo& record : records) {
    // Both fields are bounded copies: a record without its terminating NUL is cut, not overrun.
    candidates.push_back({StockCode(std::string_view(record.szCode, strnlen(record.szCode, sizeof(record.szCode)))),
                          CString(std::string(record.szName, strnlen(record.szName, sizeof(record.szName))))});
  }
  return candidates;
}

CString CodeWithoutMarket(const StockCode& code) {
  std::string_view text = code.view();
  // The first two characters are dropped: "SH600519" gives "600519", and a code of two characters
  // or fewer gives an empty string.
  return CString(std::string(text.size() > 2 ? text.substr(2) : std::string_view()));
}

StockSearchRow MakeSearchRow(const StockSearchItem& item) {
  StockSearchRow row;
  row.code = CodeWithoutMarket(item.code);
  row.name = item.name;
  row.region = GetMarketRegionName(item.code);
  return row;
}
