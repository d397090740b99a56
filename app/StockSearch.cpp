/*
 * Matches and ranks stock candidates and trade channels against typed text.
 * PrepareSearchCandidates computes each name's initials and pairs masks once, so RankStockSearch
 * can reject a candidate by bitmask before calling Match. Both rankers then reorder their matches
 * with RankParts: stocks whose exchange code starts with the input come first, channels whose name
 * equals it come first, and shorter goes first within each part.
 */
#include "app/StockSearch.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kPrefixLength = 2;

// The exchange code: the code text after its market prefix ("600519" of "SH600519").
std::string_view ExchangeCode(const StockCode& code) {
  std::string_view text = code.view();
  return text.size() < kPrefixLength ? std::string_view() : text.substr(kPrefixLength);
}

bool Matches(const CRomSpell& spell, const CString& name, const char* code, const CString& pattern) {
  int nameLength = name.GetLength();
  int patternLength = pattern.GetLength();
  // Match signals a miss with a negative result; any value of zero or more counts as a match.
  return spell.Match(name.GetString(), nameLength, code, pattern.GetString(), patternLength) >= 0;
}

// Moves the items that pass `first` ahead of the others, each part keeping its order, then orders each
// part by `length`, shorter first, equal lengths keeping their order.
template <typename First, typename Length>
void RankParts(std::vector<StockSearchItem>& items, First first, Length length) {
  auto split = std::stable_partition(items.begin(), items.end(), first);
  auto shorter = [&](const StockSearchItem& a, const StockSearchItem& b) { return length(a) < length(b); };
  std::stable_sort(items.begin(), split, shorter);
  std::stable_sort(split, items.end(), shorter);
}

}  // namespace

void PrepareSearchCandidates(std::vector<StockSearchCandidate>& candidates, const CRomSpell& spell) {
  for (StockSearchCandidate& c : candidates) {
    c.initials = spell.NameInitials(c.name.GetString(), c.name.GetLength());
    c.pairs = CRomSpell::NamePairs(c.name.GetString(), c.name.GetLength());
  }
}

std::vector<StockSearchItem> RankStockSearch(const std::vector<StockSearchCandidate>& candidates, const CString& input,
                                             const CRomSpell& spell) {
  std::vector<StockSearchItem> items;
  if (input.IsEmpty()) return items;
  CString pattern = input;
  pattern.MakeUpper();
  const std::string_view typed(pattern.GetString(), static_cast<size_t>(pattern.GetLength()));
  // A candidate missing any bit the pattern needs cannot match by its name, so the filter below
  // keeps it only when its code contains the typed text.
  const uint64_t need = CRomSpell::PatternInitials(pattern.GetString(), pattern.GetLength());
  const uint64_t needPairs = CRomSpell::PatternPairs(pattern.GetString(), pattern.GetLength());
  for (const StockSearchCandidate& c : candidates) {
    // A name that lacks a typed letter, digit or Chinese character is found only through its code, as
    // Match would.
    if (((need & ~c.initials) | (needPairs & ~c.pairs)) != 0 && c.code.view().find(typed) == std::string_view::npos)
      continue;
    if (Matches(spell, c.name, c.code.c_str(), pattern)) items.push_back({c.name, c.code});
  }
  // Typing "600" ranks "SH600519" before "SZ000600", since only the first exchange code starts
  // with "600"; shorter exchange codes lead within each part.
  RankParts(
      items, [&](const StockSearchItem& item) { return ExchangeCode(item.code).starts_with(typed); },
      [](const StockSearchItem& item) { return ExchangeCode(item.code).size(); });
  return items;
}

std::vector<StockSearchItem> RankChannelSearch(const std::vector<CString>& channels, const CString& input,
                                               const CRomSpell& spell) {
  std::vector<StockSearchItem> items;
  CString pattern = input;
  pattern.MakeUpper();
  for (const CString& channel : channels) {
    // An empty pattern keeps every channel in its given order, which is how FillChannels lists all
    // of them for showAll.
    if (pattern.IsEmpty() || Matches(spell, channel, channel.GetString(), pattern)) {
      items.push_back({channel, StockCode()});
    }
  }
  if (pattern.IsEmpty()) return items;
  // With pattern "AB", a channel named exactly "AB" comes before "ABC"; the rest follow by name
  // length.
  RankParts(
      items, [&](const StockSearchItem& item) { return item.name == pattern; },
      [](const StockSearchItem& item) { return item.name.GetLength(); });
  return items;
}
