/*
 * Builds KLineBar records from reply items: BarAt zero-fills each bar, copies the prices and
 * amount and converts the volume. The two MakeKLineBar overloads differ only in time alignment:
 * one calls AlignTimeToKLinePeriod per item, the other uses a KLineTimeAligner carried across one
 * reply.
 */
#include "formula/KLineBarProducer.h"

#include <cmath>
#include <cstring>
#include <limits>

uint64_t KLineVolumeFromReply(double volume) {
  // NaN fails every comparison, so it needs its own test; -3.5 and NaN both give 0.
  if (std::isnan(volume) || volume <= 0) return 0;
  // 2^64 is exactly representable; anything at or above it does not fit.
  if (volume >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
  // Truncates toward zero: 1234.9 gives 1234.
  return static_cast<uint64_t>(volume);
}

namespace {

KLineBar BarAt(const KLineReplyItem& item, __time64_t time) {
  KLineBar bar;
  // Zero-filling leaves the reserved bytes 0, as the bar's contract requires.
  std::memset(&bar, 0, sizeof bar);
  bar.time = time;
  bar.open = item.open;
  bar.high = item.high;
  bar.low = item.low;
  bar.close = item.close;
  bar.volume = KLineVolumeFromReply(item.volume);
  bar.amount = item.amount;
  return bar;
}

}  // namespace

KLineBar MakeKLineBar(const KLineReplyItem& item, int period) {
  return BarAt(item, AlignTimeToKLinePeriod(item.time, period));
}

KLineBar MakeKLineBar(const KLineReplyItem& item, KLineTimeAligner& times) { return BarAt(item, times.Align(item.time)); }

void AppendKLineBars(std::vector<KLineBar>& bars, const std::vector<KLineReplyItem>& items, int period) {
  bars.reserve(bars.size() + items.size());
  // One aligner serves the whole reply, in item order.
  KLineTimeAligner times(period);
  for (const KLineReplyItem& item : items) bars.push_back(MakeKLineBar(item, times));
}
