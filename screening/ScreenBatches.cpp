/*
 * Prepares the input of a screening run: the candidate set, gathered from the selected market
 * groups minus names holding ST, and its split into request batches for the server run.
 */
#include "screening/ScreenBatches.h"

#include <cstring>

#include "net/ClientAsk.h"
#include "screening/ScreenMasks.h"

std::list<std::vector<StockCode>> MakeScreenBatches(const std::vector<StockCode>& codes, int canModifySelectSTTime) {
  std::list<std::vector<StockCode>> batches;
  const size_t n = codes.size();
  // Five batches when the date may be chosen, sixty otherwise; s is the size of every batch but
  // the last.
  const size_t b = canModifySelectSTTime != 0 ? 5 : 60;
  const size_t s = n / b;
  // Fewer codes than batches: three codes with b = 5 give three one-code batches, and no codes
  // give none.
  if (s == 0) {
    for (const StockCode& code : codes) batches.push_back({code});
    return batches;
  }
  for (size_t i = 0; i < b; ++i) {
    // The last batch runs to n: 130 codes in 60 batches give 59 batches of 2 and a last one of
    // codes 118 to 129, twelve codes.
    const size_t end = (i + 1 == b) ? n : (i + 1) * s;
    batches.emplace_back(codes.begin() + static_cast<std::ptrdiff_t>(i * s), codes.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return batches;
}

bool NameMarksSpecialTreatment(const char* gbkName) {
  if (!gbkName) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(gbkName);
  bool prevWasS = false;
  while (*p) {
    // A lead byte with no byte after it is read as a single byte.
    if (*p >= 0x81 && p[1] != 0) {  // a two-byte character: neither byte is a letter
      prevWasS = false;
      p += 2;
      continue;
    }
    const unsigned char c = *p++;
    if (prevWasS && (c == 'T' || c == 't')) return true;
    // Only an S directly before a T counts: "*ST" and "st" match, "S T" does not.
    prevWasS = c == 'S' || c == 's';
  }
  return false;
}

std::set<StockCode> BuildScreenStockSet(int marketMask,
                                        const std::function<void(int, std::vector<StockCode>&)>& groupList,
                                        const std::function<std::string(const StockCode&)>& nameOf) {
  std::set<StockCode> set;
  for (const MarketMaskEntry& market : MarketMaskTable()) {
    if (!(marketMask & market.bit)) continue;
    std::vector<StockCode> codes;
    groupList(market.groupKey, codes);
    for (const StockCode& code : codes) {
      // Exclusion goes by name only; a code listed in two selected groups is kept once by the set.
      if (NameMarksSpecialTreatment(nameOf(code).c_str())) continue;
      set.insert(code);
    }
  }
  return set;
}

std::set<StockCode> BuildScreenStockSet(int marketMask) {
  return BuildScreenStockSet(
      marketMask, [](int key, std::vector<StockCode>& out) { theClientAsk.GetMarketGroupList(key, out); },
      [](const StockCode& code) {
        CStockInfo info;
        if (!theClientAsk.GetStockInfo(code, &info)) return std::string();
        return std::string(info.szName, strnlen(info.szName, sizeof info.szName));
      });
}
