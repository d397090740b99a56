#pragma once
// Turns the items of a K-line reply into KLineBar records. Every producer of bar series (the K-line
// window, the local screening run, the watch task) goes through here, so that the volume conversion,
// the zeroed reserved bytes and the time normalisation are the same everywhere.
#include <cstdint>
#include <vector>

#include "common/DateTime.h"
#include "formula/KLineBar.h"

// One item of a K-line reply, in the reply's own types.
struct KLineReplyItem {
  int64_t time = 0;  // the server's stamp, seconds since 1970
  double open = 0;
  double high = 0;
  double low = 0;
  double close = 0;
  double volume = 0;
  double amount = 0;
};

// The reply's volume as a bar volume: truncated toward zero. A negative or NaN volume gives 0 and one
// beyond the 64-bit range the largest value, so that damaged replies never reach an undefined
// conversion.
uint64_t KLineVolumeFromReply(double volume);

// One bar from one item: zero-filled, prices and amount copied, volume converted, time aligned to
// `period` (KlinePeriod 1..9) by AlignTimeToKLinePeriod.
KLineBar MakeKLineBar(const KLineReplyItem& item, int period);

// The same for the bars of one reply in turn, `times` aligning them (the same times, at a fraction of
// the cost per bar).
KLineBar MakeKLineBar(const KLineReplyItem& item, KLineTimeAligner& times);

// Appends one bar per item, in the items' order.
void AppendKLineBars(std::vector<KLineBar>& bars, const std::vector<KLineReplyItem>& items, int period);

// The same for the protobuf reply items (QZ_VXN_KLINEDATA of the day-line and the minute replies),
// read through their accessors so that this header needs none of the generated code.
template <typename ReplyItem>
KLineReplyItem KLineReplyItemFrom(const ReplyItem& item) {
  KLineReplyItem r;
  r.time = item.m_time();
  r.open = item.m_open();
  r.high = item.m_high();
  r.low = item.m_low();
  r.close = item.m_close();
  r.volume = item.m_volume();
  r.amount = item.m_amount();
  return r;
}

template <typename ReplyItems>
void AppendKLineBarsFromReply(std::vector<KLineBar>& bars, const ReplyItems& items, int period) {
  bars.reserve(bars.size() + static_cast<size_t>(items.size()));
  KLineTimeAligner times(period);
  for (const auto& item : items) bars.push_back(MakeKLineBar(KLineReplyItemFrom(item), times));
}
