// The parser: one statement's tokens to postfix codes. Each call pushes onto the front of the code
// list (kept here in push order and read backwards by the driver), so operands come out before their
// operator, the last argument first.
#include "formula/FormulaKeywords.h"
#include "formula/FormularCompute.h"

namespace {
constexpr int kNoSplit = 99;
}

void CFormularCompute::ParseToPostfix(int nFirst, int nLast) {
  const int size = static_cast<int>(m_tokens.size());
  if (nFirst < 0 || nLast >= size || nFirst > nLast) return;
  auto token = [&](int i) { return m_tokens[static_cast<size_t>(i)]; };

  // range ::= '(' range ')' | operand | range op range | function '(' args ')'
  while (token(nFirst) == fcode::kOpenParen && FindClosingParen(nFirst, nLast) == nLast) {
    ++nFirst;
    --nLast;
    if (nFirst > nLast) return;
  }
  if (nFirst == nLast) {
    m_listCodes.push_back(token(nFirst));
    return;
  }

  // Split at the lowest level outside parentheses; the rightmost of equals, so one level groups
  // from the left.
  int split = -1, splitLevel = kNoSplit, depth = 0;
  for (int i = nFirst; i <= nLast; ++i) {
    int t = token(i);
    if (t == fcode::kOpenParen) ++depth;
    else if (t == fcode::kCloseParen) --depth;
    if (depth != 0 || t == fcode::kOpenParen || t == fcode::kCloseParen) continue;
    int level = fcode::Level(t);
    if (level <= 10 && level <= splitLevel) {
      split = i;
      splitLevel = level;
    }
  }
  if (split < 0 || splitLevel >= 9) return;  // operands side by side: nothing to compute

  int code = token(split);
  m_listCodes.push_back(code);
  if (!fcode::IsFunction(code)) {
    ParseToPostfix(nFirst, split - 1);
    ParseToPostfix(split + 1, nLast);
    return;
  }
  // function '(' arg { ',' arg } ')'
  int open = split + 1;
  if (open > nLast || token(open) != fcode::kOpenParen) return;
  int close = FindClosingParen(open, nLast);
  if (close < 0) return;
  int argFirst = open + 1;
  depth = 0;
  for (int j = open + 1; j <= close; ++j) {
    int t = token(j);
    bool ends = j == close || (t == fcode::kComma && depth == 0);
    if (t == fcode::kOpenParen) ++depth;
    else if (t == fcode::kCloseParen) --depth;
    if (!ends) continue;
    ParseToPostfix(argFirst, j - 1);
    argFirst = j + 1;
  }
}
