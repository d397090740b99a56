// The request layer's own reply handler: the self-selected list, its changes and the US industry
// names. Runs on the connection manager's thread.
//
// A reply whose envelope reports a failure carries an error text instead of the message; it is
// logged and changes nothing. Read as a message, that text would pass for an empty success and wipe
// the user's list (or fetch it again for a change that failed). A payload that is not a reply of its
// kind is treated the same way.
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/NetPack.h"

namespace {
constexpr const char* kClientAskName = "CClientAsk";

// Logs a reply that was not used. A failed reply's text is the server's; a malformed one gets ours.
void LogUnused(ReplyResult result, const std::string& errorText, int64_t askType, int line) {
  if (result == ReplyResult::Failed) {
    LogReplyFailure(errorText, askType, kClientAskName, line);
  } else {
    LogReplyFailure("malformed reply", askType, kClientAskName, line);
  }
}
}  // namespace

bool CClientAsk::OnNetResponse(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                               const int64_t& /*reserved*/) {
  if (!ReplyEnvelopeOk(head, payload, askType, kClientAskName, __LINE__)) return true;
  switch (askType) {
    case ASK_STOCK_USINDUSTRYBASEINFO:
      OnUsIndustryReply(payload);
      break;
    case ASK_ACCMNG_SELF_STOCKID:
      OnSelfStockReply(payload);
      break;
    case ASK_ACCMNG_UPDATE_SELF_STOCKID:
      OnUpdateSelfStockReply(payload);
      break;
    default:
      // Quote details asked without a callback of their own: nothing to keep.
      break;
  }
  return true;
}

void CClientAsk::OnUsIndustryReply(const std::string& payload) {
  std::map<std::string, std::string> names;
  std::string errorText;
  ReplyResult result = ParseUsIndustryReply(payload, &names, &errorText);
  if (result != ReplyResult::Ok) {
    LogUnused(result, errorText, ASK_STOCK_USINDUSTRYBASEINFO, __LINE__);
    return;
  }
  m_cache.SetIndustryNames(std::move(names));
}

void CClientAsk::OnSelfStockReply(const std::string& payload) {
  std::vector<StockCode> codes;
  std::string errorText;
  ReplyResult result = ParseSelfStockReply(payload, &codes, &errorText);
  if (result != ReplyResult::Ok) {
    LogUnused(result, errorText, ASK_ACCMNG_SELF_STOCKID, __LINE__);
    return;
  }
  m_cache.SetSelfStockList(std::move(codes));
  CReadLockGuard hold(m_cache.Lock());
  NotifySelfListListeners();
}

void CClientAsk::OnUpdateSelfStockReply(const std::string& payload) {
  std::string errorText;
  ReplyResult result = ParseUpdateSelfStockReply(payload, &errorText);
  if (result != ReplyResult::Ok) {
    LogUnused(result, errorText, ASK_ACCMNG_UPDATE_SELF_STOCKID, __LINE__);
    return;
  }
  // The server's list is the truth: fetch it whole rather than patching ours.
  AskSelfStockId();
}
