#pragma once
// The K-line series the chart asks for: bars of every period with years of history, minute bars
// only inside the market's sessions (read on this computer's clock, as the terminal reads bar
// times), and the three adjustments consistent with the ex-rights records the server sends.
#include <cstdint>
#include <vector>

#include "tools/marketsim/MarketData.h"

namespace marketsim {

// One ex-rights record as the ex-rights reply sends it.
struct SimCorpAction {
  int date = 0;             // ex-date YYYYMMDD
  double dividend = 0;      // cash per 100 shares
  int radioOld = 10;
  int radioNew = 10;        // bonus shares per 100
};

// The records of a stock, oldest first (one a year for every tenth stock).
std::vector<SimCorpAction> CorpActionsOf(const SimStock& stock);

// count bars of a period (1..9) ending at `end`, oldest first. The walk of MarketData is the
// forward-adjusted series (exType 1); exType 0 undoes the records after each bar's date and
// exType 2 then applies those on or before it, in the terminal's own formula.
std::vector<SimBar> ChartBars(const MarketData& data, const SimStock& stock, int period, int exType, int count,
                              int64_t end);

// The time-share points of the trading day `back` weekdays before now's: one a minute through the
// market's sessions (both ends of each included: 242 for A shares, 332 Hong Kong, 391 US), stamped
// on this computer's clock; volume and amount are running totals of the day.
std::vector<SimTick> ChartTicks(const MarketData& data, const SimStock& stock, int64_t now, int back);

}  // namespace marketsim
