// The seven proprietary indicators over a market's worth of bars (5,000 stocks x 250 bars, as a
// screening run computes them), each against a plain loop that computes the same lines and states
// straight from the bar array into reused buffers, with the best plain algorithm: window extremes
// by van Herk / Gil-Werman and window means from running sums, each O(bars). Before timing, the
// plain loops' states are checked against the indicators' on every stock (a difference stops the
// program). Prints the ratio per indicator (medians of interleaved repetitions of CPU time) beside its
// goal (bench/README.md).
#include <benchmark/benchmark.h>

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
  std::vector<double> hi, lo, hi2, lo2, hiBack, loBack, m;  // window extremes and means
  std::vector<int> state;
  void Reset() {
    for (auto* v : {&a, &b, &c, &d, &e, &f, &g, &hi, &lo, &hi2, &lo2, &hiBack, &loBack, &m}) v->assign(kBars, 0.0);
    state.assign(kBars, 0);
  }
};

inline double Ema(double e, double x, double alpha) { return e + alpha * (x - e); }
constexpr double Alpha(int n) { return 2.0 / (n + 1); }

// hi[i] / lo[i]: the highest high and the lowest low of the bars max(0, i - w + 1) .. i, by van Herk /
// Gil-Werman: blocks of w bars with running extremes from both ends, then one combination per bar;
// O(bars) without a data-dependent branch. On these series it runs about three times as fast as a
// monotonic queue (a branch per bar that the prices make unpredictable) and faster than spans that
// double in length (O(bars log w)).
void WindowExtremes(const KLineBar* x, int n, int w, double* hi, double* lo, double* hiBack, double* loBack) {
  for (int start = 0; start < n; start += w) {
    const int end = std::min(n, start + w);
    double h = x[start].high, l = x[start].low;
    for (int i = start; i < end; ++i) hi[i] = h = std::max(h, x[i].high), lo[i] = l = std::min(l, x[i].low);
    h = x[end - 1].high, l = x[end - 1].low;
    for (int i = end - 1; i >= start; --i)
      hiBack[i] = h = std::max(h, x[i].high), loBack[i] = l = std::min(l, x[i].low);
  }
  for (int i = n - 1; i >= w; --i) {
    if ((i + 1) % w == 0) continue;  // the window is exactly one block: hi[i] holds it already
    hi[i] = std::max(hiBack[i - w + 1], hi[i]);
    lo[i] = std::min(loBack[i - w + 1], lo[i]);
  }
}

// out[i]: the mean of the last a values up to i, 0 while fewer than a have come (a running sum).
template <typename Value>
void WindowMeans(int n, int a, Value value, double* out) {
  const double inverse = 1.0 / a;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += value(i);
    if (i >= a) sum -= value(i - a);
    out[i] = i + 1 >= a ? sum * inverse : 0.0;
  }
}

inline double Rsv(double h, double l, double close) {
  if (h != l) return 100.0 - (h - close) * 100.0 / (h - l);
  return h == close ? 100.0 : 0.0;
}

int PlainTamsel(const KLineBar* x, int n, Buffers& o) {
  double e1 = x[0].close, e2 = e1;
  for (int i = 0; i < n; ++i) {
    double c = x[i].close;
    if (i) e1 = Ema(e1, c, Alpha(12)), e2 = Ema(e2, c, Alpha(47));
    o.a[i] = e1, o.b[i] = e2;
    o.state[i] = (c > e1 && c > e2) ? 0 : (c < e1 && c < e2) ? 1 : 2;
  }
  return o.state[n - 1];
}

int PlainVorrick(const KLineBar* x, int n, Buffers& o) {
  double e1 = x[0].close, e2 = e1, dea = 0;
  for (int i = 0; i < n; ++i) {
    if (i) e1 = Ema(e1, x[i].close, Alpha(10)), e2 = Ema(e2, x[i].close, Alpha(23));
    double dif = e1 - e2;
    dea = Ema(dea, dif, Alpha(9));
    o.state[i] = dif < dea ? 1 : (dif > dea && (i == 0 || dif > o.a[i - 1])) ? 0 : 2;
    o.a[i] = dif, o.b[i] = dea;
  }
  return o.state[n - 1];
}

