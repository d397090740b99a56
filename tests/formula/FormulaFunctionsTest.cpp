// Built-in functions over small close series: values, the first valid bar, and the edge rules.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/formula/FormulaTestSupport.h"

namespace {

struct FunctionCase {
  const char* text;             // one output line named a
  std::vector<double> closes;   // every price of a bar is its close
  int first;                    // first valid bar of a
  std::vector<float> values;    // of [first, end)
};

class Functions : public ::testing::TestWithParam<FunctionCase> {};

TEST_P(Functions, Values) {
  const FunctionCase& c = GetParam();
  Evaluated e = Evaluate(c.text, MakeCloses(c.closes));
  ASSERT_EQ(e.fc->m_nErrorPos, -1) << c.text << ": " << e.fc->m_strError.GetString();
  const ARRAY_BE* a = e.Line("a");
  ASSERT_NE(a, nullptr) << c.text;
  EXPECT_EQ(a->m_nFirst, c.first) << c.text;
  std::vector<float> got = e.Values("a");
  ASSERT_EQ(got.size(), c.values.size()) << c.text;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.values[i], 1e-4) << c.text << " value " << i;
}

const std::vector<double> k1234 = {1, 2, 3, 4};
const std::vector<double> kVShape = {5, 4, 3, 2, 1, 2, 3, 4, 5};

INSTANTIATE_TEST_SUITE_P(
    ElementWise, Functions,
    ::testing::Values(
        FunctionCase{"a:max(c,2.5);", k1234, 0, {2.5f, 2.5f, 3, 4}},
        FunctionCase{"a:min(c,2.5);", k1234, 0, {1, 2, 2.5f, 2.5f}},
        FunctionCase{"a:if(c>2,c,-c);", k1234, 0, {-1, -2, 3, 4}},
        FunctionCase{"a:abs(2-c);", k1234, 0, {1, 0, 1, 2}},
        FunctionCase{"a:sgn(2-c);", k1234, 0, {1, 0, -1, -1}},
        FunctionCase{"a:not(c-2);", k1234, 0, {0, 1, 0, 0}},
        FunctionCase{"a:sqrt(c*c);", k1234, 0, {1, 2, 3, 4}},
        FunctionCase{"a:pow(c,2);", k1234, 0, {1, 4, 9, 16}},
        // log is the natural logarithm.
        FunctionCase{"a:log(exp(c));", k1234, 0, {1, 2, 3, 4}},
        FunctionCase{"a:log(10);", {1}, 0, {2.302585f}},
        // The first bar of the range has no bar before it: never a cross.
        FunctionCase{"a:cross(c,ma(c,3));", kVShape, 2, {0, 0, 0, 1, 0, 0, 0}},
        FunctionCase{"a:cross(c,3);", {4, 2, 4, 4}, 0, {0, 0, 1, 0}}));

INSTANTIATE_TEST_SUITE_P(
    Windows, Functions,
    ::testing::Values(
        FunctionCase{"a:ma(c,3);", k1234, 2, {2, 3}},
        FunctionCase{"a:ma(c,0);", k1234, 0, {}},
        FunctionCase{"a:sum(c,0);", k1234, 0, {1, 3, 6, 10}},
        FunctionCase{"a:sum(c,2);", k1234, 1, {3, 5, 7}},
        FunctionCase{"a:count(c>2,2);", k1234, 1, {0, 1, 2}},
        // A period of 0 counts the bar index + 1, whatever the condition.
        FunctionCase{"a:count(c>o,0);", k1234, 0, {1, 2, 3, 4}},
        FunctionCase{"a:ref(c,1);", k1234, 1, {1, 2, 3}},
        // ref(X,0) refers to the bar before, and bar 0 to itself.
        FunctionCase{"a:ref(c,0);", k1234, 0, {1, 1, 2, 3}},
        FunctionCase{"a:hhv(c,2);", {3, 1, 2, 5, 4}, 0, {3, 3, 2, 5, 5}},
        FunctionCase{"a:llv(c,2);", {3, 1, 2, 5, 4}, 0, {3, 1, 1, 2, 4}},
        FunctionCase{"a:hhv(c,0);", {3, 1, 2, 5, 4}, 0, {3, 3, 3, 5, 5}},
        // The running index jumps to the current bar once the extreme leaves the window.
        FunctionCase{"a:hhvbars(c,2);", {5, 1, 2, 3, 1}, 0, {0, 1, 0, 0, 1}},
        FunctionCase{"a:llvbars(c,0);", {5, 1, 2, 3, 1}, 0, {0, 0, 1, 2, 3}},
        FunctionCase{"a:avedev(c,4);", k1234, 3, {1.0f}},
        FunctionCase{"a:devsq(c,4);", k1234, 3, {5.0f}},
        FunctionCase{"a:std(c,2);", k1234, 1, {0.707107f, 0.707107f, 0.707107f}},
        FunctionCase{"a:stdp(c,2);", k1234, 1, {0.5f, 0.5f, 0.5f}},
        FunctionCase{"a:stdp(c,1);", k1234, 0, {0, 0, 0, 0}},
        FunctionCase{"a:stdp(c,3);", {10.1, 10.1, 10.1}, 2, {0}},
        FunctionCase{"a:var(c,2);", k1234, 1, {0.5f, 0.5f, 0.5f}},
        // var with a period below 2 would divide by zero: an empty line.
        FunctionCase{"a:var(c,1);", k1234, 0, {}},
        FunctionCase{"a:varp(c,2);", k1234, 1, {0.25f, 0.25f, 0.25f}},
        FunctionCase{"a:slope(c*2,3);", k1234, 2, {2, 2}},
        FunctionCase{"a:forcast(c*c,3);", k1234, 2, {26.0f / 3.0f, 47.0f / 3.0f}},
        FunctionCase{"a:slope(c,1);", k1234, 0, {0, 0, 0, 0}}));

