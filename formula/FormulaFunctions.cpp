// Built-in functions: dispatch, element-wise functions and moving-window statistics.
// Lines hold 32-bit floats; sums over windows are taken in double before the result is stored.
#include <algorithm>
#include <cmath>

#include "formula/FormulaKeywords.h"
#include "formula/FormulaOps.h"
#include "formula/WindowExtreme.h"

using namespace fcode;

bool FormulaOps::Run(CFormularCompute& fc, int code) {
  switch (code) {
    case kFnMax: case kFnMin: return MaxMin(fc, code);
    case kFnMod: return Mod(fc);
    case kFnIf: return If(fc);
    case kFnAbs: case kFnExp: case kFnLog: case kFnSqrt: case kFnNot: case kFnSgn: return Unary(fc, code);
    case kFnPow: return Pow(fc);
    case kFnCross: return Cross(fc);
    case kFnMa: return Ma(fc);
    case kFnCount: return Count(fc);
    case kFnAvedev: case kFnDevsq: case kFnStd: case kFnStdp: case kFnVar: case kFnVarp: return Spread(fc, code);
    case kFnSlope: case kFnForcast: return Regression(fc, code);
    case kFnSum: return Sum(fc);
    case kFnRef: return Ref(fc);
    case kFnHhv: case kFnLlv: return Extreme(fc, code);
    case kFnHhvbars: case kFnLlvbars: return ExtremeBars(fc, code);
    case kFnEma: return Ema(fc);
    case kFnSma: return Sma(fc);
    case kFnMema: return Mema(fc);
    case kFnExpmema: return Expmema(fc);
    case kFnBarscount: case kFnBarslast: case kFnBarssince: return BarsCount(fc, code);
    case kFnBackset: return Backset(fc);
    case kFnSar: case kFnSarturn: return Sar(fc);
    case kFnZig: return Zig(fc);
    case kFnFinance: return Finance(fc);
    case kFnDrawtext: return DrawText(fc);
    case kFnSumbars: return Sumbars(fc);
    default: return NoOperation(fc, code);
  }
}

bool FormulaOps::Empty(CFormularCompute& fc, int first) {
  ARRAY_BE& r = NewResult(fc);
  first = std::clamp(first, 0, Bars(fc));
  r.m_nFirst = r.m_nEnd = first;
  return Done(fc);
}

// Functions the language accepts without an operation in this system: their arguments are used up
// and the result is an empty line, so the statement neither runs short nor passes an argument on.
bool FormulaOps::NoOperation(CFormularCompute& fc, int code) {
  int args = FormulaKeywords::ArgCount(code);
  if (!PopArgs(fc, args < 0 ? 1 : args)) return false;
  return Empty(fc, 0);
}

namespace {

// The result range [first, end) of two arguments, and the bars of it that lie on the series.
struct Common {
  int first, end, loopFirst, loopEnd;
};

Common CommonRange(const ARRAY_BE& a, const ARRAY_BE& b, int nBars) {
  Common c;
  c.first = std::max(a.m_nFirst, b.m_nFirst);
  c.end = std::min(a.m_nEnd, b.m_nEnd);
  c.loopFirst = std::max(c.first, 0);
  c.loopEnd = std::min(c.end, nBars);
  return c;
}


}  // namespace

bool FormulaOps::MaxMin(CFormularCompute& fc, int code) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE &a = Arg(fc, 0), &b = Arg(fc, 1);
  ARRAY_BE& r = NewResult(fc);
  Common c = CommonRange(a, b, Bars(fc));
  SetRange(r, c.first, c.end);
  for (int i = c.loopFirst; i < c.loopEnd; ++i) {
    float x = a.m_values[i], y = b.m_values[i];
    r.m_values[i] = code == kFnMax ? (x > y ? x : y) : (x < y ? x : y);
  }
  return Done(fc);
}

