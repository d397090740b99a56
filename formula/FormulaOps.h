#pragma once
// The built-in functions of the formula language. Each pops its arguments (the first argument first),
// computes one result line into the next temporary and pushes it. Every function returns false when
// the operand stack runs short, which stops the statement.
#include <cmath>

#include "formula/FormularCompute.h"

class FormulaOps {
 public:
  static bool Run(CFormularCompute& fc, int code);
  // Two ema calls in a row, the second on the compiled operands secondX and secondPeriod.
  static bool EmaPair(CFormularCompute& fc, int secondX, int secondPeriod);
  // sma(X, N, M) into output line outK, and sma(K, secondN, secondM) of that line into output line
  // outD, as the two assignments would leave them. False when the operand stack runs short.
  static bool SmaPair(CFormularCompute& fc, int outK, int outD, int secondN, int secondM);

 private:
  static void SetRange(ARRAY_BE& r, int first, int end) {
    r.m_nFirst = first;
    r.m_nEnd = end;
  }
  // Element-wise (FormulaFunctions.cpp).
  static bool MaxMin(CFormularCompute& fc, int code);
  static bool Mod(CFormularCompute& fc);
  static bool If(CFormularCompute& fc);
  static bool Unary(CFormularCompute& fc, int code);
  static bool Pow(CFormularCompute& fc);
  static bool Cross(CFormularCompute& fc);
  // Moving windows (FormulaFunctions.cpp).
  static bool Ma(CFormularCompute& fc);
  static bool Count(CFormularCompute& fc);
  static bool Spread(CFormularCompute& fc, int code);
  static bool Regression(CFormularCompute& fc, int code);
  static bool Sum(CFormularCompute& fc);
  static bool Ref(CFormularCompute& fc);
  static bool Extreme(CFormularCompute& fc, int code);
  template <bool kHigh>
  static void WindowExtreme(CFormularCompute& fc, const ARRAY_BE& x, const ARRAY_BE& period, int n, ARRAY_BE& r);
  static bool ExtremeBars(CFormularCompute& fc, int code);
  // Smoothing, bar counting and the rest (FormulaFunctionsSeries.cpp).
  static bool Ema(CFormularCompute& fc);
  static void EmaLine(const ARRAY_BE& x, const ARRAY_BE& period, ARRAY_BE& r, int nBars);
  template <typename Step>
  static bool Smooth(CFormularCompute& fc, Step step);
  static bool Sma(CFormularCompute& fc);
  static bool Mema(CFormularCompute& fc);
  static bool Expmema(CFormularCompute& fc);
  static bool BarsCount(CFormularCompute& fc, int code);
  static bool Backset(CFormularCompute& fc);
  static bool Sar(CFormularCompute& fc);
  static bool Zig(CFormularCompute& fc);
  static bool Finance(CFormularCompute& fc);
  static bool DrawText(CFormularCompute& fc);
  static bool Sumbars(CFormularCompute& fc);
  static bool NoOperation(CFormularCompute& fc, int code);

  // Helpers shared by both files.
  static const ARRAY_BE& Arg(const CFormularCompute& fc, int k) { return *fc.m_argLine[static_cast<size_t>(k)]; }
  static int Bars(const CFormularCompute& fc) { return fc.m_nBars; }
  static const KLineBar* BarData(const CFormularCompute& fc) { return fc.m_pBars; }
  static const unsigned char* FinanceRecord(const CFormularCompute& fc) { return fc.m_finance.data(); }
  static ARRAY_BE& NewResult(CFormularCompute& fc) { return fc.NewTemp(); }
  static bool Done(CFormularCompute& fc) {
    fc.PushResult();
    return true;
  }
  static bool PopArgs(CFormularCompute& fc, int n) { return fc.PopArgs(n); }
  // A result with no values at the argument's first bar (kept on the bars).
  static bool Empty(CFormularCompute& fc, int first);

 public:
  // A period or index from a line value: truncated toward zero, NaN as 0, kept far from int limits.
  static int ToInt(float v) {
    if (!(v == v)) return 0;
    if (v > 1.0e9f) return 1000000000;
    if (v < -1.0e9f) return -1000000000;
    return static_cast<int>(v);
  }
  // Value of a line on bar i, 0 when the bar is not in its array.
  static float At(const ARRAY_BE& line, int i) {
    return (i >= 0 && static_cast<size_t>(i) < line.m_values.size()) ? line.m_values[static_cast<size_t>(i)] : 0.0f;
  }
  // Value on the line's first valid bar.
  static float AtFirst(const ARRAY_BE& line) { return At(line, line.m_nFirst); }
};
