// The evaluation loop, operand fetching, assignments and operators of CFormularCompute.
#include <cmath>
#include <cstring>
#include <ctime>

#include "common/DateTime.h"
#include "formula/FormulaKeywords.h"
#include "formula/FormulaOps.h"
#include "formula/FormularCompute.h"

int CFormularCompute::Evaluate() {
  if (m_bCompiled) ResetLines();
  else CompileStatements();
  RunCodes();
  return 0;
}

int CFormularCompute::Evaluate(int nBars, const KLineBar* pBars) {
  m_nBars = (nBars > 0 && pBars != nullptr) ? nBars : 0;
  m_pBars = pBars;
  return Evaluate();
}

// The lines as the compiler left them, sized for the current bars: what a run starts from.
void CFormularCompute::ResetLines() {
  for (int k = 0; k < m_nVarCount; ++k) m_lineVar[static_cast<size_t>(k)].Reset(m_nBars);
  for (int k = 0; k < m_nOutCount; ++k) {
    ARRAY_BE& line = m_lineOut[static_cast<size_t>(k)];
    const COLORREF color = line.m_color;
    const int style = line.m_nStyle;
    const short thick = line.m_nThick;
    line.Reset(m_nBars);
    line.m_color = color;
    line.m_nStyle = style;
    line.m_nThick = thick;
  }
}

void CFormularCompute::RunCodes() {
  m_seriesFetched = 0;  // the bars may have changed since the last run
  if (m_seriesLine.empty()) m_seriesLine.resize(fcode::kCapital - fcode::kOpen + 1);
  size_t count = m_statementStart.size();
  for (size_t s = 0; s < count; ++s) {
    size_t begin = static_cast<size_t>(m_statementStart[s]);
    size_t end = s + 1 < count ? static_cast<size_t>(m_statementStart[s + 1]) : m_codes.size();
    if (s + 1 < count) {
      size_t next = s + 2 < count ? static_cast<size_t>(m_statementStart[s + 2]) : m_codes.size();
      if (RunSmaPair(begin, end, next)) {
        ++s;
        continue;
      }
    }
    RunStatement(begin, end);
  }
}

// Each statement starts with an empty operand stack; one that runs short stops with no output and
// leaves nothing behind for the next statement.
void CFormularCompute::RunStatement(size_t begin, size_t end) {
  m_listCodes.clear();
  m_nTempCount = 0;
  RunCodes(begin, end);
  m_listCodes.clear();
  m_nTempCount = 0;
}

// Runs codes [begin, end) of a statement; false when the statement stops.
bool CFormularCompute::RunCodes(size_t begin, size_t end) {
  for (size_t i = begin; i < end; ++i) {
    int code = m_codes[i];
    if (code >= fcode::kZero) {
      m_listCodes.push_back(code);
      continue;
    }
    if (code == fcode::kFnEma && i + 3 < end && m_codes[i + 1] >= fcode::kZero && m_codes[i + 2] >= fcode::kZero &&
        m_codes[i + 3] == fcode::kFnEma) {
      // ema(..) and then ema(X, N) of two plain operands: both in one pass.
      if (!FormulaOps::EmaPair(*this, m_codes[i + 2], m_codes[i + 1])) return false;
      i += 3;
      continue;
    }
    if (!RunOperation(code)) return false;
  }
  return true;
}

// "K:sma(..); D:sma(K, N, M);": a statement whose last operation smooths into an output line, and a
// next statement that only smooths that line again into another, with plain operands. Both lines come
// from one pass over the bars, so that their two chains of divisions overlap; they are the lines the
// two statements give one after the other. False, with nothing run, for statements of another shape.
bool CFormularCompute::RunSmaPair(size_t begin, size_t mid, size_t end) {
  auto isOut = [this](int code) { return code >= fcode::kOutBase && code < fcode::kOutBase + m_nOutCount; };
  if (mid - begin < 4 || end - mid != 6) return false;
  const int* first = &m_codes[mid - 3];
  const int* second = &m_codes[mid];
  const int outK = first[1], outD = second[4];
  if (first[0] != fcode::kFnSma || !isOut(outK) || first[2] != fcode::kOutAssign) return false;
  if (second[2] != outK || second[3] != fcode::kFnSma || !isOut(outD) || outD == outK ||
      second[5] != fcode::kOutAssign)
    return false;
  const int m = second[0], n = second[1];  // operands in reverse: the last argument first
  if (m < fcode::kZero || n < fcode::kZero || m == outK || n == outK || m == outD || n == outD) return false;

  m_listCodes.clear();
  m_nTempCount = 0;
  const bool fused = RunCodes(begin, mid - 3) && FormulaOps::SmaPair(*this, outK, outD, n, m);
  m_listCodes.clear();
  m_nTempCount = 0;
  // The first statement stopped before its smoothing: the second runs on its own, as it would.
  if (!fused) RunStatement(mid, end);
  return true;
}