// Integer parts, truncating division, the sign of the dividend; a zero divisor repeats the previous
// bar's result as division does.
bool FormulaOps::Mod(CFormularCompute& fc) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE &a = Arg(fc, 0), &b = Arg(fc, 1);
  ARRAY_BE& r = NewResult(fc);
  Common c = CommonRange(a, b, Bars(fc));
  SetRange(r, c.first, c.end);
  for (int i = c.loopFirst; i < c.loopEnd; ++i) {
    double divisor = std::trunc(static_cast<double>(b.m_values[i]));
    if (divisor == 0.0) r.m_values[i] = i > c.loopFirst ? r.m_values[i - 1] : 0.0f;
    else r.m_values[i] = static_cast<float>(std::fmod(std::trunc(static_cast<double>(a.m_values[i])), divisor));
  }
  return Done(fc);
}

bool FormulaOps::If(CFormularCompute& fc) {
  if (!PopArgs(fc, 3)) return false;
  const ARRAY_BE &cond = Arg(fc, 0), &a = Arg(fc, 1), &b = Arg(fc, 2);
  ARRAY_BE& r = NewResult(fc);
  Common c = CommonRange(cond, a, Bars(fc));
  SetRange(r, c.first, c.end);
  for (int i = c.loopFirst; i < c.loopEnd; ++i) r.m_values[i] = cond.m_values[i] != 0.0f ? a.m_values[i] : At(b, i);
  return Done(fc);
}

bool FormulaOps::Unary(CFormularCompute& fc, int code) {
  if (!PopArgs(fc, 1)) return false;
  const ARRAY_BE& x = Arg(fc, 0);
  ARRAY_BE& r = NewResult(fc);
  SetRange(r, x.m_nFirst, x.m_nEnd);
  const int first = x.ClampedFirst(), end = x.ClampedEnd(Bars(fc));
  const float* in = x.m_values.data();
  float* out = r.m_values.data();
  switch (code) {
    case kFnAbs: for (int i = first; i < end; ++i) out[i] = std::fabs(in[i]); break;
    case kFnExp: for (int i = first; i < end; ++i) out[i] = std::exp(in[i]); break;
    case kFnLog: for (int i = first; i < end; ++i) out[i] = std::log(in[i]); break;  // natural logarithm
    case kFnSqrt: for (int i = first; i < end; ++i) out[i] = std::sqrt(in[i]); break;
    case kFnNot: for (int i = first; i < end; ++i) out[i] = in[i] == 0.0f ? 1.0f : 0.0f; break;
    default: for (int i = first; i < end; ++i) out[i] = in[i] > 0.0f ? 1.0f : (in[i] < 0.0f ? -1.0f : 0.0f); break;
  }
  return Done(fc);
}

bool FormulaOps::Pow(CFormularCompute& fc) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE &a = Arg(fc, 0), &b = Arg(fc, 1);
  ARRAY_BE& r = NewResult(fc);
  SetRange(r, a.m_nFirst, a.m_nEnd);
  for (int i = a.ClampedFirst(); i < a.ClampedEnd(Bars(fc)); ++i) r.m_values[i] = std::pow(a.m_values[i], At(b, i));
  return Done(fc);
}

// 1 where A moves from below B to above it. The first bar of the range has no bar before it in the
// range, so it is never a cross.
bool FormulaOps::Cross(CFormularCompute& fc) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE &a = Arg(fc, 0), &b = Arg(fc, 1);
  ARRAY_BE& r = NewResult(fc);
  Common c = CommonRange(a, b, Bars(fc));
  SetRange(r, c.first, c.end);
  if (!r.HasValidRange(Bars(fc))) return Done(fc);
  const float *x = a.m_values.data(), *y = b.m_values.data();
  for (int i = c.first + 1; i < c.end; ++i)
    r.m_values[i] = (x[i - 1] < y[i - 1] && x[i] > y[i]) ? 1.0f : 0.0f;
  return Done(fc);
}

