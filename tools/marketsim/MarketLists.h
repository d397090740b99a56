#pragma once
// The server's stock lists by the codes the terminal's market pages send: every China board, the
// Hong Kong and US lists, Chinese concept stocks, industries. Boards the synthetic market does not
// keep as such (B shares, bonds, funds, blue chips ...) are fixed, seeded selections of their
// market, so every list is plausible, stable and non-empty.
#include <string>
#include <vector>

#include "tools/marketsim/MarketData.h"

namespace marketsim {

// The members of a list in code-table order. listCode may also be an industry code (a snapshot of
// an industry page names the industry); subList, when not empty, keeps the list's stocks of that
// industry. Any other code (empty: the whole market) selects as MarketData::Select does.
std::vector<const SimStock*> ListMembers(const MarketData& data, const std::string& marketType,
                                         const std::string& listCode, const std::string& subList);

// Whether text names a list or an industry rather than a stock.
bool IsListCode(const MarketData& data, const std::string& text);

}  // namespace marketsim
