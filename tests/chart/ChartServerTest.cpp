// The local market server's chart series: adjusted and unadjusted bars agree with the ex-rights
// records it sends and with the terminal's own backward adjustment; minute bars keep to the sessions.
#include <gtest/gtest.h>

#include <ctime>

#include "chart/ChartRules.h"
#include "tools/marketsim/ChartSeries.h"
#include "tools/marketsim/MarketData.h"

namespace {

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
    std::tm tm{};
    const time_t tt = static_cast<time_t>(raw[i].time);
    localtime_r(&tt, &tm);
    const int date = (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
    for (const auto& a : actions)
      if (a.date <= date) p = AdjustPriceBackward(p, RecordOf(a));
    EXPECT_NEAR(back[i].close, p, 0.06 * actions.size()) << i;
  }
}

TEST(ChartServerSeries, MinuteBarsKeepToTheSessions) {
  marketsim::MarketData data(20150801, 100);
  const marketsim::SimStock* s = StockWithActions(data);
  ASSERT_NE(s, nullptr);
  const int64_t now = 1790000000;
  const auto bars = marketsim::ChartBars(data, *s, 1, 1, 1000, now);
  ASSERT_EQ(bars.size(), 1000u);
  for (size_t i = 1; i < bars.size(); ++i) ASSERT_LT(bars[i - 1].time, bars[i].time);
  for (const auto& b : bars) {
    std::tm tm{};
    const time_t tt = static_cast<time_t>(b.time);
    localtime_r(&tt, &tm);
    const int minute = tm.tm_hour * 60 + tm.tm_min;
    EXPECT_TRUE((minute >= 570 && minute < 690) || (minute >= 780 && minute < 900)) << minute;
    EXPECT_NE(tm.tm_wday, 0);
    EXPECT_NE(tm.tm_wday, 6);
  }
}

}  // namespace

namespace {

TEST(ChartServerSeries, TicksFollowTheMarketSessionsAndDayBarsSkipWeekends) {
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
    std::tm tm{};
    const time_t tt = static_cast<time_t>(b.time + 43200);
    localtime_r(&tt, &tm);
    EXPECT_NE(tm.tm_wday, 0);
    EXPECT_NE(tm.tm_wday, 6);
  }
}

}  // namespace
