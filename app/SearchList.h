#pragma once
// The search shared by the keyboard wizard and the search pop-up's stock page: the code table of a
// market scope from the request layer, ranked, and shown as list rows 30 pixels high.
#include <vector>

#include "app/SearchRows.h"

class CListUI;

// The ranked matches of the input among the request layer's code table for the market scope (0 US,
// 1 Hong Kong, 2 China, any other value every market).
std::vector<StockSearchItem> SearchCodeTable(const CString& input, int marketScope, const CRomSpell& spell);

// Replaces the list's rows with one row per result (code without prefix, name, region) and selects
// the first one when there is any.
void FillSearchList(CListUI* list, const std::vector<StockSearchItem>& results);

// Moves the list's selection one row down (the first row when none is selected) or up; nothing past
// either end. The new row is scrolled into view.
void SelectNextRow(CListUI* list);
void SelectPrevRow(CListUI* list);
