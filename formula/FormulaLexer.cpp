// The lexer of one statement and the line-style pass that follows it.
#include <cstdlib>
#include <climits>

#include "formula/FormulaKeywords.h"
#include "formula/FormularCompute.h"

namespace {

// Measured in bytes, so each double-byte character counts as two.
constexpr int kMaxNameLength = 36;

// A byte in this range starts a double-byte character; it is unmapped in the class table, so it
// already reads as a name character.
bool IsLeadByte(unsigned char ch) { return ch >= 0x81 && ch <= 0xFE; }

// Covers the three ranges ApplyLineStyles removes from the tokens; which range a code falls in
// decides whether it sets style, colour or thickness.
bool IsStyleKeyword(int code) {
  return (code >= fcode::kStyleFirst && code <= fcode::kStyleLast) ||
         (code >= fcode::kColorFirst && code <= fcode::kColorLast) ||
         (code >= fcode::kThickFirst && code <= fcode::kThickLast);
}

// Returns the first non-blank index at or after e, or the text's length.
int SkipSpaces(const std::string& s, int e) {
  while (e < static_cast<int>(s.size()) && FormulaKeywords::CharClass(static_cast<unsigned char>(s[e])) == kCharSpace) ++e;
  return e;
}

}  // namespace

// Tokens and their source offsets are kept in parallel; every push and erase touches both, so
// m_tokenPos[i] is the error position for m_tokens[i].
void CFormularCompute::PushToken(int code, int pos) {
  m_tokens.push_back(code);
  m_tokenPos.push_back(pos);
}

// Arrays grow only when the count passes their size, so lines of earlier statements keep their
// storage. A name that already exists is repointed to the new code, kOutBase + index, instead of
// being added twice; later references resolve to the latest line.
int CFormularCompute::NewOutputLine(const std::string& name) {
  int index = m_nOutCount++;
  if (static_cast<int>(m_lineOut.size()) < m_nOutCount) {
    m_lineOut.resize(static_cast<size_t>(m_nOutCount));
    m_strOutName.resize(static_cast<size_t>(m_nOutCount));
  }
  ARRAY_BE& line = m_lineOut[static_cast<size_t>(index)];
  line.Reset(m_nBars);
  line.m_color = FormulaKeywords::DefaultColor(index);
  m_strOutName[static_cast<size_t>(index)] = CString(name);
  int code = fcode::kOutBase + index;
  for (auto& entry : m_mapNames) {
    if (entry.first == name) {
      entry.second = code;
      return code;
    }
  }
  m_mapNames.emplace_back(name, code);
  return code;
}

// Only the token lists are cleared; constants, names and lines accumulate across statements. Each
// Lex* helper advances e past its token and returns -1, or the error position.
int CFormularCompute::Lex(const CString& strStatement) {
  m_tokens.clear();
  m_tokenPos.clear();
  const std::string& s = strStatement.str();
  const int length = static_cast<int>(s.size());
  int e = 0;
  while (e < length) {
    int error = -1;
    switch (FormulaKeywords::CharClass(static_cast<unsigned char>(s[e]))) {
      case kCharDigit: error = LexNumber(s, e); break;
      case kCharName: error = LexName(s, e); break;
      case kCharOperator: error = LexOperator(s, e); break;
      case kCharSQuote: error = LexString(s, e); break;
      default: ++e; break;  // braces, blanks and double quotes are skipped
    }
    if (error >= 0) return error;
    // Checked after every token, so the reported position is that of the token that went past the
    // limit.
    if (static_cast<int>(m_tokens.size()) > fcode::kMaxTokens) {
      SetError("语句过长", m_tokenPos.back());
      return m_nErrorPos;
    }
  }
  // Line styles are applied only once the whole statement has lexed without error.
  return ApplyLineStyles();
}

