#pragma once
// The rank list's tables without windows: a ranking reply (30018) becomes the rows in ranking order,
// less the names the list leaves out, and the snapshot of the same list (30002) completes the rows it
// names. Used by CUsStockList on the network thread.
#include <string>
#include <vector>

#include "market/StockListRows.h"

// Whether a stock of this name is listed: it must contain the name filter when there is one, and
// its upper-cased name must not contain "ST" (stocks under special treatment, and any other name
// holding those two letters).
bool RankNameListed(const std::string& name, const std::string& nameFilter);

// Fills table (emptied first) from the ranking items; facts[i] belongs to items[i]. Rows are
// numbered from 1 in the order they are kept. The table is indexed by code afterwards.
void BuildRankTable(const std::vector<StockRankRow>& items, const std::vector<StockFacts>& facts,
                    const std::string& nameFilter, StockListTable* table);

// Completes the rows of table that the snapshot items name (the first row of each code); items for
// codes without a row are skipped. Returns how many items found a row.
int MergeSnapshotIntoTable(const std::vector<QuoteDetailRow>& items, const std::vector<StockFacts>& facts,
                           StockListTable* table);
