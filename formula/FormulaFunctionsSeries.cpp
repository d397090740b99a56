// Built-in functions: smoothing, bar counting, stop-and-reverse, zigzag, finance and text marks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "formula/FormulaOps.h"

using namespace fcode;

namespace {


// One step of ema: y += (X - y) * 2 / m with m = the integer part of N + 1, in double; below 1 the
// line restarts at X. Written as a division by m / 2, one operation less on the bar-to-bar chain:
// doubling and halving are exact, so the quotient rounds to the very same double.
inline double EmaStep(double y, float x, float period) {
  const int m = FormulaOps::ToInt(period) + 1;
  return m >= 1 ? y + (x - y) / (m * 0.5) : x;
}

}  // namespace

// The recursive smoothings share their frame: range [X.first, X.end), X itself on the first bar, then
// y = step(y, X(i), i) on every later bar, in double, stored as float. X is argument 0.
template <typename Step>
bool FormulaOps::Smooth(CFormularCompute& fc, Step step) {
  const ARRAY_BE& x = Arg(fc, 0);
  ARRAY_BE& r = NewResult(fc);
  SetRange(r, x.m_nFirst, x.m_nEnd);
  const int first = x.ClampedFirst(), end = x.ClampedEnd(Bars(fc));
  if (first >= end) return Done(fc);
  const float* v = x.m_values.data();
  float* out = r.m_values.data();
  double y = v[first];
  out[first] = static_cast<float>(y);
  for (int i = first + 1; i < end; ++i) out[i] = static_cast<float>(y = step(y, v[i], i));
  return Done(fc);
}

bool FormulaOps::Ema(CFormularCompute& fc) {
  if (!PopArgs(fc, 2)) return false;
  const float* n = Arg(fc, 1).m_values.data();
  return Smooth(fc, [n](double y, float x, int i) { return EmaStep(y, x, n[i]); });
}

// ema(A, N) directly followed by an ema of plain operands, as in ema(c,12)-ema(c,26): the same two
// results, in one pass over the bars when both cover the same range, so that the two bar-to-bar
// chains of divisions overlap instead of running one after the other.
bool FormulaOps::EmaPair(CFormularCompute& fc, int secondX, int secondPeriod) {
  if (!PopArgs(fc, 2)) return false;
  // The second call's operands are compiled codes (no temporaries), which the first call's result
  // cannot change: fetching them now reads what the second call would read.
  fc.m_argLine[2] = &fc.Operand(secondX, fc.m_args[2]);
  fc.m_argLine[3] = &fc.Operand(secondPeriod, fc.m_args[3]);
  const ARRAY_BE &x1 = Arg(fc, 0), &x2 = Arg(fc, 2);
  const size_t firstTemp = static_cast<size_t>(fc.m_nTempCount);
  if (fc.m_lineTemp.size() < firstTemp + 2) fc.m_lineTemp.resize(firstTemp + 2);  // no move between the two
  ARRAY_BE& r1 = NewResult(fc);
  fc.PushResult();
  ARRAY_BE& r2 = NewResult(fc);
  SetRange(r1, x1.m_nFirst, x1.m_nEnd);
  SetRange(r2, x2.m_nFirst, x2.m_nEnd);
  const int first = x1.ClampedFirst(), end = x1.ClampedEnd(Bars(fc));
  if (x2.m_nFirst != x1.m_nFirst || x2.m_nEnd != x1.m_nEnd) {
    // Different ranges: one after the other.
    EmaLine(x1, Arg(fc, 1), r1, Bars(fc));
    EmaLine(x2, Arg(fc, 3), r2, Bars(fc));
    return Done(fc);
  }
  if (first >= end) return Done(fc);
  const float *v1 = x1.m_values.data(), *n1 = Arg(fc, 1).m_values.data();
  const float *v2 = x2.m_values.data(), *n2 = Arg(fc, 3).m_values.data();
  float *out1 = r1.m_values.data(), *out2 = r2.m_values.data();
  double y1 = v1[first], y2 = v2[first];
  out1[first] = static_cast<float>(y1);
  out2[first] = static_cast<float>(y2);
  for (int i = first + 1; i < end; ++i) {
    out1[i] = static_cast<float>(y1 = EmaStep(y1, v1[i], n1[i]));
    out2[i] = static_cast<float>(y2 = EmaStep(y2, v2[i], n2[i]));
  }
  return Done(fc);
}