// Class 3: the longest run of digits and points; with a point a floating constant, else an integer.
int CFormularCompute::LexNumber(const std::string& s, int& e) {
  // Points are digits here, so "1.2.3" is one run; strtod stops at the second point and the
  // constant is 1.2, while a lone "." gives 0.
  int start = e;
  bool hasPoint = false;
  while (e < static_cast<int>(s.size()) && FormulaKeywords::CharClass(static_cast<unsigned char>(s[e])) == kCharDigit) {
    hasPoint |= s[e] == '.';
    ++e;
  }
  std::string text = s.substr(static_cast<size_t>(start), static_cast<size_t>(e - start));
  if (hasPoint) {
    if (static_cast<int>(m_fConst.size()) >= fcode::kMaxFloats) {
      SetError("浮点数个数超出", e - 1);
      return e - 1;
    }
    // The token code is the base plus the constant's index in m_fConst, which is why the count is
    // capped first.
    PushToken(fcode::kFloatBase + static_cast<int>(m_fConst.size()), start);
    m_fConst.push_back(static_cast<float>(std::strtod(text.c_str(), nullptr)));
    return -1;
  }
  if (static_cast<int>(m_nConst.size()) >= fcode::kMaxInts) {
    SetError("整数个数超出", e - 1);
    return e - 1;
  }
  // The run carries no sign, so only the upper bound needs clamping: "99999999999" becomes
  // INT_MAX.
  long long value = std::strtoll(text.c_str(), nullptr, 10);  // saturates on overflow
  if (value > INT_MAX) value = INT_MAX;
  PushToken(fcode::kIntBase + static_cast<int>(m_nConst.size()), start);
  m_nConst.push_back(static_cast<int>(value));
  return -1;
}

// Class 4: a name. A known one becomes its code; an unknown one must define a variable (":=") or an
// output line (":").
int CFormularCompute::LexName(const std::string& s, int& e) {
  const int length = static_cast<int>(s.size());
  int start = e;
  // Digits are accepted after the first character, so "ma5" is one name.
  while (e < length) {
    unsigned char ch = static_cast<unsigned char>(s[e]);
    int cls = FormulaKeywords::CharClass(ch);
    if (cls != kCharDigit && cls != kCharName) break;
    // A double-byte character is one name character, whatever its second byte looks like.
    e += (IsLeadByte(ch) && e + 1 < length) ? 2 : 1;
  }
  std::string name = s.substr(static_cast<size_t>(start), static_cast<size_t>(e - start));
  int code;
  if (LookupName(name, code)) {
    PushToken(code, start);
    e = SkipSpaces(s, e);
    return -1;
  }
  // An unknown name must be followed, after blanks, by ":" or ":="; each failing check sets its
  // own error at the name's start.
  int next = SkipSpaces(s, e);
  if (next >= length) {
    SetError("非法变量", start);
    return start;
  }
  if (s[next] != ':') {
    SetError(("未知字符串" + name).c_str(), start);
    return start;
  }
  if (static_cast<int>(name.size()) > kMaxNameLength) {
    SetError("中间变量名不能大于36位", start);
    return start;
  }
  // A ":" as the very last character defines nothing, so it is rejected.
  if (next == length - 1) {
    SetError("结束字符为非法字符!", start);
    return start;
  }
  if (s[next + 1] == '=') {
    if (m_nVarCount >= fcode::kMaxVars) {
      SetError("中间变量个数超出", start);
      return start;
    }
    int index = m_nVarCount++;
    if (static_cast<int>(m_lineVar.size()) < m_nVarCount) m_lineVar.resize(static_cast<size_t>(m_nVarCount));
    m_lineVar[static_cast<size_t>(index)].Reset(m_nBars);
    code = fcode::kVarBase + index;
    m_mapNames.emplace_back(name, code);
  } else {
    if (m_nOutCount >= fcode::kMaxOuts) {
      SetError("返回变量个数超出", start);
      return start;
    }
    code = NewOutputLine(name);
  }
  PushToken(code, start);
  // e is left on the ":" so that LexOperator emits the assignment token next, ":=" as a pair or
  // ":" alone.
  e = next;
  return -1;
}

// Class 5: a two-character operator when the pair is one, else a single character.
int CFormularCompute::LexOperator(const std::string& s, int& e) {
  const int length = static_cast<int>(s.size());
  int code;
  // At the last character the view is one byte long; trying the pair first makes ">=" win over
  // ">".
  std::string_view pair(s.data() + e, e + 1 < length ? 2 : 1);
  if (LookupName(pair, code)) {
    PushToken(code, e);
    e += 2;
    return -1;
  }
  char ch = s[e];
  // Inserting the zero operand makes "-3" lex as "0 - 3", so the parser only sees binary
  // operators.
  if (ch == '+' || ch == '-') {
    // A sign at the start, after "(", "," or after an assignment, logical operator or comparison
    // is unary: it works on a zero operand.
    int last = m_tokens.empty() ? 0 : m_tokens.back();
    if (m_tokens.empty() || last == fcode::kOpenParen || last == fcode::kComma ||
        (last >= fcode::kOutAssign && last <= fcode::kNotEqual))
      PushToken(fcode::kZero, e);
    PushToken(ch == '+' ? fcode::kAdd : fcode::kSub, e);
    ++e;
    return -1;
  }
  // A lone ":" is accepted only right after an output line's code. For "ma:", ma is function 8040,
  // inside 8000..9900, so the reserved-word error is chosen.
  if (ch == ':') {
    int last = m_tokens.empty() ? 0 : m_tokens.back();
    if (last < fcode::kOutBase || last >= fcode::kOutBase + m_nOutCount) {
      SetError(last >= 8000 && last <= 9900 ? "中间变量不能用系统保留字" : "中间变量不合法", e);
      return e;
    }
    PushToken(fcode::kOutAssign, e);
    ++e;
    return -1;
  }
  if (!LookupName(std::string_view(s.data() + e, 1), code)) {
    // A lone "&", "|" or "!" is no operator of the language.
    SetError("非法字符", e);
    return e;
  }
  PushToken(code, e);
  ++e;
  return -1;
}

