// The evaluator: formulas over a small bar fixture to output lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "tests/formula/FormulaTestSupport.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Columns are open, high, low, close, volume, amount, as the cases show: bar 0 gives c-o =
// 10.5-10.0 = 0.5, and vol/100+amount/1000 = 10+10.5 = 20.5.
std::vector<KLineBar> Fixture() {
  return MakeBars({{10.0, 11.0, 9.0, 10.5, 1000, 10500},
                   {10.5, 12.0, 10.0, 11.5, 1200, 13800},
                   {11.5, 12.5, 11.0, 11.0, 900, 9900},
                   {11.0, 13.0, 10.5, 12.5, 1500, 18750},
                   {12.5, 13.5, 12.0, 13.0, 1100, 14300},
                   {13.0, 13.2, 11.8, 12.0, 1300, 15600}});
}

// first is the expected m_nFirst, the first bar with a value; values run from there to the last
// bar.
struct LineCase {
  const char* text;
  const char* line;
  int first;
  std::vector<float> values;  // of [first, end)
};

class EvaluatorLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(EvaluatorLines, Values) {
  const LineCase& c = GetParam();
  Evaluated e = Evaluate(c.text, Fixture());
  const ARRAY_BE* line = e.Line(c.line);
  ASSERT_NE(line, nullptr) << c.text;
  EXPECT_EQ(line->m_nFirst, c.first) << c.text;
  std::vector<float> got = e.Values(c.line);
  ASSERT_EQ(got.size(), c.values.size()) << c.text;
  // The 1e-4 margin absorbs float rounding, e.g. 12.5/1.5.
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.values[i], 1e-4) << c.text << " bar " << i;
}

// c/(c-11): bar 0 is 10.5/-0.5 = -21 and bar 2 divides by 0, so it repeats 23. mod(v/100,(c-o)*4)
// on bar 2 is 9 mod -2 = 1, and mod(-10,4) = -2, so the result takes the dividend's sign. For
// ma(c,3)-ma(c,2), ma(c,3) starts at bar 2, so first is 2 and bar 2 gives 11 - 11.25 = -0.25.
INSTANTIATE_TEST_SUITE_P(
    Table, EvaluatorLines,
    ::testing::Values(
        LineCase{"a:c-o;", "a", 0, {0.5f, 1.0f, -0.5f, 1.5f, 0.5f, -1.0f}},
        LineCase{"a:-c;", "a", 0, {-10.5f, -11.5f, -11.0f, -12.5f, -13.0f, -12.0f}},
        LineCase{"a:c*-2;", "a", 0, {-21.0f, -23.0f, -22.0f, -25.0f, -26.0f, -24.0f}},
        LineCase{"a:(c);", "a", 0, {10.5f, 11.5f, 11.0f, 12.5f, 13.0f, 12.0f}},
        // Division by zero repeats the bar before; 0 on the first bar.
        LineCase{"b:c/0;", "b", 0, {0, 0, 0, 0, 0, 0}},
        LineCase{"a:c/(c-11);", "a", 0, {-21.0f, 23.0f, 23.0f, 12.5f / 1.5f, 6.5f, 12.0f}},
        LineCase{"a:mod(v/100,(c-o)*4);", "a", 0, {0, 0, 1, 3, 1, 1}},
        LineCase{"a:mod(-v/100,4);", "a", 0, {-2, 0, -1, -3, -3, -1}},
        // A zero divisor follows the division rule.
        LineCase{"a:mod(v/100,(c-o)*4-2);", "a", 0, {0, 0, 1, 3, 3, 1}},
        LineCase{"x:=c>o;y:x and 1;", "y", 0, {1, 1, 0, 1, 1, 0}},
        LineCase{"a:c>o or c<o;", "a", 0, {1, 1, 1, 1, 1, 1}},
        LineCase{"a:c=c+0.000001;", "a", 0, {1, 1, 1, 1, 1, 1}},
        LineCase{"a:c=c+0.001;", "a", 0, {0, 0, 0, 0, 0, 0}},
        LineCase{"a:c!=c+0.001;", "a", 0, {1, 1, 1, 1, 1, 1}},
        LineCase{"a:h>=13 and l<=12;", "a", 0, {0, 0, 0, 1, 1, 1}},
        LineCase{"a:vol/100+amount/1000;", "a", 0, {20.5f, 25.8f, 18.9f, 33.75f, 25.3f, 28.6f}},
        // A variable or an output line used later is read as it stands.
        LineCase{"a:c-o;b:a*2;", "b", 0, {1.0f, 2.0f, -1.0f, 3.0f, 1.0f, -2.0f}},
        // The narrower range of two operands wins.
        LineCase{"a:ma(c,3)-ma(c,2);", "a", 2, {-0.25f, -0.083333f, -0.583333f, 0.0f}}));