namespace {

// Bars i of a window statistic: [first + n - 1, end) of the argument, only where a whole window of n
// bars lies on the series.
struct Window {
  int first, end, loopFirst, loopEnd;
};

Window WindowRange(const ARRAY_BE& x, int n, int nBars) {
  Window w;
  w.first = x.m_nFirst + n - 1;
  w.end = x.m_nEnd;
  w.loopFirst = std::max({w.first, n - 1, 0});
  w.loopEnd = std::min(w.end, nBars);
  return w;
}

double WindowSum(const float* v, int i, int n) {
  double s = 0.0;
  for (int k = i - n + 1; k <= i; ++k) s += v[k];
  return s;
}

}  // namespace

bool FormulaOps::Ma(CFormularCompute& fc) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE& x = Arg(fc, 0);
  const int n = ToInt(At(Arg(fc, 1), 0));
  if (n < 1) return Empty(fc, x.m_nFirst);
  ARRAY_BE& r = NewResult(fc);
  Window w = WindowRange(x, n, Bars(fc));
  SetRange(r, w.first, w.end);
  const float* v = x.m_values.data();
  for (int i = w.loopFirst; i < w.loopEnd; ++i) r.m_values[i] = static_cast<float>(WindowSum(v, i, n) / n);
  return Done(fc);
}

// Non-zero values in the window. A period of 0 keeps the whole range and gives i + 1 on bar i.
bool FormulaOps::Count(CFormularCompute& fc) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE& x = Arg(fc, 0);
  const int n = ToInt(AtFirst(Arg(fc, 1)));
  if (n < 0) return Empty(fc, x.m_nFirst);
  ARRAY_BE& r = NewResult(fc);
  if (n == 0) {
    SetRange(r, x.m_nFirst, x.m_nEnd);
    if (r.HasValidRange(Bars(fc)))
      for (int i = r.m_nFirst; i < r.m_nEnd; ++i) r.m_values[i] = static_cast<float>(i + 1);
    return Done(fc);
  }
  Window w = WindowRange(x, n, Bars(fc));
  SetRange(r, w.first, w.end);
  if (!r.HasValidRange(Bars(fc))) return Done(fc);
  const float* v = x.m_values.data();
  for (int i = w.loopFirst; i < w.loopEnd; ++i) {
    int count = 0;
    for (int k = i - n + 1; k <= i; ++k) count += v[k] != 0.0f;
    r.m_values[i] = static_cast<float>(count);
  }
  return Done(fc);
}

// avedev, devsq, std, stdp, var and varp over the window of N.
bool FormulaOps::Spread(CFormularCompute& fc, int code) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE& x = Arg(fc, 0);
  const int n = ToInt(AtFirst(Arg(fc, 1)));
  // var divides by N - 1, so it needs two bars like std, devsq and varp.
  const int least = (code == kFnAvedev || code == kFnStdp) ? 1 : 2;
  if (n < least) return Empty(fc, x.m_nFirst);
  ARRAY_BE& r = NewResult(fc);
  Window w = WindowRange(x, n, Bars(fc));
  SetRange(r, w.first, w.end);
  if (code != kFnAvedev && !r.HasValidRange(Bars(fc))) return Done(fc);
  const float* v = x.m_values.data();
  const double dn = n;
  for (int i = w.loopFirst; i < w.loopEnd; ++i) {
    double result = 0.0;
    if (code == kFnAvedev || code == kFnDevsq) {
      double mean = WindowSum(v, i, n) / dn, acc = 0.0;
      for (int k = i - n + 1; k <= i; ++k) acc += code == kFnAvedev ? std::fabs(v[k] - mean) : (v[k] - mean) * (v[k] - mean);
      result = code == kFnAvedev ? acc / dn : acc;
    } else {
      double s1 = 0.0, s2 = 0.0;
      for (int k = i - n + 1; k <= i; ++k) {
        s1 += v[k];
        s2 += static_cast<double>(v[k]) * v[k];
      }
      double spread = dn * s2 - s1 * s1;
      switch (code) {
        case kFnStd: result = std::sqrt(std::fabs(spread) / dn / (dn - 1)); break;
        case kFnStdp: result = std::sqrt(std::max(spread, 0.0) / dn / dn); break;  // no root of a rounding minus
        case kFnVar: result = spread / dn / (dn - 1); break;
        default: result = spread / dn / dn; break;
      }
    }
    r.m_values[i] = static_cast<float>(result);
  }
  return Done(fc);
}