bool CFormularCompute::RunOperation(int code) {
  switch (code) {
    case fcode::kOutAssign: return AssignOutput();
    case fcode::kVarAssign: return AssignVariable();
    case fcode::kOr: case fcode::kAnd:
    case fcode::kGreater: case fcode::kLess: case fcode::kGreaterEq: case fcode::kLessEq:
    case fcode::kEqual: case fcode::kNotEqual:
    case fcode::kAdd: case fcode::kSub: case fcode::kMul: case fcode::kDiv:
    case fcode::kMulNeg: case fcode::kDivNeg:
      return BinaryOperator(code);
    default:
      if (fcode::IsFunction(code)) return FormulaOps::Run(*this, code);
      return true;  // "(", ")" and "," carry no operation
  }
}

bool CFormularCompute::Pop(int& code) {
  if (m_listCodes.empty()) return false;
  code = m_listCodes.back();
  m_listCodes.pop_back();
  return true;
}

bool CFormularCompute::PopArgs(int count) {
  for (int k = 0; k < count; ++k) {
    int code;
    if (!Pop(code)) return false;
    m_argLine[static_cast<size_t>(k)] = &Operand(code, m_args[static_cast<size_t>(k)]);
  }
  return true;
}

// What FetchOperand would fill a line with, without the copy where the line already exists: a
// variable or output line as it stands, a bar series converted once per run, a constant filled once
// per bar count. Results go to the
// temporaries only, so a line read here never changes while an operation reads it.
const ARRAY_BE& CFormularCompute::Operand(int code, ARRAY_BE& spare) {
  if (code >= fcode::kVarBase && code < fcode::kVarBase + m_nVarCount)
    return m_lineVar[static_cast<size_t>(code - fcode::kVarBase)];
  if (code >= fcode::kOutBase && code < fcode::kOutBase + m_nOutCount)
    return m_lineOut[static_cast<size_t>(code - fcode::kOutBase)];
  if (code >= fcode::kOpen && code <= fcode::kCapital) {
    const unsigned bit = 1u << (code - fcode::kOpen);
    ARRAY_BE& series = m_seriesLine[static_cast<size_t>(code - fcode::kOpen)];
    if ((m_seriesFetched & bit) == 0) {
      FetchOperand(code, series);
      m_seriesFetched |= bit;
    }
    return series;
  }
  const bool isFloat = code >= fcode::kFloatBase && code < fcode::kFloatBase + static_cast<int>(m_fConst.size());
  const bool isInt = code >= fcode::kIntBase && code < fcode::kIntBase + static_cast<int>(m_nConst.size());
  if (isFloat || isInt) {
    if (m_nConstBars != m_nBars) {
      m_constLine.resize(m_fConst.size() + m_nConst.size());
      m_constFetched.assign(m_constLine.size(), 0);
      m_nConstBars = m_nBars;
    }
    const size_t k = isFloat ? static_cast<size_t>(code - fcode::kFloatBase)
                             : m_fConst.size() + static_cast<size_t>(code - fcode::kIntBase);
    if (!m_constFetched[k]) {
      FetchOperand(code, m_constLine[k]);
      m_constFetched[k] = 1;
    }
    return m_constLine[k];
  }
  FetchOperand(code, spare);
  return spare;
}

ARRAY_BE& CFormularCompute::NewTemp() {
  m_nPendingTemp = m_nTempCount;
  if (static_cast<int>(m_lineTemp.size()) <= m_nPendingTemp) m_lineTemp.resize(static_cast<size_t>(m_nPendingTemp) + 1);
  ARRAY_BE& line = m_lineTemp[static_cast<size_t>(m_nPendingTemp)];
  line.Reset(m_nBars);
  return line;
}

void CFormularCompute::PushResult() {
  m_listCodes.push_back(fcode::kTempBase + m_nPendingTemp);
  m_nTempCount = m_nPendingTemp + 1;
}

