// The local market server's chart series: adjusted and unadjusted bars agree with the ex-rights
// records it sends and with the terminal's own backward adjustment; minute bars keep to the sessions;
// every market runs on its own clock whatever the zone; week, month and year bars are made of day bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "chart/ChartRules.h"
#include "common/DateTime.h"
#include "tests/support/ScopedEnv.h"
#include "tools/marketsim/ChartSeries.h"
#include "tools/marketsim/MarketData.h"

namespace {

// The server's stamps and the terminal's reading of them do not depend on the computer's zone: the
// series tests run under each of these.
class ChartServerZoneTest : public ::testing::TestWithParam<const char*> {
 protected:
  ScopedEnv m_zone{"TZ", GetParam()};
};

// A server stamp as the terminal reads it: its calendar at UTC+8, whatever this computer's zone.
std::tm Read(int64_t t) {
  std::tm f{};
  EXPECT_TRUE(MarketCalendarTime(t, f)) << t;
  return f;
}

const marketsim::SimStock* StockWithActions(const marketsim::MarketData& data) {
  for (const auto& s : data.Stocks())
    if (s.code.rfind("SH", 0) == 0 && !marketsim::CorpActionsOf(s).empty()) return &s;
  return nullptr;
}

CorpActionRecord RecordOf(const marketsim::SimCorpAction& a) {
  CorpActionRecord r;
  r.nDividenDate = a.date;
  r.dDividRatio = a.dividend;
  r.nRadioOld = a.radioOld;
  r.nRadioNew = a.radioNew;
  return r;
}

TEST(ChartServerSeries, AdjustmentsAgreeWithTheExRightsRecords) {
  marketsim::MarketData data(20150801, 100);
  const marketsim::SimStock* s = StockWithActions(data);
  ASSERT_NE(s, nullptr);
  const int64_t now = 1790000000;  // 2026-09
  const auto fwd = marketsim::ChartBars(data, *s, 6, 1, 1500, now);
  const auto raw = marketsim::ChartBars(data, *s, 6, 0, 1500, now);
  const auto back = marketsim::ChartBars(data, *s, 6, 2, 1500, now);
  ASSERT_EQ(fwd.size(), 1500u);
  ASSERT_EQ(raw.size(), fwd.size());
  // After the last record the unadjusted and forward-adjusted prices are the same.
  EXPECT_NEAR(raw.back().close, fwd.back().close, 0.011);
  // Before the records the unadjusted prices are higher: bonus shares and cash were paid since.
  EXPECT_GT(raw.front().close, fwd.front().close * 1.1);
  // The backward series is the unadjusted one moved over every record up to the bar, by the same
  // formula the terminal applies to a pushed quote.
  const auto actions = marketsim::CorpActionsOf(*s);
  for (size_t i : {size_t(0), raw.size() / 2, raw.size() - 1}) {
    double p = raw[i].close;
    const std::tm tm = Read(raw[i].time);
    const int date = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
    for (const auto& a : actions)
      if (a.date <= date) p = AdjustPriceBackward(p, RecordOf(a));
    EXPECT_NEAR(back[i].close, p, 0.06 * actions.size()) << i;
  }
}

TEST_P(ChartServerZoneTest, MinuteBarsKeepToTheSessions) {
  marketsim::MarketData data(20150801, 100);
  const marketsim::SimStock* s = StockWithActions(data);
  ASSERT_NE(s, nullptr);
  const int64_t now = 1790000000;
  const auto bars = marketsim::ChartBars(data, *s, 1, 1, 1000, now);
  ASSERT_EQ(bars.size(), 1000u);
  for (size_t i = 1; i < bars.size(); ++i) ASSERT_LT(bars[i - 1].time, bars[i].time);
  for (const auto& b : bars) {
    const std::tm tm = Read(b.time);
    const int minute = tm.tm_hour * 60 + tm.tm_min;
    EXPECT_TRUE((minute >= 570 && minute < 690) || (minute >= 780 && minute < 900)) << minute;
    EXPECT_NE(tm.tm_wday, 0);
    EXPECT_NE(tm.tm_wday, 6);
  }
}

}  // namespace

