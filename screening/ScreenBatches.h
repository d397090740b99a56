#pragma once
// How the server run splits its stock set into requests, and which stocks a run screens.
#include <functional>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "common/StockCode.h"

// The batches of a server run: 60 batches when CanModifySelectSTTime is 0, else 5; each holds count /
// batches consecutive codes and the last also takes the rest; with fewer codes than batches every code
// is a batch of its own. No batches for no codes.
std::list<std::vector<StockCode>> MakeScreenBatches(const std::vector<StockCode>& codes, int canModifySelectSTTime);

// True when a GBK name holds "ST" in any letter case. Only single-byte characters are compared: the
// second byte of a two-byte character is never taken for a letter.
bool NameMarksSpecialTreatment(const char* gbkName);

// The candidates of a run: the codes of each selected market group (SHA, SZA, CYB, KCB, BJS order),
// without the stocks whose names carry "ST", ordered and de-duplicated without regard to case.
// groupList(key, out) gives a group's codes; nameOf(code) the stock's GBK name ("" when unknown).
std::set<StockCode> BuildScreenStockSet(int marketMask,
                                        const std::function<void(int, std::vector<StockCode>&)>& groupList,
                                        const std::function<std::string(const StockCode&)>& nameOf);
// The same over the request layer's code lists and code table.
std::set<StockCode> BuildScreenStockSet(int marketMask);
