#pragma once
// "Norwick" (IndexType 6): X, the close smoothed four times by EMA 2, against Y, EMA 2 of the X of
// the bar before. State 1 while X is below Y; 0 when X is above Y and rising (or on the first bar);
// 2 when they are equal; else 1.
#include "formula/IndexBase.h"

class COneLineFutureIndex : public CIndexBase {
 public:
  void Calculate() override;
  int GetState(int i) override { return StateAt(i); }
  double GetLineValue(int i) override { return LineAt(m_vecX, i); }

  int m_nPeriod = 2;
  std::vector<double> m_vecX;
  std::vector<double> m_vecY;
};
