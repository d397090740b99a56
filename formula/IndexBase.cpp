#include "formula/IndexBase.h"

#include <algorithm>

double CIndexBase::GetValue(int) { return 0.0; }
double CIndexBase::GetBandValue(int) { return 0.0; }
double CIndexBase::GetSignalValue(int) { return 0.0; }
double CIndexBase::GetLineValue(int) { return 0.0; }

int CIndexBase::UsableBarCount() const {
  if (!m_pBars || m_nBarCount <= 0) return 0;
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(m_nBarCount), m_pBars->size()));
}

int CIndexBase::StateAt(int i) const {
  if (i < 0 || static_cast<size_t>(i) >= m_vecState.size()) return -1;
  return m_vecState[static_cast<size_t>(i)];
}

double CIndexBase::LineAt(const std::vector<double>& line, int i) {
  if (i < 0 || static_cast<size_t>(i) >= line.size()) return 0.0;
  return line[static_cast<size_t>(i)];
}

void CIndexBase::ResetOutputs(int bars, std::initializer_list<std::vector<double>*> lines) {
  m_vecState.clear();
  m_vecState.reserve(static_cast<size_t>(bars));
  for (std::vector<double>* line : lines) {
    line->clear();
    line->reserve(static_cast<size_t>(bars));
  }
}

double CIndexBase::MA(int n, int a) const {
  if (a <= 0 || n > UsableBarCount() || n < a) return 0.0;
  double sum = 0.0;
  for (int k = n - a; k < n; ++k) sum += Close(k);
  return sum / a;
}

double CIndexBase::MAOfLine(int n, int a, const std::vector<double>& line) {
  if (a <= 0 || n < a || line.size() < static_cast<size_t>(n)) return 0.0;
  double sum = 0.0;
  for (int k = n - a; k < n; ++k) sum += line[static_cast<size_t>(k)];
  return sum / a;
}

double CIndexBase::RSV(int i, int N) const {
  if (i < 0 || i >= UsableBarCount()) return 0.0;
  const int first = i < N ? 0 : i - N + 1;
  double high = Bar(first).high;
  double low = Bar(first).low;
  for (int k = first + 1; k <= i; ++k) {
    // By value: the packed bar's fields may not be bound to references.
    const double h = Bar(k).high;
    const double l = Bar(k).low;
    high = std::max(high, h);
    low = std::min(low, l);
  }
  const double close = Close(i);
  if (high != low) return 100.0 - (high - close) * 100.0 / (high - low);
  return high == close ? 100.0 : 0.0;
}
