// hhv, llv, ema and sma against straightforward implementations of their rules: a rescan of every
// window and the smoothing recurrences written as stated. The engine computes these faster, and the
// values must stay the same to the bit (NaN, the sign of zero and ties included).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/formula/FormulaTestSupport.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A line as the engine hands it over: its range and one value per bar.
struct Line {
  int first = 0, end = 0;
  std::vector<float> values;
};

Line LineOf(const Evaluated& e, const char* name) {
  const ARRAY_BE* line = e.Line(name);
  if (line == nullptr) {
    ADD_FAILURE() << "no output line " << name;
    return {};
  }
  return {line->m_nFirst, line->m_nEnd, line->m_values};
}

// A period from a line value: truncated toward zero, NaN as 0.
int Period(float v) {
  if (v != v) return 0;
  if (v > 1.0e9f) return 1000000000;
  if (v < -1.0e9f) return -1000000000;
  return static_cast<int>(v);
}

// hhv (high) or llv: a negative period gives no values; 0 the extreme since the first bar; otherwise
// the window of N(i) bars, or everything since the first bar while the range is shorter.
Line NaiveExtreme(const Line& x, const Line& period, bool high) {
  Line r{x.first, x.end, std::vector<float>(x.values.size(), 0.0f)};
  const int nBars = static_cast<int>(x.values.size());
  const int n = nBars > 0 ? Period(period.values[0]) : 0;
  if (n < 0) {
    r.first = r.end = std::clamp(x.first, 0, nBars);
    return r;
  }
  if (x.first < 0 || x.first > x.end || x.end > nBars) return r;
  auto better = [high](float a, float b) { return high ? a > b : a < b; };
  for (int i = x.first; i < x.end; ++i) {
    const int m = n == 0 ? i - x.first + 1 : std::max(Period(period.values[i]), 1);
    const int lo = i - x.first < m ? x.first : i - m + 1;
    float e = x.values[lo];
    for (int k = lo + 1; k <= i; ++k)
      if (better(x.values[k], e)) e = x.values[k];
    r.values[i] = e;
  }
  return r;
}

// y += (X - y) * 2 / m with m = N + 1, in double.
Line NaiveEma(const Line& x, const Line& period) {
  Line r{x.first, x.end, std::vector<float>(x.values.size(), 0.0f)};
  if (x.first >= x.end) return r;
  double y = x.values[x.first];
  r.values[x.first] = static_cast<float>(y);
  for (int i = x.first + 1; i < x.end; ++i) {
    const int m = Period(period.values[i]) + 1;
    y = m >= 1 ? y + (x.values[i] - y) * 2.0 / m : x.values[i];
    r.values[i] = static_cast<float>(y);
  }
  return r;
}

// y = (y' * (N - M) + X * M) / N, the difference in double.
Line NaiveSma(const Line& x, const Line& n, const Line& m) {
  Line r{x.first, x.end, std::vector<float>(x.values.size(), 0.0f)};
  if (x.first >= x.end) return r;
  double y = x.values[x.first];
  r.values[x.first] = static_cast<float>(y);
  for (int i = x.first + 1; i < x.end; ++i) {
    const double ni = n.values[i], mi = m.values[i];
    y = ni != 0.0 ? (y * (ni - mi) + x.values[i] * mi) / ni : x.values[i];
    r.values[i] = static_cast<float>(y);
  }
  return r;
}

// Same range and the same bits on every bar of it.
void ExpectSameLine(const Line& got, const Line& want, const std::string& what) {
  ASSERT_EQ(got.first, want.first) << what;
  ASSERT_EQ(got.end, want.end) << what;
  for (int i = std::max(got.first, 0); i < got.end; ++i)
    ASSERT_EQ(std::bit_cast<uint32_t>(got.values[i]), std::bit_cast<uint32_t>(want.values[i]))
        << what << " bar " << i << ": " << got.values[i] << " instead of " << want.values[i];
}

struct Series {
  const char* name;
  std::vector<double> closes;
  std::vector<uint64_t> volumes;  // used as a per-bar period; empty: 3 on every bar
};

