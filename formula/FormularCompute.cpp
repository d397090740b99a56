// Construction, the name table and the statement driver of CFormularCompute.
#include "formula/FormularCompute.h"

#include <cstring>

#include "formula/FormulaKeywords.h"
#include "formula/FormularContent.h"

// The keyword tables are built before any parameter is registered, because RegisterParameter
// rejects names that LookupName finds among the keywords. A null pBars gives zero bars even when
// nBars is positive, so evaluation has no bars to read.
CFormularCompute::CFormularCompute(int nBars, const KLineBar* pBars, const CFormularContent* pFormula,
                                   const void* pFinance, const void* pQuote) {
  BuildKeywordTables();
  m_nBars = (nBars > 0 && pBars != nullptr) ? nBars : 0;
  m_pBars = pBars;
  m_pFormula = pFormula;
  if (pFormula != nullptr) {
    // The formula text and the parameter names are both lowered, so names in the text match the
    // names registered here.
    m_strText = pFormula->m_strFormula;
    m_strText.MakeLower();
    int n = pFormula->GetParamCount();
    for (int i = 0; i < n; ++i) {
      CString name = pFormula->m_strParamName[i];
      name.MakeLower();
      RegisterParameter(name, pFormula->GetDefault(i));
    }
  }
  if (pFinance != nullptr) std::memcpy(m_finance.data(), pFinance, m_finance.size());
  if (pQuote != nullptr) std::memcpy(m_quote.data(), pQuote, m_quote.size());
}

CFormularCompute::~CFormularCompute() = default;

void CFormularCompute::BuildKeywordTables() { FormulaKeywords::Build(); }

// Keywords are searched first, then the registered names in the order they were added. A keyword
// therefore hides a user name, and among duplicates the first one added wins.
bool CFormularCompute::LookupName(std::string_view text, int& code) const {
  if (FormulaKeywords::Find(text, code)) return true;
  for (const auto& entry : m_mapNames) {
    if (entry.first == text) {
      code = entry.second;
      return true;
    }
  }
  return false;
}

// The name's code is kFloatBase plus its index in m_fConst, so the parameter's value is fetched
// like a floating constant. The index is m_fConst's size at registration, which counts any
// constants stored before it.
int CFormularCompute::RegisterParameter(const CString& strName, float fValue) {
  if (m_nParamCount >= fcode::kMaxParams) return 1;
  int code;
  if (LookupName(strName.str(), code)) return 2;
  int index = static_cast<int>(m_fConst.size());
  m_fConst.push_back(fValue);
  m_mapNames.emplace_back(strName.str(), fcode::kFloatBase + index);
  m_strParamName.push_back(strName);
  ++m_nParamCount;
  return 0;
}

void CFormularCompute::SetError(const char* text, int pos) {
  m_strError = text;
  m_nErrorPos = pos;
}

// Splits the lowered text at each ';'; the last character also ends a statement. Each statement is
// lexed, checked and parsed in turn, and the first error stops compiling while keeping the codes
// of the statements before it. For example, "a:=1;b:=a" (length 9) gives "a:=1" from offset 0 to
// the ';' at 4, and "b:=a" from 5 to 9.
void CFormularCompute::CompileStatements() {
  m_bCompiled = true;
  m_nErrorPos = -1;
  m_codes.clear();
  m_statementStart.clear();
  const std::string& text = m_strText.str();
  const int length = static_cast<int>(text.size());
  int offset = 0;
  for (int i = 0; i < length; ++i) {
    if (text[i] != ';' && i != length - 1) continue;
    if (i == 0) {
      SetError("非法字符", 0);
      return;
    }
    int statementEnd = text[i] == ';' ? i : i + 1;  // the trailing ';' is dropped
    CString statement(text.data() + offset, statementEnd - offset);
    int pos = Lex(statement);
    if (pos >= 0) {
      // Lex reports a position within the statement; adding offset makes it a position in the
      // whole formula.
      m_nErrorPos = pos + offset;
      return;
    }
    pos = CheckSyntax();
    if (pos >= 0) {
      // CheckSyntax returns a token index, which m_tokenPos turns into a character position.
      m_nErrorPos = m_tokenPos[static_cast<size_t>(pos)] + offset;
      return;
    }
    int statementOffset = offset;
    offset = i + 1;
    m_listCodes.clear();
    ParseToPostfix(0, static_cast<int>(m_tokens.size()) - 1);
    // The limit is checked before appending, so a statement that does not fit is dropped whole and
    // m_codes never passes kMaxCodes.
    if (m_codes.size() + m_listCodes.size() > static_cast<size_t>(fcode::kMaxCodes)) {
      SetError("公式过长", statementOffset);
      return;
    }
    // The parser's list is in push order; its front-first reading is the reverse.
    m_statementStart.push_back(static_cast<int>(m_codes.size()));
    // The start index is taken before the insert, so it points at the statement's first code.
    // Reversing puts each operator after its operands.
    m_codes.insert(m_codes.end(), m_listCodes.rbegin(), m_listCodes.rend());
    m_listCodes.clear();
  }
}

bool CFormularCompute::UsesAdvanceDecline() const {
  for (int code : m_codes)
    if (code == fcode::kAdvance || code == fcode::kDecline) return true;
  return false;
}