TEST(Evaluator, ThreeNamelessStatementsAreThreeL0Lines) {
  Evaluated e = Evaluate("c;o;h;", Fixture());
  ASSERT_EQ(e.fc->m_nOutCount, 3);
  const COLORREF colours[3] = {0xFFB24E, 0x16CCFA, 0xEF7A9E};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(e.fc->m_strOutName[k], "l0");
    EXPECT_EQ(e.fc->m_lineOut[k].m_color, colours[k]);
    EXPECT_EQ(e.fc->m_lineOut[k].m_nEnd, 6);
  }
  EXPECT_FLOAT_EQ(e.fc->m_lineOut[2].m_values[3], 13.0f);
}

TEST(Evaluator, AStatementThatRunsShortStopsAloneWithNoOutput) {
  // abs() passes the checker (one empty argument) but finds nothing on the stack.
  Evaluated e = Evaluate("a:abs();b:c;", Fixture());
  // The failed statement keeps its output slot, with m_nEnd 0, while b still gets all 6 bars.
  ASSERT_EQ(e.fc->m_nOutCount, 2);
  EXPECT_EQ(e.fc->m_lineOut[0].m_nEnd, 0);
  EXPECT_EQ(e.Values("b").size(), 6u);
}

TEST(Evaluator, OperandsLeftOverDoNotReachTheNextStatement) {
  // "c:" leaves close on the stack and pops short; the next statement must not see it.
  Evaluated e = Evaluate("c:;a:abs();", Fixture());
  // Only one output line results, and it ends at 0.
  ASSERT_EQ(e.fc->m_nOutCount, 1);
  EXPECT_EQ(e.fc->m_lineOut[0].m_nEnd, 0);
}

TEST(Evaluator, FunctionsWithoutOperationGiveAnEmptyLine) {
  // a's empty line does not stop b, which gets all 6 bars.
  Evaluated e = Evaluate("a:sin(c);b:c+1;", Fixture());
  EXPECT_TRUE(e.Values("a").empty());
  EXPECT_EQ(e.Values("b").size(), 6u);
}

TEST(Evaluator, CompileErrorStillEvaluatesTheStatementsBefore) {
  Evaluated e = Evaluate("a:c;b:c+;", Fixture());
  EXPECT_STREQ(e.fc->m_strError.GetString(), "缺少参数!");
  EXPECT_EQ(e.Values("a").size(), 6u);
}

TEST(Evaluator, VariableWithInvalidRangeTakesOnlyTheRange) {
  // ref(c,-9) starts before bar 0: the variable keeps its old values and takes the range.
  Evaluated e = Evaluate("x:=c;x:=ref(c,-9);a:x;", Fixture());
  const ARRAY_BE* a = e.Line("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_nFirst, -9);
  EXPECT_FLOAT_EQ(a->m_values[0], 10.5f);
}

TEST(Evaluator, ComparisonOnAnInvalidRangeHasNoValuesArithmeticComputesWhatLiesOnBars) {
  // a, a comparison, stays all zero over its range; b, a subtraction, starts at bar 0 with
  // 10.5-10.0 = 0.5.
  Evaluated e = Evaluate("a:ref(c,-9)>ref(o,-9);b:ref(c,-9)-ref(o,-9);", Fixture());
  const ARRAY_BE* a = e.Line("a");
  const ARRAY_BE* b = e.Line("b");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->m_nFirst, -9);
  for (float v : a->m_values) EXPECT_EQ(v, 0.0f);
  EXPECT_EQ(b->m_nFirst, -9);
  EXPECT_FLOAT_EQ(b->m_values[0], 0.5f);
  EXPECT_FLOAT_EQ(b->m_values[3], -0.5f);
}

