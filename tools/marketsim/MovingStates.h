#pragma once
// Indicator states that move during a session. The synthetic day bars are fixed for a whole day, so
// a watch on them would never see its result change while the terminal runs. For some stocks the
// newest bar of every period is lifted and then dropped in turn, so trend indicators on the last bar
// turn bullish and bearish within a minute or two of a demo.
#include <cstdint>
#include <vector>

#include "tools/marketsim/MarketData.h"

namespace marketsim {

// How far the newest close is moved: enough to turn the trend indicators on the last bar.
constexpr double kStateSwing = 0.08;
// Half a swing: the newest bar is lifted this long, then dropped as long (default of the server).
constexpr int kDefaultSwingSeconds = 30;

// The stocks whose states move: A shares whose code ends in 0 or 5 (SH600000, SZ000005 ...).
bool HasMovingStates(const SimStock& stock);
// Whether the newest bar is lifted (true) or dropped at that moment.
bool StateSwingUp(const SimStock& stock, int64_t now, int swingSeconds);
// Moves the newest bar of a moving stock; other stocks' bars stay as they are.
void MoveIndicatorStates(const SimStock& stock, std::vector<SimBar>& bars, int64_t now, int swingSeconds);

}  // namespace marketsim
