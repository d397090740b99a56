// Screening's CPU work, each beside the plainest code that does the same:
// - the local evaluation of a whole market (5,000 stocks x 250 bars, all seven indicators, made and
//   deleted per stock and indicator as a run does, then the rule) against indicator objects kept
//   for the whole pass, reading the stock's bars in place, with the same rule, which must find every
//   stock's states and pass as the evaluation does; the pass's own CPU time is a figure of its own;
// - Judge over a server reply of 1,000 stocks x 2 periods x 6 indicators (250 colours each) against a
//   plain pass that applies the same rule with the same early exits (a stock is dropped at its first
//   failing period, a period at its first failing series) and accepts the same stocks.
// Ratios are of median CPU times over interleaved repetitions, printed beside their goals
// (bench/README.md).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_CAL_SELECTSTOCK.pb.h"
#include "bench/support/Goals.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/SyntheticBars.h"
#include "formula/IndexBase.h"
#include "net/SelectStockReply.h"
#include "screening/ScreenLocalRule.h"
#include "screening/ScreenMasks.h"

namespace {

constexpr int kStocks = 5000;
constexpr int kBars = 250;

const std::vector<std::vector<KLineBar>>& Market() {
  static const std::vector<std::vector<KLineBar>> market = krvbench::RandomWalkMarket(kStocks, kBars);
  return market;
}

LocalScreenRule AllSeven() {
  LocalScreenRule rule;
  rule.conditions = COND_ALL;
  rule.modes = 0x7E;
  return rule;
}

// One stock as a local run evaluates it: every indicator made, given a copy of the bars, computed
// and deleted, then the rule. Whether the stock passes; its states in states.
bool LocalStock(const LocalScreenRule& rule, const std::vector<KLineBar>& bars,
                IndexStatePair (&states)[INDEX_TYPE_COUNT]) {
  for (int type = 0; type < INDEX_TYPE_COUNT; ++type) states[type] = ComputeIndexStates(type, bars);
  return EvaluateStates(rule, [&](int type) { return states[type]; });
}

// The same stock through indicator objects made once for the pass, reading its bars where they lie.
bool PlainStock(std::unique_ptr<CIndexBase> (&indices)[INDEX_TYPE_COUNT], const LocalScreenRule& rule,
                const std::vector<KLineBar>& bars, IndexStatePair (&states)[INDEX_TYPE_COUNT]) {
  for (int type = 0; type < INDEX_TYPE_COUNT; ++type) {
    CIndexBase& index = *indices[type];
    index.m_pBars = const_cast<std::vector<KLineBar>*>(&bars);
    index.m_nBarCount = kBars;
    index.Calculate();
    states[type] = {index.GetState(kBars - 1), index.GetState(kBars - 2)};
  }
  return EvaluateStates(rule, [&](int type) { return states[type]; });
}

// The indicator objects of a plain pass, given their own bars back when the pass ends.
struct PlainIndices {
  std::unique_ptr<CIndexBase> indices[INDEX_TYPE_COUNT];
  PlainIndices() {
    for (int type = 0; type < INDEX_TYPE_COUNT; ++type) indices[type].reset(CreateIndex(type));
  }
  ~PlainIndices() {
    for (auto& index : indices) index->m_pBars = &index->m_vecBars;
  }
  PlainIndices(const PlainIndices&) = delete;
  PlainIndices& operator=(const PlainIndices&) = delete;
};

void BM_LocalEvaluation(benchmark::State& state) {
  const auto& market = Market();
  const LocalScreenRule rule = AllSeven();
  for (auto _ : state) {
    int passing = 0;
    for (const auto& bars : market) {
      IndexStatePair states[INDEX_TYPE_COUNT];
      passing += LocalStock(rule, bars, states);
    }
    benchmark::DoNotOptimize(passing);
  }
}

void BM_PlainStates(benchmark::State& state) {
  const auto& market = Market();
  const LocalScreenRule rule = AllSeven();
  PlainIndices plain;
  for (auto _ : state) {
    int passing = 0;
    for (const auto& bars : market) {
      IndexStatePair states[INDEX_TYPE_COUNT];
      passing += PlainStock(plain.indices, rule, bars, states);
    }
    benchmark::DoNotOptimize(passing);
  }
}

// Before timing: over the whole market, in the pass's order, the plain pass finds every stock's
// seven state pairs and its pass or fail as the local evaluation does.
void CheckPlainStates() {
  const LocalScreenRule rule = AllSeven();
  PlainIndices plain;
  int passing = 0, differing = 0;
  for (const auto& bars : Market()) {
    IndexStatePair local[INDEX_TYPE_COUNT], kept[INDEX_TYPE_COUNT];
    const bool passes = LocalStock(rule, bars, local);
    bool same = passes == PlainStock(plain.indices, rule, bars, kept);
    for (int type = 0; type < INDEX_TYPE_COUNT; ++type)
      same &= local[type].last == kept[type].last && local[type].prev == kept[type].prev;
    passing += passes;
    differing += !same;
  }
  std::printf("local evaluation passes %d of %d stocks\n", passing, kStocks);
  if (differing) {
    std::printf("the indicators kept for the pass disagree with the local evaluation on %d stocks\n", differing);
    std::exit(1);
  }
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
            // Every series ends on colour 0 and the earliest colours are random, so that some stocks
            // pass and the rest fail at different series and periods.
            c->set_m_colour(i == kBars - 1 ? 0 : static_cast<int>(rng() % 3));
          }
        }
      }
    }
    return r;
  }();
  return reply;
}