int PlainDravelle(const KLineBar* x, int n, Buffers& o) {
  WindowExtremes(x, n, 40, o.hi.data(), o.lo.data(), o.hiBack.data(), o.loBack.data());
  for (int i = 0; i < n; ++i) {
    double v = Rsv(o.hi[i], o.lo[i], x[i].close);
    o.a[i] = v;
    o.state[i] = v > 50 ? 0 : v < 50 ? 1 : 2;
  }
  return o.state[n - 1];
}

int PlainSilvane(const KLineBar* x, int n, Buffers& o) {
  auto close = [x](int k) { return x[k].close; };
  WindowMeans(n, 12, close, o.a.data());
  WindowMeans(n, 47, close, o.b.data());
  WindowMeans(n, 2, close, o.m.data());
  for (int i = 0; i < n; ++i) {
    double c = x[i].close, m1 = o.a[i], m2 = o.b[i];
    int s = 1;
    if (m1 == 0) s = (i > 0 && c > o.m[i]) ? 0 : 1;
    else if (m2 == 0) s = c > m1 ? 0 : 1;
    else s = ((c > m1 && c > m2) || (m1 <= c && c <= m2)) ? 0 : 1;
    o.state[i] = s;
  }
  return o.state[n - 1];
}

int PlainPellaro(const KLineBar* x, int n, Buffers& o) {
  WindowExtremes(x, n, 21, o.hi.data(), o.lo.data(), o.hiBack.data(), o.loBack.data());
  WindowExtremes(x, n, 42, o.hi2.data(), o.lo2.data(), o.hiBack.data(), o.loBack.data());
  for (int i = 0; i < n; ++i) {
    double a = Rsv(o.hi[i], o.lo[i], x[i].close), b = Rsv(o.hi2[i], o.lo2[i], x[i].close);
    bool up = a > 50 || b > 50;
    o.a[i] = up ? (a > b ? a : b) : (a < b ? a : b);
    o.state[i] = up ? 0 : 1;
  }
  return o.state[n - 1];
}

int PlainQuenmar(const KLineBar* x, int n, Buffers& o) {
  auto close = [x](int k) { return x[k].close; };
  WindowMeans(n, 10, close, o.a.data());
  WindowMeans(n, 23, close, o.b.data());
  for (int i = 0; i < n; ++i) {
    double d = x[i].close - o.b[i];
    o.c[i] = d * d;
  }
  WindowMeans(n, 23, [&o](int k) { return o.c[k]; }, o.m.data());
  for (int i = 0; i < n; ++i) {
    double sd = std::sqrt(o.m[i]);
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
      x1 = Ema(x1, x[i].close, Alpha(2)), x2 = Ema(x2, x1, Alpha(2)), x3 = Ema(x3, x2, Alpha(2));
      x4 = Ema(x4, x3, Alpha(2));
      y = Ema(y, o.a[i - 1], Alpha(2));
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

// The plain loops compute what the indicators compute: the states of every bar of every stock agree
// (a running sum may round a mean differently from the indicators' sums; a bar where that flips a
// comparison is counted and shown, never hidden, and stops the program: the market here has none).
void CheckPlainLoops() {
  const auto& market = Market();
  Buffers buffers;
  buffers.Reset();
  bool same = true;
  for (int type = 0; type < 7; ++type) {
    long differing = 0;
    for (const auto& bars : market) {
      std::unique_ptr<CIndexBase> index(CreateIndex(type));
      index->m_pBars->assign(bars.begin(), bars.end());
      index->m_nBarCount = kBars;
      index->Calculate();
      kPlain[type](bars.data(), kBars, buffers);
      for (int i = 0; i < kBars; ++i) differing += index->GetState(i) != buffers.state[static_cast<size_t>(i)];
    }
    if (differing) std::printf("%s: the plain loop's state differs on %ld of %d bars\n", kNames[type], differing,
                               kStocks * kBars);
    same = same && differing == 0;
  }
  if (!same) std::exit(1);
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

}  // namespace

int main(int argc, char** argv) {
  RegisterPairs();
  return krvbench::RunWithRatios(
      argc, argv, [] { CheckPlainLoops(); },
      [](const krvbench::RatioReporter& times) {
        std::printf("\n");
        for (int type = 0; type < 7; ++type) {
          const std::string arg = "/" + std::to_string(type);
          if (const auto ratio = times.Ratio("BM_Indicator" + arg, "BM_PlainLoop" + arg))
            krvbench::PrintFigure(krvbench::goals::kIndicators, std::string(kNames[type]) + " / plain loop", *ratio);
        }
      });
}
