// The seven proprietary indicators over a market's worth of bars (5,000 stocks x 250 bars, as a
// screening run computes them), each against a plain loop that computes the same lines and states
// straight from the bar array into reused buffers. Prints the ratio per indicator; the goal is 1.5.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "formula/IndexBase.h"

namespace {

constexpr int kStocks = 5000;
constexpr int kBars = 250;
const char* const kNames[] = {"Tamsel", "Vorrick", "Dravelle", "Silvane", "Pellaro", "Quenmar", "Norwick"};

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

// ---- the plain loops -------------------------------------------------------------------------

struct Buffers {
  std::vector<double> a, b, c, d, e, f, g;
  std::vector<int> state;
  void Reset() {
    for (auto* v : {&a, &b, &c, &d, &e, &f, &g}) v->assign(kBars, 0.0);
    state.assign(kBars, 0);
  }
};

inline double Ema(double e, double x, int n) { return e + (2.0 / (n + 1)) * (x - e); }

double Mean(const KLineBar* bars, int n, int a) {
  if (n < a) return 0.0;
  double s = 0;
  for (int k = n - a; k < n; ++k) s += bars[k].close;
  return s / a;
}

double Rsv(const KLineBar* bars, int i, int n) {
  int first = i < n ? 0 : i - n + 1;
  double h = bars[first].high, l = bars[first].low;
  for (int k = first + 1; k <= i; ++k) {
    double bh = bars[k].high, bl = bars[k].low;
    h = bh > h ? bh : h;
    l = bl < l ? bl : l;
  }
  if (h != l) return 100.0 - (h - bars[i].close) * 100.0 / (h - l);
  return h == bars[i].close ? 100.0 : 0.0;
}

int PlainTamsel(const KLineBar* x, int n, Buffers& o) {
  double e1 = x[0].close, e2 = e1;
  for (int i = 0; i < n; ++i) {
    double c = x[i].close;
    if (i) e1 = Ema(e1, c, 12), e2 = Ema(e2, c, 47);
    o.a[i] = e1, o.b[i] = e2;
    o.state[i] = (c > e1 && c > e2) ? 0 : (c < e1 && c < e2) ? 1 : 2;
  }
  return o.state[n - 1];
}

int PlainVorrick(const KLineBar* x, int n, Buffers& o) {
  double e1 = x[0].close, e2 = e1, dea = 0;
  for (int i = 0; i < n; ++i) {
    if (i) e1 = Ema(e1, x[i].close, 10), e2 = Ema(e2, x[i].close, 23);
    double dif = e1 - e2;
    dea = Ema(dea, dif, 9);
    o.state[i] = dif < dea ? 1 : (dif > dea && (i == 0 || dif > o.a[i - 1])) ? 0 : 2;
    o.a[i] = dif, o.b[i] = dea;
  }
  return o.state[n - 1];
}

int PlainDravelle(const KLineBar* x, int n, Buffers& o) {
  for (int i = 0; i < n; ++i) {
    double v = Rsv(x, i, 40);
    o.a[i] = v;
    o.state[i] = v > 50 ? 0 : v < 50 ? 1 : 2;
  }
  return o.state[n - 1];
}

int PlainSilvane(const KLineBar* x, int n, Buffers& o) {
  for (int i = 0; i < n; ++i) {
    double c = x[i].close, m1 = Mean(x, i + 1, 12), m2 = Mean(x, i + 1, 47);
    int s = 1;
    if (m1 == 0) s = (i > 0 && c > Mean(x, i + 1, 2)) ? 0 : 1;
    else if (m2 == 0) s = c > m1 ? 0 : 1;
    else s = ((c > m1 && c > m2) || (m1 <= c && c <= m2)) ? 0 : 1;
    o.a[i] = m1, o.b[i] = m2, o.state[i] = s;
  }
  return o.state[n - 1];
}

int PlainPellaro(const KLineBar* x, int n, Buffers& o) {
  for (int i = 0; i < n; ++i) {
    double a = Rsv(x, i, 21), b = Rsv(x, i, 42);
    bool up = a > 50 || b > 50;
    o.a[i] = up ? (a > b ? a : b) : (a < b ? a : b);
    o.state[i] = up ? 0 : 1;
  }
  return o.state[n - 1];
}

int PlainQuenmar(const KLineBar* x, int n, Buffers& o) {
  for (int i = 0; i < n; ++i) {
    o.a[i] = Mean(x, i + 1, 10), o.b[i] = Mean(x, i + 1, 23);
    double d = x[i].close - o.b[i];
    o.c[i] = d * d;
  }
  for (int i = 0; i < n; ++i) {
    double s = 0;
    if (i + 1 >= 23) {
      for (int k = i + 1 - 23; k <= i; ++k) s += o.c[k];
      s /= 23;
    }
    double sd = std::sqrt(s);
    o.d[i] = o.b[i] + 2 * sd, o.e[i] = o.b[i] - 2 * sd;
  }
  double p = 0, a = 0;
  bool first = true, holding = false;
  long long cool = 0;
  for (int i = 0; i < n; ++i) {
    int j = i ? i - 1 : 0;
    o.f[i] = o.e[j];
    if (x[i].volume) {
      double v = x[i].amount / static_cast<double>(x[i].volume) / 100;
      if (first) p = v;
      p += (v - p) * 0.5;
      if (first) a = p;
      a += (p - a) * 0.02247191011235955;
      first = false;
    }
    bool dip = x[i].low < a * 0.85 * 0.87 && x[i].close > x[j].close * 1.02;
    int s = 2;
    if (cool <= 0 && dip && o.e[j] >= x[i].low) s = holding ? 2 : 0, holding = true;
    else if (o.a[i] > x[i].high && x[j].high >= o.a[j]) s = holding ? 1 : 2, holding = false;
    o.state[i] = s;
    if (cool <= 0 && dip) o.g[i] = 1.0, cool = 6;
    else o.g[i] = 0.0, --cool;
  }
  return o.state[n - 1];
}

int PlainNorwick(const KLineBar* x, int n, Buffers& o) {
  double x1 = x[0].close, x2 = x1, x3 = x1, x4 = x1, y = x1;
  for (int i = 0; i < n; ++i) {
    if (i) {
      x1 = Ema(x1, x[i].close, 2), x2 = Ema(x2, x1, 2), x3 = Ema(x3, x2, 2), x4 = Ema(x4, x3, 2);
      y = Ema(y, o.a[i - 1], 2);
    }
    o.state[i] = x4 < y ? 1 : x4 == y ? 2 : (i == 0 || x4 > o.a[i - 1]) ? 0 : 1;
    o.a[i] = x4, o.b[i] = y;
  }
  return o.state[n - 1];
}

typedef int (*PlainFn)(const KLineBar*, int, Buffers&);
const PlainFn kPlain[] = {PlainTamsel, PlainVorrick, PlainDravelle, PlainSilvane,
                          PlainPellaro, PlainQuenmar, PlainNorwick};

// ---- benchmarks ------------------------------------------------------------------------------

void BM_Indicator(benchmark::State& state, int type) {
  const auto& market = Market();
  for (auto _ : state) {
    int passing = 0;
    for (const auto& bars : market) {
      // As a screening run does it: a fresh indicator per stock, the bars assigned, the last state read.
      std::unique_ptr<CIndexBase> index(CreateIndex(type));
      index->m_pBars->assign(bars.begin(), bars.end());
      index->m_nBarCount = static_cast<int>(index->m_pBars->size());
      index->Calculate();
      passing += index->GetState(index->m_nBarCount - 1) == 0;
    }
    benchmark::DoNotOptimize(passing);
  }
  state.SetLabel(kNames[type]);
}

void BM_PlainLoop(benchmark::State& state, int type) {
  const auto& market = Market();
  Buffers buffers;
  buffers.Reset();
  for (auto _ : state) {
    int passing = 0;
    for (const auto& bars : market) passing += kPlain[type](bars.data(), kBars, buffers) == 0;
    benchmark::DoNotOptimize(passing);
    benchmark::ClobberMemory();
  }
  state.SetLabel(kNames[type]);
}

// Each indicator right beside its plain loop, so that both see the same load on a shared machine.
void RegisterPairs() {
  for (int type = 0; type < 7; ++type) {
    std::string arg = "/";
    arg += std::to_string(type);
    benchmark::RegisterBenchmark(("BM_Indicator" + arg).c_str(), BM_Indicator, type)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_PlainLoop" + arg).c_str(), BM_PlainLoop, type)->Unit(benchmark::kMillisecond);
  }
}

// Keeps each run's time so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions the median stands for the name; otherwise the single run does.
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      times[run.run_name.str()] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  // The machine is shared: by default each benchmark runs five times, interleaved at random with the
  // others, and the ratios come from the medians. Flags given on the command line still win.
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=5";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  Market();  // built before timing
  RegisterPairs();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nindicator / plain loop (goal: at most 1.5)\n");
  for (int type = 0; type < 7; ++type) {
    std::string arg = "/";
    arg += std::to_string(type);
    auto a = reporter.times.find("BM_Indicator" + arg);
    auto b = reporter.times.find("BM_PlainLoop" + arg);
    if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) continue;
    std::printf("  %-9s %6.2f\n", kNames[type], a->second / b->second);
  }
  benchmark::Shutdown();
  return 0;
}
