// KLineTimeAligner and AlignTimeToKLinePeriod must give, bar for bar, the bar start that the C
// library's own UTC conversions give for the reading at UTC+8 (gmtime of t + 8 h, the fields moved,
// timegm back), in every zone and across every daylight change of the computer's zone: the
// protocol's frame has none, so no wall time is skipped or shown twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "common/DateTime.h"
#include "tests/support/LocalTimes.h"
#include "tests/support/ScopedEnv.h"

namespace {

constexpr __time64_t kDay = 86400;

long OffsetAt(__time64_t t) {
  time_t v = t;
  struct tm f;
  localtime_r(&v, &f);
  return f.tm_gmtoff;
}

// Every instant in [from, to) where the zone's UTC offset changes (offsets hold for far longer than
// the six-hour scan step).
std::vector<__time64_t> OffsetChanges(__time64_t from, __time64_t to) {
  std::vector<__time64_t> changes;
  for (__time64_t t = from; t < to; t += 6 * 3600) {
    if (OffsetAt(t) == OffsetAt(t + 6 * 3600)) continue;
    __time64_t lo = t;  // offset of t
    __time64_t hi = t + 6 * 3600;
    while (hi - lo > 1) {
      __time64_t mid = lo + (hi - lo) / 2;
      (OffsetAt(mid) == OffsetAt(t) ? lo : hi) = mid;
    }
    changes.push_back(hi);
  }
  return changes;
}

// The reference: the library's UTC calendar on t + 8 h, the session clamp and the period's cut on
// those fields, back through timegm.
__time64_t ReferenceAlign(__time64_t t, int period) {
  // Only the years 1..9999 at UTC+8 are dates; anything else stays as it is.
  if (t < -62135596800 - 8 * 3600 || t > 253402300799 - 8 * 3600) return t;
  const time_t shifted = static_cast<time_t>(t + 8 * 3600);
  struct tm f;
  if (!gmtime_r(&shifted, &f)) return t;
  int minute = f.tm_hour * 60 + f.tm_min;
  if (minute < 570) minute = 570;
  else if (minute >= 690 && minute < 780) minute = 689;
  else if (minute >= 900) minute = 899;
  switch (period) {
    case 2: minute -= minute % 5; break;
    case 3: minute -= minute % 15; break;
    case 4: minute -= minute % 30; break;
    case 5: minute = minute < 630 ? 570 : minute < 690 ? 630 : minute < 840 ? 780 : 840; break;
    case 6: minute = 0; break;
    case 7:
    case 8:
    case 9: minute = 899; break;
    default: break;
  }
  f.tm_hour = minute / 60;
  f.tm_min = minute % 60;
  if (period >= 1 && period <= 9) f.tm_sec = 0;
  return static_cast<__time64_t>(timegm(&f)) - 8 * 3600;
}

std::vector<__time64_t> ByFullConversion(const std::vector<__time64_t>& times, int period) {
  std::vector<__time64_t> out;
  for (__time64_t t : times) {
    out.push_back(ReferenceAlign(t, period));
    EXPECT_EQ(AlignTimeToKLinePeriod(t, period), out.back()) << t << " period " << period;
  }
  return out;
}

std::vector<__time64_t> ByAligner(const std::vector<__time64_t>& times, int period) {
  std::vector<__time64_t> out;
  KLineTimeAligner aligner(period);
  for (__time64_t t : times) out.push_back(aligner.Align(t));
  return out;
}

void ExpectSameSeries(const std::vector<__time64_t>& times, int period, const std::string& what) {
  std::vector<__time64_t> want = ByFullConversion(times, period);
  std::vector<__time64_t> got = ByAligner(times, period);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < times.size(); ++i) {
    ASSERT_EQ(got[i], want[i]) << what << " period " << period << " input " << times[i] << " (bar " << i << ")";
  }
}

// Zones with daylight changes at 02:00 (New York, London), at midnight (Havana, Sao Paulo until 2019),
// by 30 minutes (Lord Howe), a skipped calendar day (Apia, end of 2011), and none (Shanghai, UTC).
const char* const kZones[] = {"America/New_York", "Europe/London",   "Asia/Shanghai",  "UTC",
                              "Australia/Lord_Howe", "America/Havana", "America/Sao_Paulo", "Pacific/Apia"};

class AlignerZoneTest : public ::testing::TestWithParam<const char*> {
 protected:
  ScopedEnv m_zone{"TZ", GetParam()};
};