void CFormularCompute::FetchOperand(int code, ARRAY_BE& line) {
  line.Reset(m_nBars);
  line.m_nEnd = m_nBars;
  auto fill = [&](float v) { std::fill(line.m_values.begin(), line.m_values.end(), v); };
  if (code == fcode::kZero) return;
  if (code >= fcode::kOpen && code <= fcode::kCapital) {
    FetchSeries(code, line);
  } else if (code >= fcode::kVarBase && code < fcode::kVarBase + m_nVarCount) {
    line.CopyFrom(m_lineVar[static_cast<size_t>(code - fcode::kVarBase)]);
  } else if (code >= fcode::kOutBase && code < fcode::kOutBase + m_nOutCount) {
    line.CopyFrom(m_lineOut[static_cast<size_t>(code - fcode::kOutBase)]);
  } else if (code >= fcode::kFloatBase && code < fcode::kFloatBase + static_cast<int>(m_fConst.size())) {
    fill(m_fConst[static_cast<size_t>(code - fcode::kFloatBase)]);
  } else if (code >= fcode::kIntBase && code < fcode::kIntBase + static_cast<int>(m_nConst.size())) {
    fill(static_cast<float>(m_nConst[static_cast<size_t>(code - fcode::kIntBase)]));
  } else if (code >= fcode::kStringBase && code < fcode::kStringBase + static_cast<int>(m_strConst.size())) {
    line.m_strText = m_strConst[static_cast<size_t>(code - fcode::kStringBase)];
  } else if (code >= fcode::kTempBase && code == fcode::kTempBase + m_nTempCount - 1) {
    // A temporary is used once: take it over and release its slot (temporaries form a stack).
    ARRAY_BE& temp = m_lineTemp[static_cast<size_t>(m_nTempCount - 1)];
    std::swap(line, temp);
    --m_nTempCount;
  } else {
    line.m_nEnd = 0;  // no data source in this system: an empty line
  }
}

void CFormularCompute::FetchSeries(int code, ARRAY_BE& line) {
  float* out = line.m_values.data();
  const KLineBar* bars = m_pBars;
  switch (code) {
    case fcode::kOpen: for (int i = 0; i < m_nBars; ++i) out[i] = static_cast<float>(bars[i].open); return;
    case fcode::kClose: for (int i = 0; i < m_nBars; ++i) out[i] = static_cast<float>(bars[i].close); return;
    case fcode::kHigh: for (int i = 0; i < m_nBars; ++i) out[i] = static_cast<float>(bars[i].high); return;
    case fcode::kLow: for (int i = 0; i < m_nBars; ++i) out[i] = static_cast<float>(bars[i].low); return;
    case fcode::kAmount: for (int i = 0; i < m_nBars; ++i) out[i] = static_cast<float>(bars[i].amount); return;
    case fcode::kVol: for (int i = 0; i < m_nBars; ++i) out[i] = static_cast<float>(bars[i].volume); return;
    case fcode::kWeekday: case fcode::kDay: case fcode::kMonth: case fcode::kYear:
    case fcode::kHour: case fcode::kMinute:
      FetchTimeField(code, line);
      return;
    case fcode::kCapital: {
      float f0;
      std::memcpy(&f0, m_finance.data(), sizeof(f0));
      std::fill(line.m_values.begin(), line.m_values.end(), f0 / 100.0f);
      return;
    }
    default:
      line.m_nEnd = 0;  // advance, decline and the index and order series have no source here
      return;
  }
}

void CFormularCompute::FetchTimeField(int code, ARRAY_BE& line) {
  // What a bar whose time the calendar cannot convert gets.
  const float failed = (code == fcode::kWeekday || code == fcode::kHour || code == fcode::kMinute) ? -1.0f : 0.0f;
  for (int i = 0; i < m_nBars; ++i) {
    struct tm fields;
    if (!MarketCalendarTime(m_pBars[i].time, fields)) {
      line.m_values[static_cast<size_t>(i)] = failed;
      continue;
    }
    int v = 0;
    switch (code) {
      case fcode::kWeekday: v = fields.tm_wday; break;
      case fcode::kDay: v = fields.tm_mday; break;
      case fcode::kMonth: v = fields.tm_mon + 1; break;
      case fcode::kYear: v = fields.tm_year + 1900; break;
      case fcode::kHour: v = fields.tm_hour; break;
      default: v = fields.tm_min; break;
    }
    line.m_values[static_cast<size_t>(i)] = static_cast<float>(v);
  }
}

// ":": the output line takes the value's range, values, text, second attribute and points; its own
// colour, style and thickness stay.
bool CFormularCompute::AssignOutput() {
  int target, value;
  if (!Pop(target) || !Pop(value)) return false;
  if (target < fcode::kOutBase || target >= fcode::kOutBase + m_nOutCount) return false;
  ARRAY_BE& src = m_args[0];
  FetchOperand(value, src);
  AssignResult(src, target);
  return true;
}