constexpr int kJudgeMask = 0x08;

void BM_Judge(benchmark::State& state) {
  const auto& reply = Reply();
  for (auto _ : state) {
    int accepted = 0;
    for (const auto& info : reply.m_stockinfos()) accepted += AcceptSelectStockInfo(info, kJudgeMask);
    benchmark::DoNotOptimize(accepted);
  }
}

// The rule written out plainly: per series the colours at its earliest and latest times; a period
// fails at a series that does not end on 0, passes when some series began other than 0 and, for the
// first period, every series the mask names began on 1; a stock fails at its first failing period.
bool PlainAccept(const QZ::QZ_VXN_STOCKINFO& info, int modeMask) {
  for (int k = 0; k < info.m_klinetypes_size(); ++k) {
    const auto& period = info.m_klinetypes(k);
    bool anySeries = false, beganOtherThan0 = false, modesHold = true;
    for (const auto& series : period.m_indexs()) {
      if (series.m_colours_size() == 0) continue;
      int64_t first = std::numeric_limits<int64_t>::max(), last = std::numeric_limits<int64_t>::min();
      int firstColour = 0, lastColour = 0;
      for (const auto& c : series.m_colours()) {
        if (c.m_time() <= first) first = c.m_time(), firstColour = c.m_colour();
        if (c.m_time() >= last) last = c.m_time(), lastColour = c.m_colour();
      }
      if (lastColour != 0) return false;
      anySeries = true;
      beganOtherThan0 |= firstColour != 0;
      if (k == 0 && (modeMask & SelectStockModeBit(series.m_indextype())) && firstColour != 1) modesHold = false;
    }
    if (!anySeries || !beganOtherThan0 || !modesHold) return false;
  }
  return true;
}

void BM_PlainSeriesPass(benchmark::State& state) {
  const auto& reply = Reply();
  for (auto _ : state) {
    int accepted = 0;
    for (const auto& info : reply.m_stockinfos()) accepted += PlainAccept(info, kJudgeMask);
    benchmark::DoNotOptimize(accepted);
  }
}

// Before timing: the plain pass accepts exactly the stocks Judge accepts.
void CheckPlainJudge() {
  int accepted = 0, differing = 0;
  for (const auto& info : Reply().m_stockinfos()) {
    const bool judged = AcceptSelectStockInfo(info, kJudgeMask);
    accepted += judged;
    differing += judged != PlainAccept(info, kJudgeMask);
  }
  std::printf("Judge accepts %d of %d stocks\n", accepted, Reply().m_stockinfos_size());
  if (differing) {
    std::printf("the plain pass disagrees with Judge on %d stocks\n", differing);
    std::exit(1);
  }
}

BENCHMARK(BM_LocalEvaluation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainStates)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Judge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSeriesPass)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(
      argc, argv,
      [] {
        Market();  // built before timing
        CheckPlainStates();
        CheckPlainJudge();
      },
      [](const krvbench::RatioReporter& times) {
        std::printf("\n");
        if (const auto local = times.TimeOf("BM_LocalEvaluation")) {
          krvbench::PrintFigure(krvbench::goals::kLocalEvaluationTime,
                                "local evaluation of " + std::to_string(kStocks) + " stocks x " + std::to_string(kBars) +
                                    " bars, CPU",
                                *local);
        }
        if (const auto r = times.Ratio("BM_LocalEvaluation", "BM_PlainStates")) {
          krvbench::PrintFigure(krvbench::goals::kLocalEvaluation, "local evaluation / indicators kept for the pass", *r);
        }
        if (const auto r = times.Ratio("BM_Judge", "BM_PlainSeriesPass")) {
          krvbench::PrintFigure(krvbench::goals::kJudge, "Judge / plain pass over the series", *r);
        }
      });
}
