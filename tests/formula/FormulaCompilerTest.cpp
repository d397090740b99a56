// The compiler: formula text to tokens, to postfix codes, and to error texts with their positions.
#include <gtest/gtest.h>

#include "tests/formula/FormulaTestSupport.h"

namespace {

// Both lists are compared element by element with the compiler's m_tokens and m_codes, so order
// counts.
struct CompileCase {
  const char* text;
  std::vector<int> tokens;   // of the last statement, after the line-style pass
  std::vector<int> postfix;  // of the whole formula
};

class CompilerTokens : public ::testing::TestWithParam<CompileCase> {};

TEST_P(CompilerTokens, TokensAndPostfix) {
  const CompileCase& c = GetParam();
  auto formula = MakeFormula(c.text);
  // Compiling needs no bars: the count is 0 and the bar, finance and last pointers are null.
  // m_nErrorPos -1 means no error.
  CFormularCompute fc(0, nullptr, formula.get(), nullptr, nullptr);
  fc.CompileStatements();
  EXPECT_EQ(fc.m_nErrorPos, -1) << fc.m_strError.GetString();
  EXPECT_EQ(fc.m_tokens, c.tokens);
  EXPECT_EQ(fc.m_codes, c.postfix);
}

// Each expected postfix for a single statement ends with the two codes that its token list begins
// with, so the compiler emits that pair after the expression. E.g. "a:c;" in the error test below
// compiles to {9522, 11000, 1001}.
INSTANTIATE_TEST_SUITE_P(
    Table, CompilerTokens,
    ::testing::Values(
        CompileCase{"a:c-o;", {11000, 1001, 9522, 5002, 9521}, {9521, 9522, 5002, 11000, 1001}},
        // A leading sign works on the zero operand.
        CompileCase{"a:-c;", {11000, 1001, 9009, 5002, 9522}, {9522, 9009, 5002, 11000, 1001}},
        // A nameless statement becomes the output line l0.
        CompileCase{"c>-o;", {11000, 1001, 9522, 4001, 9009, 5002, 9521},
                    {9521, 9009, 5002, 9522, 4001, 11000, 1001}},
        // A sign after "!=", "<>" and "><" is unary as after the other comparisons.
        CompileCase{"c!=-o;", {11000, 1001, 9522, 4009, 9009, 5002, 9521},
                    {9521, 9009, 5002, 9522, 4009, 11000, 1001}},
        CompileCase{"c<>-o;", {11000, 1001, 9522, 4009, 9009, 5002, 9521},
                    {9521, 9009, 5002, 9522, 4009, 11000, 1001}},
        CompileCase{"c><-o;", {11000, 1001, 9522, 4009, 9009, 5002, 9521},
                    {9521, 9009, 5002, 9522, 4009, 11000, 1001}},
        CompileCase{"x:=c*2;y:x/-o;", {11000, 1001, 10000, 6004, 9521},
                    {13000, 9522, 6001, 10000, 1002, 9521, 10000, 6004, 11000, 1001}},
        // Style keywords go with their separating commas.
        CompileCase{"ma5:ma(c,5),colorred,linethick2;", {11000, 1001, 8040, 9001, 9522, 9005, 13000, 9002},
                    {13000, 9522, 8040, 11000, 1001}},
        // Braces are skipped, not comments.
        CompileCase{"{c}+1;", {11000, 1001, 9522, 5001, 13000}, {13000, 9522, 5001, 11000, 1001}},
        // Case does not matter; "and" binds looser than a comparison; one level groups from the left.
        CompileCase{"A:C AND O>1.5;", {11000, 1001, 9522, 3001, 9521, 4001, 12000},
                    {12000, 9521, 4001, 9522, 3001, 11000, 1001}},
        CompileCase{"a:c-o-h;", {11000, 1001, 9522, 5002, 9521, 5002, 9523},
                    {9523, 9521, 9522, 5002, 5002, 11000, 1001}},
        CompileCase{"a:c+o*h;", {11000, 1001, 9522, 5001, 9521, 6001, 9523},
                    {9523, 9521, 6001, 9522, 5001, 11000, 1001}},
        // Arguments come out last first, so the evaluator pops the first one first.
        CompileCase{"a:if(c>o,1,2);", {11000, 1001, 8007, 9001, 9522, 4001, 9521, 9005, 13000, 9005, 13001, 9002},
                    {13001, 13000, 9521, 9522, 4001, 8007, 11000, 1001}},
        CompileCase{"a:drawtext(c>o,h,'up');",
                    {11000, 1001, 8143, 9001, 9522, 4001, 9521, 9005, 9523, 9005, 13500, 9002},
                    {13500, 9523, 9521, 9522, 4001, 8143, 11000, 1001}},
        CompileCase{"a:(c);", {11000, 1001, 9001, 9522, 9002}, {9522, 11000, 1001}},
        CompileCase{"a:ma((c+o),2);", {11000, 1001, 8040, 9001, 9001, 9522, 5001, 9521, 9002, 9005, 13000, 9002},
                    {13000, 9521, 9522, 5001, 8040, 11000, 1001}},
        CompileCase{"a:c||o&&h;", {11000, 1001, 9522, 2001, 9521, 3001, 9523},
                    {9523, 9521, 3001, 9522, 2001, 11000, 1001}},
        CompileCase{"vol+volume+v;", {11000, 1001, 9533, 5001, 9533, 5001, 9533},
                    {9533, 9533, 9533, 5001, 5001, 11000, 1001}}));

// message is compared byte for byte with m_strError; position is the offset into text that
// m_nErrorPos reports. E.g. in "a:c; b:o+;" offset 8 is the '+' that lacks its right operand, and
// in "a:c&o;" offset 3 is the lone '&'.
struct ErrorCase {
  const char* text;
  const char* message;
  int position;
};

class CompilerErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CompilerErrors, MessageAndPosition) {
  const ErrorCase& c = GetParam();
  auto formula = MakeFormula(c.text);
  CFormularCompute fc(0, nullptr, formula.get(), nullptr, nullptr);
  fc.CompileStatements();
  EXPECT_STREQ(fc.m_strError.GetString(), c.message) << c.text;
  EXPECT_EQ(fc.m_nErrorPos, c.position) << c.text;
}

