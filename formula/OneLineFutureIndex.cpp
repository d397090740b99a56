#include "formula/OneLineFutureIndex.h"

void COneLineFutureIndex::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {&m_vecX, &m_vecY});
  if (n == 0) return;
  double x1 = Close(0);
  double x2 = x1;
  double x3 = x1;
  double x4 = x1;
  double y = x1;  // Y starts at X(0): the reference to the bar before is the first bar itself
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      x1 = EmaStep(x1, Close(i), m_nPeriod);
      x2 = EmaStep(x2, x1, m_nPeriod);
      x3 = EmaStep(x3, x2, m_nPeriod);
      x4 = EmaStep(x4, x3, m_nPeriod);
      y = EmaStep(y, m_vecX.back(), m_nPeriod);
    }
    const double x = x4;
    int state = 1;
    if (x == y) {
      state = 2;
    } else if (x > y && (i == 0 || x > m_vecX.back())) {
      state = 0;
    }
    m_vecX.push_back(x);
    m_vecY.push_back(y);
    m_vecState.push_back(state);
  }
}
