/*
 * Turns one network reply for the chart into a ChartReply on the network thread. The request and
 * ask type are copied in first, so even a failed result still names what it answers. The envelope
 * check comes next, then the ask type picks K-line bar parsing or tick parsing. Bars of markets
 * with their own sessions get their times again from the raw protobuf items. NextChartPage maps
 * the count of pages received to the negative page number of the next older page.
 */
#include "chart/KlineReply.h"

#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_DAYLINE.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_MIN.pb.h"
#include "common/MarketBarTime.h"
#include "net/AskTypes.h"
#include "net/ReplyRecords.h"

namespace {

template <class Reply>
void AlignItems(const std::string& payload, const ChartRequest& request, std::vector<KLineBar>* bars) {
  Reply reply;
  // Bars and reply items are paired by index, so a payload that does not parse or whose item count
  // differs from the parsed bars leaves every bar time as the common rule set it.
  if (!reply.ParseFromString(payload) || reply.m_klineay_size() != static_cast<int>(bars->size())) return;
  for (int i = 0; i < reply.m_klineay_size(); ++i) {
    (*bars)[i].time = AlignTimeToMarketKLinePeriod(request.code, reply.m_klineay(i).m_time(), request.period);
  }
}

// The bars of a Hong Kong or US chart, parsed by the common rule, take their times from their own
// market's sessions (the reply items in the same order).
void AlignToOwnSessions(int64_t askType, const std::string& payload, const ChartRequest& request,
                        std::vector<KLineBar>* bars) {
  if (askType == ASK_KLINE_DAYLINE) AlignItems<QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES>(payload, request, bars);
  if (askType == ASK_KLINE_MIN) AlignItems<QZ::QZ_VXN_ASK_KLINE_MIN_RES>(payload, request, bars);
}

}  // namespace

ChartReply ParseChartReply(const ChartRequest& request, const Min_Net_MsgBody& head, const std::string& payload,
                           int64_t askType) {
  ChartReply reply;
  reply.request = request;
  reply.askType = askType;
  // A failed envelope carries an error text, not a reply: logged, and nothing is taken from it.
  if (!ReplyEnvelopeOk(head, payload, askType, "CKlineDlg", __LINE__)) return reply;
  std::string error;
  if (askType == ASK_KLINE_DAYLINE || askType == ASK_KLINE_MIN) {
    // Only bar periods 1..9 are parsed as bars; any other period gives ok = false with no bars.
    if (request.period < 1 || request.period > 9) return reply;
    const ReplyResult r = ParseKLineReply(askType, payload, request.period, &reply.bars, &error);
    if (r == ReplyResult::Failed) LogReplyFailure(error, askType, "CKlineDlg", __LINE__);
    if (r == ReplyResult::Malformed) LogReplyFailure("reply does not parse", askType, "CKlineDlg", __LINE__);
    if (r != ReplyResult::Ok) {
      // Cleared so a partly filled vector never reaches the UI thread.
      reply.bars.clear();
      return reply;
    }
    if (HasOwnBarSessions(request.code)) AlignToOwnSessions(askType, payload, request, &reply.bars);
    // A full page of 250 bars leaves older history possible; a page of, say, 180 bars sets
    // noMoreHistory.
    reply.noMoreHistory = static_cast<int>(reply.bars.size()) != kChartPageSize;
    reply.ok = true;
  } else if (askType == ASK_TICK) {
    TickReply ticks;
    const ReplyResult r = ParseTickReply(payload, &ticks, &error);
    if (r == ReplyResult::Failed) LogReplyFailure(error, askType, "CKlineDlg", __LINE__);
    if (r == ReplyResult::Malformed) LogReplyFailure("reply does not parse", askType, "CKlineDlg", __LINE__);
    if (r != ReplyResult::Ok) return reply;
    reply.ticks = std::move(ticks.points);
    reply.previousClose = ticks.dLastClose;
    reply.ok = true;
  }
  return reply;
}

// Example: 0 pages received gives -1 and 3 give -4; a negative count counts as 0, so the result is
// never above -1.
int NextChartPage(int pagesReceived) { return -1 - (pagesReceived < 0 ? 0 : pagesReceived); }