std::vector<double> RandomWalk(int n, uint32_t seed) {
  std::vector<double> v;
  double price = 20;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    price += (static_cast<int>(seed >> 24) - 128) / 64.0;
    v.push_back(std::round(price * 4) / 4);  // quarter steps, so equal values recur
  }
  return v;
}

std::vector<uint64_t> RandomPeriods(int n, uint32_t seed) {
  std::vector<uint64_t> v;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    v.push_back(seed >> 26);  // 0 to 63, so windows grow and shrink from bar to bar
  }
  return v;
}

std::vector<double> WithNaN(std::vector<double> v, std::initializer_list<int> at) {
  for (int i : at) v[static_cast<size_t>(i)] = kNaN;
  return v;
}

const std::vector<Series>& AllSeries() {
  static const std::vector<Series> series = {
      {"empty", {}, {}},
      {"one bar", {5}, {}},
      {"two bars", {5, 7}, {}},
      {"rising", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}},
      {"falling", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, {}},
      {"flat", {4, 4, 4, 4, 4, 4, 4}, {}},
      // 0 and -0 compare equal: which one a window gives shows which bar won the tie.
      {"signed zeros", {0.0, -0.0, 1, -0.0, 0.0, -1, 0.0, -0.0, -0.0, 0.0}, {}},
      {"NaN first", WithNaN(RandomWalk(20, 1), {0}), {}},
      {"NaN inside", WithNaN(RandomWalk(60, 2), {7, 30, 31}), {}},
      {"NaN last", WithNaN(RandomWalk(20, 3), {19}), {}},
      {"walk", RandomWalk(300, 4), RandomPeriods(300, 5)},
      {"walk with NaN", WithNaN(RandomWalk(120, 6), {50}), RandomPeriods(120, 7)},
  };
  return series;
}

std::vector<KLineBar> BarsOf(const Series& s) {
  std::vector<KLineBar> bars = MakeCloses(s.closes);
  for (size_t i = 0; i < bars.size(); ++i) bars[i].volume = s.volumes.empty() ? 3 : s.volumes[i];
  return bars;
}

// The inputs: the closes from bar 0, and a line whose range starts later.
const char* const kInputs[] = {"c", "ma(c,3)"};
// The periods: constants around the edge cases, a window longer than any series, a negative one,
// and the volume as a period that changes from bar to bar.
const char* const kPeriods[] = {"0", "1", "2", "3", "9", "40", "1000", "-3", "v", "2.7"};

TEST(FormulaReference, HhvAndLlvEqualAWindowRescan) {
  for (const Series& s : AllSeries()) {
    for (const char* input : kInputs) {
      for (const char* period : kPeriods) {
        for (const char* fn : {"hhv", "llv"}) {
          const std::string text = std::string("x:") + input + ";p:" + period + ";a:" + fn + "(x,p);";
          Evaluated e = Evaluate(text, BarsOf(s));
          ASSERT_EQ(e.fc->m_nErrorPos, -1) << text;
          const Line want = NaiveExtreme(LineOf(e, "x"), LineOf(e, "p"), fn[0] == 'h');
          ExpectSameLine(LineOf(e, "a"), want, std::string(s.name) + ": " + text);
        }
      }
    }
  }
}

TEST(FormulaReference, EmaAndSmaEqualTheirRecurrences) {
  const char* const kWeights[] = {"1", "2", "0"};
  for (const Series& s : AllSeries()) {
    for (const char* input : kInputs) {
      for (const char* period : kPeriods) {
        std::string text = std::string("x:") + input + ";p:" + period + ";a:ema(x,p);";
        Evaluated e = Evaluate(text, BarsOf(s));
        ASSERT_EQ(e.fc->m_nErrorPos, -1) << text;
        ExpectSameLine(LineOf(e, "a"), NaiveEma(LineOf(e, "x"), LineOf(e, "p")), std::string(s.name) + ": " + text);
        for (const char* weight : kWeights) {
          text = std::string("x:") + input + ";p:" + period + ";q:" + weight + ";a:sma(x,p,q);";
          Evaluated e2 = Evaluate(text, BarsOf(s));
          ASSERT_EQ(e2.fc->m_nErrorPos, -1) << text;
          ExpectSameLine(LineOf(e2, "a"), NaiveSma(LineOf(e2, "x"), LineOf(e2, "p"), LineOf(e2, "q")),
                         std::string(s.name) + ": " + text);
        }
      }
    }
  }
}

