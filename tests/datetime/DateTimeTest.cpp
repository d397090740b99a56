/*
 * Checks the DateTime functions that read protocol times in a fixed UTC+8 frame: date numbers, the
 * US Eastern shift, trading sessions per market, bar starts by period, calendar field conversion,
 * weekday names and order expiry text. Most tests are parameterized over kZones. A ScopedTimeZone
 * sets TZ and calls tzset for the whole test and puts the old zone back afterwards, so any use of
 * the machine's own zone fails in at least one of them. Expected instants are built with the
 * support helpers Market, Utc and Fields and read back with MarketText.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "tests/support/LocalTimes.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Pins the process's zone for one test and puts the previous one back.
class ScopedTimeZone {
 public:
  // in_place builds the ScopedEnv inside the optional; tzset makes the C library reread TZ before
  // any time call.
  explicit ScopedTimeZone(const char* zone) : m_tz(std::in_place, "TZ", zone) { tzset(); }
  ~ScopedTimeZone() {
    // The ScopedEnv is destroyed first so that the previous TZ is back in place before tzset
    // rereads it; in the other order the library would keep the pinned zone.
    m_tz.reset();
    tzset();
  }

 private:
  // Held in an optional so the destructor can end it at a chosen point, ahead of the tzset call.
  std::optional<ScopedEnv> m_tz;
};

// Every protocol time is read at UTC+8 whatever the computer's zone: the same expectations, written
// in market time, hold under each of these.
const char* const kZones[] = {"UTC", "Asia/Shanghai", "America/New_York", "Europe/Berlin", "Australia/Lord_Howe"};

class AnyZoneTest : public ::testing::TestWithParam<const char*> {
 protected:
  // A member initializer, so the zone is pinned before the test body runs and stays pinned until
  // the fixture is destroyed.
  ScopedTimeZone m_zone{GetParam()};
};

TEST_P(AnyZoneTest, DateNumberOfTheMarketDate) {
  EXPECT_EQ(TimeToDateNumber(Market(2024, 2, 29, 10, 0, 0)), 20240229);
  EXPECT_EQ(TimeToDateNumber(Market(2024, 2, 29, 23, 59, 59)), 20240229);
  // 999 and negative times give 0, while 1000 already reads as 1970-01-01.
  EXPECT_EQ(TimeToDateNumber(999), 0);
  EXPECT_EQ(TimeToDateNumber(-86400), 0);
  EXPECT_EQ(TimeToDateNumber(1000), 19700101);
}

TEST_P(AnyZoneTest, UtcClockIsNowLessTheFramesEightHours) {
  __time64_t before = time(nullptr);
  __time64_t clock = GetUtcClockTime();
  __time64_t after = time(nullptr);
  // 28800 s is 8 h: the clock must equal now less eight hours, within the seconds the call took.
  EXPECT_GE(clock, before - 28800);
  EXPECT_LE(clock, after - 28800);
}

TEST_P(AnyZoneTest, EasternShiftFollowsTheUsDaylightDates) {
  struct Case {
    int y, m, d;
    __time64_t shift;
  } cases[] = {
      {2024, 3, 10, 14400}, {2024, 3, 9, 18000},  {2024, 11, 2, 14400}, {2024, 11, 3, 18000},
      {2024, 4, 1, 14400},  {2024, 10, 31, 14400}, {2024, 12, 25, 18000}, {2024, 2, 1, 18000},
      {2023, 3, 12, 14400}, {2023, 3, 11, 18000},  {2023, 11, 5, 18000},  {2023, 11, 4, 14400},
  };
  // The shift is 14400 (4 h) on daylight days and 18000 (5 h) otherwise; 2024-03-10 and 2023-03-12
  // are the first daylight days, and 2024-11-03 and 2023-11-05 the first standard days.
  for (const Case& c : cases) {
    __time64_t t = Market(c.y, c.m, c.d, 12, 0, 0);
    EXPECT_EQ(t - ShiftToUsEasternTime(t), c.shift) << c.y << "-" << c.m << "-" << c.d;
  }
  // Times below one day, and negative ones, give 0.
  EXPECT_EQ(ShiftToUsEasternTime(86399), 0);
  EXPECT_EQ(ShiftToUsEasternTime(-1), 0);
}

TEST_P(AnyZoneTest, SessionsPerMarketWithInclusiveBounds) {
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
  // Bounds are inclusive: 9:30:00, 11:30:00, 13:00:00 and 15:00:00 are open for SH, and one second
  // past a close is shut. Hong Kong closes at 12:00 and 16:00, bare "US" counts as open at 16:00,
  // and lower-case "hk00700" is never open.
  for (const Case& c : cases) {
    // 2024-03-16 is a Saturday: weekdays play no part.
    for (int day : {15, 16}) {
      // false selects the market frame; the frame-reading loop over Friday and Saturday gives the
      // same answer.
      EXPECT_EQ(IsTradingTime(false, StockCode(c.code), Market(2024, 3, day, c.h, c.mi, c.s)), c.open)
          << c.code << " " << day << " " << c.h << ":" << c.mi << ":" << c.s;
    }
  }
}

TEST_P(AnyZoneTest, SessionsFromTheUtcClockFrame) {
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
    // In the UTC-clock frame the fields read as UTC, so h = 2 for SH600519 is 10:00 at UTC+8 and h
    // = 4 is 12:00, inside the lunch break.
    __time64_t utcClock = Market(2024, c.mo, 10, c.h, c.mi, 0);
    EXPECT_EQ(IsTradingTime(true, StockCode(c.code), utcClock), c.open) << c.code << " " << c.mo << " " << c.h;
  }
}

TEST_P(AnyZoneTest, BarStartByPeriod) {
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
  // From the table: period 0 keeps the seconds but clamps to a session (9:10:27 becomes 9:30:27),
  // 1 cuts to the minute (12:10 becomes 11:29), 2, 3 and 4 cut to 5, 15 and 30 minutes, 5 cuts to
  // the session hours 9:30, 10:30, 13:00 and 14:00, 6 gives midnight, 7 to 9 give 14:59, and 10
  // gives 14:59:59.
  for (const Case& c : cases) {
    EXPECT_EQ(MarketText(AlignTimeToKLinePeriod(Market(2024, 5, 8, c.h, c.mi, c.s), c.period)), c.want)
        << c.h << ":" << c.mi << ":" << c.s << " period " << c.period;
  }
}

TEST_P(AnyZoneTest, EasternTimeMatchesTheUtcPlusEightShift) {
  __time64_t summer = Utc(2024, 7, 1, 14, 0, 0);
  __time64_t winter = Utc(2024, 1, 10, 14, 0, 0);
  // 43200 s is 8 h plus 4 h of EDT; 46800 s is 8 h plus 5 h of EST.
  EXPECT_EQ(ToUsEasternTime(summer), summer - 43200);
  EXPECT_EQ(ToUsEasternTime(winter), winter - 46800);
  EXPECT_EQ(MarketText(ToUsEasternTime(summer)), "2024-07-01 10:00:00");
  EXPECT_EQ(ToUsEasternTime(86399), 0);
}

TEST(DateTexts, WeekdayNames) {
  EXPECT_STREQ(GetWeekdayName(1), "星期日");
  EXPECT_STREQ(GetWeekdayName(4), "星期三");
  EXPECT_STREQ(GetWeekdayName(7), "星期六");
  // Indexes 1 to 7 name the days; 0 and 8 both give the same fallback text.
  EXPECT_STREQ(GetWeekdayName(0), "星期几");
  EXPECT_STREQ(GetWeekdayName(8), "星期几");
}

TEST(DateTexts, DaysBackRangeEndsNow) {
  __time64_t start = 0, end = 0;
  __time64_t before = time(nullptr);
  GetDaysBackRange(start, end, 7);
  // end is no earlier than the call, and start lies exactly seven days before it.
  EXPECT_GE(end, before);
  EXPECT_EQ(end - start, 7 * 86400);
}

// The fields of the frame match the C library's UTC reading of t + 8 h, weekday and day of the year
// included, across leap years, both sides of 1970 and the ends of the dated range.
TEST_P(AnyZoneTest, CalendarFieldsAreTheReadingAtUtcPlusEight) {
  // 57600 s is 16:00 UTC, which is midnight at UTC+8, so 57599 and 57600 fall on two different
  // market days; the two values shifted by 28800 are the first and last seconds of the dated
  // range.
  std::vector<__time64_t> times = {0, -1, 1, 57599, 57600, 951782399, 951782400, 1709164800, 4102444799,
                                   -2208988800, -62135596800 - 28800, 253402300799 - 28800};
  // Steps of 97 days plus 3607 s, so samples fall at varied times of day over about ±158 years.
  for (__time64_t t = -5000000000; t < 5000000000; t += 86400 * 97 + 3607) times.push_back(t);
  for (__time64_t t : times) {
    struct tm got;
    ASSERT_TRUE(MarketCalendarTime(t, got)) << t;
    const time_t shifted = static_cast<time_t>(t + 28800);
    struct tm want;
    ASSERT_TRUE(gmtime_r(&shifted, &want));
    EXPECT_EQ(got.tm_year, want.tm_year) << t;
    EXPECT_EQ(got.tm_mon, want.tm_mon) << t;
    EXPECT_EQ(got.tm_mday, want.tm_mday) << t;
    EXPECT_EQ(got.tm_hour, want.tm_hour) << t;
    EXPECT_EQ(got.tm_min, want.tm_min) << t;
    EXPECT_EQ(got.tm_sec, want.tm_sec) << t;
    EXPECT_EQ(got.tm_wday, want.tm_wday) << t;
    EXPECT_EQ(got.tm_yday, want.tm_yday) << t;
    __time64_t back = 0;
    // Converting the fields back must give t exactly.
    ASSERT_TRUE(MarketTimeOfFields(got, back)) << t;
    EXPECT_EQ(back, t);
  }
  // Outside the years 1..9999 there is no date, and nothing overflows on the way.
  struct tm f;
  // One second beyond each end of the range, plus the int64 extremes: every function gives its
  // neutral result (false, 0, not trading, or t unchanged).
  for (__time64_t t : {__time64_t{-62135596800 - 28800 - 1}, __time64_t{253402300799 - 28800 + 1},
                       __time64_t{INT64_MAX}, __time64_t{INT64_MIN}}) {
    EXPECT_FALSE(MarketCalendarTime(t, f)) << t;
    EXPECT_EQ(TimeToDateNumber(t), 0) << t;
    EXPECT_EQ(AlignTimeToKLinePeriod(t, 6), t) << t;
    EXPECT_FALSE(IsTradingTime(true, StockCode("SH600519"), t)) << t;
    EXPECT_EQ(MarketDayStart(t), t) << t;
  }
}

TEST_P(AnyZoneTest, FieldsCarryOverAsTimegmCarriesThem) {
  struct Case {
    int y, mo, d, h, mi, s;
    const char* want;
  } cases[] = {
      {2024, 13, 1, 0, 0, 0, "2025-01-01 00:00:00"},  {2024, 3, 0, 0, 0, 0, "2024-02-29 00:00:00"},
      {2024, 1, 1, 25, 0, 0, "2024-01-02 01:00:00"},  {2024, 1, 1, 0, -1, 0, "2023-12-31 23:59:00"},
      {2024, 0, 1, 0, 0, 0, "2023-12-01 00:00:00"},   {2023, 2, 29, 9, 30, 0, "2023-03-01 09:30:00"},
  };
  // Out-of-range fields carry: month 13 is next January, day 0 is the last day of the previous
  // month (2024-02-29), hour 25 and minute -1 roll the day, and 2023-02-29 is March 1.
  for (const Case& c : cases) {
    __time64_t t = 0;
    ASSERT_TRUE(MarketTimeOfFields(Fields(c.y, c.mo, c.d, c.h, c.mi, c.s), t)) << c.want;
    EXPECT_EQ(MarketText(t), c.want);
  }
  __time64_t untouched = 7;
  EXPECT_FALSE(MarketTimeOfFields(Fields(10000, 1, 1, 0, 0, 0), untouched));
  EXPECT_FALSE(MarketTimeOfFields(Fields(0, 12, 31, 0, 0, 0), untouched));
  // A failed conversion leaves the output at its earlier value.
  EXPECT_EQ(untouched, 7);
  EXPECT_EQ(MarketDayStart(Market(2024, 3, 10, 23, 59, 59)), Market(2024, 3, 10, 0, 0, 0));
  // MarketDayStart gives market midnight, before 1970 too.
  EXPECT_EQ(MarketDayStart(Market(1969, 12, 31, 0, 0, 0)), Market(1969, 12, 31, 0, 0, 0));
}

// A page of one-minute bars of the days around the US and European daylight changes keeps one bar
// per minute and its times: the machine's own clock changes play no part.
TEST_P(AnyZoneTest, MinuteBarsAroundDaylightChangesStayDistinct) {
  // 2024-03-09 and 2024-03-30 precede the US (10th) and European (31st) changes; 250 bars run 240
  // minutes a day, so the last 10 spill into the next day.
  for (int day : {9, 30}) {
    std::set<__time64_t> starts;
    std::vector<__time64_t> bars;
    for (int i = 0; i < 250; ++i) {
      const int traded = i % 240;  // minutes traded into the day: 120 in the morning, 120 after lunch
      const int minute = traded < 120 ? 9 * 60 + 30 + traded : 13 * 60 + traded - 120;
      bars.push_back(Market(2024, 3, day + i / 240, minute / 60, minute % 60, 0));
    }
    // One aligner serves the whole page; every bar is already a minute start, so Align must return
    // it unchanged and the 250 starts must all differ.
    KLineTimeAligner aligner(1);
    for (__time64_t t : bars) {
      const __time64_t start = aligner.Align(t);
      EXPECT_EQ(start, t) << MarketText(t);
      starts.insert(start);
    }
    EXPECT_EQ(starts.size(), bars.size()) << "March " << day;
  }
}

// The Eastern functions must give one and the same Eastern clock whatever the computer's zone.
class EasternAnyZoneTest : public ::testing::TestWithParam<const char*> {};

TEST_P(EasternAnyZoneTest, EasternReadingIsTheSameInEveryZone) {
  // Pinned inside the body here, because the fixture has no zone member.
  ScopedTimeZone zone(GetParam());
  struct Case {
    __time64_t real;
    const char* eastern;
  } cases[] = {
      {Utc(2024, 7, 1, 14, 0, 0), "2024-07-01 10:00:00"},
      {Utc(2024, 1, 10, 14, 0, 0), "2024-01-10 09:00:00"},
      {Utc(2024, 12, 31, 23, 30, 0), "2024-12-31 18:30:00"},
  };
  // 14:00 UTC reads 10:00 in July (EDT) and 9:00 in January (EST); 23:30 UTC on December 31 reads
  // 18:30 the same day.
  for (const Case& c : cases) EXPECT_EQ(MarketText(ToUsEasternTime(c.real)), c.eastern) << GetParam();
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
  // Each expected count ends at 16:00:59 Eastern on the date in the text, e.g. 10:00 EST plus 6 h
  // 59 s, or 17:00 EDT plus 86400 − 3541 s.
  for (const Case& c : cases) {
    __time64_t left = -1;
    CString text;
    EXPECT_TRUE(GetOrderExpiryTextAt(c.now, c.validity, left, text));
    EXPECT_EQ(left, c.secondsLeft) << c.validity;
    EXPECT_STREQ(text, c.text) << c.validity;
  }

  // Validity 5 and -1 still return true but leave both outputs as they were.
  for (int invalid : {5, -1}) {
    __time64_t left = 123;
    CString text("untouched");
    EXPECT_TRUE(GetOrderExpiryTextAt(morning, invalid, left, text));
    EXPECT_EQ(left, 123);
    EXPECT_STREQ(text, "untouched");
  }
}

INSTANTIATE_TEST_SUITE_P(Zones, EasternAnyZoneTest, ::testing::ValuesIn(kZones));

INSTANTIATE_TEST_SUITE_P(Zones, AnyZoneTest, ::testing::ValuesIn(kZones));

}  // namespace
