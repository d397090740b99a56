/*
 * Calculate zeroes the outputs and then runs three passes whose order matters. ComputeMeans fills
 * MA 10, MA 23 and the squared deviation, and ComputeBands averages that deviation over 23 bars
 * into the bands. ComputeMarks then reads MA 10 and the bar before's lower band, smoothing the
 * trade price as it goes, and writes the states and signal marks.
 */
#include "formula/GreatDealIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Smoothing of the average trade price: P halves its distance to each new price, A follows P with
// the factor 2 / 89.
constexpr double kPriceSmoothing = 0.5;
constexpr double kAverageSmoothing = 0.02247191011235955;
// Bars a signal mark blocks after it.
constexpr int64_t kCoolDownBars = 6;

}  // namespace

void CGreatDealIndex::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {&m_vecDeviation, &m_vecUpper, &m_vecLower, &m_vecPrevLower,
                   &m_vecSignal});
  ComputeMeans(n);
  ComputeBands(n);
  ComputeMarks(n);
}

void CGreatDealIndex::ComputeMeans(int n) {
  const KLineBar* bars = BarData();
  std::vector<double> closes;
  Closes(closes);
  MovingAveragesOf(closes.data(), n, m_nShort, m_vecMaShort);
  MovingAveragesOf(closes.data(), n, m_nLong, m_vecMaLong);
  for (int i = 0; i < n; ++i) {
    const size_t cur = static_cast<size_t>(i);
    const double maLong = m_vecMaLong[cur];
    const double d = bars[i].close - maLong;  // the bare close while MA 23 is still 0.0
    m_vecDeviation[cur] = d * d;
  }
}

void CGreatDealIndex::ComputeBands(int n) {
  std::vector<double> variance;
  // Before bar 22 this mean is 0.0, so sd is 0 and both bands equal MA 23, which is also 0.0
  // there.
  MovingAveragesOf(m_vecDeviation.data(), n, m_nLong, variance);
  for (int i = 0; i < n; ++i) {
    const size_t cur = static_cast<size_t>(i);
    const double sd = std::sqrt(variance[cur]);
    m_vecUpper[cur] = m_vecMaLong[cur] + 2 * sd;
    m_vecLower[cur] = m_vecMaLong[cur] - 2 * sd;
  }
}

void CGreatDealIndex::ComputeMarks(int n) {
  const KLineBar* bars = BarData();
  const double* maShort = m_vecMaShort.data();
  const double* lower = m_vecLower.data();
  double price = 0.0;    // P
  double average = 0.0;  // A
  bool first = true;
  bool holding = false;
  int64_t coolDown = 0;
  for (int i = 0; i < n; ++i) {
    // Bar 0 has no bar before it, so it stands in for itself.
    const int j = std::max(i - 1, 0);
    const KLineBar& bar = bars[i];
    m_vecPrevLower[static_cast<size_t>(i)] = lower[j];

    if (bar.volume != 0) {
      // For example, amount 500000 and volume 1000 give x = 5; on the first bar with volume, P and
      // A both start at exactly x.
      const double x = bar.amount / static_cast<double>(bar.volume) / 100;
      if (first) price = x;
      price = price + (x - price) * kPriceSmoothing;
      if (first) average = price;
      average = average + (price - average) * kAverageSmoothing;
      first = false;
    }

    // 0.85 * 0.87 = 0.7395, so with A = 10 the low must be under 7.395; A stays 0.0 until some bar
    // has volume.
    const bool dip = bar.low < average * 0.85 * 0.87 && bar.close > bars[j].close * 1.02;
    int state = 2;
    if (coolDown <= 0 && dip && lower[j] >= bar.low) {
      state = holding ? 2 : 0;
      holding = true;
    } else if (maShort[i] > bar.high && bars[j].high >= maShort[j]) {
      state = holding ? 1 : 2;
      holding = false;
    }
    m_vecState[static_cast<size_t>(i)] = state;

    // A signal skips the lower-band test, so it can mark a bar whose state is 2. After a mark at
    // bar i, bars i+1 .. i+6 count down from 6 to 0, and bar i+7 is the first allowed again.
    if (coolDown <= 0 && dip) {
      m_vecSignal[static_cast<size_t>(i)] = 1.0;
      coolDown = kCoolDownBars;
    } else {
      --coolDown;  // the signal line already holds 0.0
    }
  }
}
