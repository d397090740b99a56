#include "formula/MultiSpaceBoundaryIndex.h"

void CMultiSpaceBoundaryIndex::Calculate() {
  const int n = UsableBarCount();
  ResetOutputs(n, {&m_vecRsv});
  for (int i = 0; i < n; ++i) {
    const double v = RSV(i, m_nPeriod);
    m_vecRsv[static_cast<size_t>(i)] = v;
    m_vecState[static_cast<size_t>(i)] = v > 50 ? 0 : v < 50 ? 1 : 2;
  }
}