// The 37-character name (26 letters, 11 digits) is refused at offset 0; the test below shows that
// 36 characters pass.
INSTANTIATE_TEST_SUITE_P(
    Table, CompilerErrors,
    ::testing::Values(
        ErrorCase{"c", "非法字符", 0},
        ErrorCase{";", "非法字符", 0},
        ErrorCase{"c:o", "中间变量不能用系统保留字", 1},
        ErrorCase{"a:=c;a:o", "中间变量不合法", 6},
        ErrorCase{"ma(c);", "函数需要2个参数!", 0},
        ErrorCase{"a:if(c,o);", "函数需要3个参数!", 2},
        ErrorCase{"a:ma;", "函数需要2个参数!", 2},
        ErrorCase{"(c+o;", "缺少右括号!", 3},
        ErrorCase{"c+o);", "缺少左括号!", 3},
        ErrorCase{"a:c+;", "缺少参数!", 3},
        ErrorCase{"a:*c;", "缺少参数!", 2},
        ErrorCase{"a:c; b:o+;", "缺少参数!", 8},
        ErrorCase{"a:foo;", "非法变量", 2},
        ErrorCase{"a:foo+1;", "未知字符串foo", 2},
        ErrorCase{"abcdefghijklmnopqrstuvwxyz01234567890:c;", "中间变量名不能大于36位", 0},
        ErrorCase{"abc:", "结束字符为非法字符!", 0},
        ErrorCase{"a:c&o;", "非法字符", 3},
        ErrorCase{"a:c!o;", "非法字符", 3},
        ErrorCase{"a:'abc;", "非法字符", 2}));