INSTANTIATE_TEST_SUITE_P(
    Series, Functions,
    ::testing::Values(
        FunctionCase{"a:ema(c,2);", {1, 2, 3}, 0, {1, 1.666667f, 2.555556f}},
        FunctionCase{"a:sma(c,3,1);", {1, 2, 3}, 0, {1, 1.333333f, 1.888889f}},
        FunctionCase{"a:mema(c,2);", {1, 2, 3}, 0, {1, 1.5f, 2.25f}},
        FunctionCase{"a:expmema(c,2);", {2, 2, 2}, 0, {1.333333f, 1.777778f, 1.925926f}},
        FunctionCase{"a:barscount(c);", k1234, 0, {0, 1, 2, 3}},
        FunctionCase{"a:barslast(c>2 and c<4 or c=1);", {2, 1, 2, 3, 5}, 1, {0, 1, 0, 1}},
        FunctionCase{"a:barssince(c>2);", {2, 1, 3, 5, 1}, 2, {0, 1, 2}},
        FunctionCase{"a:backset(c>4,3);", {1, 2, 3, 5, 1}, 0, {0, 1, 1, 1, 0}},
        FunctionCase{"a:sumbars(c,5);", k1234, 0, {1, 2, 2, 2}},
        // A rising series gives one straight line from the first bar to the last.
        FunctionCase{"a:zig(3,5);", {1, 2, 4, 8}, 0, {1, 3.333333f, 5.666667f, 8}},
        FunctionCase{"a:zig(3,10);", {10, 12, 14, 11, 9, 12}, 0, {10, 12, 14, 11.5f, 9, 12}},
        FunctionCase{"a:zig(7,10);", {10, 12}, 0, {}},
        // A step of 0 percent computes nothing.
        FunctionCase{"a:sar(2,0,20);", k1234, 0, {}}));

TEST(FunctionsSar, FollowsARisingThenFallingSeries) {
  // high = close + 1, low = close - 1; step 2 %, maximum 20 %.
  std::vector<BarSpec> specs;
  for (double c : {10.0, 11.0, 12.0, 13.0, 14.0, 10.0, 9.0, 8.0}) specs.push_back({c, c + 1, c - 1, c, 100, 1000});
  Evaluated e = Evaluate("a:sar(2,2,20);", MakeBars(specs));
  ASSERT_EQ(e.Line("a")->m_nFirst, 1);
  std::vector<float> v = e.Values("a");
  ASSERT_EQ(v.size(), 7u);
  EXPECT_FLOAT_EQ(v[0], 9.0f);          // lowest low of bars 0..1
  EXPECT_NEAR(v[1], 9.06f, 1e-5);       // af 0.02 toward the previous high 12
  EXPECT_NEAR(v[2], 9.2176f, 1e-5);     // af 0.04
  EXPECT_NEAR(v[3], 9.504544f, 1e-5);   // af 0.06
  EXPECT_NEAR(v[4], 9.504544f, 1e-5);   // no higher high
  EXPECT_NEAR(v[5], 9.504544f, 1e-5);   // bar 6 closes below: the trend turns on the next bar
  EXPECT_FLOAT_EQ(v[6], 10.0f);         // falling from the highest high of bars 6..7
}

TEST(FunctionsSar, StepAndMaximumOutsideTheirLimitsComputeNothing) {
  for (const char* text : {"a:sar(2,10,20);", "a:sar(2,2,90);", "a:sar(0,2,20);", "a:sarturn(2,0.05,20);"}) {
    Evaluated e = Evaluate(text, MakeCloses({1, 2, 3, 4, 5}));
    EXPECT_TRUE(e.Values("a").empty()) << text;
  }
}

TEST(FunctionsZig, EndsOnANewPeakWithoutMarkingIt) {
  Evaluated e = Evaluate("a:zig(3,10);", MakeCloses({10, 8, 12, 15}));
  std::vector<float> v = e.Values("a");
  // The fall to 8 is a turn at bar 1; the rise runs to the last bar.
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ(v[0], 10.0f);
  EXPECT_FLOAT_EQ(v[1], 8.0f);
  EXPECT_NEAR(v[2], 11.5f, 1e-5);
  EXPECT_FLOAT_EQ(v[3], 15.0f);
}

}  // namespace
