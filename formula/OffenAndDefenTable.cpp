#include "formula/OffenAndDefenTable.h"

void COffenAndDefenTable::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {&m_vecValue});
  for (int i = 0; i < n; ++i) {
    const double a = RSV(i, m_nShort);
    const double b = RSV(i, m_nLong);
    if (a > 50 || b > 50) {
      m_vecValue.push_back(a > b ? a : b);
      m_vecState.push_back(0);
    } else {
      m_vecValue.push_back(a < b ? a : b);
      m_vecState.push_back(1);
    }
  }
}
