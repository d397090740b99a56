#include "formula/IndexBase.h"

#include <algorithm>

double CIndexBase::GetValue(int) { return 0.0; }
double CIndexBase::GetBandValue(int) { return 0.0; }
double CIndexBase::GetSignalValue(int) { return 0.0; }
double CIndexBase::GetLineValue(int) { return 0.0; }

int CIndexBase::StateAt(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= m_vecState.size()) return -1;
  return m_vecState[static_cast<size_t>(i)];
}

double CIndexBase::LineAt(const std::vector<double>& line, int i) {
  if (i < 0 || static_cast<size_t>(i) >= line.size()) return 0.0;
  return line[static_cast<size_t>(i)];
}

void CIndexBase::ResetOutputs(int bars, std::initializer_list<std::vector<double>*> lines) {
  m_vecState.assign(static_cast<size_t>(bars), 0);
  for (std::vector<double>* line : lines) line->assign(static_cast<size_t>(bars), 0.0);
}
