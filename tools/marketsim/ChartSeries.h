#pragma once
// The K-line series the chart asks for, on the stock's market clock and stamped as the terminal
// reads bar times (see MarketClock.h): minute bars inside the market's sessions, day bars from the
// listing day on, week, month and year bars made of the day bars of each calendar period, the
// current period included; the bars of the day shown agree with its quote. The three adjustments
// are consistent with the ex-rights records the server sends.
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

// count bars of a period (1..9) up to real time now, oldest first. The prices of MarketData are the
// forward-adjusted series (exType 1); exType 0 undoes the records after each bar's date and
// exType 2 then applies those on or before it, in the terminal's own formula.
std::vector<SimBar> ChartBars(const MarketData& data, const SimStock& stock, int period, int exType, int count,
                              int64_t now);
// The same up to a wall-clock time of the stock's market.
std::vector<SimBar> ChartBarsUpTo(const MarketData& data, const SimStock& stock, int period, int exType, int count,
                                  int64_t endWall);

// The wall day of the time-share points ChartTicks gives.
int64_t ChartTickDay(const SimStock& stock, int64_t now, int back);

// The time-share points of the trading day `back` trading days before the one shown at now: one a
// minute through the market's sessions (both ends of each included: 242 for A shares, 332 Hong
// Kong, 391 US), up to the current minute while the session runs; volume and amount are running
// totals of the day, and the last point of the day shown is its quote.
std::vector<SimTick> ChartTicks(const MarketData& data, const SimStock& stock, int64_t now, int back);

}  // namespace marketsim
