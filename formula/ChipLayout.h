#pragma once
// "Tamsel" (IndexType 0): the close against its 12- and 47-bar exponential averages.
// State 0 above both, 1 below both, 2 between or touching.
#include "formula/IndexBase.h"

class CChipLayout : public CIndexBase {
 public:
  void Calculate() override;
  int GetState(int i) override { return StateAt(i); }

  int m_nShort = 12;
  int m_nLong = 47;
  std::vector<double> m_vecEmaShort;
  std::vector<double> m_vecEmaLong;
};
