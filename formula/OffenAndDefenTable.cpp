#include "formula/OffenAndDefenTable.h"

void COffenAndDefenTable::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {&m_vecValue});
  for (int i = 0; i < n; ++i) {
    const double a = RSV(i, m_nShort);
    const double b = RSV(i, m_nLong);
    const bool up = a > 50 || b > 50;
    // The larger of the two when either is above 50, else the smaller; b on a tie either way.
    m_vecValue[static_cast<size_t>(i)] = up ? (a > b ? a : b) : (a < b ? a : b);
    m_vecState[static_cast<size_t>(i)] = up ? 0 : 1;
  }
}
