// Screening's CPU work, each beside the plainest code that does the same:
// - the local evaluation of a whole market (5,000 stocks x 250 bars, all seven indicators, made and
//   deleted per stock and indicator as a run does, then the rule) against indicator objects kept
//   for the whole pass, reading the stock's bars in place, with the same rule; goal 1.5, and under
//   1 s per pass;
// - Judge over a server reply of 1,000 stocks x 2 periods x 6 indicators (250 colours each) against a
//   plain pass that finds the first and last colour of every series; goal 2.
// Ratios are of median CPU times over interleaved repetitions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <memory>
#include <random>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_CAL_SELECTSTOCK.pb.h"
#include "formula/IndexBase.h"
#include "net/SelectStockReply.h"
#include "screening/ScreenLocalRule.h"
#include "screening/ScreenMasks.h"

namespace {

constexpr int kStocks = 5000;
constexpr int kBars = 250;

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

LocalScreenRule AllSeven() {
  LocalScreenRule rule;
  rule.conditions = COND_ALL;
  rule.modes = 0x7E;
  return rule;
}

// As a local run evaluates: every indicator made, given a copy of the bars, computed and deleted.
void BM_LocalEvaluation(benchmark::State& state) {
  const auto& market = Market();
  const LocalScreenRule rule = AllSeven();
  for (auto _ : state) {
    int passing = 0;
    for (const auto& bars : market) {
      IndexStatePair states[INDEX_TYPE_COUNT];
      for (int type = 0; type < INDEX_TYPE_COUNT; ++type) states[type] = ComputeIndexStates(type, bars);
      passing += EvaluateStates(rule, [&](int type) { return states[type]; });
    }
    benchmark::DoNotOptimize(passing);
  }
}

// The same states from indicator objects made once, reading each stock's bars where they lie.
void BM_PlainStates(benchmark::State& state) {
  const auto& market = Market();
  const LocalScreenRule rule = AllSeven();
  std::unique_ptr<CIndexBase> indices[INDEX_TYPE_COUNT];
  for (int type = 0; type < INDEX_TYPE_COUNT; ++type) indices[type].reset(CreateIndex(type));
  for (auto _ : state) {
    int passing = 0;
    for (const auto& bars : market) {
      IndexStatePair states[INDEX_TYPE_COUNT];
      for (int type = 0; type < INDEX_TYPE_COUNT; ++type) {
        CIndexBase& index = *indices[type];
        index.m_pBars = const_cast<std::vector<KLineBar>*>(&bars);
        index.m_nBarCount = kBars;
        index.Calculate();
        states[type] = {index.GetState(kBars - 1), index.GetState(kBars - 2)};
      }
      passing += EvaluateStates(rule, [&](int type) { return states[type]; });
    }
    benchmark::DoNotOptimize(passing);
  }
  for (auto& index : indices) index->m_pBars = &index->m_vecBars;
}

const QZ::QZ_VXN_ASK_CAL_SELECTSTOCK_RES& Reply() {
  static const QZ::QZ_VXN_ASK_CAL_SELECTSTOCK_RES reply = [] {
    QZ::QZ_VXN_ASK_CAL_SELECTSTOCK_RES r;
    std::mt19937 rng(7);
    for (int s = 0; s < 1000; ++s) {
      auto* info = r.add_m_stockinfos();
      info->set_m_stockid("SH" + std::to_string(600000 + s));
      for (int p = 0; p < 2; ++p) {
        auto* period = info->add_m_klinetypes();
        period->set_m_klinetype(6 - p);
        for (int type : {1, 2, 3, 4, 5, 7}) {
          auto* series = period->add_m_indexs();
          series->set_m_indextype(type);
          for (int i = 0; i < kBars; ++i) {
            auto* c = series->add_m_colours();
            c->set_m_time(1704124800 + 86400LL * i);
            // Mostly passing series so that Judge walks whole stocks, not just their first series.
            c->set_m_colour(i == kBars - 1 ? 0 : static_cast<int>(rng() % 3));
          }
        }
      }
    }
    return r;
  }();
  return reply;
}

void BM_Judge(benchmark::State& state) {
  const auto& reply = Reply();
  for (auto _ : state) {
    int accepted = 0;
    for (const auto& info : reply.m_stockinfos()) accepted += AcceptSelectStockInfo(info, 0x08);
    benchmark::DoNotOptimize(accepted);
  }
}

// The first and the last colour of every series, and nothing else.
void BM_PlainSeriesPass(benchmark::State& state) {
  const auto& reply = Reply();
  for (auto _ : state) {
    int sum = 0;
    for (const auto& info : reply.m_stockinfos()) {
      for (const auto& period : info.m_klinetypes()) {
        for (const auto& series : period.m_indexs()) {
          int64_t first = std::numeric_limits<int64_t>::max(), last = std::numeric_limits<int64_t>::min();
          int firstColour = 0, lastColour = 0;
          for (const auto& c : series.m_colours()) {
            if (c.m_time() <= first) first = c.m_time(), firstColour = c.m_colour();
            if (c.m_time() >= last) last = c.m_time(), lastColour = c.m_colour();
          }
          sum += firstColour + lastColour;
        }
      }
    }
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_LocalEvaluation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainStates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Judge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSeriesPass)->Unit(benchmark::kMillisecond);

// Keeps the median CPU time of each benchmark for the ratios after the table.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      times[run.run_name.str()] = run.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Of(const std::string& name) const {
    auto it = times.find(name);
    return it == times.end() ? 0 : it->second;
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  // The machine is shared: each benchmark runs five times, interleaved at random with the others,
  // and the ratios come from the medians. Flags given on the command line still win.
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=5";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  Market();  // built before timing
  Reply();
  MedianReporter r;
  benchmark::RunSpecifiedBenchmarks(&r);
  const double local = r.Of("BM_LocalEvaluation"), plain = r.Of("BM_PlainStates");
  const double judge = r.Of("BM_Judge"), pass = r.Of("BM_PlainSeriesPass");
  std::printf("\n");
  if (local > 0) std::printf("local evaluation of %d stocks x %d bars: %.0f ms CPU (goal: under 1000)\n", kStocks, kBars, local);
  if (local > 0 && plain > 0) std::printf("local evaluation / indicators kept for the pass: %.2f (goal: at most 1.5)\n", local / plain);
  if (judge > 0 && pass > 0) std::printf("Judge / plain pass over the series: %.2f (goal: at most 2)\n", judge / pass);
  benchmark::Shutdown();
  return 0;
}
