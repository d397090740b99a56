// The bar producer on one K-line reply: 250 day bars (weekdays of a year, stamped 15:00 Beijing)
// and 240 one-minute bars of one session day, as AppendKLineBars turns them into bars, against the
// plain conversion: the time of day at UTC+8 (the protocol's frame) by one remainder per bar, the
// A-share session clamp, then the bar start counted from that midnight. The baseline's bars are
// checked against the producer's before timing. Run in the computer's own zone (TZ stays as the
// environment has it), which the frame does not depend on. Prints the ratios of the medians of
// interleaved repetitions of CPU time; the day path's beside its goal (bench/README.md), the minute
// path's for reading.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/Goals.h"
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
      const int64_t weekday = ((t / 86400) + 4) % 7;  // 0 Sunday .. 6 Saturday (1970-01-01 was a Thursday)
      if (weekday == 0 || weekday == 6) continue;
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

// The time of day at UTC+8, then the start counted from the midnight, with none of the producer's
// checks; the time moved as for day (00:00) or minute (seconds dropped) bars.
void PlainBars(std::vector<KLineBar>& bars, const std::vector<KLineReplyItem>& items, int period) {
  bars.clear();
  bars.reserve(items.size());
  for (const KLineReplyItem& item : items) {
    const int64_t secondsOfDay = ((item.time + 8 * 3600) % 86400 + 86400) % 86400;
    const int64_t midnight = item.time - secondsOfDay;
    // The A-share sessions' clamp, as every bar gets it: before the open is the open, the lunch break
    // the last minute of the morning, the close and later the last minute of the afternoon.
    int minute = static_cast<int>(secondsOfDay / 60);
    if (minute < 9 * 60 + 30) {
      minute = 9 * 60 + 30;
    } else if (minute >= 11 * 60 + 30 && minute < 13 * 60) {
      minute = 11 * 60 + 29;
    } else if (minute >= 15 * 60) {
      minute = 14 * 60 + 59;
    }
    KLineBar bar;
    std::memset(&bar, 0, sizeof bar);
    bar.time = period == kDayPeriod ? midnight : midnight + minute * 60;
    bar.open = item.open;
    bar.high = item.high;
    bar.low = item.low;
    bar.close = item.close;
    bar.volume = KLineVolumeFromReply(item.volume);
    bar.amount = item.amount;
    bars.push_back(bar);
  }
}

void Unchecked(benchmark::State& state, const std::vector<KLineReplyItem>& items, int period) {
  std::vector<KLineBar> bars;
  for (auto _ : state) {
    PlainBars(bars, items, period);
    benchmark::DoNotOptimize(bars.data());
  }
}

// Before timing: the plain conversion gives the producer's bars, byte for byte.
void CheckPlainBars() {
  for (const auto& [items, period] : {std::pair{&DayItems(), kDayPeriod}, std::pair{&MinuteItems(), kMinutePeriod}}) {
    std::vector<KLineBar> product, plain;
    AppendKLineBars(product, *items, period);
    PlainBars(plain, *items, period);
    if (product.size() != plain.size() ||
        std::memcmp(product.data(), plain.data(), product.size() * sizeof(KLineBar)) != 0) {
      size_t at = 0;
      while (at < product.size() && at < plain.size() &&
             std::memcmp(&product[at], &plain[at], sizeof(KLineBar)) == 0)
        ++at;
      std::printf("period %d: the plain conversion differs from the producer's bars from bar %zu on (time %lld "
                  "against %lld)\n",
                  period, at, at < product.size() ? static_cast<long long>(product[at].time) : -1LL,
                  at < plain.size() ? static_cast<long long>(plain[at].time) : -1LL);
      std::exit(1);
    }
  }
}

void BM_ProducerDay(benchmark::State& s) { Producer(s, DayItems(), kDayPeriod); }
void BM_UncheckedDay(benchmark::State& s) { Unchecked(s, DayItems(), kDayPeriod); }
void BM_ProducerMinute(benchmark::State& s) { Producer(s, MinuteItems(), kMinutePeriod); }
void BM_UncheckedMinute(benchmark::State& s) { Unchecked(s, MinuteItems(), kMinutePeriod); }

BENCHMARK(BM_ProducerDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UncheckedDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProducerMinute)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UncheckedMinute)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(
      argc, argv, [] {
        DayItems();
        MinuteItems();
        CheckPlainBars();
        const char* tz = std::getenv("TZ");
        std::printf("zone: TZ %s%s\n", tz ? "=" : "unset", tz ? tz : "");
      },
      [](const krvbench::RatioReporter& times) {
        if (const auto r = times.Ratio("BM_ProducerDay", "BM_UncheckedDay"))
          krvbench::PrintFigure(krvbench::goals::kBarProducerDay, "Day reply: producer / plain arithmetic per bar", *r);
        if (const auto r = times.Ratio("BM_ProducerMinute", "BM_UncheckedMinute"))
          std::printf("Minute reply: producer / plain arithmetic per bar: %.3fx\n", *r);
      });
}
