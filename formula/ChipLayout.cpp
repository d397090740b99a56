#include "formula/ChipLayout.h"

void CChipLayout::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {&m_vecEmaShort, &m_vecEmaLong});
  if (n == 0) return;
  const KLineBar* bars = BarData();
  const double k1 = EmaFactor(m_nShort);
  const double k2 = EmaFactor(m_nLong);
  double* ema1 = m_vecEmaShort.data();
  double* ema2 = m_vecEmaLong.data();
  int* state = m_vecState.data();
  double e1 = bars[0].close;
  double e2 = e1;
  for (int i = 0; i < n; ++i) {
    const double close = bars[i].close;
    if (i > 0) {
      e1 = EmaStep(e1, close, k1);
      e2 = EmaStep(e2, close, k2);
    }
    ema1[i] = e1;
    ema2[i] = e2;
    // Above both 0, below both 1, else 2; in arithmetic, as the close crosses its averages too often
    // for a branch to be predicted.
    const int above = (close > e1) & (close > e2);
    const int below = (close < e1) & (close < e2);
    state[i] = 2 - 2 * above - below;
  }
}