TEST_P(AlignerZoneTest, SameAsFullConversionAroundEveryOffsetChange) {
  std::vector<__time64_t> changes = OffsetChanges(Utc(2023, 1, 1, 0, 0, 0), Utc(2026, 1, 1, 0, 0, 0));
  for (__time64_t c : OffsetChanges(Utc(2011, 12, 1, 0, 0, 0), Utc(2012, 1, 15, 0, 0, 0))) changes.push_back(c);
  for (__time64_t c : OffsetChanges(Utc(2018, 1, 1, 0, 0, 0), Utc(2020, 1, 1, 0, 0, 0))) changes.push_back(c);
  const bool zoneHasChanges = std::string(GetParam()) != "UTC" && std::string(GetParam()) != "Asia/Shanghai";
  EXPECT_EQ(!changes.empty(), zoneHasChanges) << GetParam();
  // Shanghai and UTC: a plain stretch instead.
  if (changes.empty()) changes.push_back(Utc(2024, 3, 10, 0, 0, 0));

  for (__time64_t change : changes) {
    // Three days either side in half hours, plus the seconds at the change itself: minute bars
    // across the change and day bars up to it, in reply order.
    std::vector<__time64_t> times;
    for (__time64_t k = -144; k <= 144; ++k) times.push_back(change + k * 1800);
    for (__time64_t d : {-3601, -1801, -61, -1, 0, 1, 59, 1799, 3599}) times.push_back(change + d);
    std::sort(times.begin(), times.end());
    const std::string what = std::string(GetParam()) + " change at " + std::to_string(change);
    for (int period = 0; period <= 10; ++period) {
      ExpectSameSeries(times, period, what);
      ExpectSameSeries(std::vector<__time64_t>(times.rbegin(), times.rend()), period, what + " backwards");
    }
  }
}

TEST_P(AlignerZoneTest, SameAsFullConversionOnDayBarsThroughTheYears) {
  // 15:00 UTC every weekday for five years (one reply's worth and more), and the same sparse: what
  // day, week and month replies look like, across every change of those years.
  std::vector<__time64_t> weekdays;
  std::vector<__time64_t> weekly;
  for (__time64_t t = Utc(2020, 1, 1, 0, 0, 0) + 15 * 3600; t < Utc(2025, 1, 1, 0, 0, 0); t += kDay) {
    if (((t / kDay) + 4) % 7 < 5) weekdays.push_back(t);  // 1970-01-01 was a Thursday
    if (((t / kDay) + 4) % 7 == 4) weekly.push_back(t);
  }
  for (int period : {6, 7, 8, 9}) {
    ExpectSameSeries(weekdays, period, std::string(GetParam()) + " weekdays");
    ExpectSameSeries(weekly, period, std::string(GetParam()) + " weekly");
  }
}

TEST_P(AlignerZoneTest, SameAsFullConversionOnRandomTimes) {
  std::mt19937_64 random(20240310);
  std::uniform_int_distribution<__time64_t> anyTime(Utc(1900, 1, 1, 0, 0, 0), Utc(2100, 1, 1, 0, 0, 0));
  std::uniform_int_distribution<__time64_t> step(0, 3 * kDay);
  std::uniform_int_distribution<int> anyPeriod(0, 10);
  for (int series = 0; series < 40; ++series) {
    // A reply: ascending from a random start by random steps; then the same times shuffled.
    std::vector<__time64_t> times;
    __time64_t t = anyTime(random);
    for (int i = 0; i < 150; ++i) times.push_back(t += step(random));
    const int period = anyPeriod(random);
    ExpectSameSeries(times, period, std::string(GetParam()) + " ascending");
    std::shuffle(times.begin(), times.end(), random);
    ExpectSameSeries(times, period, std::string(GetParam()) + " shuffled");
  }
  // Scattered over two centuries, and values no calendar takes.
  std::vector<__time64_t> scattered;
  for (int i = 0; i < 2000; ++i) scattered.push_back(anyTime(random));
  for (__time64_t odd : {__time64_t{0}, __time64_t{-1}, __time64_t{-86400LL * 365 * 3000},
                         __time64_t{1LL << 56}, __time64_t{-(1LL << 56)}, __time64_t{INT64_MAX}, __time64_t{INT64_MIN}}) {
    scattered.push_back(odd);
  }
  for (int period = 0; period <= 10; ++period) ExpectSameSeries(scattered, period, std::string(GetParam()) + " scattered");
}

INSTANTIATE_TEST_SUITE_P(Zones, AlignerZoneTest, ::testing::ValuesIn(kZones));

// The hour shown twice in Havana: 2024-11-03 00:00-00:59 local (the change falls at midnight). The
// frame has no such hour: the day bars of those days are the same under Havana as under Shanghai,
// and converting them leaves nothing behind that moves a later conversion.
TEST(AlignerFrame, DayBarsAcrossARepeatedLocalHourReadAsInChina) {
  std::vector<__time64_t> days;
  for (int d = 1; d <= 34; ++d) days.push_back(Utc(2024, 10, 1, 0, 0, 0) + (d - 1) * kDay + 15 * 3600);
  std::vector<std::vector<__time64_t>> seen;
  for (const char* zone : {"Asia/Shanghai", "America/Havana"}) {
    ScopedEnv tz("TZ", zone);
    for (int period : {6, 7}) {
      seen.push_back(ByAligner(days, period));
      seen.push_back(ByAligner(days, period));
    }
  }
  // Shanghai's two passes of period 6, then of 7, then Havana's: every pass alike per period.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(seen[i + 4], seen[i]) << i;
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[3], seen[2]);
  EXPECT_EQ(seen[0][33], Utc(2024, 11, 3, 0, 0, 0) - 8 * 3600);  // November 3, 00:00 in China
}

}  // namespace
