// The screening masks: period texts and order, the condition and mode bits of each indicator (Norwick
// sits at 0x80 as a condition but 0x40 as a mode), and the rule that Quenmar goes alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/KLineBar.h"
#include "net/SelectStockReply.h"
#include "screening/ScreenMasks.h"

namespace {

TEST(ScreenMasks, PeriodTextJoinsTheChosenPeriodsShortestFirstWithoutTheLastComma) {
  const struct {
    int mask;
    const char* text;
    int count;
  } cases[] = {
      {0x000, "", 0},
      {0x001, "", 0},                 // bit 0 is never a period
      {0x040, "日线", 1},
      {0x060, "60分钟,日线", 2},
      {0x202, "1分钟,年线", 2},
      {0x0C2, "1分钟,日线,周线", 3},  // three: the tab refuses it, the text still lists them
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_STREQ(PeriodMaskText(c.mask).GetString(), c.text);
    EXPECT_EQ(PeriodMaskCount(c.mask), c.count);
  }
}

TEST(ScreenMasks, PeriodsRunLongestFirst) {
  EXPECT_EQ(PeriodsLongestFirst(0x060), (std::vector<int>{KLINE_PERIOD_DAY, KLINE_PERIOD_60MIN}));
  EXPECT_EQ(PeriodsLongestFirst(0x202), (std::vector<int>{KLINE_PERIOD_YEAR, KLINE_PERIOD_1MIN}));
  EXPECT_TRUE(PeriodsLongestFirst(0).empty());
}

TEST(ScreenMasks, EachIndicatorHasItsConditionBitAndNorwickItsTwoBits) {
  const struct {
    int type;
    int cond;
    int mode;
    const char* suffix;
  } cases[] = {
      {INDEX_TAMSEL, 0x02, 0x02, "ChipLayout"},       {INDEX_VORRICK, 0x04, 0x04, "EnergyColumn"},
      {INDEX_DRAVELLE, 0x08, 0x08, "DividingLine"},   {INDEX_SILVANE, 0x10, 0x10, "DecisionSpectrum"},
      {INDEX_PELLARO, 0x20, 0x20, "OffensiveTable"},  {INDEX_QUENMAR, 0x40, 0, "qnmr"},
      {INDEX_NORWICK, 0x80, 0x40, "OneLineFuture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(CondBitOfIndex(c.type), c.cond);
    EXPECT_EQ(ModeBitOfIndex(c.type), c.mode);
    // The server numbers indicators IndexType + 1 and maps them to the same mode bits.
    EXPECT_EQ(SelectStockModeBit(c.type + 1), c.mode);
    const CondMaskEntry& entry = CondMaskTable()[c.type];
    EXPECT_EQ(entry.bit, c.cond);
    EXPECT_STREQ(entry.suffix, c.suffix);
  }
  for (const ModeMaskEntry& mode : ModeMaskTable()) {
    const std::string suffix = CondMaskTable()[mode.indexType].suffix;
    EXPECT_EQ(std::string(mode.box), "mode_" + suffix) << "the mode box of an indicator carries its suffix";
  }
}

TEST(ScreenMasks, QuenmarConflictsWithAnyOtherCondition) {
  EXPECT_FALSE(CondMaskConflicts(COND_QUENMAR));
  EXPECT_FALSE(CondMaskConflicts(COND_TAMSEL | COND_NORWICK));
  EXPECT_TRUE(CondMaskConflicts(COND_QUENMAR | COND_NORWICK));
  EXPECT_TRUE(CondMaskConflicts(COND_QUENMAR | COND_TAMSEL));
}

TEST(ScreenMasks, MarketBitsNameTheirGroupKeys) {
  int key = 1;
  for (const MarketMaskEntry& market : MarketMaskTable()) {
    EXPECT_EQ(market.bit, 1 << key);
    EXPECT_EQ(market.groupKey, key);
    ++key;
  }
  EXPECT_EQ(key, 6);
}

}  // namespace