// Class 7: a string constant up to the next single quote.
int CFormularCompute::LexString(const std::string& s, int& e) {
  // The text between the quotes is stored without them; there is no escape, so a constant cannot
  // contain a single quote, and an unclosed quote is an error at the opening one.
  size_t close = s.find('\'', static_cast<size_t>(e) + 1);
  if (close == std::string::npos) {
    SetError("非法字符", e);
    return e;
  }
  if (static_cast<int>(m_strConst.size()) >= fcode::kMaxStrings) {
    SetError("字符串个数超出", e);
    return e;
  }
  PushToken(fcode::kStringBase + static_cast<int>(m_strConst.size()), e);
  m_strConst.emplace_back(s.substr(static_cast<size_t>(e) + 1, close - static_cast<size_t>(e) - 1));
  e = static_cast<int>(close) + 1;
  return -1;
}

int CFormularCompute::ApplyLineStyles() {
  // A statement that defines a variable returns here, with any style keywords still in its tokens.
  for (int code : m_tokens)
    if (code == fcode::kVarAssign) return -1;
  bool hasOutput = false;
  for (int code : m_tokens) hasOutput |= code == fcode::kOutAssign;
  // With no ":", a new line named l0 is created and its code and ":" are put in front, with
  // position 0 for both.
  if (!hasOutput) {
    // A nameless statement is an output line named l0, whatever its index.
    if (m_nOutCount >= fcode::kMaxOuts) {
      SetError("返回变量个数超出", 0);
      return 0;
    }
    int code = NewOutputLine("l0");
    m_tokens.insert(m_tokens.begin(), {code, fcode::kOutAssign});
    m_tokenPos.insert(m_tokenPos.begin(), {0, 0});
  }
  // Styles go to the most recently created output line, the one this statement defined or just
  // made.
  ARRAY_BE* line = m_nOutCount > 0 ? &m_lineOut[static_cast<size_t>(m_nOutCount - 1)] : nullptr;
  size_t i = 0;
  while (i < m_tokens.size()) {
    int code = m_tokens[i];
    // drawicon and drawtext set the style but stay in the tokens, since they are still calls to
    // compute.
    if (code == fcode::kFnDrawicon && line) line->m_nStyle = ARRAY_BE::kStyleIcon;
    if (code == fcode::kFnDrawtext && line) line->m_nStyle = ARRAY_BE::kStyleText;
    if (!IsStyleKeyword(code)) {
      ++i;
      continue;
    }
    if (line) {
      // Style codes become 0-based style numbers; thickness 9301 becomes 1, 9307 becomes 7.
      if (code <= fcode::kStyleLast) line->m_nStyle = code - fcode::kStyleFirst;
      else if (code <= fcode::kColorLast) line->m_color = FormulaKeywords::KeywordColor(code);
      else line->m_nThick = static_cast<short>(code - fcode::kThickFirst + 1);
    }
    // The keyword goes with its separating comma: the one after it, or before it when it is last.
    size_t first = i, count = 2;
    // For "c, stick, colorred", stick goes with the comma after it; colorred is last, so it goes
    // with the comma before it; a keyword standing alone is removed by itself.
    if (i + 1 >= m_tokens.size()) {
      if (i > 0) first = i - 1;
      else count = 1;
    }
    m_tokens.erase(m_tokens.begin() + static_cast<long>(first), m_tokens.begin() + static_cast<long>(first + count));
    m_tokenPos.erase(m_tokenPos.begin() + static_cast<long>(first), m_tokenPos.begin() + static_cast<long>(first + count));
    // Resuming at first rechecks the token that moved into the removed slot.
    i = first;
  }
  return -1;
}
