/*
 * Builds repeatable day bars, either a seeded random walk for each stock or one smooth wave. Each
 * bar comes from DayBar, whose high is 1 % above the higher of open and close and whose low is a
 * given fraction of the lower.
 */
#include "bench/support/SyntheticBars.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

namespace krvbench {

namespace {

KLineBar DayBar(int64_t time, double open, double close, double lowFactor, uint64_t volume) {
  KLineBar b;
  // Zeroes every field, including those not set below.
  std::memset(&b, 0, sizeof b);
  b.time = time;
  b.open = open;
  b.close = close;
  b.high = std::max(open, close) * 1.01;
  b.low = std::min(open, close) * lowFactor;
  b.volume = volume;
  // amount = volume × 100 × close; for example 20,000 × 100 × 12.5 gives 25,000,000.
  b.amount = static_cast<double>(volume) * 100 * close;
  return b;
}

}  // namespace

std::vector<std::vector<KLineBar>> RandomWalkMarket(int stocks, int bars) {
  std::mt19937_64 rng(20261214);
  std::normal_distribution<double> step(0.0005, 0.02);
  std::uniform_int_distribution<uint64_t> volume(10000, 90000);
  // A negative count of stocks or bars gives an empty result.
  std::vector<std::vector<KLineBar>> market(static_cast<size_t>(std::max(stocks, 0)));
  for (auto& series : market) {
    series.reserve(static_cast<size_t>(std::max(bars, 0)));
    // rng() % 5000 is 0 to 4999, so a stock starts between 5 and 54.99.
    double price = 5 + static_cast<double>(rng() % 5000) / 100;
    for (int i = 0; i < bars; ++i) {
      const double open = price;
      price *= 1 + step(rng);
      series.push_back(DayBar(1704124800 + 86400LL * i, open, price, 0.98, volume(rng)));
    }
  }
  return market;
}

std::vector<KLineBar> WaveBars(int n, int64_t start) {
  std::vector<KLineBar> bars;
  bars.reserve(static_cast<size_t>(std::max(n, 0)));
  double price = 20;
  for (int i = 0; i < n; ++i) {
    const double open = price;
    // sin × cos stays within [-1, 1], so the price moves at most 2 % per bar, and the max holds it
    // at 1 or above.
    price = std::max(1.0, price * (1 + 0.02 * std::sin(i * 0.37) * std::cos(i * 0.011)));
    // In 64 bits: i * 7919 leaves int past 271,000 bars.
    bars.push_back(DayBar(start + 86400LL * i, open, price, 0.99, static_cast<uint64_t>(10000 + (i * 7919LL) % 50000)));
  }
  return bars;
}

}  // namespace krvbench
