// The syntax checker: parentheses, operands around operators, and argument counts of functions.
#include "formula/FormulaKeywords.h"
#include "formula/FormularCompute.h"

namespace {

bool IsOperand(int code) { return code > fcode::kOperandFloor; }

bool IsArithmeticOrComparison(int code) { return code >= 4001 && code <= 7999; }

}  // namespace

// Index of the ")" that closes the "(" at nOpen, searching up to nLast; -1 when there is none.
int CFormularCompute::FindClosingParen(int nOpen, int nLast) const {
  int depth = 0;
  for (int i = nOpen; i <= nLast && i < static_cast<int>(m_tokens.size()); ++i) {
    if (m_tokens[static_cast<size_t>(i)] == fcode::kOpenParen) ++depth;
    else if (m_tokens[static_cast<size_t>(i)] == fcode::kCloseParen && --depth == 0) return i;
  }
  return -1;
}

int CFormularCompute::CheckSyntax() {
  const int n = static_cast<int>(m_tokens.size());
  auto token = [&](int i) { return m_tokens[static_cast<size_t>(i)]; };

  // Parentheses.
  int open = 0, closed = 0;
  for (int i = 0; i < n; ++i) {
    if (token(i) == fcode::kOpenParen) ++open;
    if (token(i) == fcode::kCloseParen && ++closed > open) {
      SetError("缺少左括号!", i);
      return i;
    }
  }
  if (open > closed) {
    SetError("缺少右括号!", n - 1);
    return n - 1;
  }

  // Comparisons and arithmetic need an operand on each side.
  for (int i = 0; i < n; ++i) {
    if (!IsArithmeticOrComparison(token(i))) continue;
    bool ok = i > 0 && i < n - 1;
    if (ok) {
      int left = token(i - 1), right = token(i + 1);
      ok = (IsOperand(left) || left == fcode::kZero || left == fcode::kCloseParen) &&
           (IsOperand(right) || fcode::IsFunction(right) || right == fcode::kOpenParen || right == fcode::kZero);
    }
    if (!ok) {
      SetError("缺少参数!", i);
      return i;
    }
  }

  // Functions: a parenthesised list with the function's number of arguments.
  for (int i = 0; i < n; ++i) {
    if (!fcode::IsFunction(token(i))) continue;
    int need = FormulaKeywords::ArgCount(token(i));
    if (need < 0) {
      SetError("未知字符串!", i);
      return i;
    }
    int args = -1;
    if (i + 1 < n && token(i + 1) == fcode::kOpenParen) {
      args = 1;
      int depth = 0;
      for (int j = i + 2; j < n; ++j) {
        int t = token(j);
        if (t == fcode::kOpenParen) ++depth;
        else if (t == fcode::kCloseParen && depth-- == 0) break;
        else if (t == fcode::kComma && depth == 0) ++args;
      }
    }
    if (args != need) {
      CString text;
      text.Format("函数需要%d个参数!", need);
      SetError(text, i);
      return i;
    }
  }
  return -1;
}
