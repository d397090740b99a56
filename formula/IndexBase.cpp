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
  using High = ExtremeRule<double, true>;
  using Low = ExtremeRule<double, false>;
  const int n = UsableBarCount();
  highs.resize(static_cast<size_t>(n));
  lows.resize(static_cast<size_t>(n));
  if (n == 0) return;
  N = std::max(N, 1);
  const KLineBar* bars = BarData();
  double* high = highs.data();
  double* low = lows.data();
  // Blocks of N bars, each with its running extremes from its first bar forward and from its last bar
  // backward; a window of N bars is then the backward part of one block and the forward part of the
  // next (van Herk / Gil-Werman), three combinations per bar. The rule is associative without NaN, so
  // the grouping gives what a rescan gives, ties included.
  std::vector<double> work(2 * static_cast<size_t>(n));
  double* highBack = work.data();
  double* lowBack = highBack + n;
  bool hasNaN = false;
  for (int start = 0; start < n; start += N) {
    const int end = std::min(n, start + N);
    double h = bars[start].high, l = bars[start].low;
    for (int i = start; i < end; ++i) {
      hasNaN |= bars[i].high != bars[i].high || bars[i].low != bars[i].low;
      high[i] = h = High::Combine(h, bars[i].high);
      low[i] = l = Low::Combine(l, bars[i].low);
    }
    h = bars[end - 1].high, l = bars[end - 1].low;
    for (int i = end - 1; i >= start; --i) {
      highBack[i] = h = High::Combine(bars[i].high, h);
      lowBack[i] = l = Low::Combine(bars[i].low, l);
    }
  }
  if (!hasNaN) {
    // Bars 0 .. N - 1 and every block's last bar have a window that starts on a block: done above.
    for (int block = N; block < n; block += N) {
      const int end = std::min(n, block + N - 1);
      for (int i = block; i < end; ++i) {
        high[i] = High::Combine(highBack[i - N + 1], high[i]);
        low[i] = Low::Combine(lowBack[i - N + 1], low[i]);
      }
    }
    return;
  }
  // A NaN price: each window rescanned.
  for (int i = 0; i < n; ++i) {
    const int first = i < N ? 0 : i - N + 1;
    double h = bars[first].high, l = bars[first].low;
    for (int k = first + 1; k <= i; ++k) {
      h = High::Combine(h, bars[k].high);
      l = Low::Combine(l, bars[k].low);
    }
    high[i] = h;
    low[i] = l;
  }
}

void CIndexBase::Closes(std::vector<double>& out) const {
  const int n = UsableBarCount();
  const KLineBar* bars = BarData();
  out.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out[static_cast<size_t>(i)] = bars[i].close;
}

void CIndexBase::MovingAverages(int a, std::vector<double>& out) const {
  std::vector<double> closes;
  Closes(closes);
  MovingAveragesOf(closes.data(), static_cast<int>(closes.size()), a, out);
}

namespace {

// Bar i's mean sums x[i - a + 1] first and x[i] last, from 0.0, as MA does. kBlock neighbouring bars at
// a time, their sums kept side by side in vector registers. Bars first .. n - 1 are done (bars' sums
// do not depend on one another, so the last block may overlap the one before it: that recomputes
// the same values); needs n - first >= kBlock.
template <int kBlock>
[[gnu::always_inline]] inline void MeanBlocks(const double* x, int first, int n, int a, double* mean) {
  for (int i = first;; i += kBlock) {
    if (i + kBlock > n) i = n - kBlock;
    const double* window = x + (i - a + 1);
    double sum[kBlock] = {};
    for (int k = 0; k < a; ++k)
      for (int j = 0; j < kBlock; ++j) sum[j] += window[k + j];
    for (int j = 0; j < kBlock; ++j) mean[i + j] = sum[j] / a;
    if (i + kBlock == n) return;
  }
}

// Means of bars first .. n - 1: blocks as wide as the bars allow, then single bars.
template <int kWide>
[[gnu::always_inline]] inline void MeansFrom(const double* x, int first, int n, int a, double* mean) {
  if (n - first >= kWide) return MeanBlocks<kWide>(x, first, n, a, mean);
  if (n - first >= 16) return MeanBlocks<16>(x, first, n, a, mean);
  if (n - first >= 4) return MeanBlocks<4>(x, first, n, a, mean);
  for (int i = first; i < n; ++i) {
    double sum = 0.0;
    for (int k = i - a + 1; k <= i; ++k) sum += x[k];
    mean[i] = sum / a;
  }
}

// The same code built for wider vectors where the processor has them (additions and one division
// per bar, no fused operations: every width gives the same bits).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
[[gnu::target("avx512f")]] void MeansAvx512(const double* x, int first, int n, int a, double* mean) {
  MeansFrom<64>(x, first, n, a, mean);
}
[[gnu::target("avx2")]] void MeansAvx2(const double* x, int first, int n, int a, double* mean) {
  MeansFrom<32>(x, first, n, a, mean);
}
#endif
void MeansPlain(const double* x, int first, int n, int a, double* mean) { MeansFrom<16>(x, first, n, a, mean); }

using MeansFunction = void (*)(const double*, int, int, int, double*);

MeansFunction PickMeans() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return MeansAvx512;
  if (__builtin_cpu_supports("avx2")) return MeansAvx2;
#endif
  return MeansPlain;
}

}  // namespace

void CIndexBase::MovingAveragesOf(const double* x, int n, int a, std::vector<double>& out) {
  out.assign(static_cast<size_t>(std::max(n, 0)), 0.0);
  if (a <= 0 || n < a) return;
  static const MeansFunction means = PickMeans();
  means(x, a - 1, n, a, out.data());
}
