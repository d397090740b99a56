/*
 * Resolves the list codes of the terminal's market pages to member stocks. A fixed rule table
 * pairs each code with a predicate: real boards compare the board string, and the other lists keep
 * a seeded pseudo-random share of their market. ListMembers tries a rule first, then an industry
 * code, and otherwise hands the code to MarketData::Select. The scan keeps code-table order and
 * never includes indices, except in the Hong Kong all-stocks list.
 */
#include "tools/marketsim/MarketLists.h"

#include "tools/marketsim/MarketIndices.h"

#include <functional>

namespace marketsim {

namespace {

using Keep = std::function<bool(const SimStock&)>;

// Index entries share the "CNS" market type, so the A-share board test must exclude them by their
// board.
bool IsCn(const SimStock& s) { return s.marketType == "CNS" && s.board != "CNC_INDEX"; }
// The low seven bits of the seed are dropped and the rest is xored with a per-list salt, so lists
// over one market pick different stocks. About one stock in oneIn is kept. For example, seed 0x380
// gives 7, 7 ^ 0xB = 12, and 12 % 9 = 3, so that stock is not a B share. A fixed seed gives the
// same answer on every call.
bool Picked(const SimStock& s, uint32_t salt, uint32_t oneIn) { return ((s.seed >> 7) ^ salt) % oneIn == 0; }

struct ListRule {
  const char* code;
  Keep keep;
};

const std::vector<ListRule>& Rules() {
  static const std::vector<ListRule> rules = {
      {"CNC_SHA", [](const SimStock& s) { return s.board == "CNC_SHA"; }},
      {"CNC_SZA", [](const SimStock& s) { return s.board == "CNC_SZA"; }},
      {"CNC_ShSzA", [](const SimStock& s) { return s.board == "CNC_SHA" || s.board == "CNC_SZA"; }},
      {"CNC_ShSzB", [](const SimStock& s) { return IsCn(s) && Picked(s, 0xB, 9); }},
      {"CNC_Gem", [](const SimStock& s) { return s.board == "CNC_Gem"; }},
      {"CNC_KechuangPlate", [](const SimStock& s) { return s.board == "CNC_KechuangPlate"; }},
      {"CNC_BJA", [](const SimStock& s) { return s.board == "CNC_BJA"; }},
      {"CNC_ShSzSecurities", [](const SimStock& s) { return IsCn(s) && Picked(s, 0x5EC, 7); }},
      {"CNC_ShSzFund", [](const SimStock& s) { return IsCn(s) && Picked(s, 0xF0, 6); }},
      {"CNC_ALL_Industries", [](const SimStock& s) { return IsCn(s); }},
      {"HKC_ALL_STOCK", [](const SimStock& s) { return s.marketType == "HKS"; }},
      {"HKC_Gem", [](const SimStock& s) { return s.marketType == "HKS" && Picked(s, 0x6E, 5); }},
      {"HKC_BlueChips", [](const SimStock& s) { return s.marketType == "HKS" && Picked(s, 0xB1, 6); }},
      {"HKC_RedChips", [](const SimStock& s) { return s.marketType == "HKS" && Picked(s, 0xED, 7); }},
      {"HKC_StateOwned", [](const SimStock& s) { return s.marketType == "HKS" && Picked(s, 0x50, 6); }},
      {"HKC_HSIndustry", [](const SimStock& s) { return s.marketType == "HKS"; }},
      {"USC_ALL_INDUSTRY", [](const SimStock& s) { return s.marketType == "USS"; }},
      {"USC_CHINA_STOCK", [](const SimStock& s) { return s.board == "USC_CHINA_STOCK"; }},
      {"USC_STAR_STOCK", [](const SimStock& s) { return s.marketType == "USS" && (s.code.size() <= 6 || Picked(s, 0x57, 8)); }},
      {"USC_ETF_STOCK", [](const SimStock& s) { return s.marketType == "USS" && Picked(s, 0xE7F, 6); }},
      {"USC_SECOND_NEW_STOCK", [](const SimStock& s) { return s.marketType == "USS" && Picked(s, 0x2E, 7); }},
  };
  return rules;
}

// A linear scan with exact string comparison; an unknown code, including an empty one, yields
// nullptr.
const ListRule* FindRule(const std::string& code) {
  for (const ListRule& rule : Rules()) {
    if (code == rule.code) return &rule;
  }
  return nullptr;
}

// Matches a code exactly against the industries MarketData holds, so only codes of the generated
// industries count.
bool IsIndustry(const MarketData& data, const std::string& code) {
  for (const SimIndustry& industry : data.Industries()) {
    if (industry.code == code) return true;
  }
  return false;
}

}  // namespace

// Rule codes and industry codes both count; anything else is treated as a stock.
bool IsListCode(const MarketData& data, const std::string& text) {
  return FindRule(text) != nullptr || IsIndustry(data, text);
}

std::vector<const SimStock*> ListMembers(const MarketData& data, const std::string& marketType,
                                         const std::string& listCode, const std::string& subList) {
  std::vector<const SimStock*> out;
  const ListRule* rule = FindRule(listCode);
  // A rule wins over an industry with the same code, so an industry is consulted only when no rule
  // matches.
  const bool industryList = !rule && IsIndustry(data, listCode);
  // No list code at all asks for the whole market; a board of the synthetic market ranks by its own name.
  if (!rule && !industryList && !listCode.empty()) return data.Select(marketType, listCode, subList);
  // Any listCode other than an empty one reaching this loop has a rule or is an industry. An empty
  // listCode leaves every filter but market, index and subList off, giving the whole market.
  for (const SimStock& s : data.Stocks()) {
    // An empty marketType keeps stocks of every market.
    if (!marketType.empty() && s.marketType != marketType) continue;
    // Indices are in no list but the one of every Hong Kong code, from which the Hong Kong index page
    // picks them by name.
    if (IsSimIndex(s) && listCode != "HKC_ALL_STOCK") continue;
    if (rule && !rule->keep(s)) continue;
    if (industryList && s.industry != listCode) continue;
    // subList narrows whatever the list kept. For example, "CNC_SHA" with subList "IND801010"
    // keeps only the Shanghai A shares of that industry.
    if (!subList.empty() && s.industry != subList) continue;
    out.push_back(&s);
  }
  return out;
}

}  // namespace marketsim
