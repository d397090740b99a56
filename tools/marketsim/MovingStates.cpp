/*
 * Gives A-share stocks whose code ends in 0 or 5 a newest bar that swings. Its close is raised or
 * lowered by kStateSwing, flipping every swingSeconds at a per-stock phase, and the high, low and
 * amount are adjusted to stay consistent with the new close.
 */
#include "tools/marketsim/MovingStates.h"

#include <algorithm>
#include <cmath>

namespace marketsim {

bool HasMovingStates(const SimStock& stock) {
  // The empty check must come first because back() on an empty code is undefined.
  if (stock.marketType != "CNS" || stock.code.empty()) return false;
  const char last = stock.code.back();
  return last == '0' || last == '5';
}

bool StateSwingUp(const SimStock& stock, int64_t now, int swingSeconds) {
  // A value of 0 or less becomes 1, which avoids division by zero and makes the swing flip every
  // second.
  const int64_t half = std::max(1, swingSeconds);
  // Stocks start their swing at different moments, so two watched stocks do not turn together.
  const int64_t phase = now / half + stock.seed % 2;
  // With half 30 and now 90, now / half is 3. An odd seed adds 1, giving 4, so the bar is up; an
  // even seed stays at 3, so it is down.
  return phase % 2 == 0;
}

void MoveIndicatorStates(const SimStock& stock, std::vector<SimBar>& bars, int64_t now, int swingSeconds) {
  if (bars.empty() || !HasMovingStates(stock)) return;
  SimBar& bar = bars.back();
  const double factor = StateSwingUp(stock, now, swingSeconds) ? 1 + kStateSwing : 1 - kStateSwing;
  // The close is rounded to cents after scaling.
  bar.close = std::round(bar.close * factor * 100) / 100;
  bar.high = std::max(bar.high, bar.close);
  bar.low = std::min(bar.low, bar.close);
  // The amount is rebuilt as volume times 100 times the mean of open and the new close, so it
  // follows the moved close.
  bar.amount = bar.volume * 100 * (bar.open + bar.close) / 2;
}

}  // namespace marketsim
