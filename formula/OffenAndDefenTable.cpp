#include "formula/OffenAndDefenTable.h"

void COffenAndDefenTable::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {&m_vecValue});
  std::vector<double> shortHighs, shortLows, longHighs, longLows;
  WindowHighLow(m_nShort, shortHighs, shortLows);
  WindowHighLow(m_nLong, longHighs, longLows);
  const KLineBar* bars = BarData();
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    const double close = bars[i].close;
    const double a = RsvOf(shortHighs[k], shortLows[k], close);
    const double b = RsvOf(longHighs[k], longLows[k], close);
    const bool up = a > 50 || b > 50;
    // The larger of the two when either is above 50, else the smaller; b on a tie either way.
    m_vecValue[static_cast<size_t>(i)] = up ? (a > b ? a : b) : (a < b ? a : b);
    m_vecState[static_cast<size_t>(i)] = up ? 0 : 1;
  }
}