void FormulaOps::EmaLine(const ARRAY_BE& x, const ARRAY_BE& period, ARRAY_BE& r, int nBars) {
  const int first = x.ClampedFirst(), end = x.ClampedEnd(nBars);
  if (first >= end) return;
  const float *v = x.m_values.data(), *n = period.m_values.data();
  double y = v[first];
  r.m_values[first] = static_cast<float>(y);
  for (int i = first + 1; i < end; ++i) r.m_values[i] = static_cast<float>(y = EmaStep(y, v[i], n[i]));
}

namespace {

// One step of sma: y = (y' * (N - M) + X * M) / N, the difference N - M in double; X when N is 0.
inline double SmaStep(double y, float x, float n, float m) {
  const double ni = n, mi = m;
  return ni != 0.0 ? (y * (ni - mi) + x * mi) / ni : x;
}

}  // namespace

bool FormulaOps::Sma(CFormularCompute& fc) {
  if (!PopArgs(fc, 3)) return false;
  const float *n = Arg(fc, 1).m_values.data(), *m = Arg(fc, 2).m_values.data();
  return Smooth(fc, [n, m](double y, float x, int i) { return SmaStep(y, x, n[i], m[i]); });
}

bool FormulaOps::SmaPair(CFormularCompute& fc, int outK, int outD, int secondN, int secondM) {
  if (!PopArgs(fc, 3)) return false;
  fc.m_argLine[3] = &fc.Operand(secondN, fc.m_args[3]);
  fc.m_argLine[4] = &fc.Operand(secondM, fc.m_args[4]);
  // Both results in temporaries first, as the statements make them: the arguments may be the very
  // output lines that the results go to.
  const size_t firstTemp = static_cast<size_t>(fc.m_nTempCount);
  if (fc.m_lineTemp.size() < firstTemp + 2) fc.m_lineTemp.resize(firstTemp + 2);
  ARRAY_BE& rk = fc.m_lineTemp[firstTemp];
  ARRAY_BE& rd = fc.m_lineTemp[firstTemp + 1];
  rk.Reset(Bars(fc));
  rd.Reset(Bars(fc));
  const ARRAY_BE& x = Arg(fc, 0);
  // The second sma covers the first one's range, which is that of X.
  SetRange(rk, x.m_nFirst, x.m_nEnd);
  SetRange(rd, x.m_nFirst, x.m_nEnd);
  const int first = x.ClampedFirst(), end = x.ClampedEnd(Bars(fc));
  if (first < end) {
    const float *v = x.m_values.data(), *n1 = Arg(fc, 1).m_values.data(), *m1 = Arg(fc, 2).m_values.data();
    const float *n2 = Arg(fc, 3).m_values.data(), *m2 = Arg(fc, 4).m_values.data();
    float *kv = rk.m_values.data(), *dv = rd.m_values.data();
    double yk = v[first];
    kv[first] = static_cast<float>(yk);
    double yd = kv[first];
    dv[first] = static_cast<float>(yd);
    for (int i = first + 1; i < end; ++i) {
      kv[i] = static_cast<float>(yk = SmaStep(yk, v[i], n1[i], m1[i]));
      dv[i] = static_cast<float>(yd = SmaStep(yd, kv[i], n2[i], m2[i]));
    }
  }
  fc.AssignResult(rk, outK);
  fc.AssignResult(rd, outD);
  return true;
}

// y = (y' * (N - 1) + X) / N.
bool FormulaOps::Mema(CFormularCompute& fc) {
  if (!PopArgs(fc, 2)) return false;
  const float* n = Arg(fc, 1).m_values.data();
  return Smooth(fc, [n](double y, float x, int i) {
    const double ni = n[i];
    return ni != 0.0 ? (y * (ni - 1.0) + x) / ni : x;
  });
}

// An EMA of X scaled by the share of the N-bar window that lies on the series, so the first bars of a
// series weigh less.
bool FormulaOps::Expmema(CFormularCompute& fc) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE &x = Arg(fc, 0), &n = Arg(fc, 1);
  ARRAY_BE& r = NewResult(fc);
  SetRange(r, x.m_nFirst, x.m_nEnd);
  const int first = x.ClampedFirst(), end = x.ClampedEnd(Bars(fc));
  if (first >= end) return Done(fc);
  double y = x.m_values[first];
  for (int i = first; i < end; ++i) {
    double ni = n.m_values[i];
    double lowest = std::max(std::floor(i - ni) + 1.0, 0.0);  // j > i - N, j >= 0
    double count = lowest <= i ? i - lowest + 1.0 : 0.0;
    double s = ni != 0.0 ? x.m_values[i] * count / ni : 0.0;
    int m = ToInt(n.m_values[i]) + 1;
    if (m >= 1) y = y + (s - y) * 2.0 / m;
    r.m_values[i] = static_cast<float>(y);
  }
  return Done(fc);
}

