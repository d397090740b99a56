// The shipped MACD and KDJ formulas evaluated over a market's worth of bars (5,000 stocks x 250 bars),
// each against a plain loop that computes the same lines straight from the bar array into reused
// buffers, its constant factors worked out before the loop. The formula is compiled once and evaluated per stock, as a screening run does; the
// *Compiling benchmarks show the cost of a fresh object per stock (what one chart paint does) for
// comparison. Prints the ratio per formula (medians of interleaved repetitions of CPU time); the goal is 3.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

// The same EMA chain, in double, into reused buffers.
void BM_PlainMacd(benchmark::State& state) {
  const auto& market = Market();
  std::vector<double> dif(kBars), dea(kBars), macd(kBars);
  constexpr double kShort = 2.0 / 13, kLong = 2.0 / 27, kMid = 2.0 / 10;
  for (auto _ : state) {
    for (const auto& bars : market) {
      double e12 = bars[0].close, e26 = e12, d = 0;
      for (int i = 0; i < kBars; ++i) {
        double c = bars[i].close;
        e12 += (c - e12) * kShort;
        e26 += (c - e26) * kLong;
        dif[i] = e12 - e26;
        d = i == 0 ? dif[0] : d + (dif[i] - d) * kMid;
        dea[i] = d;
        macd[i] = (dif[i] - dea[i]) * 2;
      }
      benchmark::DoNotOptimize(macd.data());
    }
  }
}

// RSV over the last nine bars (fewer at the start), then two 1/3 smoothings.
void BM_PlainKdj(benchmark::State& state) {
  const auto& market = Market();
  std::vector<double> k(kBars), d(kBars), j(kBars);
  constexpr double kThird = 1.0 / 3;
  for (auto _ : state) {
    for (const auto& bars : market) {
      double kk = 0, dd = 0, rsv = 0;
      for (int i = 0; i < kBars; ++i) {
        double hi = bars[i].high, lo = bars[i].low;
        for (int w = std::max(0, i - 8); w < i; ++w) {
          hi = std::max(hi, static_cast<double>(bars[w].high));
          lo = std::min(lo, static_cast<double>(bars[w].low));
        }
        if (hi != lo) rsv = (bars[i].close - lo) / (hi - lo) * 100;
        kk = i == 0 ? rsv : (kk * 2 + rsv) * kThird;
        dd = i == 0 ? kk : (dd * 2 + kk) * kThird;
        k[i] = kk;
        d[i] = dd;
        j[i] = 3 * kk - 2 * dd;
      }
      benchmark::DoNotOptimize(j.data());
    }
  }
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
      argc, argv, [] { Market(); },
      [](const krvbench::RatioReporter& times) {
        for (const char* name : {"Macd", "Kdj"}) {
          if (const auto ratio = times.Ratio(std::string("BM_Formula") + name, std::string("BM_Plain") + name))
            std::printf("%s formula / plain loop: %.2fx (goal 3x)\n", name, *ratio);
        }
      });
}
