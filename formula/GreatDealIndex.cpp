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
  ResetOutputs(n, {&m_vecMaShort, &m_vecMaLong, &m_vecDeviation, &m_vecUpper, &m_vecLower, &m_vecPrevLower,
                   &m_vecSignal});
  ComputeMeans(n);
  ComputeBands(n);
  ComputeMarks(n);
}

void CGreatDealIndex::ComputeMeans(int n) {
  for (int i = 0; i < n; ++i) {
    const double maLong = MA(i + 1, m_nLong);
    const double d = Close(i) - maLong;  // the bare close while MA 23 is still 0.0
    m_vecMaShort.push_back(MA(i + 1, m_nShort));
    m_vecMaLong.push_back(maLong);
    m_vecDeviation.push_back(d * d);
  }
}

void CGreatDealIndex::ComputeBands(int n) {
  for (int i = 0; i < n; ++i) {
    const double sd = std::sqrt(MAOfLine(i + 1, m_nLong, m_vecDeviation));
    m_vecUpper.push_back(m_vecMaLong[static_cast<size_t>(i)] + 2 * sd);
    m_vecLower.push_back(m_vecMaLong[static_cast<size_t>(i)] - 2 * sd);
  }
}

void CGreatDealIndex::ComputeMarks(int n) {
  double price = 0.0;    // P
  double average = 0.0;  // A
  bool first = true;
  bool holding = false;
  int64_t coolDown = 0;
  for (int i = 0; i < n; ++i) {
    const size_t cur = static_cast<size_t>(i);
    const size_t prev = static_cast<size_t>(std::max(i - 1, 0));
    const KLineBar& bar = Bar(i);
    m_vecPrevLower.push_back(m_vecLower[prev]);

    if (bar.volume != 0) {
      const double x = bar.amount / static_cast<double>(bar.volume) / 100;
      if (first) price = x;
      price = price + (x - price) * kPriceSmoothing;
      if (first) average = price;
      average = average + (price - average) * kAverageSmoothing;
      first = false;
    }

    const bool dip = bar.low < average * 0.85 * 0.87 && bar.close > Close(static_cast<int>(prev)) * 1.02;
    int state = 2;
    if (coolDown <= 0 && dip && m_vecLower[prev] >= bar.low) {
      state = holding ? 2 : 0;
      holding = true;
    } else if (m_vecMaShort[cur] > bar.high && Bar(static_cast<int>(prev)).high >= m_vecMaShort[prev]) {
      state = holding ? 1 : 2;
      holding = false;
    }
    m_vecState.push_back(state);

    if (coolDown <= 0 && dip) {
      m_vecSignal.push_back(1.0);
      coolDown = kCoolDownBars;
    } else {
      m_vecSignal.push_back(0.0);
      --coolDown;
    }
  }
}
