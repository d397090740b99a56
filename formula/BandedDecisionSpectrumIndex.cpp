#include "formula/BandedDecisionSpectrumIndex.h"

void CBandedDecisionSpectrumIndex::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {&m_vecMaShort, &m_vecMaLong});
  const KLineBar* bars = BarData();
  std::vector<double> shortMeans, longMeans;
  MovingAverages(m_nShort, shortMeans);
  MovingAverages(m_nLong, longMeans);
  for (int i = 0; i < n; ++i) {
    const double close = bars[i].close;
    const double m1 = shortMeans[static_cast<size_t>(i)];
    const double m2 = longMeans[static_cast<size_t>(i)];
    int state = 1;
    if (m1 == 0) {
      if (i > 0 && close > MA(i + 1, 2)) state = 0;
    } else if (m2 == 0) {
      if (close > m1) state = 0;
    } else {
      // Above both averages, or between a lower short and a higher long one: 0. In arithmetic, as the
      // close crosses its averages too often for a branch to be predicted.
      state = 1 - (((close > m1) & (close > m2)) | ((m1 <= close) & (close <= m2)));
    }
    m_vecMaShort[static_cast<size_t>(i)] = m1;
    m_vecMaLong[static_cast<size_t>(i)] = m2;
    m_vecState[static_cast<size_t>(i)] = state;
  }
}
