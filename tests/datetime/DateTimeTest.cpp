#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "common/DateTime.h"
#include "tests/support/LocalTimes.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Pins the process's zone for one test and puts the previous one back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) : m_tz(std::in_place, "TZ", zone) { tzset(); }
  ~ScopedTimeZone() {
    m_tz.reset();
    tzset();
  }

 private:
  std::optional<ScopedEnv> m_tz;
};

std::string LocalText(__time64_t t) {
  time_t v = t;
  struct tm f;
  localtime_r(&v, &f);
  char buf[32];
  strftime(buf, sizeof(buf), "%Y-%m-%d %H:%M:%S", &f);
  return buf;
}

class ShanghaiTest : public ::testing::Test {
 protected:
  ScopedTimeZone m_zone{"Asia/Shanghai"};
};

TEST_F(ShanghaiTest, DateNumberOfLocalDate) {
  EXPECT_EQ(TimeToDateNumber(Local(2024, 2, 29, 10, 0, 0)), 20240229);
  EXPECT_EQ(TimeToDateNumber(Local(2024, 2, 29, 23, 59, 59)), 20240229);
  EXPECT_EQ(TimeToDateNumber(999), 0);
  EXPECT_EQ(TimeToDateNumber(-86400), 0);
  EXPECT_EQ(TimeToDateNumber(1000), 19700101);
}

TEST_F(ShanghaiTest, UtcClockIsNowLessTheZoneOffset) {
  __time64_t before = time(nullptr);
  __time64_t clock = GetUtcClockTime();
  __time64_t after = time(nullptr);
  EXPECT_GE(clock, before - 28800);
  EXPECT_LE(clock, after - 28800);
}

TEST_F(ShanghaiTest, EasternShiftFollowsTheUsDaylightDates) {
  struct Case {
    int y, m, d;
    __time64_t shift;
  } cases[] = {
      {2024, 3, 10, 14400}, {2024, 3, 9, 18000},  {2024, 11, 2, 14400}, {2024, 11, 3, 18000},
      {2024, 4, 1, 14400},  {2024, 10, 31, 14400}, {2024, 12, 25, 18000}, {2024, 2, 1, 18000},
      {2023, 3, 12, 14400}, {2023, 3, 11, 18000},  {2023, 11, 5, 18000},  {2023, 11, 4, 14400},
  };
  for (const Case& c : cases) {
    __time64_t t = Local(c.y, c.m, c.d, 12, 0, 0);
    EXPECT_EQ(t - ShiftToUsEasternTime(t), c.shift) << c.y << "-" << c.m << "-" << c.d;
  }
  EXPECT_EQ(ShiftToUsEasternTime(86399), 0);
  EXPECT_EQ(ShiftToUsEasternTime(-1), 0);
}

TEST_F(ShanghaiTest, SessionsPerMarketWithInclusiveBounds) {
  struct Case {
    const char* code;
    int h, mi, s;
    bool open;
  } cases[] = {
      {"SH600519", 9, 29, 59, false}, {"SH600519", 9, 30, 0, true},   {"SH600519", 11, 30, 0, true},
      {"SH600519", 11, 30, 1, false}, {"SH600519", 12, 59, 59, false}, {"SH600519", 13, 0, 0, true},
      {"SH600519", 15, 0, 0, true},   {"SH600519", 15, 0, 1, false},  {"BJ830799", 10, 0, 0, true},
      {"HK00700", 12, 0, 0, true},    {"HK00700", 12, 0, 1, false},   {"HK00700", 16, 0, 0, true},
      {"HK00700", 16, 0, 1, false},   {"US", 16, 0, 0, true},         {"USAAPL", 16, 0, 1, false},
      {"USAAPL", 9, 30, 0, true},     {"USAAPL", 12, 30, 0, true},    {"hk00700", 15, 30, 0, false},
  };
  for (const Case& c : cases) {
    // 2024-03-16 is a Saturday: weekdays play no part.
    for (int day : {15, 16}) {
      EXPECT_EQ(IsTradingTime(false, StockCode(c.code), Local(2024, 3, day, c.h, c.mi, c.s)), c.open)
          << c.code << " " << day << " " << c.h << ":" << c.mi << ":" << c.s;
    }
  }
}

TEST_F(ShanghaiTest, SessionsFromTheUtcClockFrame) {
  // The UTC-clock frame reads as the UTC wall clock.
  struct Case {
    const char* code;
    int mo, h, mi;
    bool open;
  } cases[] = {
      {"SH600519", 3, 2, 0, true},  {"SH600519", 3, 4, 0, false}, {"HK00700", 3, 7, 30, true},
      {"USAAPL", 7, 14, 0, true},   // 10:00 EDT
      {"USAAPL", 1, 14, 0, false},  // 9:00 EST
      {"USAAPL", 1, 20, 30, true},  // 15:30 EST
      {"USAAPL", 7, 20, 30, false}, // 16:30 EDT
  };
  for (const Case& c : cases) {
    __time64_t utcClock = Local(2024, c.mo, 10, c.h, c.mi, 0);
    EXPECT_EQ(IsTradingTime(true, StockCode(c.code), utcClock), c.open) << c.code << " " << c.mo << " " << c.h;
  }
}

