// The bar producer on one K-line reply: 250 day bars (weekdays of a year, stamped 15:00 Beijing)
// and 240 one-minute bars of one session day, as AppendKLineBars turns them into bars. Two
// baselines doing the same work: the plain conversion through the C library (localtime_r and mktime
// for every bar, what AlignTimeToKLinePeriod does), and the floor of the same arithmetic without any
// check (localtime_r, then the bar start counted from the local midnight, wrong near a daylight
// change). Run in the computer's own zone: TZ stays as the environment has it (unset on a desktop,
// where mktime reads the zone file again on every call). Prints the ratios of the medians of
// interleaved repetitions of CPU time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <ctime>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "common/DateTime.h"
#include "formula/KLineBarProducer.h"

namespace {

constexpr int kDayPeriod = 6;
constexpr int kMinutePeriod = 1;

std::vector<KLineReplyItem> Items(bool days) {
  std::vector<KLineReplyItem> items;
  if (days) {
    for (int64_t t = 1704092400; items.size() < 250; t += 86400) {  // 2024-01-01 07:00 UTC, a Monday
      if (((t / 86400) + 4) % 7 >= 5) continue;
      KLineReplyItem item;
      item.time = t;
      item.open = item.high = item.low = item.close = 10;
      item.volume = 1000;
      items.push_back(item);
    }
  } else {
    for (int i = 0; i < 240; ++i) {
      KLineReplyItem item;
      item.time = 1715131800 + 60 * (i < 120 ? i : i + 90);  // 2024-05-08 09:30 Beijing, lunch skipped
      item.close = 10;
      items.push_back(item);
    }
  }
  return items;
}

const std::vector<KLineReplyItem>& DayItems() {
  static const std::vector<KLineReplyItem> items = Items(true);
  return items;
}

const std::vector<KLineReplyItem>& MinuteItems() {
  static const std::vector<KLineReplyItem> items = Items(false);
  return items;
}

void Producer(benchmark::State& state, const std::vector<KLineReplyItem>& items, int period) {
  std::vector<KLineBar> bars;
  for (auto _ : state) {
    bars.clear();
    AppendKLineBars(bars, items, period);
    benchmark::DoNotOptimize(bars.data());
  }
}

void PlainLibrary(benchmark::State& state, const std::vector<KLineReplyItem>& items, int period) {
  std::vector<KLineBar> bars;
  for (auto _ : state) {
    bars.clear();
    bars.reserve(items.size());
    for (const KLineReplyItem& item : items) bars.push_back(MakeKLineBar(item, period));
    benchmark::DoNotOptimize(bars.data());
  }
}

// localtime_r, then the start counted from the midnight, as the producer's fast path does, with
// none of its checks; the fields moved as for day (00:00) or minute (seconds dropped) bars.
void Unchecked(benchmark::State& state, const std::vector<KLineReplyItem>& items, int period) {
  std::vector<KLineBar> bars;
  for (auto _ : state) {
    bars.clear();
    bars.reserve(items.size());
    for (const KLineReplyItem& item : items) {
      time_t v = item.time;
      struct tm f;
      localtime_r(&v, &f);
      const int64_t midnight = item.time - (f.tm_hour * 3600 + f.tm_min * 60 + f.tm_sec);
      KLineBar bar;
      std::memset(&bar, 0, sizeof bar);
      bar.time = period == kDayPeriod ? midnight : midnight + f.tm_hour * 3600 + f.tm_min * 60;
      bar.open = item.open;
      bar.high = item.high;
      bar.low = item.low;
      bar.close = item.close;
      bar.volume = KLineVolumeFromReply(item.volume);
      bar.amount = item.amount;
      bars.push_back(bar);
    }
    benchmark::DoNotOptimize(bars.data());
  }
}

void BM_ProducerDay(benchmark::State& s) { Producer(s, DayItems(), kDayPeriod); }
void BM_PlainLibraryDay(benchmark::State& s) { PlainLibrary(s, DayItems(), kDayPeriod); }
void BM_UncheckedDay(benchmark::State& s) { Unchecked(s, DayItems(), kDayPeriod); }
void BM_ProducerMinute(benchmark::State& s) { Producer(s, MinuteItems(), kMinutePeriod); }
void BM_PlainLibraryMinute(benchmark::State& s) { PlainLibrary(s, MinuteItems(), kMinutePeriod); }
void BM_UncheckedMinute(benchmark::State& s) { Unchecked(s, MinuteItems(), kMinutePeriod); }

BENCHMARK(BM_ProducerDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLibraryDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UncheckedDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProducerMinute)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLibraryMinute)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UncheckedMinute)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(
      argc, argv, [] {
        DayItems();
        MinuteItems();
        const char* tz = std::getenv("TZ");
        std::printf("zone: TZ %s%s\n", tz ? "=" : "unset", tz ? tz : "");
      },
      [](const krvbench::RatioReporter& times) {
        for (const char* kind : {"Day", "Minute"}) {
          const std::string producer = std::string("BM_Producer") + kind;
          if (const auto r = times.Ratio(producer, std::string("BM_PlainLibrary") + kind))
            std::printf("%s reply: producer / localtime_r+mktime per bar: %.3fx\n", kind, *r);
          if (const auto r = times.Ratio(producer, std::string("BM_Unchecked") + kind))
            std::printf("%s reply: producer / unchecked localtime_r per bar: %.3fx\n", kind, *r);
        }
      });
}
