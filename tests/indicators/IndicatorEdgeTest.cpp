// The proprietary indicators on small hand-made series: no bars, one bar, flat prices, zero volumes,
// the factory, getters out of range and a bar count that does not match the bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "formula/BandedDecisionSpectrumIndex.h"
#include "formula/ChipLayout.h"
#include "formula/GreatDealIndex.h"
#include "formula/MainEnergyColumnIndex.h"
#include "formula/MultiSpaceBoundaryIndex.h"
#include "formula/OffenAndDefenTable.h"
#include "formula/OneLineFutureIndex.h"

namespace {

KLineBar MakeBar(double open, double high, double low, double close, uint64_t volume = 1000, double amount = 0) {
  KLineBar bar;
  std::memset(&bar, 0, sizeof bar);
  bar.open = open;
  bar.high = high;
  bar.low = low;
  bar.close = close;
  bar.volume = volume;
  bar.amount = amount != 0 ? amount : close * 100 * static_cast<double>(volume);
  return bar;
}

std::unique_ptr<CIndexBase> Compute(int type, const std::vector<KLineBar>& bars) {
  std::unique_ptr<CIndexBase> index(CreateIndex(type));
  for (const KLineBar& bar : bars) index->m_pBars->push_back(bar);  // as the panes fill it
  index->m_nBarCount = static_cast<int>(index->m_pBars->size());
  index->Calculate();
  return index;
}

std::vector<int> States(CIndexBase& index) { return index.m_vecState; }

TEST(IndicatorFactory, MakesTheSevenClassesAndNothingElse) {
  for (int type : {-1, 7, 100}) EXPECT_EQ(CreateIndex(type), nullptr) << type;
  auto is = [](int type, auto* sample) {
    std::unique_ptr<CIndexBase> index(CreateIndex(type));
    return dynamic_cast<decltype(sample)>(index.get()) != nullptr;
  };
  EXPECT_TRUE(is(0, static_cast<CChipLayout*>(nullptr)));
  EXPECT_TRUE(is(1, static_cast<CMainEnergyColumnIndex*>(nullptr)));
  EXPECT_TRUE(is(2, static_cast<CMultiSpaceBoundaryIndex*>(nullptr)));
  EXPECT_TRUE(is(3, static_cast<CBandedDecisionSpectrumIndex*>(nullptr)));
  EXPECT_TRUE(is(4, static_cast<COffenAndDefenTable*>(nullptr)));
  EXPECT_TRUE(is(5, static_cast<CGreatDealIndex*>(nullptr)));
  EXPECT_TRUE(is(6, static_cast<COneLineFutureIndex*>(nullptr)));
}

TEST(IndicatorEdges, NoBarsGiveNoStates) {
  for (int type = 0; type < INDEX_TYPE_COUNT; ++type) {
    auto index = Compute(type, {});
    EXPECT_TRUE(index->m_vecState.empty()) << type;
    EXPECT_EQ(index->GetState(-1), -1) << type;
    EXPECT_EQ(index->GetState(0), -1) << type;
    EXPECT_EQ(index->GetValue(0), 0.0) << type;
    EXPECT_EQ(index->GetLineValue(0), 0.0) << type;
  }
}

TEST(IndicatorEdges, SingleBar) {
  const KLineBar bar = MakeBar(10, 11, 9, 10.5);
  const int expected[] = {2, 2, 0, 1, 0, 2, 2};  // types 0 .. 6
  for (int type = 0; type < INDEX_TYPE_COUNT; ++type) {
    auto index = Compute(type, {bar});
    EXPECT_EQ(States(*index), std::vector<int>{expected[type]}) << type;
  }
}

TEST(IndicatorEdges, DravelleOnOneBarFollowsWhereTheCloseLies) {
  struct Case {
    double close;
    int state;
  };
  for (const Case& c : {Case{10.5, 0}, Case{9.5, 1}, Case{10.0, 2}, Case{11.0, 0}, Case{9.0, 1}}) {
    auto index = Compute(INDEX_DRAVELLE, {MakeBar(10, 11, 9, c.close)});
    EXPECT_EQ(index->GetState(0), c.state) << c.close;
  }
}

TEST(IndicatorEdges, FlatPricesGiveRsvOfHundredEverywhere) {
  std::vector<KLineBar> bars(60, MakeBar(8, 8, 8, 8));
  for (int type : {INDEX_DRAVELLE, INDEX_PELLARO}) {
    auto index = Compute(type, bars);
    EXPECT_EQ(States(*index), std::vector<int>(60, 0)) << type;
    for (int i = 0; i < 60; ++i) EXPECT_EQ(index->GetValue(i), 100.0);
  }
  // A window whose high equals its low but not the close (a damaged bar) gives 0, not a division.
  auto odd = Compute(INDEX_DRAVELLE, {MakeBar(8, 8, 8, 7)});
  EXPECT_EQ(odd->GetValue(0), 0.0);
  EXPECT_EQ(odd->GetState(0), 1);
}

// A slide and sharp rebounds whose lows lie far under everything: the entry condition holds on each
// rebound bar when volume is present. (Before bar 45 the deviation window still holds the bare
// squared closes of the first bars, which push the lower band below zero.)
std::vector<KLineBar> DipSeries(uint64_t volume, std::initializer_list<int> rebounds = {60, 66, 67}) {
  std::vector<KLineBar> bars;
  double price = 20;
  for (int i = 0; i < 70; ++i) {
    if (i >= 55 && i < 60) price *= 0.9;
    double low = price * 0.99;
    double close = price;
    if (std::find(rebounds.begin(), rebounds.end(), i) != rebounds.end()) {
      close = price * 1.05;
      low = price * 0.3;
      price = close;
    }
    bars.push_back(MakeBar(price, close * 1.01, low, close, volume, volume ? close * 100 * volume : 0));
  }
  return bars;
}

TEST(IndicatorEdges, QuenmarMarksAreSevenBarsApartAndNeedVolume) {
  // Rebounds on bars 60, 66 and 67: 66 lies six bars after the mark of 60 and gets none; 67, seven
  // bars after it, is marked again.
  auto withVolume = Compute(INDEX_QUENMAR, DipSeries(5000));
  for (int i = 0; i < 70; ++i) {
    EXPECT_EQ(withVolume->GetSignalValue(i), i == 60 || i == 67 ? 1.0 : 0.0) << i;
    // Entry state only on the first mark: the second comes while the first entry is still held.
    EXPECT_EQ(withVolume->GetState(i), i == 60 ? 0 : 2) << i;
  }

  // Without volume the smoothed average price stays 0, so no low can lie under it.
  auto noVolume = Compute(INDEX_QUENMAR, DipSeries(0));
  for (int i = 0; i < 70; ++i) {
    EXPECT_EQ(noVolume->GetSignalValue(i), 0.0) << i;
    EXPECT_NE(noVolume->GetState(i), 0) << i;
  }
}

TEST(IndicatorEdges, GettersOutsideTheLinesGiveZero) {
  std::vector<KLineBar> bars(5, MakeBar(10, 11, 9, 10.5));
  for (int type = 0; type < INDEX_TYPE_COUNT; ++type) {
    auto index = Compute(type, bars);
    for (int i : {-1, 5, 1000}) {
      EXPECT_EQ(index->GetValue(i), 0.0);
      EXPECT_EQ(index->GetBandValue(i), 0.0);
      EXPECT_EQ(index->GetSignalValue(i), 0.0);
      EXPECT_EQ(index->GetLineValue(i), 0.0);
      EXPECT_EQ(index->GetState(i), -1);
    }
  }
  // Lines a class does not have read 0.0 inside the bars as well.
  auto tamsel = Compute(INDEX_TAMSEL, bars);
  EXPECT_EQ(tamsel->GetValue(2), 0.0);
  auto dravelle = Compute(INDEX_DRAVELLE, bars);
  EXPECT_EQ(dravelle->GetValue(2), 75.0);
}

TEST(IndicatorEdges, BarCountDecidesTheBarsUsedButNeverReachesPastThem) {
  std::vector<KLineBar> bars;
  for (int i = 0; i < 30; ++i) bars.push_back(MakeBar(10 + i, 11 + i, 9 + i, 10.5 + i));
  for (int type = 0; type < INDEX_TYPE_COUNT; ++type) {
    std::unique_ptr<CIndexBase> index(CreateIndex(type));
    index->m_pBars->assign(bars.begin(), bars.end());
    index->m_nBarCount = 12;
    index->Calculate();
    EXPECT_EQ(index->m_vecState.size(), 12u) << type;

    index->m_nBarCount = 1000;  // more than the array holds: only the bars there are used
    index->Calculate();
    EXPECT_EQ(index->m_vecState.size(), 30u) << type;

    index->m_nBarCount = -5;
    index->Calculate();
    EXPECT_TRUE(index->m_vecState.empty()) << type;
  }
}

TEST(IndicatorEdges, BarsCanComeFromAnotherArray) {
  // m_pBars may point at a caller's array; the indicator reads through it.
  std::vector<KLineBar> shared(20, MakeBar(5, 6, 4, 5.5));
  auto index = std::unique_ptr<CIndexBase>(CreateIndex(INDEX_DRAVELLE));
  index->m_pBars = &shared;
  index->m_nBarCount = 20;
  index->Calculate();
  EXPECT_EQ(index->m_vecState.size(), 20u);
  EXPECT_TRUE(index->m_vecBars.empty());
}

// The raw stochastic value as a rescan of each window finds it: the window's first high (low),
// replaced by every later one that is strictly higher (lower), as std::max and std::min do.
double NaiveRsv(const std::vector<KLineBar>& bars, int i, int n) {
  const int first = i < n ? 0 : i - n + 1;
  double high = bars[first].high, low = bars[first].low;
  for (int k = first + 1; k <= i; ++k) {
    const double h = bars[k].high, l = bars[k].low;
    high = std::max(high, h);
    low = std::min(low, l);
  }
  const double close = bars[i].close;
  if (high != low) return 100.0 - (high - close) * 100.0 / (high - low);
  return high == close ? 100.0 : 0.0;
}

std::vector<KLineBar> Walk(int n, uint32_t seed) {
  std::vector<KLineBar> bars;
  double price = 20;
  for (int i = 0; i < n; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double open = price;
    price = std::max(1.0, price + ((seed >> 24) % 9 - 4) * 0.25);  // quarter steps: equal highs recur
    bars.push_back(MakeBar(open, std::max(open, price) + 0.25, std::min(open, price) - 0.25, price));
  }
  return bars;
}

bool SameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

TEST(IndicatorEdges, RsvWindowsEqualARescanOfEachWindow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<KLineBar> nanHigh = Walk(80, 3), nanLow = Walk(80, 4), zeros;
  nanHigh[30].high = nan;
  nanLow[0].low = nan;
  for (double v : {0.0, -0.0, 0.0, -0.0, -0.0, 0.0, 1.0, -0.0}) zeros.push_back(MakeBar(v, v, v, v));
  const struct {
    const char* name;
    std::vector<KLineBar> bars;
  } series[] = {{"walk", Walk(300, 1)}, {"short", Walk(5, 2)}, {"NaN high", nanHigh}, {"NaN low", nanLow},
                {"signed zeros", zeros}};
  for (const auto& s : series) {
    for (int period : {1, 2, 7, 40, 300}) {
      CMultiSpaceBoundaryIndex dravelle;
      dravelle.m_nPeriod = period;
      dravelle.m_vecBars = s.bars;
      dravelle.m_nBarCount = static_cast<int>(s.bars.size());
      dravelle.Calculate();
      for (int i = 0; i < dravelle.m_nBarCount; ++i)
        ASSERT_TRUE(SameBits(dravelle.GetValue(i), NaiveRsv(s.bars, i, period)))
            << s.name << " period " << period << " bar " << i << ": " << dravelle.GetValue(i);
    }
    COffenAndDefenTable pellaro;
    pellaro.m_vecBars = s.bars;
    pellaro.m_nBarCount = static_cast<int>(s.bars.size());
    pellaro.Calculate();
    for (int i = 0; i < pellaro.m_nBarCount; ++i) {
      const double a = NaiveRsv(s.bars, i, 21), b = NaiveRsv(s.bars, i, 42);
      const bool up = a > 50 || b > 50;
      ASSERT_TRUE(SameBits(pellaro.GetValue(i), up ? (a > b ? a : b) : (a < b ? a : b))) << s.name << " bar " << i;
      ASSERT_EQ(pellaro.GetState(i), up ? 0 : 1) << s.name << " bar " << i;
    }
  }
}

// The per-bar mean as MA computes it, against the means of all bars at once.
class MeanProbe : public CIndexBase {
 public:
  void Calculate() override {}
  int GetState(int i) override { return StateAt(i); }
  using CIndexBase::MA;
  using CIndexBase::MovingAverages;
};

TEST(IndicatorEdges, MovingAveragesEqualTheMeanOfEachWindow) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<KLineBar> withNaN = Walk(60, 8), zeros;
  withNaN[20].close = nan;
  for (double v : {-0.0, -0.0, 0.0, -0.0, 1e300, -1e300, -0.0}) zeros.push_back(MakeBar(v, v, v, v));
  for (const std::vector<KLineBar>* bars : {&withNaN, &zeros}) {
    // Lengths that leave the wide blocks of bars a remainder of every kind.
    const std::vector<KLineBar> walk = Walk(250, 9), shortWalk = Walk(101, 10);
    for (const std::vector<KLineBar>* b : {bars, &walk, &shortWalk}) {
      MeanProbe probe;
      probe.m_vecBars = *b;
      probe.m_nBarCount = static_cast<int>(b->size());
      for (int a : {0, 1, 2, 3, 12, 23, 47, 64, 300}) {
        std::vector<double> means;
        probe.MovingAverages(a, means);
        ASSERT_EQ(means.size(), b->size());
        for (int i = 0; i < probe.m_nBarCount; ++i)
          ASSERT_TRUE(SameBits(means[static_cast<size_t>(i)], probe.MA(i + 1, a))) << "period " << a << " bar " << i;
      }
    }
  }
}

}  // namespace
