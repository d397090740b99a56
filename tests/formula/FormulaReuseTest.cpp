// One compiled formula evaluated over many bar series (what a screening run does) gives for each
// series exactly what a fresh object gives, whatever the series before it left behind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/formula/FormulaTestSupport.h"

namespace {

std::vector<KLineBar> Walk(int n, uint32_t seed) {
  std::vector<BarSpec> specs;
  double price = 10;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double open = price;
    price = std::max(1.0, price + (static_cast<int>(seed >> 24) - 128) / 100.0);
    specs.push_back({open, std::max(open, price) + 0.5, std::min(open, price) - 0.5, price, 1000u + (seed >> 20),
                     price * 1000});
  }
  return MakeBars(specs);
}

struct ReuseCase {
  const char* what;
  const char* text;
  std::vector<Param> params;
};

const ReuseCase kCases[] = {
    {"ema chain", "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);DEA:EMA(DIF,MID);MACD:(DIF-DEA)*2,COLORSTICK;",
     {{"SHORT", 12}, {"LONG", 26}, {"MID", 9}}},
    {"windows and smoothing",
     "RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;K:SMA(RSV,M1,1);D:SMA(K,M2,1);J:3*K-2*D;",
     {{"N", 9}, {"M1", 3}, {"M2", 3}}},
    {"per-bar periods and long windows", "a:hhv(c,vol/100);b:llv(l,40);s:sum(c,3);r:ref(c,2),colorred,linethick3;", {}},
    {"text marks", "t:drawtext(c>o,h,'up');", {}},
    {"time series and counts", "w:weekday;n:barscount(c);x:barslast(c>o);", {}},
    // The second statement runs short at run time and the third has a compile error: the first line
    // still comes out, the second stays empty, on every series.
    {"short statement and compile error", "a:c+o;b:abs();d:c+;", {}},
    // The second assignment has no valid range: the variable keeps the values of the first one.
    {"variable without a valid range", "x:=c;x:=ref(c,-9);y:x+1;z:ref(c,500);", {}},
};

TEST(FormulaReuse, EachSeriesGivesWhatAFreshObjectGives) {
  const std::vector<std::vector<KLineBar>> series = {Walk(250, 1), Walk(3, 2), {}, Walk(60, 3), Walk(250, 4)};
  for (const ReuseCase& c : kCases) {
    auto formula = MakeFormula(c.text, c.params);
    CFormularCompute reused(0, nullptr, formula.get(), nullptr, nullptr);
    for (size_t s = 0; s < series.size(); ++s) {
      const std::vector<KLineBar>& bars = series[s];
      reused.Evaluate(static_cast<int>(bars.size()), bars.data());
      CFormularCompute fresh(static_cast<int>(bars.size()), bars.data(), formula.get(), nullptr, nullptr);
      fresh.Evaluate();
      EXPECT_EQ(reused.m_nErrorPos, fresh.m_nErrorPos) << c.what;
      ExpectSameOutputs(reused, fresh, std::string(c.what) + ", series " + std::to_string(s));
    }
  }
}

TEST(FormulaReuse, EvaluatingAgainCompilesNothingNew) {
  auto formula = MakeFormula("a:ma(c,2);b:c*1.5;");
  const std::vector<KLineBar> bars = Walk(10, 5);
  CFormularCompute fc(static_cast<int>(bars.size()), bars.data(), formula.get(), nullptr, nullptr);
  fc.Evaluate();
  const std::vector<int> codes = fc.m_codes;
  const size_t constants = fc.m_fConst.size();
  fc.Evaluate();
  fc.Evaluate(static_cast<int>(bars.size()), bars.data());
  EXPECT_EQ(fc.m_codes, codes);
  EXPECT_EQ(fc.m_fConst.size(), constants);
  EXPECT_EQ(fc.m_nOutCount, 2);
}

}  // namespace
