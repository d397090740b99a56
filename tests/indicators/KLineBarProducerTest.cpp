// K-line reply items to bars: volume truncation, zeroed reserved bytes, times aligned to the period,
// and the adapter over the generated reply classes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "VXN_ASK_KLINE_DAYLINE.pb.h"
#include "VXN_ASK_KLINE_MIN.pb.h"
#include "formula/KLineBarProducer.h"
#include "tests/support/LocalTimes.h"

namespace {

// Bar times read as the market's wall clock on this computer; pin the zone so the test means the
// same everywhere.
class KLineBarProducer : public ::testing::Test {
 protected:
  // Saves any existing TZ before overriding it, and calls tzset so the C library rereads the zone.
  // TearDown restores or removes the variable and calls tzset again, so later tests see the
  // original zone.
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    m_hadTz = tz != nullptr;
    if (tz) m_oldTz = tz;
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
  }
  void TearDown() override {
    if (m_hadTz) {
      setenv("TZ", m_oldTz.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // The member shares the global helper's name and hides it, hence the :: qualifier; the result is
  // widened to int64_t.
  static int64_t Local(int y, int mo, int d, int h, int mi, int s) {
    return static_cast<int64_t>(::Local(y, mo, d, h, mi, s));
  }
  bool m_hadTz = false;
  std::string m_oldTz;
};

TEST_F(KLineBarProducer, CopiesPricesTruncatesVolumeAndZeroesReserved) {
  KLineReplyItem item;
  item.time = Local(2024, 3, 5, 10, 0, 0);
  item.open = 1.5;
  item.high = 2.5;
  item.low = 1.25;
  item.close = 2.0;
  item.volume = 12345.9;
  item.amount = 98765.4321;
  KLineBar bar = MakeKLineBar(item, KLINE_PERIOD_1MIN);
  // Unary plus passes each field as a temporary value rather than binding EXPECT_EQ's reference to
  // the member itself.
  EXPECT_EQ(+bar.open, 1.5);
  EXPECT_EQ(+bar.high, 2.5);
  EXPECT_EQ(+bar.low, 1.25);
  EXPECT_EQ(+bar.close, 2.0);
  // 12345.9 is truncated toward zero, not rounded, giving 12345.
  EXPECT_EQ(+bar.volume, 12345u);
  EXPECT_EQ(+bar.amount, 98765.4321);
  // Every reserved byte must be zero, whatever the item held.
  for (char c : bar.reserved) EXPECT_EQ(c, 0);
}

TEST_F(KLineBarProducer, DamagedVolumesNeverReachAnUndefinedConversion) {
  struct Case {
    double volume;
    uint64_t expected;
  };
  // Everything below 1 or not a number maps to 0. Anything at or above the uint64_t range
  // saturates to its maximum. 2^53, which a double holds exactly, passes through unchanged.
  const Case cases[] = {
      {0.0, 0},
      {0.99, 0},
      {-5.5, 0},
      {std::nan(""), 0},
      {-std::numeric_limits<double>::infinity(), 0},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<uint64_t>::max()},
      {1e30, std::numeric_limits<uint64_t>::max()},
      {9007199254740992.0, 9007199254740992u},
  };
  for (const Case& c : cases) EXPECT_EQ(KLineVolumeFromReply(c.volume), c.expected) << c.volume;
}

TEST_F(KLineBarProducer, TimesAreAlignedToThePeriod) {
  struct Case {
    int period;
    int64_t stamp;
    int64_t expected;
  };
  // Each case pairs an item's stamp with the bar time MakeKLineBar must give for that period. The
  // expected time can lie before or after the stamp, so the alignment is not a plain rounding
  // down.
  const Case cases[] = {
      {KLINE_PERIOD_1MIN, Local(2024, 3, 5, 11, 45, 30), Local(2024, 3, 5, 11, 29, 0)},
      {KLINE_PERIOD_1MIN, Local(2024, 3, 5, 10, 7, 42), Local(2024, 3, 5, 10, 7, 0)},
      {KLINE_PERIOD_5MIN, Local(2024, 3, 5, 10, 7, 42), Local(2024, 3, 5, 10, 5, 0)},
      {KLINE_PERIOD_60MIN, Local(2024, 3, 5, 10, 15, 0), Local(2024, 3, 5, 9, 30, 0)},
      {KLINE_PERIOD_DAY, Local(2024, 3, 5, 15, 0, 0), Local(2024, 3, 5, 0, 0, 0)},
      {KLINE_PERIOD_WEEK, Local(2024, 3, 8, 0, 0, 0), Local(2024, 3, 8, 14, 59, 0)},
      {KLINE_PERIOD_MONTH, Local(2024, 2, 29, 0, 0, 0), Local(2024, 2, 29, 14, 59, 0)},
      {KLINE_PERIOD_YEAR, Local(2023, 12, 29, 9, 0, 0), Local(2023, 12, 29, 14, 59, 0)},
      // Far past 2038: times are 64-bit all the way.
      {KLINE_PERIOD_DAY, Local(2100, 6, 1, 9, 31, 0), Local(2100, 6, 1, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    KLineReplyItem item;
    item.time = c.stamp;
    EXPECT_EQ(+MakeKLineBar(item, c.period).time, c.expected) << "period " << c.period << " stamp " << c.stamp;
  }
}

TEST_F(KLineBarProducer, AppendsInReplyOrder) {
  // Starts with one existing bar, so the check below shows appending keeps it and adds the items
  // after it.
  std::vector<KLineBar> bars(1);
  std::vector<KLineReplyItem> items(3);
  for (int i = 0; i < 3; ++i) {
    items[static_cast<size_t>(i)].time = Local(2024, 3, 4 + i, 0, 0, 0);
    items[static_cast<size_t>(i)].close = 10 + i;
  }
  // Items land at indices 1 to 3 in the order given, each time aligned for the daily period.
  AppendKLineBars(bars, items, KLINE_PERIOD_DAY);
  ASSERT_EQ(bars.size(), 4u);
  EXPECT_EQ(+bars[1].close, 10);
  EXPECT_EQ(+bars[3].close, 12);
  EXPECT_EQ(+bars[3].time, Local(2024, 3, 6, 0, 0, 0));
}

TEST_F(KLineBarProducer, ReadsTheGeneratedReplyItems) {
  QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES day;
  // One daily reply row filled through the generated setters. Volume 777.7 must become 777, and
  // the 13:20 stamp must become that day's midnight.
  auto* d = day.add_m_klineay();
  d->set_m_time(Local(2024, 3, 5, 13, 20, 0));
  d->set_m_open(3);
  d->set_m_high(4);
  d->set_m_low(2);
  d->set_m_close(3.5);
  d->set_m_volume(777.7);
  d->set_m_amount(1234.5);
  std::vector<KLineBar> bars;
  // The adapter reads the repeated field of either reply type into the same bar vector, appending
  // each time.
  AppendKLineBarsFromReply(bars, day.m_klineay(), KLINE_PERIOD_DAY);

  QZ::QZ_VXN_ASK_KLINE_MIN_RES minute;
  auto* m = minute.add_m_klineay();
  m->set_m_time(Local(2024, 3, 5, 13, 20, 0));
  m->set_m_volume(5.2);
  // Appended after the daily bar with a 15-minute period, so 13:20 aligns to 13:15 and volume 5.2
  // truncates to 5.
  AppendKLineBarsFromReply(bars, minute.m_klineay(), KLINE_PERIOD_15MIN);

  ASSERT_EQ(bars.size(), 2u);
  EXPECT_EQ(+bars[0].time, Local(2024, 3, 5, 0, 0, 0));
  EXPECT_EQ(+bars[0].open, 3);
  EXPECT_EQ(+bars[0].high, 4);
  EXPECT_EQ(+bars[0].low, 2);
  EXPECT_EQ(+bars[0].close, 3.5);
  EXPECT_EQ(+bars[0].volume, 777u);
  EXPECT_EQ(+bars[0].amount, 1234.5);
  EXPECT_EQ(+bars[1].time, Local(2024, 3, 5, 13, 15, 0));
  EXPECT_EQ(+bars[1].volume, 5u);
}

}  // namespace