// barscount: bars since the range's first; barslast: since the latest non-zero bar; barssince: since
// the first non-zero bar. The last two start their range at that first non-zero bar.
bool FormulaOps::BarsCount(CFormularCompute& fc, int code) {
  if (!PopArgs(fc, 1)) return false;
  const ARRAY_BE& x = Arg(fc, 0);
  ARRAY_BE& r = NewResult(fc);
  const int first = x.ClampedFirst(), end = x.ClampedEnd(Bars(fc));
  if (code == kFnBarscount) {
    SetRange(r, x.m_nFirst, x.m_nEnd);
    for (int i = first; i < end; ++i) r.m_values[i] = static_cast<float>(i - x.m_nFirst);
    return Done(fc);
  }
  int start = first;
  while (start < end && x.m_values[start] == 0.0f) ++start;
  SetRange(r, start < end ? start : x.m_nEnd, x.m_nEnd);
  int latest = start;
  for (int i = start; i < end; ++i) {
    if (x.m_values[i] != 0.0f) latest = i;
    r.m_values[i] = static_cast<float>(i - (code == kFnBarslast ? latest : start));
  }
  return Done(fc);
}

// Every non-zero bar marks itself and the N(i) - 1 bars before it with 1.
bool FormulaOps::Backset(CFormularCompute& fc) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE &x = Arg(fc, 0), &n = Arg(fc, 1);
  ARRAY_BE& r = NewResult(fc);
  SetRange(r, x.m_nFirst, x.m_nEnd);
  for (int i = x.ClampedFirst(); i < x.ClampedEnd(Bars(fc)); ++i) {
    if (x.m_values[i] == 0.0f) continue;
    int width = ToInt(n.m_values[i]);
    for (int j = i; j > i - width && j >= 0; --j) r.m_values[j] = 1.0f;
  }
  return Done(fc);
}

// Parabolic stop-and-reverse over the bars' high, low and close: sar(N, step %, maximum %).
bool FormulaOps::Sar(CFormularCompute& fc) {
  if (!PopArgs(fc, 3)) return false;
  const ARRAY_BE& periodLine = Arg(fc, 0);
  const int n = ToInt(AtFirst(periodLine));
  const double step = AtFirst(Arg(fc, 1)) / 100.0;
  const double limit = AtFirst(Arg(fc, 2)) / 100.0;
  if (n < 1 || !(step >= 0.001 && step <= 0.05) || !(limit >= 0.01 && limit <= 0.8))
    return Empty(fc, periodLine.m_nFirst);
  ARRAY_BE& r = NewResult(fc);
  SetRange(r, periodLine.m_nFirst + n - 1, periodLine.m_nEnd);
  const int f = std::max({r.m_nFirst, n - 1, 0}), end = r.ClampedEnd(Bars(fc));
  if (f >= end) return Done(fc);
  const KLineBar* bars = BarData(fc);
  float* v = r.m_values.data();
  bool rising = bars[f].close > bars[f - n + 1].close;
  double af = 0.0;
  auto startTrend = [&](int t) {
    // Bars are packed: fields are read by value, never bound to references.
    double e = rising ? bars[t].low : bars[t].high;
    for (int k = t - n + 1; k <= t; ++k) {
      double low = bars[k].low, high = bars[k].high;
      e = rising ? std::min(e, low) : std::max(e, high);
    }
    v[t] = static_cast<float>(e);
    af = 0.0;
  };
  startTrend(f);
  bool reverse = false;
  for (int b = f + 1; b < end; ++b) {
    if (reverse) {
      rising = !rising;
      reverse = false;
      startTrend(b);
      continue;
    }
    af = std::min(af + step, limit);
    double prev = v[b - 1];
    if (rising) v[b] = static_cast<float>(bars[b].high > bars[b - 1].high ? prev + af * (bars[b - 1].high - prev) : prev);
    else v[b] = static_cast<float>(bars[b].low < bars[b - 1].low ? prev + af * (bars[b - 1].low - prev) : prev);
    reverse = rising ? bars[b].close <= prev : bars[b].close >= prev;
  }
  return Done(fc);
}

