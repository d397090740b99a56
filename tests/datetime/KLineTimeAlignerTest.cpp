// KLineTimeAligner must give, bar for bar, what AlignTimeToKLinePeriod (localtime_r and mktime for
// every bar) gives, in every zone and across every daylight change, including the wall times that a
// change makes the clock show twice (there mktime's answer depends on its previous answer, so the
// series are compared as series, each pass starting from the same mktime state).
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

// A fixed start for mktime's remembered offset, so that two passes over a series begin alike.
void ResetMktime() { Local(2024, 1, 15, 12, 0, 0); }

std::vector<__time64_t> ByFullConversion(const std::vector<__time64_t>& times, int period) {
  ResetMktime();
  std::vector<__time64_t> out;
  for (__time64_t t : times) out.push_back(AlignTimeToKLinePeriod(t, period));
  return out;
}

std::vector<__time64_t> ByAligner(const std::vector<__time64_t>& times, int period) {
  ResetMktime();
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

// The hour shown twice in Havana: 2024-11-03 00:00-00:59 (the change falls at midnight, so every
// day bar of that date is such a wall time). mktime answers from the offset it used last, and the
// aligner must leave it there as the bar-by-bar conversion did, or the next conversion in the
// program could pick the other hour.
TEST(AlignerMktimeState, RepeatedHourAnswersAsBefore) {
  ScopedEnv zone("TZ", "America/Havana");
  auto repeatedMidnight = [] { return Local(2024, 11, 3, 0, 30, 0); };
  const __time64_t daylightReading = Utc(2024, 11, 3, 0, 0, 0) + 4 * 3600 + 1800;
  const __time64_t standardReading = daylightReading + 3600;
  // From the January start mktime takes the standard hour; after daylight-time bars, the daylight one.
  ResetMktime();
  ASSERT_EQ(repeatedMidnight(), standardReading);

  // The answer for 00:30 on November 3 after a series of day bars (period 6 at 00:00, 7 at 14:59).
  // The series up to November 3 ends, at period 6, on that repeated midnight itself, answered from
  // the daylight days before it.
  struct Series {
    int fromDay, toDay;  // days of 2024-10
    __time64_t after6, after7;
  } series[] = {{1, 25, daylightReading, daylightReading},
                {20, 40, standardReading, standardReading},
                {1, 34, daylightReading, standardReading}};
  for (const Series& s : series) {
    std::vector<__time64_t> days;
    for (int d = s.fromDay; d <= s.toDay; ++d) days.push_back(Utc(2024, 10, 1, 0, 0, 0) + (d - 1) * kDay + 15 * 3600);
    for (int period : {6, 7}) {
      std::vector<__time64_t> want = ByFullConversion(days, period);
      const __time64_t wantAfter = repeatedMidnight();
      std::vector<__time64_t> got = ByAligner(days, period);
      const __time64_t gotAfter = repeatedMidnight();
      EXPECT_EQ(got, want) << s.fromDay << " period " << period;
      EXPECT_EQ(wantAfter, period == 6 ? s.after6 : s.after7) << s.fromDay << " period " << period;
      EXPECT_EQ(gotAfter, wantAfter) << s.fromDay << " period " << period;
    }
  }
}

}  // namespace