TEST_F(ShanghaiTest, BarStartByPeriod) {
  struct Case {
    int h, mi, s, period;
    const char* want;
  } cases[] = {
      {9, 47, 31, 2, "2024-05-08 09:45:00"},  {10, 15, 0, 5, "2024-05-08 09:30:00"},
      {12, 10, 0, 1, "2024-05-08 11:29:00"},  {15, 30, 0, 6, "2024-05-08 00:00:00"},
      {15, 30, 0, 8, "2024-05-08 14:59:00"},  {9, 10, 27, 0, "2024-05-08 09:30:27"},
      {9, 10, 27, 1, "2024-05-08 09:30:00"},  {10, 44, 59, 3, "2024-05-08 10:30:00"},
      {10, 59, 1, 4, "2024-05-08 10:30:00"},  {10, 30, 0, 5, "2024-05-08 10:30:00"},
      {13, 59, 0, 5, "2024-05-08 13:00:00"},  {14, 20, 0, 5, "2024-05-08 14:00:00"},
      {11, 30, 0, 2, "2024-05-08 11:25:00"},  {16, 0, 0, 7, "2024-05-08 14:59:00"},
      {10, 0, 0, 9, "2024-05-08 14:59:00"},   {23, 59, 59, 10, "2024-05-08 14:59:59"},
      {14, 33, 12, 1, "2024-05-08 14:33:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocalText(AlignTimeToKLinePeriod(Local(2024, 5, 8, c.h, c.mi, c.s), c.period)), c.want)
        << c.h << ":" << c.mi << ":" << c.s << " period " << c.period;
  }
}

TEST_F(ShanghaiTest, EasternTimeMatchesTheUtcPlusEightShift) {
  __time64_t summer = Utc(2024, 7, 1, 14, 0, 0);
  __time64_t winter = Utc(2024, 1, 10, 14, 0, 0);
  EXPECT_EQ(ToUsEasternTime(summer), summer - 43200);
  EXPECT_EQ(ToUsEasternTime(winter), winter - 46800);
  EXPECT_EQ(LocalText(ToUsEasternTime(summer)), "2024-07-01 10:00:00");
  EXPECT_EQ(ToUsEasternTime(86399), 0);
}

TEST_F(ShanghaiTest, WeekdayNames) {
  EXPECT_STREQ(GetWeekdayName(1), "星期日");
  EXPECT_STREQ(GetWeekdayName(4), "星期三");
  EXPECT_STREQ(GetWeekdayName(7), "星期六");
  EXPECT_STREQ(GetWeekdayName(0), "星期几");
  EXPECT_STREQ(GetWeekdayName(8), "星期几");
}

TEST_F(ShanghaiTest, DaysBackRangeEndsNow) {
  __time64_t start = 0, end = 0;
  __time64_t before = time(nullptr);
  GetDaysBackRange(start, end, 7);
  EXPECT_GE(end, before);
  EXPECT_EQ(end - start, 7 * 86400);
}

// The Eastern functions must give one and the same Eastern clock whatever the computer's zone.
class EasternAnyZoneTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EasternAnyZoneTest, EasternReadingIsTheSameInEveryZone) {
  ScopedTimeZone zone(GetParam());
  struct Case {
    __time64_t real;
    const char* eastern;
  } cases[] = {
      {Utc(2024, 7, 1, 14, 0, 0), "2024-07-01 10:00:00"},
      {Utc(2024, 1, 10, 14, 0, 0), "2024-01-10 09:00:00"},
      {Utc(2024, 12, 31, 23, 30, 0), "2024-12-31 18:30:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalText(ToUsEasternTime(c.real)), c.eastern) << GetParam();
}

TEST_P(EasternAnyZoneTest, OrderExpiryByValidity) {
  ScopedTimeZone zone(GetParam());
  // Monday 2024-07-15 17:00 EDT: after the close, so one more day.
  __time64_t mondayEvening = Utc(2024, 7, 15, 21, 0, 0);
  // Wednesday 2024-01-10 10:00 EST.
  __time64_t morning = Utc(2024, 1, 10, 15, 0, 0);
  struct Case {
    __time64_t now;
    int validity;
    __time64_t secondsLeft;
    const char* text;
  } cases[] = {
      {mondayEvening, 2, 7 * 86400 - 3541, "2024/07/22(美东时间)收盘前"},
      {mondayEvening, 0, 86400 - 3541, "2024/07/16(美东时间)收盘前"},
      {morning, 0, 6 * 3600 + 59, "2024/01/10(美东时间)收盘前"},
      {morning, 1, 86400 + 6 * 3600 + 59, "2024/01/11(美东时间)收盘前"},
      {morning, 3, 13 * 86400 + 6 * 3600 + 59, "2024/01/23(美东时间)收盘前"},
      {morning, 4, 29 * 86400 + 6 * 3600 + 59, "2024/02/08(美东时间)收盘前"},
  };
  for (const Case& c : cases) {
    __time64_t left = -1;
    CString text;
    EXPECT_TRUE(GetOrderExpiryTextAt(c.now, c.validity, left, text));
    EXPECT_EQ(left, c.secondsLeft) << c.validity;
    EXPECT_STREQ(text, c.text) << c.validity;
  }

  for (int invalid : {5, -1}) {
    __time64_t left = 123;
    CString text("untouched");
    EXPECT_TRUE(GetOrderExpiryTextAt(morning, invalid, left, text));
    EXPECT_EQ(left, 123);
    EXPECT_STREQ(text, "untouched");
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, EasternAnyZoneTest,
                         ::testing::Values("Asia/Shanghai", "America/New_York", "Europe/Berlin", "UTC"));

}  // namespace