namespace {

TEST_P(ChartServerZoneTest, TicksFollowTheMarketSessionsAndDayBarsSkipWeekends) {
  marketsim::MarketData data(20150801, 100);
  const int64_t saturdayNoon = 1789819200;  // a Saturday: every market shows its last full day
  struct Case {
    const char* prefix;
    size_t points;
  };
  for (const Case& c : {Case{"SH", 242}, Case{"HK", 332}, Case{"US", 391}}) {
    const marketsim::SimStock* s = nullptr;
    for (const auto& st : data.Stocks())
      if (st.code.rfind(c.prefix, 0) == 0) {
        s = &st;
        break;
      }
    ASSERT_NE(s, nullptr);
    const auto ticks = marketsim::ChartTicks(data, *s, saturdayNoon, 0);
    EXPECT_EQ(ticks.size(), c.points) << c.prefix;
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GE(ticks[i].volume, ticks[i - 1].volume);
    const auto before = marketsim::ChartTicks(data, *s, saturdayNoon, 1);
    ASSERT_FALSE(before.empty());
    EXPECT_LT(before.back().time, ticks.front().time);
  }
  const auto days = marketsim::ChartBars(data, data.Stocks().front(), 6, 1, 30, saturdayNoon);
  ASSERT_EQ(days.size(), 30u);
  for (const auto& b : days) {
    const std::tm tm = Read(b.time);
    EXPECT_NE(tm.tm_wday, 0);
    EXPECT_NE(tm.tm_wday, 6);
  }
}

}  // namespace

