#include "formula/MainEnergyColumnIndex.h"

void CMainEnergyColumnIndex::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {&m_vecDif, &m_vecDea});
  if (n == 0) return;
  double e1 = Close(0);
  double e2 = Close(0);
  double dea = 0.0;  // stepped on every bar, the first included; the first DIF is 0, so DEA stays 0
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      e1 = EmaStep(e1, Close(i), m_nShort);
      e2 = EmaStep(e2, Close(i), m_nLong);
    }
    const double dif = e1 - e2;
    dea = EmaStep(dea, dif, m_nSignal);
    int state = 2;
    if (dif < dea) {
      state = 1;
    } else if (dif > dea && (i == 0 || dif > m_vecDif.back())) {
      state = 0;
    }
    m_vecDif.push_back(dif);
    m_vecDea.push_back(dea);
    m_vecState.push_back(state);
  }
}
