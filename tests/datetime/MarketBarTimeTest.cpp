// Bar times of a chart by the market of its code: Hong Kong and US bars keep to their own market's
// sessions at every period, A-share bars keep the common rule.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "common/DateTime.h"
#include "common/MarketBarTime.h"
#include "tests/support/LocalTimes.h"
#include "tests/support/ScopedEnv.h"

namespace {

std::string Clock(__time64_t t) { return MarketText(t, "%d %H:%M:%S"); }

// Under three zones: the rule reads the market's wall clock in the protocol's frame (UTC+8),
// whatever the computer's zone.
class MarketBarTimeTest : public ::testing::TestWithParam<const char*> {
 protected:
  ScopedEnv m_zone{"TZ", GetParam()};
};

TEST_P(MarketBarTimeTest, HongKongAndUsBarsKeepToTheirOwnSessions) {
  struct Case {
    const char* code;
    int period;
    int h, mi;
    const char* want;  // day of May 2024, time
  } cases[] = {
      // Hong Kong: 9:30-12:00 and 13:00-16:00.
      {"HK00700", 1, 9, 0, "08 09:30:00"},   {"HK00700", 1, 11, 59, "08 11:59:00"},
      {"HK00700", 1, 12, 0, "08 11:59:00"},  {"HK00700", 1, 12, 40, "08 11:59:00"},
      {"HK00700", 1, 13, 0, "08 13:00:00"},  {"HK00700", 1, 15, 59, "08 15:59:00"},
      {"HK00700", 1, 16, 0, "08 15:59:00"},  {"HK00700", 1, 17, 30, "08 15:59:00"},
      {"HK00700", 2, 11, 57, "08 11:55:00"}, {"HK00700", 2, 12, 30, "08 11:55:00"},
      {"HK00700", 3, 11, 50, "08 11:45:00"}, {"HK00700", 3, 15, 59, "08 15:45:00"},
      {"HK00700", 4, 11, 40, "08 11:30:00"}, {"HK00700", 4, 13, 29, "08 13:00:00"},
      {"HK00700", 5, 9, 45, "08 09:30:00"},  {"HK00700", 5, 11, 45, "08 11:30:00"},
      {"HK00700", 5, 12, 30, "08 11:30:00"}, {"HK00700", 5, 13, 10, "08 13:00:00"},
      {"HK00700", 5, 15, 59, "08 15:00:00"}, {"HK00700", 6, 15, 30, "08 00:00:00"},
      {"HK00700", 7, 10, 0, "08 15:59:00"},  {"HK00700", 9, 10, 0, "08 15:59:00"},
      // US: 9:30-16:00 on the time the server stamps.
      {"USAAPL", 1, 11, 29, "08 11:29:00"},  {"USAAPL", 1, 12, 59, "08 12:59:00"},
      {"USAAPL", 1, 14, 59, "08 14:59:00"},  {"USAAPL", 1, 15, 59, "08 15:59:00"},
      {"USAAPL", 1, 16, 0, "08 15:59:00"},   {"USAAPL", 1, 8, 0, "08 09:30:00"},
      {"USAAPL", 2, 15, 58, "08 15:55:00"},  {"USAAPL", 3, 12, 10, "08 12:00:00"},
      {"USAAPL", 4, 15, 45, "08 15:30:00"},  {"USAAPL", 5, 12, 15, "08 11:30:00"},
      {"USAAPL", 5, 15, 50, "08 15:30:00"},  {"USAAPL", 6, 20, 0, "08 00:00:00"},
      {"USAAPL", 8, 10, 0, "08 15:59:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Clock(AlignTimeToMarketKLinePeriod(StockCode(c.code), Market(2024, 5, 8, c.h, c.mi, 17), c.period)),
              c.want)
        << c.code << " " << c.h << ":" << c.mi << " period " << c.period;
  }
}

TEST_P(MarketBarTimeTest, AShareBarsKeepTheCommonRule) {
  for (const char* code : {"SH600519", "SZ000001", "BJ830001"}) {
    for (int period = 1; period <= 9; ++period) {
      for (int minute = 8 * 60; minute < 16 * 60; minute += 7) {
        const __time64_t t = Market(2024, 5, 8, minute / 60, minute % 60, 31);
        ASSERT_EQ(AlignTimeToMarketKLinePeriod(StockCode(code), t, period), AlignTimeToKLinePeriod(t, period))
            << code << " " << minute << " period " << period;
      }
    }
  }
}

// Distinct minute starts of a Hong Kong or US day stay distinct at every period's own cut.
TEST_P(MarketBarTimeTest, DistinctBarStartsStayDistinct) {
  static const int kSpan[] = {0, 1, 5, 15, 30, 60};
  struct Sessions {
    const char* code;
    std::vector<std::pair<int, int>> sessions;
  };
  for (const Sessions& m : {Sessions{"HK00700", {{570, 720}, {780, 960}}}, Sessions{"USAAPL", {{570, 960}}}}) {
    for (int period = 1; period <= 5; ++period) {
      for (const auto& [from, to] : m.sessions) {
        for (int start = from; start < to; start += kSpan[period]) {
          const __time64_t t = Market(2024, 5, 8, start / 60, start % 60, 0);
          ASSERT_EQ(AlignTimeToMarketKLinePeriod(StockCode(m.code), t, period), t) << m.code << " " << start;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, MarketBarTimeTest, ::testing::Values("UTC", "Asia/Shanghai", "America/New_York"));

}  // namespace
