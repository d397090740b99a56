#pragma once
// CIndexBase: one of the seven proprietary indicators over a series of K-line bars. Each turns the
// bars into lines of doubles and one state per bar: 0 (the indicator's condition holds; screening
// and watch tasks pass on it), 1 (the opposite) or 2 (neither). Pure computation: no I/O, no threads;
// an object belongs to the one caller that made it.
//
// Usage, the same for every caller:
//   std::unique_ptr<CIndexBase> index(CreateIndex(type));
//   index->m_pBars->assign(bars.begin(), bars.end());   // or push_back bar by bar
//   index->m_nBarCount = static_cast<int>(index->m_pBars->size());
//   index->Calculate();
//   int latest = index->GetState(index->m_nBarCount - 1);
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "formula/KLineBar.h"

class CIndexBase {
 public:
  CIndexBase() = default;
  virtual ~CIndexBase() = default;
  CIndexBase(const CIndexBase&) = delete;
  CIndexBase& operator=(const CIndexBase&) = delete;

  // Recomputes every line and m_vecState from scratch over bars 0 .. m_nBarCount - 1.
  virtual void Calculate() = 0;
  // State of bar i, or -1 when i is negative or past the states.
  virtual int GetState(int i) = 0;
  // Line getters of the indicator panes; 0.0 in the base, and for an index outside the line.
  virtual double GetValue(int i);
  virtual double GetBandValue(int i);
  virtual double GetSignalValue(int i);
  virtual double GetLineValue(int i);

  std::vector<KLineBar> m_vecBars;          // the indicator's own copy of the bars
  std::vector<KLineBar>* m_pBars = &m_vecBars;  // the bars in use; callers fill them through it
  int m_nBarCount = 0;                      // bars to use; callers set it after filling
  std::vector<int> m_vecState;              // one state per bar after Calculate

 protected:
  // The bars Calculate may use: m_nBarCount, but never more than the array holds (a caller that
  // forgot to update the count after shrinking the bars must not make us read past them).
  int UsableBarCount() const;

  int StateAt(int i) const;
  static double LineAt(const std::vector<double>& line, int i);
  // Sizes the states and every given line to `bars` zeroed elements, dropping earlier results.
  void ResetOutputs(int bars, std::initializer_list<std::vector<double>*> lines);
  // The bars in use as a plain array (valid while the bars are not changed).
  const KLineBar* BarData() const { return m_pBars->data(); }

  // Smoothing factor of the exponential average of period n: 2.0 divided by the integer n + 1.
  static double EmaFactor(int n) { return 2.0 / (n + 1); }
  // One step of the exponential average with that factor: e + k * (x - e).
  static double EmaStep(double e, double x, double k) { return e + k * (x - e); }
  // Mean of the closes of bars n - a .. n - 1 (n = bar index + 1); 0.0 when n is past the bars or
  // fewer than a bars exist.
  double MA(int n, int a) const;
  // MA(i + 1, a) for every usable bar i at once, and MAOfLine(i + 1, a, x) for the n values of x: the
  // same sums in the same order, with the loops turned so that neighbouring bars add side by side in
  // vector code instead of one chain of additions per bar.
  void MovingAverages(int a, std::vector<double>& out) const;
  // The closes of the usable bars, for callers that take several averages of them.
  void Closes(std::vector<double>& out) const;
  static void MovingAveragesOf(const double* x, int n, int a, std::vector<double>& out);
  // The high and the low of every usable bar's window of N bars (bars 0 .. i while i < N), as a rescan
  // of each window finds them, in O(bars); a period below 1 counts as 1.
  void WindowHighLow(int N, std::vector<double>& highs, std::vector<double>& lows) const;
  // Raw stochastic value, 0 .. 100, of a close within its window's high and low.
  static double RsvOf(double high, double low, double close) {
    if (high != low) return 100.0 - (high - close) * 100.0 / (high - low);
    return high == close ? 100.0 : 0.0;
  }
};

// The helpers run once or twice per bar and window element; inline so that every indicator's loop
// sees through them.
inline int CIndexBase::UsableBarCount() const {
  if (!m_pBars || m_nBarCount <= 0) return 0;
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(m_nBarCount), m_pBars->size()));
}

inline double CIndexBase::MA(int n, int a) const {
  if (a <= 0 || n > UsableBarCount() || n < a) return 0.0;
  const KLineBar* bars = BarData();
  double sum = 0.0;
  for (int k = n - a; k < n; ++k) sum += bars[k].close;
  return sum / a;
}

// The indicator of that IndexType (0 .. 6), or null for any other number. The caller owns it.
CIndexBase* CreateIndex(int nType);