// Least-squares line of X against the bar index over the window: slope, or its value at bar i.
bool FormulaOps::Regression(CFormularCompute& fc, int code) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE& x = Arg(fc, 0);
  const int n = ToInt(At(Arg(fc, 1), 0));
  if (n < 1) return Empty(fc, x.m_nFirst);
  ARRAY_BE& r = NewResult(fc);
  Window w = WindowRange(x, n, Bars(fc));
  SetRange(r, w.first, w.end);
  const float* v = x.m_values.data();
  for (int i = w.loopFirst; i < w.loopEnd; ++i) {
    double kMean = i - (n - 1) / 2.0, num = 0.0, den = 0.0;
    for (int k = i - n + 1; k <= i; ++k) {
      num += v[k] * (k - kMean);
      den += (k - kMean) * (k - kMean);
    }
    double slope = num / (den == 0.0 ? 1.0 : den);  // one bar: a flat line
    double mean = WindowSum(v, i, n) / n;
    r.m_values[i] = static_cast<float>(code == kFnSlope ? slope : mean - slope * kMean + slope * i);
  }
  return Done(fc);
}

// A period of 0 is the running sum; otherwise each bar sums its own window of N(i) (at least 1).
bool FormulaOps::Sum(CFormularCompute& fc) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE &x = Arg(fc, 0), &period = Arg(fc, 1);
  const int n = ToInt(At(period, 0));
  ARRAY_BE& r = NewResult(fc);
  const float* v = x.m_values.data();
  if (n == 0) {
    SetRange(r, x.m_nFirst, x.m_nEnd);
    double s = 0.0;
    for (int i = x.ClampedFirst(); i < x.ClampedEnd(Bars(fc)); ++i) r.m_values[i] = static_cast<float>(s += v[i]);
    return Done(fc);
  }
  SetRange(r, x.m_nFirst + n - 1, x.m_nEnd);
  for (int i = r.ClampedFirst(); i < r.ClampedEnd(Bars(fc)); ++i) {
    int width = std::max(ToInt(At(period, i)), 1);
    double s = 0.0;
    for (int k = std::max(i - width + 1, 0); k <= i; ++k) s += v[k];
    r.m_values[i] = static_cast<float>(s);
  }
  return Done(fc);
}

// X N bars back. A period of 0 or less refers to the bar before; bars too early refer to bar 0.
bool FormulaOps::Ref(CFormularCompute& fc) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE &x = Arg(fc, 0), &period = Arg(fc, 1);
  ARRAY_BE& r = NewResult(fc);
  SetRange(r, ToInt(static_cast<float>(x.m_nFirst) + At(period, 0)), x.m_nEnd);
  for (int i = r.ClampedFirst(); i < r.ClampedEnd(Bars(fc)); ++i) {
    int k = std::max(ToInt(At(period, i)), 1);
    r.m_values[i] = i >= k ? x.m_values[i - k] : x.m_values[0];
  }
  return Done(fc);
}

// hhv and llv: the extreme of the window of N(i), of everything since the first bar while the range
// is shorter than that, or of everything with a period of 0.
bool FormulaOps::Extreme(CFormularCompute& fc, int code) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE &x = Arg(fc, 0), &period = Arg(fc, 1);
  const int n = ToInt(At(period, 0));
  if (n < 0) return Empty(fc, x.m_nFirst);
  ARRAY_BE& r = NewResult(fc);
  SetRange(r, x.m_nFirst, x.m_nEnd);
  if (!r.HasValidRange(Bars(fc))) return Done(fc);
  if (code == kFnHhv) WindowExtreme<true>(fc, x, period, n, r);
  else WindowExtreme<false>(fc, x, period, n, r);
  return Done(fc);
}