namespace {

double Price(const KLineBar& bar, int which) {
  switch (which) {
    case 0: return bar.high;
    case 1: return bar.open;
    case 2: return bar.low;
    default: return bar.close;
  }
}

// Turning points of the zigzag with threshold x (a fraction).
std::vector<int> ZigPivots(const std::vector<double>& p, double x) {
  const int n = static_cast<int>(p.size());
  std::vector<int> pivots;
  int b = 0;
  for (int c = 1; c < n; ++c) {
    double d = (p[c] - p[b]) / p[b];
    int dir = d > x ? 1 : (d < -x ? -1 : 0);
    if (dir == 0) continue;
    int extreme = c;
    bool marked = false;
    for (int k = c + 1; k < n; ++k) {
      if (dir > 0 ? p[k] > p[extreme] : p[k] < p[extreme]) {
        extreme = k;
        continue;
      }
      double back = (p[k] - p[extreme]) / p[extreme];
      if (dir > 0 ? back < -x : back > x) {
        pivots.push_back(extreme);
        b = c = extreme;
        marked = true;
        break;
      }
    }
    if (marked) continue;
    // The move runs to the end: its extreme is the last turn, unless the last bar is still making
    // it; then the scan goes on from the next bar with the same base.
    if (extreme != n - 1) {
      pivots.push_back(extreme);
      break;
    }
  }
  return pivots;
}

}  // namespace

// zig(K, N): K picks high, open, low or close; a turn needs a move of N percent.
bool FormulaOps::Zig(CFormularCompute& fc) {
  if (!PopArgs(fc, 2)) return false;
  const int which = ToInt(At(Arg(fc, 0), 0));
  const double x = At(Arg(fc, 1), 0) / 100.0;
  const int nBars = Bars(fc);
  if (which < 0 || which > 3 || nBars == 0) return Empty(fc, 0);
  ARRAY_BE& r = NewResult(fc);
  SetRange(r, 0, nBars);
  std::vector<double> p(static_cast<size_t>(nBars));
  for (int i = 0; i < nBars; ++i) p[i] = Price(BarData(fc)[i], which);
  std::vector<int> vertices = ZigPivots(p, x);
  vertices.insert(vertices.begin(), 0);
  if (vertices.back() != nBars - 1) vertices.push_back(nBars - 1);
  r.m_values[0] = static_cast<float>(p[0]);
  for (size_t s = 1; s < vertices.size(); ++s) {
    int a = vertices[s - 1], b = vertices[s];
    for (int i = a + 1; i <= b; ++i)
      r.m_values[i] = static_cast<float>(p[a] + (p[b] - p[a]) * (i - a) / (b - a));
  }
  return Done(fc);
}

// finance(N): entry N of the finance table; entries without a source here, and indexes outside the
// table, are 0.
bool FormulaOps::Finance(CFormularCompute& fc) {
  if (!PopArgs(fc, 1)) return false;
  const ARRAY_BE& index = Arg(fc, 0);
  float f[3];
  std::memcpy(f, FinanceRecord(fc), sizeof(f));
  ARRAY_BE& r = NewResult(fc);
  SetRange(r, index.m_nFirst, index.m_nEnd);
  for (int i = index.ClampedFirst(); i < index.ClampedEnd(Bars(fc)); ++i) {
    switch (ToInt(index.m_values[i])) {
      case 1: r.m_values[i] = f[1]; break;
      case 7: r.m_values[i] = f[0]; break;
      case 10: r.m_values[i] = f[2] / 1000.0f; break;
      default: r.m_values[i] = 0.0f; break;
    }
  }
  return Done(fc);
}

// drawtext(C, P, 'text'): the text at (i, P(i)) for every bar where C is positive; no values.
bool FormulaOps::DrawText(CFormularCompute& fc) {
  if (!PopArgs(fc, 3)) return false;
  const ARRAY_BE &cond = Arg(fc, 0), &price = Arg(fc, 1), &text = Arg(fc, 2);
  ARRAY_BE& r = NewResult(fc);
  SetRange(r, cond.m_nFirst, cond.m_nEnd);
  r.m_strText = text.m_strText;
  for (int i = cond.ClampedFirst(); i < cond.ClampedEnd(Bars(fc)); ++i)
    if (cond.m_values[i] > 0.0f) r.m_loose.push_back({i, At(price, i)});
  return Done(fc);
}

// sumbars(X, A): how many bars, counting back from bar i, it takes for X to add up to A(i); all bars
// of the range when it never does.
bool FormulaOps::Sumbars(CFormularCompute& fc) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE &x = Arg(fc, 0), &a = Arg(fc, 1);
  ARRAY_BE& r = NewResult(fc);
  SetRange(r, x.m_nFirst, x.m_nEnd);
  const int first = x.ClampedFirst();
  for (int i = first; i < x.ClampedEnd(Bars(fc)); ++i) {
    double target = At(a, i), s = 0.0;
    int k = i;
    for (; k >= first; --k)
      if ((s += x.m_values[k]) >= target) break;
    r.m_values[i] = static_cast<float>(k >= first ? i - k + 1 : i - first + 1);
  }
  return Done(fc);
}
