#include "formula/OneLineFutureIndex.h"

void COneLineFutureIndex::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {&m_vecX, &m_vecY});
  if (n == 0) return;
  const KLineBar* bars = BarData();
  const double k = EmaFactor(m_nPeriod);
  double* xLine = m_vecX.data();
  double* yLine = m_vecY.data();
  int* state = m_vecState.data();
  double x1 = bars[0].close;
  double x2 = x1;
  double x3 = x1;
  double x4 = x1;
  double y = x1;  // Y starts at X(0): the reference to the bar before is the first bar itself
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      x1 = EmaStep(x1, bars[i].close, k);
      x2 = EmaStep(x2, x1, k);
      x3 = EmaStep(x3, x2, k);
      x4 = EmaStep(x4, x3, k);
      y = EmaStep(y, xLine[i - 1], k);
    }
    const double x = x4;
    // 2 on a tie; 0 above and rising (the first bar counts as rising); else 1. In arithmetic: the
    // lines cross too often for a branch to be predicted.
    const int tie = x == y;
    const int risingAbove = (x > y) & (i == 0 || x > xLine[i - 1]);
    xLine[i] = x;
    yLine[i] = y;
    state[i] = 1 + tie - risingAbove;
  }
}
