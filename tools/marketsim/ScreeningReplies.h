#pragma once
// The server screening answer (ask type 30023): per stock, per asked period and per asked indicator,
// the indicator's colour (state) on the last two of the bars that the K-line answers serve for that
// stock and period, computed by the terminal's own indicator code. So a screening run on the server
// and a local run over the K-line answers select the same stocks.
#include <cstdint>
#include <string>
#include <vector>

#include "formula/KLineBar.h"

namespace marketsim {

class MarketData;
struct Reply;
struct SimStock;

// Bars the indicators are computed over when a request asks for none (or for more than this).
constexpr int kScreeningBars = 250;
// Colours sent per series: the last bar and the one before it, the turn the screener looks for.
constexpr int kScreeningColours = 2;

// The bars of the K-line answers as the terminal turns them into KLineBar records.
// swingSeconds: the server's moving indicator states (MovingStates.h); 0 keeps the bars still.
std::vector<KLineBar> ScreeningBars(const MarketData& data, const SimStock& stock, int period, int count, int64_t now,
                                    int swingSeconds = 0);

Reply ScreeningReply(const MarketData& data, const std::string& payload, int64_t now, int swingSeconds = 0);

}  // namespace marketsim
