// Day bars made up for the benchmarks, the same every run so that figures from different runs and
// programs compare.
#pragma once

#include <cstdint>
#include <vector>

#include "formula/KLineBar.h"

namespace krvbench {

// A market of `stocks` stocks with `bars` day bars each from 2024-01-01: every stock starts between
// 5 and 55 and walks with a normal daily step (mean 0.05 %, deviation 2 %), volumes 10,000 to 90,000
// lots; all from one fixed seed.
std::vector<std::vector<KLineBar>> RandomWalkMarket(int stocks, int bars);

// One series of n day bars from `start` that swings smoothly around 20 (never below 1), for the
// charts, where the shape matters more than realism.
std::vector<KLineBar> WaveBars(int n, int64_t start = 946684800);

}  // namespace krvbench
