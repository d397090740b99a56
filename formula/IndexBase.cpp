#include "formula/IndexBase.h"

#include <algorithm>

#include "formula/WindowExtreme.h"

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

void CIndexBase::WindowHighLow(int N, std::vector<double>& highs, std::vector<double>& lows) const {
  const int n = UsableBarCount();
  highs.resize(static_cast<size_t>(n));
  lows.resize(static_cast<size_t>(n));
  if (n == 0) return;
  N = std::max(N, 1);
  const KLineBar* bars = BarData();
  std::vector<double> work(4 * static_cast<size_t>(n));
  double* high = work.data();
  double* low = high + n;
  bool hasNaN = false;
  for (int i = 0; i < n; ++i) {
    high[i] = bars[i].high;
    low[i] = bars[i].low;
    hasNaN |= high[i] != high[i] || low[i] != low[i];
  }
  if (!hasNaN) {
    FixedWindowExtreme<double, true>(high, 0, n, N, highs.data(), low + n, low + 2 * n);
    FixedWindowExtreme<double, false>(low, 0, n, N, lows.data(), low + n, low + 2 * n);
    return;
  }
  // A NaN price: each window rescanned.
  for (int i = 0; i < n; ++i) {
    const int first = i < N ? 0 : i - N + 1;
    double h = high[first], l = low[first];
    for (int k = first + 1; k <= i; ++k) {
      h = ExtremeRule<double, true>::Combine(h, high[k]);
      l = ExtremeRule<double, false>::Combine(l, low[k]);
    }
    highs[static_cast<size_t>(i)] = h;
    lows[static_cast<size_t>(i)] = l;
  }
}

void CIndexBase::MovingAverages(int a, std::vector<double>& out) const {
  const int n = UsableBarCount();
  const KLineBar* bars = BarData();
  std::vector<double> closes(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) closes[static_cast<size_t>(i)] = bars[i].close;
  MovingAveragesOf(closes.data(), n, a, out);
}

void CIndexBase::MovingAveragesOf(const double* x, int n, int a, std::vector<double>& out) {
  out.assign(static_cast<size_t>(std::max(n, 0)), 0.0);
  if (a <= 0 || n < a) return;
  double* mean = out.data();
  // Bar i sums x[i - a + 1] first and x[i] last, from 0.0, as MA does. Sixteen bars at a time, their
  // sums kept side by side in registers.
  constexpr int kBlock = 16;
  int i = a - 1;
  for (; i + kBlock <= n; i += kBlock) {
    const double* window = x + (i - a + 1);
    double sum[kBlock] = {};
    for (int k = 0; k < a; ++k)
      for (int j = 0; j < kBlock; ++j) sum[j] += window[k + j];
    for (int j = 0; j < kBlock; ++j) mean[i + j] = sum[j] / a;
  }
  for (; i < n; ++i) {
    double sum = 0.0;
    for (int k = i - a + 1; k <= i; ++k) sum += x[k];
    mean[i] = sum / a;
  }
}
