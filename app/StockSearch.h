#pragma once
// The search shared by the keyboard wizard and the stock search pop-up: what the user typed, matched
// against the code table by code, by name and by the pinyin initials of the name, in the order both
// windows list it.
#include <vector>

#include "common/RomSpell.h"
#include "common/StockCode.h"
#include "platform/mfc/AfxString.h"

// One result row. On the pop-up's channel page `name` is the channel text and `code` is unused.
struct StockSearchItem {
  CString name;
  StockCode code;
};

// A stock as the search sees it; the request layer's code-table records are read into these, in the
// request layer's code order.
struct StockSearchCandidate {
  StockCode code;
  CString name;  // GBK
  // CRomSpell::NameInitials of the name, prepared once per code table; all bits set (the default)
  // when not prepared, which rules nothing out.
  uint64_t initials = ~uint64_t{0};
  // CRomSpell::NamePairs of the name, likewise.
  uint64_t pairs = ~uint64_t{0};
};

// Prepares the initials and the pairs of every candidate.
void PrepareSearchCandidates(std::vector<StockSearchCandidate>& candidates, const CRomSpell& spell);

// Every candidate CRomSpell matches with the upper-cased input; those whose code after the two-letter
// market prefix begins with the input come first, then the rest; within each part shorter codes
// (after the prefix) first, otherwise the candidates' order. Empty for an empty input.
std::vector<StockSearchItem> RankStockSearch(const std::vector<StockSearchCandidate>& candidates, const CString& input,
                                             const CRomSpell& spell);

// The trade channels for the pop-up's channel page: all of them, in table order, for an empty input;
// otherwise those CRomSpell matches with the upper-cased input, the channel equal to it first, then
// the rest, each part shorter texts first.
std::vector<StockSearchItem> RankChannelSearch(const std::vector<CString>& channels, const CString& input,
                                               const CRomSpell& spell);