// 26 letters and 10 digits make 36 characters, one fewer than the refused name in the error table.
TEST(Compiler, NameOfThirtySixCharactersIsAccepted) {
  auto formula = MakeFormula("abcdefghijklmnopqrstuvwxyz0123456789:c;");
  CFormularCompute fc(0, nullptr, formula.get(), nullptr, nullptr);
  fc.CompileStatements();
  EXPECT_EQ(fc.m_nErrorPos, -1);
  EXPECT_EQ(fc.m_nOutCount, 1);
}

// The codes of "a:c" stay, b's partial codes are not kept, and "d:h" after the error adds nothing.
TEST(Compiler, StatementsBeforeAnErrorKeepTheirCodes) {
  auto formula = MakeFormula("a:c;b:o+;d:h;");
  CFormularCompute fc(0, nullptr, formula.get(), nullptr, nullptr);
  fc.CompileStatements();
  EXPECT_STREQ(fc.m_strError.GetString(), "缺少参数!");
  EXPECT_EQ(fc.m_codes, (std::vector<int>{9522, 11000, 1001}));
}

// COLORREF is 0x00BBGGRR, so colorred gives 0x0000FF. The default colour follows the output index:
// the evaluator test gives index 0 0xFFB24E, and here indices 1 and 2 get the next two colours.
TEST(Compiler, LineStylesAndDefaultColours) {
  auto formula = MakeFormula("ma5:ma(c,5),colorred;c;o,colorstick,linethick3;h,volstick;drawtext(c>o,l,'x');");
  CFormularCompute fc(0, nullptr, formula.get(), nullptr, nullptr);
  fc.CompileStatements();
  ASSERT_EQ(fc.m_nOutCount, 5);
  EXPECT_EQ(fc.m_strOutName[0], "ma5");
  EXPECT_EQ(fc.m_lineOut[0].m_color, 0x0000FFu);
  EXPECT_EQ(fc.m_lineOut[0].m_nStyle, 9);
  EXPECT_EQ(fc.m_lineOut[0].m_nThick, 1);
  // Nameless lines are all l0, in the default colour of their index.
  for (int k = 1; k < 5; ++k) EXPECT_EQ(fc.m_strOutName[k], "l0");
  EXPECT_EQ(fc.m_lineOut[1].m_color, 0x16CCFAu);
  EXPECT_EQ(fc.m_lineOut[2].m_color, 0xEF7A9Eu);
  EXPECT_EQ(fc.m_lineOut[2].m_nStyle, 6);
  EXPECT_EQ(fc.m_lineOut[2].m_nThick, 3);
  EXPECT_EQ(fc.m_lineOut[3].m_nStyle, 0);
  EXPECT_EQ(fc.m_lineOut[4].m_nStyle, 11);
}

// N is compiled through the float table: m_fConst holds its default 5.0, and the first code
// differs from the one the literal 5 gives in the ma(c,5) row.
TEST(Compiler, ParametersAreNamesOfTheirDefaults) {
  auto formula = MakeFormula("a:ma(c,N);", {{"N", 5.0f}});
  CFormularCompute fc(0, nullptr, formula.get(), nullptr, nullptr);
  fc.CompileStatements();
  EXPECT_EQ(fc.m_codes, (std::vector<int>{12000, 9522, 8040, 11000, 1001}));
  ASSERT_EQ(fc.m_fConst.size(), 1u);
  EXPECT_EQ(fc.m_fConst[0], 5.0f);
}

// Per the expected returns, 2 refuses a keyword or a duplicate, 0 accepts, and 1 refuses a
// parameter when the table is full. "n" and p1..p7 make eight, so "q" is the ninth.
TEST(Compiler, RegisterParameterRefusesKeywordsDuplicatesAndANinth) {
  auto formula = MakeFormula("a:c;");
  CFormularCompute fc(0, nullptr, formula.get(), nullptr, nullptr);
  EXPECT_EQ(fc.RegisterParameter("ma", 1.0f), 2);
  EXPECT_EQ(fc.RegisterParameter("n", 1.0f), 0);
  EXPECT_EQ(fc.RegisterParameter("n", 2.0f), 2);
  for (int i = 1; i < 8; ++i) EXPECT_EQ(fc.RegisterParameter(CString("p") + CString(char('0' + i)), 1.0f), 0);
  EXPECT_EQ(fc.RegisterParameter("q", 1.0f), 1);
}

