#include "formula/BandedDecisionSpectrumIndex.h"

void CBandedDecisionSpectrumIndex::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {});
  const KLineBar* bars = BarData();
  std::vector<double> closes;
  Closes(closes);
  MovingAveragesOf(closes.data(), n, m_nShort, m_vecMaShort);
  MovingAveragesOf(closes.data(), n, m_nLong, m_vecMaLong);
  const double* shortMeans = m_vecMaShort.data();
  const double* longMeans = m_vecMaLong.data();
  int* states = m_vecState.data();
  for (int i = 0; i < n; ++i) {
    const double close = bars[i].close;
    const double m1 = shortMeans[i];
    const double m2 = longMeans[i];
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
    states[i] = state;
  }
}
