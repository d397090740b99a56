/*
 * Decides which stocks of a screening reply pass. Each indicator series is reduced to the colours
 * at its earliest and latest bar time, then each period entry of a stock is tested against those
 * ends. ParseSelectStockReply parses the payload, rejects a reply with a nonzero error code, and
 * runs AcceptSelectStockInfo on each stock in reply order. Only the first period entry also checks
 * the mode bits, through SelectStockModeBit, and no state is kept between calls.
 */
#include "net/SelectStockReply.h"

#include <cstdint>
#include <limits>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_CAL_SELECTSTOCK.pb.h"
#include "net/ReplyBounds.h"
#include "platform/win/Encoding.h"

namespace {

// When any is false the series had no bars; earliest and latest then stay 0 and must not be read
// as colours.
struct SeriesEnds {
  bool any = false;
  int earliest = 0;
  int latest = 0;
};

// The colours at the earliest and the latest time of one series, in one pass. Equal times: the later
// item replaces the earlier one, as a map keyed by time would keep it.
SeriesEnds EndsOf(const QZ::QZ_INDEX_TYPE& series) {
  SeriesEnds ends;
  int64_t first = std::numeric_limits<int64_t>::max();
  int64_t last = std::numeric_limits<int64_t>::min();
  for (const auto& bar : series.m_colours()) {
    const int64_t t = bar.m_time();
    // The non-strict comparisons let a later bar with an equal time win at both ends. For example,
    // times 5 and 5 with colours 1 and 2 give earliest 2 and latest 2.
    if (t <= first) {
      first = t;
      ends.earliest = bar.m_colour();
    }
    if (t >= last) {
      last = t;
      ends.latest = bar.m_colour();
    }
    ends.any = true;
  }
  return ends;
}

bool PeriodPasses(const QZ::QZ_KLINE_TYPE& period, bool checkModes, int modeMask) {
  bool anySeries = false;
  bool anyBeganOtherThan0 = false;
  // Entries are only read where seen[type] is set, so the uninitialised ones are never used. Index
  // 0 and types outside 1 .. 7 are never recorded.
  int earliestOf[8];
  bool seen[8] = {};
  for (const auto& series : period.m_indexs()) {
    const SeriesEnds ends = EndsOf(series);
    if (!ends.any) continue;
    anySeries = true;
    // One series that does not end with colour 0 fails the whole entry at once, before the other
    // series are looked at.
    if (ends.latest != 0) return false;
    if (ends.earliest != 0) anyBeganOtherThan0 = true;
    const int type = series.m_indextype();
    if (type >= 1 && type <= 7) {
      earliestOf[type] = ends.earliest;
      seen[type] = true;
    }
  }
  // Series of colours 1→0 and 0→0 pass; series of 0→0 alone fail because none began other than 0;
  // an entry whose series are all empty fails.
  if (!anySeries || !anyBeganOtherThan0) return false;
  if (!checkModes) return true;
  // Type 6 has mode bit 0, so it is never held to the colour-1 rule.
  for (int type = 1; type <= 7; ++type) {
    if (seen[type] && (modeMask & SelectStockModeBit(type)) && earliestOf[type] != 1) return false;
  }
  return true;
}

}  // namespace

int SelectStockModeBit(int replyIndexType) {
  if (replyIndexType >= 1 && replyIndexType <= 5) return 1 << replyIndexType;
  if (replyIndexType == 7) return 0x40;
  return 0;
}

bool AcceptSelectStockInfo(const QZ::QZ_VXN_STOCKINFO& info, int modeMask) {
  for (int k = 0; k < info.m_klinetypes_size(); ++k) {
    // Only entry 0 checks modes. A stock with no entries leaves the loop at once and is accepted.
    if (!PeriodPasses(info.m_klinetypes(k), k == 0, modeMask)) return false;
  }
  return true;
}

StockCode SelectStockInfoCode(const QZ::QZ_VXN_STOCKINFO& info) { return StockCode(Utf8ToGbk(info.m_stockid())); }

ReplyResult ParseSelectStockReply(const std::string& payload, int modeMask, std::vector<StockCode>* accepted,
                                  std::string* errorText) {
  QZ::QZ_VXN_ASK_CAL_SELECTSTOCK_RES reply;
  if (!ParseBoundedReply(payload, reply)) {
    if (errorText) *errorText = "reply does not parse";
    return ReplyResult::Malformed;
  }
  if (reply.m_errcode() != 0) {
    if (errorText) *errorText = Utf8ToGbk(reply.m_info());
    return ReplyResult::Failed;
  }
  // accepted is dereferenced without a check, so callers must pass a vector whenever the reply can
  // succeed.
  for (const auto& info : reply.m_stockinfos()) {
    if (AcceptSelectStockInfo(info, modeMask)) accepted->push_back(SelectStockInfoCode(info));
  }
  return ReplyResult::Ok;
}
