#pragma once
// The small fixed bar series that fuzzed formulas are evaluated over: 40 daily bars of a price that
// rises and falls in uneven steps, so that every kind of function meets both directions.
#include <cstring>
#include <vector>

#include "formula/KLineBar.h"

namespace fuzzbars {

inline std::vector<KLineBar> Bars() {
  std::vector<KLineBar> bars(40);
  double price = 10.0;
  for (size_t i = 0; i < bars.size(); ++i) {
    KLineBar& b = bars[i];
    std::memset(&b, 0, sizeof b);
    double open = price;
    price += (i % 7 < 4 ? 0.3 : -0.4) * (1 + i % 3);
    b.time = 1700000000 + 86400LL * static_cast<int64_t>(i);
    b.open = open;
    b.close = price;
    b.high = (open > price ? open : price) + 0.2;
    b.low = (open < price ? open : price) - 0.2;
    b.volume = 1000 + 37 * i;
    b.amount = static_cast<double>(b.volume) * price;
  }
  return bars;
}

}  // namespace fuzzbars
