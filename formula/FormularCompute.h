#pragma once
// CFormularCompute: compiles one formula of the library and evaluates it over one bar series.
//
//   CFormularCompute fc(nBars, pBars, pFormula, finance, quote);   // zero-filled records from the panes
//   fc.Evaluate();
//   for (int k = 0; k < fc.m_nOutCount; ++k) use fc.m_strOutName[k], fc.m_lineOut[k];
//
// A formula is compiled once per object. To compute one formula over many stocks (a screening run,
// a chart switching stocks), keep the object and hand it each stock's bars with Evaluate(nBars,
// pBars): the outputs are the same as a fresh object's, without compiling again, and the lines keep
// their buffers from one stock to the next.
//
// Compiling is split over one file per phase: the statement driver and name table here
// (FormularCompute.cpp), the lexer and line-style pass (FormulaLexer.cpp), the syntax checker
// (FormulaSyntax.cpp), the postfix parser (FormulaParser.cpp), the evaluation loop, operands and
// operators (FormulaEvaluator.cpp) and the built-in functions (FormulaFunctions*.cpp).
// Errors never throw: m_strError and m_nErrorPos hold the first one, and the statements compiled
// before it are still evaluated.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formula/ArrayBE.h"
#include "formula/FormulaCodes.h"
#include "formula/KLineBar.h"
#include "platform/mfc/AfxString.h"

class CFormularContent;

class CFormularCompute {
 public:
  static constexpr int kFinanceSize = 196;
  static constexpr int kQuoteSize = 347;

  // pFinance (196 bytes) and pQuote (347 bytes) may be null, which reads as all zero.
  CFormularCompute(int nBars, const KLineBar* pBars, const CFormularContent* pFormula,
                   const void* pFinance, const void* pQuote);
  ~CFormularCompute();
  CFormularCompute(const CFormularCompute&) = delete;
  CFormularCompute& operator=(const CFormularCompute&) = delete;

  // Compiles (on the first call only), then runs the postfix codes over the bars. Always 0: failures
  // show as m_strError and empty lines.
  int Evaluate();
  // Runs the formula over another bar series (compiling first when not yet compiled). Output and
  // variable lines start afresh; output names, colours, styles and thicknesses stay as compiled.
  int Evaluate(int nBars, const KLineBar* pBars);
  // True when the compiled codes read "advance" or "decline".
  bool UsesAdvanceDecline() const;

  static void BuildKeywordTables();
  // 0 stored; 1 eight parameters exist already; 2 the name is a keyword or taken.
  int RegisterParameter(const CString& strName, float fValue);
  void CompileStatements();
  // -1 when the statement is well formed, else the error's character index in the statement.
  int Lex(const CString& strStatement);
  // -1 when well formed, else the index of the offending token.
  int CheckSyntax();
  void ParseToPostfix(int nFirst, int nLast);
  bool LookupName(std::string_view text, int& code) const;
  void FetchOperand(int code, ARRAY_BE& line);

  // Results.
  int m_nOutCount = 0;
  std::vector<ARRAY_BE> m_lineOut;      // m_nOutCount lines
  std::vector<CString> m_strOutName;    // their names
  CString m_strError;
  int m_nErrorPos = -1;

  // Compiler state, readable for tests and tools.
  CString m_strText;                            // the formula, lowered
  std::vector<std::pair<std::string, int>> m_mapNames;  // parameters, variables, output lines
  std::vector<int> m_tokens;                    // the current statement's tokens
  std::vector<int> m_tokenPos;                  // their character positions in the statement
  std::vector<int> m_codes;                     // postfix codes of the whole formula
  std::vector<int> m_statementStart;            // index in m_codes where each statement starts
  std::vector<float> m_fConst;                  // floating constants and parameter values
  std::vector<int> m_nConst;                    // integer constants
  std::vector<CString> m_strConst;              // string constants
  std::vector<CString> m_strParamName;
  int m_nParamCount = 0;
  int m_nVarCount = 0;
  std::vector<ARRAY_BE> m_lineVar;

 private:
  friend class FormulaOps;

  // Lexer helpers.
  int LexNumber(const std::string& s, int& e);
  int LexName(const std::string& s, int& e);
  int LexOperator(const std::string& s, int& e);
  int LexString(const std::string& s, int& e);
  void PushToken(int code, int pos);
  int NewOutputLine(const std::string& name);
  int ApplyLineStyles();
  void SetError(const char* text, int pos);
  int FindClosingParen(int nOpen, int nLast) const;

  // Evaluation.
  void RunCodes();
  bool RunCodes(size_t begin, size_t end);
  void ResetLines();
  void RunStatement(size_t begin, size_t end);
  bool RunSmaPair(size_t begin, size_t mid, size_t end);
  bool RunOperation(int code);
  bool Pop(int& code);
  // Pops count operands into m_argLine, the first argument first.
  bool PopArgs(int count);
  const ARRAY_BE& Operand(int code, ARRAY_BE& spare);
  ARRAY_BE& NewTemp();
  void PushResult();
  bool AssignOutput();
  // What ":" does with a value already fetched: the output line takes its range, values, text, second
  // attribute and points (the value's buffers are taken over).
  void AssignResult(ARRAY_BE& src, int target);
  bool AssignVariable();
  bool BinaryOperator(int code);
  void FetchSeries(int code, ARRAY_BE& line);
  void FetchTimeField(int code, ARRAY_BE& line);

  int m_nBars = 0;
  const KLineBar* m_pBars = nullptr;
  bool m_bCompiled = false;
  const CFormularContent* m_pFormula = nullptr;
  std::array<unsigned char, kFinanceSize> m_finance{};
  std::array<unsigned char, kQuoteSize> m_quote{};

  std::vector<int> m_listCodes;      // parser output (reversed) and operand stack
  std::vector<ARRAY_BE> m_lineTemp;  // evaluator temporaries, used as a stack
  int m_nTempCount = 0;
  int m_nPendingTemp = -1;           // the temporary being filled by the current operation
  std::array<ARRAY_BE, 5> m_args;    // fetched arguments of the current operation
  // The arguments of the current operation, read-only: variables, output lines and bar series where
  // they are kept, anything else as fetched into m_args. Saves copying whole lines per operand.
  std::array<const ARRAY_BE*, 5> m_argLine{};
  // Bar series fetched in the current run, by code - fcode::kOpen; bit k of m_seriesFetched is set
  // once series k holds this run's bars.
  std::vector<ARRAY_BE> m_seriesLine;
  unsigned m_seriesFetched = 0;
  // Lines of the floating and integer constants (floating first), by code offset; they depend only on
  // the bar count, so they stay from one run to the next while m_nConstBars matches.
  std::vector<ARRAY_BE> m_constLine;
  std::vector<char> m_constFetched;
  int m_nConstBars = -1;
  std::vector<int> m_scratch;        // work space of the functions that need an index buffer
  std::vector<float> m_scratchValues;  // and of those that need value buffers
};
