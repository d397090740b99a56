#pragma once
// "Dravelle" (IndexType 2): the 40-bar raw stochastic value against 50.
// State 0 above, 1 below, 2 exactly at 50.
#include "formula/IndexBase.h"

class CMultiSpaceBoundaryIndex : public CIndexBase {
 public:
  void Calculate() override;
  int GetState(int i) override { return StateAt(i); }
  double GetValue(int i) override { return LineAt(m_vecRsv, i); }

  int m_nPeriod = 40;
  std::vector<double> m_vecRsv;
};