void CFormularCompute::AssignResult(ARRAY_BE& src, int target) {
  ARRAY_BE& out = m_lineOut[static_cast<size_t>(target - fcode::kOutBase)];
  out.m_nFirst = src.m_nFirst;
  out.m_nEnd = src.m_nEnd;
  out.m_values.swap(src.m_values);
  out.m_strText = src.m_strText;
  out.m_nAttr2 = src.m_nAttr2;
  out.m_loose.swap(src.m_loose);
}

// ":=": the variable takes everything from a value with a valid range, only the range otherwise.
bool CFormularCompute::AssignVariable() {
  int target, value;
  if (!Pop(target) || !Pop(value)) return false;
  if (target < fcode::kVarBase || target >= fcode::kVarBase + m_nVarCount) return false;
  ARRAY_BE& src = m_args[0];
  FetchOperand(value, src);
  ARRAY_BE& var = m_lineVar[static_cast<size_t>(target - fcode::kVarBase)];
  if (src.HasValidRange(m_nBars)) {
    std::swap(var, src);
  } else {
    var.m_nFirst = src.m_nFirst;
    var.m_nEnd = src.m_nEnd;
  }
  return true;
}

bool CFormularCompute::BinaryOperator(int code) {
  if (!PopArgs(2)) return false;
  const ARRAY_BE& a = *m_argLine[0];
  const ARRAY_BE& b = *m_argLine[1];
  ARRAY_BE& r = NewTemp();
  r.m_nFirst = std::max(a.m_nFirst, b.m_nFirst);
  r.m_nEnd = std::min(a.m_nEnd, b.m_nEnd);
  const float* x = a.m_values.data();
  const float* y = b.m_values.data();
  float* out = r.m_values.data();
  const int first = r.ClampedFirst(), end = r.ClampedEnd(m_nBars);
  const bool arithmetic = code >= fcode::kAdd;
  if (arithmetic) {
    r.m_strText = b.m_strText.IsEmpty() ? a.m_strText : b.m_strText;
    r.m_nStyle = std::max(a.m_nStyle, b.m_nStyle);
  } else if (!r.HasValidRange(m_nBars)) {
    PushResult();  // comparisons and logic on no valid range: the range and no values
    return true;
  }
  switch (code) {
    case fcode::kAdd: for (int i = first; i < end; ++i) out[i] = x[i] + y[i]; break;
    case fcode::kSub: for (int i = first; i < end; ++i) out[i] = x[i] - y[i]; break;
    case fcode::kMul: for (int i = first; i < end; ++i) out[i] = x[i] * y[i]; break;
    case fcode::kMulNeg: for (int i = first; i < end; ++i) out[i] = -(x[i] * y[i]); break;
    case fcode::kDiv:
    case fcode::kDivNeg: {
      // A zero divisor repeats the previous bar's result (0 on the first bar).
      const float sign = code == fcode::kDiv ? 1.0f : -1.0f;
      for (int i = first; i < end; ++i)
        out[i] = y[i] != 0.0f ? sign * (x[i] / y[i]) : (i > first ? out[i - 1] : 0.0f);
      break;
    }
    case fcode::kGreater: for (int i = first; i < end; ++i) out[i] = x[i] > y[i] ? 1.0f : 0.0f; break;
    case fcode::kLess: for (int i = first; i < end; ++i) out[i] = x[i] < y[i] ? 1.0f : 0.0f; break;
    case fcode::kGreaterEq: for (int i = first; i < end; ++i) out[i] = x[i] >= y[i] ? 1.0f : 0.0f; break;
    case fcode::kLessEq: for (int i = first; i < end; ++i) out[i] = x[i] <= y[i] ? 1.0f : 0.0f; break;
    case fcode::kEqual: for (int i = first; i < end; ++i) out[i] = std::fabs(x[i] - y[i]) < 1e-05f ? 1.0f : 0.0f; break;
    case fcode::kNotEqual: for (int i = first; i < end; ++i) out[i] = std::fabs(x[i] - y[i]) > 1e-05f ? 1.0f : 0.0f; break;
    case fcode::kAnd: for (int i = first; i < end; ++i) out[i] = (x[i] != 0.0f && y[i] != 0.0f) ? 1.0f : 0.0f; break;
    case fcode::kOr: for (int i = first; i < end; ++i) out[i] = (x[i] != 0.0f || y[i] != 0.0f) ? 1.0f : 0.0f; break;
    default: break;
  }
  PushResult();
  return true;
}
