#pragma once
// "Pellaro" (IndexType 4): the 21- and 42-bar raw stochastic values against 50. State 0 (value the
// larger of the two) when either is above 50, else 1 (value the smaller).
#include "formula/IndexBase.h"

class COffenAndDefenTable : public CIndexBase {
 public:
  void Calculate() override;
  int GetState(int i) override { return StateAt(i); }
  double GetValue(int i) override { return LineAt(m_vecValue, i); }

  int m_nShort = 21;
  int m_nLong = 42;
  std::vector<double> m_vecValue;
};