// Two ema calls in a row are computed in one pass; the lines must be those of separate statements,
// each with one ema.
TEST(FormulaReference, EmaPairsEqualSeparateEmas) {
  struct PairCase {
    const char* paired;
    const char* separate;
  };
  const PairCase kPairs[] = {
      {"a:ema(c,12)-ema(c,26);", "e1:ema(c,12);e2:ema(c,26);a:e1-e2;"},
      {"a:ema(c,v)+ema(o,-3);", "e1:ema(c,v);e2:ema(o,-3);a:e1+e2;"},
      // The ranges differ: the second starts at bar 0, the first where ma has values.
      {"a:ema(c,9)-ema(ma(c,3),5);", "e1:ema(c,9);e2:ema(ma(c,3),5);a:e1-e2;"},
      // Three in a row: the last two pair up, the first runs alone; the stack order must hold.
      {"a:ema(c,3)-ema(c,5)/ema(c,7);", "e1:ema(c,3);e2:ema(c,5);e3:ema(c,7);a:e1-e2/e3;"},
      {"a:ema(c,2)*ema(ema(c,3),4);", "e1:ema(c,2);e2:ema(ema(c,3),4);a:e1*e2;"},
  };
  for (const Series& s : AllSeries()) {
    for (const PairCase& c : kPairs) {
      Evaluated paired = Evaluate(c.paired, BarsOf(s));
      Evaluated separate = Evaluate(c.separate, BarsOf(s));
      ASSERT_EQ(paired.fc->m_nErrorPos, -1) << c.paired;
      ExpectSameLine(LineOf(paired, "a"), LineOf(separate, "a"), std::string(s.name) + ": " + c.paired);
    }
  }
}

// A smoothing of the line the statement before smoothed into (K:sma(..); D:sma(K,..)) is computed
// together with it; both lines must be those of the two statements run one after the other, which a
// statement in between ensures.
TEST(FormulaReference, SmaChainsEqualStatementsRunOneAfterTheOther) {
  struct ChainCase {
    const char* before;  // statements ahead of the pair
    const char* k;
    const char* d;
  };
  const ChainCase kChains[] = {
      {"", "K:SMA(c,3,1);", "D:SMA(K,3,1);"},
      {"p:v;", "K:SMA(ma(c,3),p,1);", "D:SMA(K,5,2);"},
      {"p:v;", "K:SMA(c,3,1);", "D:SMA(K,p,1);"},
      {"", "K:SMA(c,0,1);", "D:SMA(K,0,1);"},
      // The pair's own output lines as arguments of the first smoothing.
      {"D:c;", "K:SMA(D,3,1);", "D:SMA(K,3,1);"},
      {"K:o;", "K:SMA(K,3,1);", "D:SMA(K,2,1);"},
      // The second smoothing's period is the first one's line: no pair.
      {"", "K:SMA(c,3,1);", "D:SMA(K,K,1);"},
      // The first statement runs short before its smoothing: the second runs on the old line.
      {"K:c;", "K:SMA(abs(),3,1);", "D:SMA(K,3,1);"},
      {"", "K:SMA(c,3,1);", "D:SMA(K,3,1);E:SMA(D,4,1);"},
  };
  for (const Series& s : AllSeries()) {
    for (const ChainCase& c : kChains) {
      const std::string together = std::string(c.before) + c.k + c.d;
      const std::string apart = std::string(c.before) + c.k + "Z:1;" + c.d;
      Evaluated a = Evaluate(together, BarsOf(s));
      Evaluated b = Evaluate(apart, BarsOf(s));
      ASSERT_EQ(a.fc->m_nErrorPos, -1) << together;
      for (const char* line : {"k", "d"})  // names are lower case after compiling
        ExpectSameLine(LineOf(a, line), LineOf(b, line), std::string(s.name) + ": " + together + " line " + line);
      if (a.Line("e") != nullptr) ExpectSameLine(LineOf(a, "e"), LineOf(b, "e"), std::string(s.name) + ": " + together);
    }
  }
}

}  // namespace