namespace {

std::string MarketClock(int64_t t) {
  const std::tm f = Read(t);
  char buf[32];
  strftime(buf, sizeof(buf), "%Y-%m-%d %H:%M", &f);
  return buf;
}

const marketsim::SimStock& FirstOf(const marketsim::MarketData& data, const char* prefix) {
  for (const auto& s : data.Stocks())
    if (s.code.rfind(prefix, 0) == 0 && s.useFlag == 2) return s;
  return data.Stocks().front();
}

// What the server serves of one stock at one moment, read as the terminal reads it.
struct Served {
  std::string lastTick, lastMinuteBar, dayBar;
  double tickPrice = 0, quotePrice = 0;
  marketsim::SimBar day;
  marketsim::SimQuote quote;
};

Served ServeAt(const marketsim::MarketData& data, const marketsim::SimStock& s, int64_t now) {
  Served out;
  const auto ticks = marketsim::ChartTicks(data, s, now, 0);
  const auto minutes = marketsim::ChartBars(data, s, 1, 1, 300, now);
  const auto days = marketsim::ChartBars(data, s, 6, 1, 30, now);
  out.quote = data.QuoteAt(s, now);
  if (!ticks.empty()) out.lastTick = MarketClock(ticks.back().time), out.tickPrice = ticks.back().price;
  if (!minutes.empty()) out.lastMinuteBar = MarketClock(minutes.back().time);
  if (!days.empty()) out.dayBar = MarketClock(days.back().time), out.day = days.back();
  return out;
}

// 2026-09-15, a Tuesday, 03:00:30 UTC: 11:00 in Beijing and Hong Kong, 23:00 of Monday in New York.
constexpr int64_t kBeijingEleven = 1789441230;

TEST(ChartServerClock, EveryMarketRunsOnItsOwnClockWhateverTheZone) {
  marketsim::MarketData data(20150801, 100);
  struct Case {
    const char* prefix;
    const char* lastTick;
    const char* lastMinuteBar;
    const char* dayBar;
  } cases[] = {
      {"SH", "2026-09-15 11:00", "2026-09-15 10:59", "2026-09-15 00:00"},
      {"HK", "2026-09-15 11:00", "2026-09-15 10:59", "2026-09-15 00:00"},
      {"US", "2026-09-14 16:00", "2026-09-14 15:59", "2026-09-14 00:00"},
      {"HKHSI", "2026-09-15 11:00", "2026-09-15 10:59", "2026-09-15 00:00"},
  };
  for (const Case& c : cases) {
    const marketsim::SimStock* s = std::string(c.prefix).size() > 2 ? data.Find(c.prefix) : &FirstOf(data, c.prefix);
    ASSERT_NE(s, nullptr);
    std::vector<Served> seen;
    for (const char* zone : {"UTC", "Asia/Shanghai", "America/New_York"}) {
      ScopedEnv tz("TZ", zone);
      const Served served = ServeAt(data, *s, kBeijingEleven);
      EXPECT_EQ(served.lastTick, c.lastTick) << c.prefix << " " << zone;
      EXPECT_EQ(served.lastMinuteBar, c.lastMinuteBar) << c.prefix << " " << zone;
      EXPECT_EQ(served.dayBar, c.dayBar) << c.prefix << " " << zone;
      // The last point and today's bar are the quote of the same moment.
      EXPECT_DOUBLE_EQ(served.tickPrice, served.quote.price) << c.prefix << " " << zone;
      EXPECT_DOUBLE_EQ(served.day.close, served.quote.price) << c.prefix;
      EXPECT_DOUBLE_EQ(served.day.open, served.quote.open) << c.prefix;
      EXPECT_DOUBLE_EQ(served.day.high, served.quote.high) << c.prefix;
      EXPECT_DOUBLE_EQ(served.day.low, served.quote.low) << c.prefix;
      EXPECT_DOUBLE_EQ(served.day.volume, served.quote.volume) << c.prefix;
      seen.push_back(served);
    }
    EXPECT_DOUBLE_EQ(seen[0].quote.price, seen[1].quote.price) << c.prefix;
    EXPECT_DOUBLE_EQ(seen[0].quote.price, seen[2].quote.price) << c.prefix;
  }
}

TEST_P(ChartServerZoneTest, TheDayShownMovesMinuteByMinuteAndRestsInTheLunchBreak) {
  marketsim::MarketData data(20150801, 100);
  const marketsim::SimStock& s = FirstOf(data, "SH");
  const auto at = [&](int minutesAfter) { return data.QuoteAt(s, kBeijingEleven + minutesAfter * 60); };
  // 11:00 to 11:30 trades; 11:30 to 13:00 stands still; from 13:00 it trades again.
  EXPECT_GT(at(20).volume, at(10).volume);
  EXPECT_DOUBLE_EQ(at(35).volume, at(85).volume);
  EXPECT_DOUBLE_EQ(at(35).price, at(85).price);
  EXPECT_GT(at(125).volume, at(85).volume);
  // After the close the whole day stands, and the next morning before the open still shows it.
  const marketsim::SimQuote close = at(5 * 60);
  EXPECT_DOUBLE_EQ(at(20 * 60).volume, close.volume);
  EXPECT_DOUBLE_EQ(at(20 * 60).price, close.price);
}

TEST_P(ChartServerZoneTest, WeekMonthAndYearBarsAreMadeOfTheDayBars) {
  marketsim::MarketData data(20150801, 100);
  // A stock listed late enough for its whole history to fit one reply (5,000 bars).
  const marketsim::SimStock* listed = nullptr;
  for (const auto& st : data.Stocks())
    if (st.code.rfind("SZ", 0) == 0 && data.ListingDay(st) > 14000 && data.ListingDay(st) < 17000) listed = &st;
  ASSERT_NE(listed, nullptr);
  const marketsim::SimStock& s = *listed;
  const auto days = marketsim::ChartBars(data, s, 6, 1, 5000, kBeijingEleven);
  ASSERT_GT(days.size(), 1500u);
  ASSERT_LT(days.size(), 5000u);
  // History starts at a plausible listing day.
  EXPECT_GE(MarketClock(days.front().time), "1991-01-01");
  EXPECT_LE(MarketClock(days.front().time), "2018-12-31");
  for (int period : {7, 8, 9}) {
    // The expected bars: the day bars grouped by calendar week (from Monday), month or year.
    std::vector<marketsim::SimBar> want;
    std::string lastKey;
    for (const auto& d : days) {
      const std::tm f = Read(d.time);
      char key[32];
      if (period == 7) {
        const std::tm m = Read(d.time - ((f.tm_wday + 6) % 7) * 86400);
        strftime(key, sizeof key, "%Y-%m-%d", &m);
      } else {
        strftime(key, sizeof key, period == 8 ? "%Y-%m" : "%Y", &f);
      }
      if (want.empty() || key != lastKey) {
        want.push_back(d);
        lastKey = key;
        continue;
      }
      auto& b = want.back();
      b.time = d.time;
      b.high = std::max(b.high, d.high);
      b.low = std::min(b.low, d.low);
      b.close = d.close;
      b.volume += d.volume;
      b.amount += d.amount;
    }
    const auto got = marketsim::ChartBars(data, s, period, 1, 5000, kBeijingEleven);
    ASSERT_EQ(got.size(), want.size()) << period;
    for (size_t i = 0; i < got.size(); ++i) {
      ASSERT_EQ(got[i].time, want[i].time) << period << " " << i;
      EXPECT_DOUBLE_EQ(got[i].open, want[i].open) << period << " " << i;
      EXPECT_DOUBLE_EQ(got[i].high, want[i].high) << period << " " << i;
      EXPECT_DOUBLE_EQ(got[i].low, want[i].low) << period << " " << i;
      EXPECT_DOUBLE_EQ(got[i].close, want[i].close) << period << " " << i;
      EXPECT_DOUBLE_EQ(got[i].volume, want[i].volume) << period << " " << i;
      EXPECT_NEAR(got[i].amount, want[i].amount, 1e-3 * want[i].amount) << period << " " << i;
    }
    // The current period is there, ending with today.
    EXPECT_EQ(got.back().time, days.back().time) << period;
    // A count asks for the newest periods only.
    const auto last = marketsim::ChartBars(data, s, period, 1, 3, kBeijingEleven);
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last.back().time, got.back().time);
    EXPECT_EQ(last.front().time, got[got.size() - 3].time);
    EXPECT_DOUBLE_EQ(last.front().volume, got[got.size() - 3].volume);
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, ChartServerZoneTest, ::testing::Values("UTC", "Asia/Shanghai", "America/New_York"));

}  // namespace
