#include "formula/ChipLayout.h"

void CChipLayout::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {&m_vecEmaShort, &m_vecEmaLong});
  if (n == 0) return;
  double e1 = Close(0);
  double e2 = Close(0);
  for (int i = 0; i < n; ++i) {
    const double close = Close(i);
    if (i > 0) {
      e1 = EmaStep(e1, close, m_nShort);
      e2 = EmaStep(e2, close, m_nLong);
    }
    m_vecEmaShort.push_back(e1);
    m_vecEmaLong.push_back(e2);
    int state = 2;
    if (close > e1 && close > e2) {
      state = 0;
    } else if (close < e1 && close < e2) {
      state = 1;
    }
    m_vecState.push_back(state);
  }
}