// The window of bar i runs from the range's first bar while the range is shorter than the period N(i)
// (at least 1), else over the last N(i) bars. One period over a range without NaN takes
// FixedWindowExtreme; anything else a queue of candidate bars, which gives the same in one pass.
template <bool kHigh>
void FormulaOps::WindowExtreme(CFormularCompute& fc, const ARRAY_BE& x, const ARRAY_BE& period, int n, ARRAY_BE& r) {
  using Rule = ExtremeRule<float, kHigh>;
  const float* v = x.m_values.data();
  const float* p = period.m_values.data();
  float* out = r.m_values.data();
  const int first = r.m_nFirst, end = r.m_nEnd;
  if (first >= end) return;
  if (n == 0) {
    float running = v[first];
    for (int i = first; i < end; ++i) out[i] = running = Rule::Combine(running, v[i]);
    return;
  }
  auto window = [p](int i) { return std::max(ToInt(p[i]), 1); };
  // One period value on every bar (a constant or a parameter, the usual case) and no NaN: a plain
  // comparison pass that compiles to vector code.
  const float p0 = p[first];
  int irregular = 0;
  for (int i = first; i < end; ++i) irregular |= (p[i] != p0) | (v[i] != v[i]);
  const size_t bars = static_cast<size_t>(Bars(fc));
  if (irregular == 0) {
    const int m = window(first);
    if (fc.m_scratchValues.size() < 2 * bars) fc.m_scratchValues.resize(2 * bars);
    FixedWindowExtreme<float, kHigh>(v, first, end, m, out, fc.m_scratchValues.data(), fc.m_scratchValues.data() + bars);
    return;
  }
  // Candidates, oldest first: each is strictly better than every later one (a later tie stays behind
  // the older bar) and a NaN never joins. While the windows move forward every bar enters and leaves
  // once; a window that reaches further back than the one before rebuilds the queue.
  if (fc.m_scratch.size() < bars) fc.m_scratch.resize(bars);
  int* q = fc.m_scratch.data();
  int head = 0, tail = 0, lastLo = first;
  auto push = [&](int k) {
    if (v[k] != v[k]) return;
    while (tail > head && Rule::Better(v[k], v[q[tail - 1]])) --tail;
    q[tail++] = k;
  };
  for (int i = first; i < end; ++i) {
    const int w = window(i);
    const int lo = i - first < w ? first : i - w + 1;
    if (lo < lastLo) {
      head = tail = 0;
      for (int k = lo; k < i; ++k) push(k);
    }
    lastLo = lo;
    push(i);
    while (head < tail && q[head] < lo) ++head;
    out[i] = (v[lo] != v[lo] || head == tail) ? v[lo] : v[q[head]];
  }
}

// hhvbars and llvbars: bars since the extreme, found with a running index that jumps to the current
// bar once the extreme has left the window.
bool FormulaOps::ExtremeBars(CFormularCompute& fc, int code) {
  if (!PopArgs(fc, 2)) return false;
  const ARRAY_BE& x = Arg(fc, 0);
  int n = ToInt(At(Arg(fc, 1), 0));
  if (n == 0) n = Bars(fc);
  ARRAY_BE& r = NewResult(fc);
  SetRange(r, x.m_nFirst, x.m_nEnd);
  const float* v = x.m_values.data();
  const int first = x.ClampedFirst(), end = x.ClampedEnd(Bars(fc));
  int p = first;
  for (int i = first; i < end; ++i) {
    if (i - p < n) {
      if (code == kFnHhvbars ? v[i] > v[p] : v[i] < v[p]) p = i;
    } else {
      p = i;
    }
    r.m_values[i] = static_cast<float>(i - p);
  }
  return Done(fc);
}
