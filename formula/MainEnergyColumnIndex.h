#pragma once
// "Vorrick" (IndexType 1): DIF = EMA 10 - EMA 23 of the close against DEA = EMA 9 of DIF.
// State 1 while DIF is below DEA; 0 when DIF is above DEA and still rising (or on the first bar);
// 2 otherwise.
#include "formula/IndexBase.h"

class CMainEnergyColumnIndex : public CIndexBase {
 public:
  void Calculate() override;
  int GetState(int i) override { return StateAt(i); }

  int m_nShort = 10;
  int m_nLong = 23;
  int m_nSignal = 9;
  std::vector<double> m_vecDif;
  std::vector<double> m_vecDea;
};
