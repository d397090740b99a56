// The local market server's moving indicator states: which stocks move, and that only their newest
// bar is lifted and dropped in turn.
#include <gtest/gtest.h>

#include "tools/marketsim/ChartSeries.h"
#include "tools/marketsim/MarketData.h"
#include "tools/marketsim/MovingStates.h"

namespace {

TEST(MarketMovers, OnlyTheNewestBarOfAShareCodesEndingIn0Or5Moves) {
  marketsim::MarketData data(20150801, 100);
  const marketsim::SimStock* mover = data.Find("SH600000");
  const marketsim::SimStock* still = data.Find("SH600001");
  ASSERT_TRUE(mover && still);
  EXPECT_TRUE(marketsim::HasMovingStates(*mover));
  EXPECT_TRUE(marketsim::HasMovingStates(*data.Find("SZ000005")));
  EXPECT_FALSE(marketsim::HasMovingStates(*still));

  const int64_t now = 1765700000;
  const auto original = marketsim::ChartBars(data, *mover, 6, 1, 30, now);
  for (int64_t t : {now, now + 30}) {  // one moment of each half of the swing
    auto bars = original;
    marketsim::MoveIndicatorStates(*mover, bars, t, 30);
    const double expected = original.back().close * (marketsim::StateSwingUp(*mover, t, 30) ? 1.08 : 0.92);
    EXPECT_NEAR(bars.back().close, expected, 0.01);
    EXPECT_GE(bars.back().high, bars.back().close);
    EXPECT_LE(bars.back().low, bars.back().close);
    EXPECT_EQ(bars[bars.size() - 2].close, original[original.size() - 2].close);
  }
  EXPECT_NE(marketsim::StateSwingUp(*mover, now, 30), marketsim::StateSwingUp(*mover, now + 30, 30));

  auto bars = marketsim::ChartBars(data, *still, 6, 1, 30, now);
  const double close = bars.back().close;
  marketsim::MoveIndicatorStates(*still, bars, now, 30);
  EXPECT_EQ(bars.back().close, close);
}

}  // namespace
