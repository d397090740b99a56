/*
 * Computes, for each bar, the raw stochastic value of its close within its 40-bar window's high
 * and low (fewer bars at the start), then derives the bar's state from it.
 */
#include "formula/MultiSpaceBoundaryIndex.h"

void CMultiSpaceBoundaryIndex::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {&m_vecRsv});
  std::vector<double> highs, lows;
  // The window highs and lows are sized to the same usable bar count, so index i matches bar i.
  WindowHighLow(m_nPeriod, highs, lows);
  const KLineBar* bars = BarData();
  for (int i = 0; i < n; ++i) {
    const double v = RsvOf(highs[static_cast<size_t>(i)], lows[static_cast<size_t>(i)], bars[i].close);
    m_vecRsv[static_cast<size_t>(i)] = v;
    // Above 50 gives 0, below 1, exactly 50 (or NaN) 2.
    m_vecState[static_cast<size_t>(i)] = 2 - 2 * (v > 50) - (v < 50);
  }
}
