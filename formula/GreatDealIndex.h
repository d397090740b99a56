#pragma once
// "Quenmar" (IndexType 5): entry and exit marks. An entry needs a deep dip below the smoothed average
// trade price followed by a firm close, under the Bollinger-style lower band of the bar before; an
// exit, the 10-bar mean rising above the bar's high. Signal marks are at least seven bars apart.
// State 0 an entry while flat, 1 an exit while holding, 2 anything else.
#include "formula/IndexBase.h"

class CGreatDealIndex : public CIndexBase {
 public:
  void Calculate() override;
  int GetState(int i) override { return StateAt(i); }
  double GetBandValue(int i) override { return LineAt(m_vecPrevLower, i); }
  double GetSignalValue(int i) override { return LineAt(m_vecSignal, i); }

  int m_nShort = 10;
  int m_nLong = 23;
  std::vector<double> m_vecMaShort;   // MA 10 of the close
  std::vector<double> m_vecMaLong;    // MA 23 of the close
  std::vector<double> m_vecDeviation; // (close - MA 23) squared
  std::vector<double> m_vecUpper;     // MA 23 + 2 standard deviations
  std::vector<double> m_vecLower;     // MA 23 - 2 standard deviations
  std::vector<double> m_vecPrevLower; // the lower band of the bar before
  std::vector<double> m_vecSignal;    // 1.0 on a signal mark, else 0.0

 private:
  void ComputeMeans(int n);
  void ComputeBands(int n);
  void ComputeMarks(int n);
};
