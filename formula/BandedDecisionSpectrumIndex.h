#pragma once
// "Silvane" (IndexType 3): the close against its 12- and 47-bar moving means. Only states 0 and 1;
// before 12 bars exist the close is compared with the mean of itself and the close before.
#include "formula/IndexBase.h"

class CBandedDecisionSpectrumIndex : public CIndexBase {
 public:
  void Calculate() override;
  int GetState(int i) override { return StateAt(i); }

  int m_nShort = 12;
  int m_nLong = 47;
  std::vector<double> m_vecMaShort;  // 0.0 until 12 bars exist
  std::vector<double> m_vecMaLong;   // 0.0 until 47 bars exist
};
