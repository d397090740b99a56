// The shipped MACD and KDJ formulas evaluated over a market's worth of bars (5,000 stocks x 250 bars),
// each against a plain loop that computes the same lines straight from the bar array into reused
// buffers, its constant factors worked out before the loop and KDJ's nine-bar high and low found in
// O(n); both loops are checked against the formula's lines before anything is timed. The formula is compiled once and evaluated per stock, as a screening run does; the
// *Compiling benchmarks show the cost of a fresh object per stock (what one chart paint does) for
// comparison. Prints the ratio per formula (medians of interleaved repetitions of CPU time) beside its
// goal (bench/README.md).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/Goals.h"
#include "bench/support/RatioReporter.h"
#include "formula/FormularCompute.h"
#include "formula/FormularContent.h"

namespace {

constexpr int kStocks = 5000;
constexpr int kBars = 250;

// The texts and defaults of formula/library/indexdata.txt.
const char kMacd[] = "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\nDEA:EMA(DIF,MID);\nMACD:(DIF-DEA)*2,COLORSTICK;";
const char kKdj[] =
    "RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;\nK:SMA(RSV,M1,1);\nD:SMA(K,M2,1);\nJ:3*K-2*D;";

const std::vector<std::vector<KLineBar>>& Market() {
  static const std::vector<std::vector<KLineBar>> market = [] {
    std::mt19937_64 rng(20261214);
    std::normal_distribution<double> step(0.0005, 0.02);
    std::uniform_int_distribution<uint64_t> volume(10000, 90000);
    std::vector<std::vector<KLineBar>> m(kStocks);
    for (auto& bars : m) {
      double price = 5 + static_cast<double>(rng() % 5000) / 100;
      for (int i = 0; i < kBars; ++i) {
        KLineBar b;
        std::memset(&b, 0, sizeof b);
        const double open = price;
        price *= 1 + step(rng);
        b.time = 1704124800 + 86400LL * i;
        b.open = open;
        b.close = price;
        b.high = std::max(open, price) * 1.01;
        b.low = std::min(open, price) * 0.98;
        b.volume = volume(rng);
        b.amount = static_cast<double>(b.volume) * 100 * price;
        bars.push_back(b);
      }
    }
    return m;
  }();
  return market;
}

std::unique_ptr<CFormularContent> Formula(const char* text, std::vector<std::pair<const char*, float>> params) {
  auto f = std::make_unique<CFormularContent>();
  f->m_strFormula = text;
  f->SetParamCount(static_cast<int>(params.size()));
  for (size_t i = 0; i < params.size(); ++i) {
    f->m_strParamName[i] = params[i].first;
    f->SetDefault(static_cast<int>(i), params[i].second);
  }
  return f;
}

void RunFormula(benchmark::State& state, const CFormularContent& formula) {
  const auto& market = Market();
  CFormularCompute fc(kBars, market[0].data(), &formula, nullptr, nullptr);
  for (auto _ : state) {
    for (const auto& bars : market) {
      fc.Evaluate(kBars, bars.data());
      benchmark::DoNotOptimize(fc.m_lineOut.back().m_values.data());
    }
  }
}

void RunFormulaCompiling(benchmark::State& state, const CFormularContent& formula) {
  const auto& market = Market();
  for (auto _ : state) {
    for (const auto& bars : market) {
      CFormularCompute fc(kBars, bars.data(), &formula, nullptr, nullptr);
      fc.Evaluate();
      benchmark::DoNotOptimize(fc.m_lineOut.back().m_values.data());
    }
  }
}

void BM_FormulaMacd(benchmark::State& state) {
  auto f = Formula(kMacd, {{"SHORT", 12}, {"LONG", 26}, {"MID", 9}});
  RunFormula(state, *f);
}

void BM_FormulaKdj(benchmark::State& state) {
  auto f = Formula(kKdj, {{"N", 9}, {"M1", 3}, {"M2", 3}});
  RunFormula(state, *f);
}

void BM_FormulaMacdCompiling(benchmark::State& state) {
  auto f = Formula(kMacd, {{"SHORT", 12}, {"LONG", 26}, {"MID", 9}});
  RunFormulaCompiling(state, *f);
}

void BM_FormulaKdjCompiling(benchmark::State& state) {
  auto f = Formula(kKdj, {{"N", 9}, {"M1", 3}, {"M2", 3}});
  RunFormulaCompiling(state, *f);
}

// Lines of a plain loop, reused from stock to stock.
struct PlainLines {
  std::vector<double> a = std::vector<double>(kBars), b = std::vector<double>(kBars), c = std::vector<double>(kBars);
};

// The same EMA chain, in double: DIF, DEA and MACD into a, b and c.
void PlainMacd(const std::vector<KLineBar>& bars, PlainLines& out) {
  constexpr double kShort = 2.0 / 13, kLong = 2.0 / 27, kMid = 2.0 / 10;
  double e12 = bars[0].close, e26 = e12, d = 0;
  for (int i = 0; i < kBars; ++i) {
    const double c = bars[i].close;
    e12 += (c - e12) * kShort;
    e26 += (c - e26) * kLong;
    const double dif = e12 - e26;
    d = i == 0 ? dif : d + (dif - d) * kMid;
    out.a[i] = dif;
    out.b[i] = d;
    out.c[i] = (dif - d) * 2;
  }
}

// RSV over the last nine bars (fewer at the start), then two 1/3 smoothings: K, D and J into a, b
// and c. The window's high and low in O(n) without branches: the bars cut into blocks of nine, the
// running extreme from each block's start and from each block's end; a window of nine is the end
// part of one block and the start part of the next.
void PlainKdj(const std::vector<KLineBar>& bars, PlainLines& out) {
  constexpr int kWindow = 9;
  constexpr double kThird = 1.0 / 3;
  double highFromStart[kBars], highToEnd[kBars], lowFromStart[kBars], lowToEnd[kBars];
  for (int i = 0; i < kBars; ++i) {
    const bool blockStart = i % kWindow == 0;
    highFromStart[i] = blockStart ? bars[i].high : std::max(highFromStart[i - 1], static_cast<double>(bars[i].high));
    lowFromStart[i] = blockStart ? bars[i].low : std::min(lowFromStart[i - 1], static_cast<double>(bars[i].low));
  }
  for (int i = kBars - 1; i >= 0; --i) {
    const bool blockEnd = i % kWindow == kWindow - 1 || i == kBars - 1;
    highToEnd[i] = blockEnd ? bars[i].high : std::max(highToEnd[i + 1], static_cast<double>(bars[i].high));
    lowToEnd[i] = blockEnd ? bars[i].low : std::min(lowToEnd[i + 1], static_cast<double>(bars[i].low));
  }
  double kk = 0, dd = 0, rsv = 0;
  for (int i = 0; i < kBars; ++i) {
    const int first = i - kWindow + 1;
    const double hi = first <= 0 ? highFromStart[i] : std::max(highToEnd[first], highFromStart[i]);
    const double lo = first <= 0 ? lowFromStart[i] : std::min(lowToEnd[first], lowFromStart[i]);
    if (hi != lo) rsv = (bars[i].close - lo) / (hi - lo) * 100;
    kk = i == 0 ? rsv : (kk * 2 + rsv) * kThird;
    dd = i == 0 ? kk : (dd * 2 + kk) * kThird;
    out.a[i] = kk;
    out.b[i] = dd;
    out.c[i] = 3 * kk - 2 * dd;
  }
}

void RunPlain(benchmark::State& state, void (*plain)(const std::vector<KLineBar>&, PlainLines&)) {
  const auto& market = Market();
  PlainLines lines;
  for (auto _ : state) {
    for (const auto& bars : market) {
      plain(bars, lines);
      benchmark::DoNotOptimize(lines.c.data());
    }
  }
}

void BM_PlainMacd(benchmark::State& state) { RunPlain(state, PlainMacd); }
void BM_PlainKdj(benchmark::State& state) { RunPlain(state, PlainKdj); }

// Before timing: each plain loop gives the formula's three output lines on every bar of every stock
// (the formula keeps its lines in float, so values agree to float precision).
bool SameLines(const char* name, const CFormularContent& formula,
               void (*plain)(const std::vector<KLineBar>&, PlainLines&)) {
  const auto& market = Market();
  CFormularCompute fc(kBars, market[0].data(), &formula, nullptr, nullptr);
  PlainLines lines;
  long differing = 0;
  for (const auto& bars : market) {
    fc.Evaluate(kBars, bars.data());
    plain(bars, lines);
    const std::vector<double>* mine[3] = {&lines.a, &lines.b, &lines.c};
    for (int line = 0; line < 3; ++line) {
      const ARRAY_BE& theirs = fc.m_lineOut[static_cast<size_t>(line)];
      for (int i = theirs.ClampedFirst(); i < theirs.ClampedEnd(kBars); ++i) {
        const double a = theirs.m_values[static_cast<size_t>(i)], b = (*mine[line])[static_cast<size_t>(i)];
        differing += !(std::fabs(a - b) <= 1e-3 * std::max(1.0, std::fabs(b)));
      }
    }
  }
  if (differing) std::printf("%s: the plain loop differs from the formula on %ld values\n", name, differing);
  return differing == 0;
}

void CheckPlainLoops() {
  const bool same = SameLines("MACD", *Formula(kMacd, {{"SHORT", 12}, {"LONG", 26}, {"MID", 9}}), PlainMacd) &
                    SameLines("KDJ", *Formula(kKdj, {{"N", 9}, {"M1", 3}, {"M2", 3}}), PlainKdj);
  if (!same) std::exit(1);
}

BENCHMARK(BM_FormulaMacd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMacd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaKdj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainKdj)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaMacdCompiling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormulaKdjCompiling)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(
      argc, argv, [] { CheckPlainLoops(); },
      [](const krvbench::RatioReporter& times) {
        if (const auto ratio = times.Ratio("BM_FormulaMacd", "BM_PlainMacd"))
          krvbench::PrintFigure(krvbench::goals::kFormulaMacd, "MACD formula / plain loop", *ratio);
        if (const auto ratio = times.Ratio("BM_FormulaKdj", "BM_PlainKdj"))
          krvbench::PrintFigure(krvbench::goals::kFormulaKdj, "KDJ formula / plain loop", *ratio);
      });
}