TEST(Evaluator, TimeFieldsOfTheBarsAreTheMarketsClock) {
  // The same expectations hold under three TZ values, so the fields do not depend on the process
  // time zone; d[1] is 16 because bar 1 is one day later.
  for (const char* zone : {"UTC", "Asia/Shanghai", "America/New_York"}) {
    ScopedEnv tz("TZ", zone);
    // 2023-11-14 22:13:20 UTC: Wednesday 2023-11-15 06:13:20 at UTC+8, then one day later.
    Evaluated e = Evaluate("y:year;m:month;d:day;w:weekday;hh:hour;mm:minute;", Fixture());
    EXPECT_FLOAT_EQ(e.Values("y")[0], 2023.0f) << zone;
    EXPECT_FLOAT_EQ(e.Values("m")[0], 11.0f) << zone;
    EXPECT_FLOAT_EQ(e.Values("d")[1], 16.0f) << zone;
    EXPECT_FLOAT_EQ(e.Values("w")[0], 3.0f) << zone;
    EXPECT_FLOAT_EQ(e.Values("hh")[0], 6.0f) << zone;
    EXPECT_FLOAT_EQ(e.Values("mm")[0], 13.0f) << zone;
  }
}

TEST(Evaluator, TimesAreFullSixtyFourBit) {
  ScopedEnv utc("TZ", "UTC");
  // 2040-01-01 00:00:00 at UTC+8 does not fit 32 bits.
  auto bars = MakeCloses({1.0});
  // 2208988800 - 28800 = 2208960000 seconds, more than 2147483647, the largest signed 32-bit
  // value.
  bars[0].time = 2208988800LL - 8 * 3600;
  Evaluated e = Evaluate("y:year;", bars);
  EXPECT_FLOAT_EQ(e.Values("y")[0], 2040.0f);
}

TEST(Evaluator, CapitalAndFinanceReadTheFinanceRecord) {
  // Only the first 12 bytes are set, with three floats; the rest of the 196-byte record stays
  // zero. The record is passed as the fourth argument of the constructor.
  unsigned char finance[196] = {};
  const float f[3] = {5000.0f, 1.25f, 2000.0f};
  std::memcpy(finance, f, sizeof(f));
  auto formula = MakeFormula("a:capital;b:finance(1);d:finance(10);g:finance(7);z:finance(99);");
  auto bars = Fixture();
  CFormularCompute fc(static_cast<int>(bars.size()), bars.data(), formula.get(), finance, nullptr);
  fc.Evaluate();
  ASSERT_EQ(fc.m_nOutCount, 5);
  EXPECT_FLOAT_EQ(fc.m_lineOut[0].m_values[0], 50.0f);
  EXPECT_FLOAT_EQ(fc.m_lineOut[1].m_values[0], 1.25f);
  EXPECT_FLOAT_EQ(fc.m_lineOut[2].m_values[0], 2.0f);
  EXPECT_FLOAT_EQ(fc.m_lineOut[3].m_values[0], 5000.0f);
  EXPECT_FLOAT_EQ(fc.m_lineOut[4].m_values[0], 0.0f);
}

TEST(Evaluator, DrawTextPutsTheTextAtItsPoints) {
  // c>o holds on bars 0, 1, 3 and 4 (c-o = 0.5, 1, -0.5, 1.5, 0.5, -1), so there are four points;
  // the first is at bar 0 with h = 11.
  Evaluated e = Evaluate("a:drawtext(c>o,h,'up');", Fixture());
  const ARRAY_BE* a = e.Line("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_nStyle, 11);
  EXPECT_EQ(a->m_strText, "up");
  ASSERT_EQ(a->m_loose.size(), 4u);
  EXPECT_EQ(a->m_loose[0].nIndex, 0);
  EXPECT_FLOAT_EQ(a->m_loose[0].fValue, 11.0f);
  EXPECT_EQ(a->m_loose[3].nIndex, 4);
}

TEST(Evaluator, NoBarsGiveEmptyLines) {
  // With no bars, the three outputs are still created and each is empty.
  Evaluated e = Evaluate("a:ma(c,5);b:zig(3,5);d:sar(4,2,20);", {});
  ASSERT_EQ(e.fc->m_nOutCount, 3);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(e.Values(e.fc->m_strOutName[k]).empty());
}

}  // namespace