TEST(Compiler, TableLimitsGiveMessages) {
  // 1 + 299 literals make 300 floats; the integer formula below makes 300 integers the same way.
  std::string floats = "a:0.5";
  for (int i = 0; i < 299; ++i) floats += "+0.5";
  auto f1 = MakeFormula(floats + ";");
  CFormularCompute fc1(0, nullptr, f1.get(), nullptr, nullptr);
  fc1.CompileStatements();
  EXPECT_STREQ(fc1.m_strError.GetString(), "浮点数个数超出");

  std::string ints = "a:1";
  for (int i = 0; i < 299; ++i) ints += "+1";
  auto f2 = MakeFormula(ints + ";");
  CFormularCompute fc2(0, nullptr, f2.get(), nullptr, nullptr);
  fc2.CompileStatements();
  EXPECT_STREQ(fc2.m_strError.GetString(), "整数个数超出");

  std::string outs;
  // 65 named outputs: m_nOutCount stops at 64. The nameless formula below shows that nameless
  // lines count against the same limit.
  for (int i = 0; i < 65; ++i) outs += "x" + std::to_string(i) + ":c;";
  auto f3 = MakeFormula(outs);
  CFormularCompute fc3(0, nullptr, f3.get(), nullptr, nullptr);
  fc3.CompileStatements();
  EXPECT_STREQ(fc3.m_strError.GetString(), "返回变量个数超出");
  EXPECT_EQ(fc3.m_nOutCount, 64);

  std::string nameless;
  for (int i = 0; i < 65; ++i) nameless += "c;";
  auto f4 = MakeFormula(nameless);
  CFormularCompute fc4(0, nullptr, f4.get(), nullptr, nullptr);
  fc4.CompileStatements();
  EXPECT_STREQ(fc4.m_strError.GetString(), "返回变量个数超出");
  EXPECT_EQ(fc4.m_nOutCount, 64);

  std::string vars;
  // 100 variable assignments, of which 99 are counted before the error.
  for (int i = 0; i < 100; ++i) vars += "v" + std::to_string(i) + ":=c;";
  auto f5 = MakeFormula(vars);
  CFormularCompute fc5(0, nullptr, f5.get(), nullptr, nullptr);
  fc5.CompileStatements();
  EXPECT_STREQ(fc5.m_strError.GetString(), "中间变量个数超出");
  EXPECT_EQ(fc5.m_nVarCount, 99);
}

TEST(Compiler, DoubleByteCharactersArePartOfNames) {
  // "线" is 0xCF 0xDF in GBK; a name may hold it, and a trail byte never ends the name.
  auto formula = MakeFormula("线:c;");
  // The name is stored as the same two bytes it was written with, so it compares equal to "线".
  CFormularCompute fc(0, nullptr, formula.get(), nullptr, nullptr);
  fc.CompileStatements();
  EXPECT_EQ(fc.m_nErrorPos, -1) << fc.m_strError.GetString();
  ASSERT_EQ(fc.m_nOutCount, 1);
  EXPECT_EQ(fc.m_strOutName[0], "线");
}

TEST(Compiler, UsesAdvanceDecline) {
  auto f1 = MakeFormula("a:advance-decline;");
  CFormularCompute fc1(0, nullptr, f1.get(), nullptr, nullptr);
  // UsesAdvanceDecline is read after Evaluate, here with zero bars and no data.
  fc1.Evaluate();
  EXPECT_TRUE(fc1.UsesAdvanceDecline());
  auto f2 = MakeFormula("a:c;");
  CFormularCompute fc2(0, nullptr, f2.get(), nullptr, nullptr);
  fc2.Evaluate();
  EXPECT_FALSE(fc2.UsesAdvanceDecline());
}

}  // namespace
