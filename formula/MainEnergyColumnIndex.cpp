#include "formula/MainEnergyColumnIndex.h"

void CMainEnergyColumnIndex::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {&m_vecDif, &m_vecDea});
  if (n == 0) return;
  const KLineBar* bars = BarData();
  const double k1 = EmaFactor(m_nShort);
  const double k2 = EmaFactor(m_nLong);
  const double k3 = EmaFactor(m_nSignal);
  double* difLine = m_vecDif.data();
  double* deaLine = m_vecDea.data();
  int* state = m_vecState.data();
  double e1 = bars[0].close;
  double e2 = e1;
  double dea = 0.0;  // stepped on every bar, the first included; the first DIF is 0, so DEA stays 0
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      e1 = EmaStep(e1, bars[i].close, k1);
      e2 = EmaStep(e2, bars[i].close, k2);
    }
    const double dif = e1 - e2;
    dea = EmaStep(dea, dif, k3);
    // 1 below the signal line; 0 above it and rising (the first bar counts as rising); else 2. In
    // arithmetic: the lines cross too often for a branch to be predicted.
    const int below = dif < dea;
    const int risingAbove = (dif > dea) & (i == 0 || dif > difLine[i - 1]);
    difLine[i] = dif;
    deaLine[i] = dea;
    state[i] = 2 - below - 2 * risingAbove;
  }
}
