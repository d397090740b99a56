#include "chart/KlineReply.h"

#include "net/AskTypes.h"
#include "net/ReplyRecords.h"

ChartReply ParseChartReply(const ChartRequest& request, const Min_Net_MsgBody& head, const std::string& payload,
                           int64_t askType) {
  ChartReply reply;
  reply.request = request;
  reply.askType = askType;
  // A failed envelope carries an error text, not a reply: logged, and nothing is taken from it.
  if (!ReplyEnvelopeOk(head, payload, askType, "CKlineDlg", __LINE__)) return reply;
  std::string error;
  if (askType == ASK_KLINE_DAYLINE || askType == ASK_KLINE_MIN) {
    if (request.period < 1 || request.period > 9) return reply;
    const ReplyResult r = ParseKLineReply(askType, payload, request.period, &reply.bars, &error);
    if (r == ReplyResult::Failed) LogReplyFailure(error, askType, "CKlineDlg", __LINE__);
    if (r == ReplyResult::Malformed) LogReplyFailure("reply does not parse", askType, "CKlineDlg", __LINE__);
    if (r != ReplyResult::Ok) {
      reply.bars.clear();
      return reply;
    }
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

int NextChartPage(int barsHeld) { return -1 - (barsHeld < 0 ? 0 : barsHeld) / kChartPageSize; }
