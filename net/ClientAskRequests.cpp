// The request builders of the request layer: each fills its request through the shared payload
// builder, picks the callback and hands both to the connection manager, which numbers, queues and
// sends them. The answer is the callback alone; a dropped duplicate is never answered.
#include "net/LoginSession.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ClientNClass.h"
#include "net/NetPack.h"
#include "net/RequestBuilders.h"
#include "net/StockSubscription.h"

// Every plain request goes through here. EnsureStarted runs first, so a call made before start-up
// still finds a manager. The bool that SendRequest returns is not passed on, so a caller cannot
// tell a refused duplicate from a sent request.
void CClientAsk::Send(const AskRequest& request, NetMsgCallback cb) {
  EnsureStarted();
  QZ_CClientNClass* net = m_net.load();
  if (!net) return;  // shut down: nobody is left to answer
  net->SendRequest(request.payload, request.askType, NET_MSGTYPE_REQUEST, request.discardable, std::move(cb));
}

// Replies to requests sent with this handler go to OnNetResponse on this object. It is used
// wherever the caller supplies no callback of its own.
NetMsgCallback CClientAsk::OwnHandler() { return NetMsgCallback::Member(&CClientAsk::OnNetResponse, this); }

// An empty callback falls back to the layer's own handler, so the reply is still handled. For
// example, AskStockDetail(codes, true, NetMsgCallback()) has its reply go to OnNetResponse.
NetMsgCallback CClientAsk::OwnHandlerIfEmpty(NetMsgCallback cb) { return cb ? cb : OwnHandler(); }

// Read on every call, so self-stock requests carry the id of whoever is logged in at the moment of
// asking.
int CClientAsk::LoggedInUserId() { return g_LoginSession.m_nUserID; }

void CClientAsk::AskStockName(NetMsgCallback cb, bool bDiscard) {
  // The market list held by this object goes into the request. bDiscard becomes the request's
  // discardable flag, which lets the manager refuse a repeat that is still pending.
  Send(BuildStockNameRequest(m_markets, bDiscard), std::move(cb));
}

void CClientAsk::AskStockUscq(NetMsgCallback cb, int nBeginTime, int nEndTime) {
  // The market is fixed as "CNS" and no discard flag is taken, so the builder alone decides
  // whether this request may be refused as a duplicate.
  Send(BuildStockUscqRequest(nBeginTime, nEndTime, "CNS"), std::move(cb));
}

void CClientAsk::AskLogin(NetMsgCallback cb, const std::string& user, const std::string& password) {
  EnsureStarted();
  QZ_CClientNClass* net = m_net.load();
  if (!net) return;
  // Built once from the client's MAC and IP strings and kClientType, then used twice: as the
  // sign-in the manager keeps, and as the request sent now.
  AskRequest request = BuildLoginRequest(user, password, m_strMac.GetString(), m_strIp.GetString(), kClientType);
  // Kept by the manager and replayed on every new connection; its replies go to the manager itself.
  net->SetLoginRequest(NetMsgCallback(), request.payload, request.askType);
  // The sign-in is registered before it is sent, so any connection that comes up after this call
  // replays it. Only this send answers the caller's cb.
  net->SendRequest(request.payload, request.askType, NET_MSGTYPE_REQUEST, request.discardable, std::move(cb));
}

void CClientAsk::AskRegister(NetMsgCallback cb, const std::string& user, const std::string& password,
                             int64_t ctrlId) {
  Send(BuildRegisterRequest(user, password, ctrlId), std::move(cb));
}

void CClientAsk::AskModifyPassword(NetMsgCallback cb, int userId, const std::string& oldPassword,
                                   const std::string& newPassword) {
  Send(BuildModifyPasswordRequest(userId, oldPassword, newPassword), std::move(cb));
}

// There is no callback parameter: the reply always goes to OnNetResponse.
void CClientAsk::AskSelfStockId() { Send(BuildSelfStockIdRequest(LoggedInUserId()), OwnHandler()); }

void CClientAsk::AskUpdateSelfStockId(NetMsgCallback cb, uint32_t nOperatType, const std::vector<StockCode>& codes) {
  // Unlike AskSelfStockId, this honours the caller's callback; only an empty one falls back to
  // OnNetResponse.
  Send(BuildUpdateSelfStockIdRequest(LoggedInUserId(), nOperatType, codes), OwnHandlerIfEmpty(std::move(cb)));
}

void CClientAsk::AskUsIndustryBaseInfo(NetMsgCallback cb, const std::string& marketType, bool bDiscard) {
  Send(BuildUsIndustryBaseInfoRequest(marketType, bDiscard), OwnHandlerIfEmpty(std::move(cb)));
}

void CClientAsk::AskStockDetail(const std::vector<StockCode>& codes, bool bDiscard, NetMsgCallback cb) {
  Send(BuildStockDetailRequest(codes, bDiscard), OwnHandlerIfEmpty(std::move(cb)));
}

void CClientAsk::AskStockDetailEx(NetMsgCallback cb, const std::string& marketType, const std::string& code,
                                  bool bDiscard) {
  Send(BuildStockDetailExRequest(marketType, code, bDiscard), std::move(cb));
}

void CClientAsk::AskKlineDayline(int nKlineType, int nSingleSize, int nPage, int nExType, int nStartDate,
                                 int nEndDate, bool bDiscard, NetMsgCallback cb, const StockCode& code) {
  // The six values are packed in this order into one KLineAsk, the same shape AskKlineMin uses.
  // Since all six are int, swapping two arguments in a call compiles and silently changes the
  // request.
  const KLineAsk ask{nKlineType, nSingleSize, nPage, nExType, nStartDate, nEndDate};
  Send(BuildKlineDaylineRequest(ask, bDiscard, code), std::move(cb));
}

void CClientAsk::AskKlineMin(int nKlineType, int nSingleSize, int nPage, int nExType, int nStartDate,
                             int nEndDate, bool bDiscard, NetMsgCallback cb, const StockCode& code) {
  const KLineAsk ask{nKlineType, nSingleSize, nPage, nExType, nStartDate, nEndDate};
  Send(BuildKlineMinRequest(ask, bDiscard, code), std::move(cb));
}

void CClientAsk::AskTick(int iFlag, int iTickState, bool bDiscard, NetMsgCallback cb, const StockCode& code) {
  Send(BuildTickRequest(iFlag, iTickState, bDiscard, code), std::move(cb));
}

void CClientAsk::AskStockCjmx(NetMsgCallback cb, const StockCode& code, int nSingleSize, int nPage,
                              bool bDiscard) {
  Send(BuildStockCjmxRequest(code, nSingleSize, nPage, bDiscard), std::move(cb));
}

void CClientAsk::AskStockCjmxtjQj(int nSingleSize, int nPage, int nSort, bool bDiscard, NetMsgCallback cb,
                                  const StockCode& code) {
  Send(BuildStockCjmxtjQjRequest(nSingleSize, nPage, nSort, bDiscard, code), std::move(cb));
}

void CClientAsk::AskStockRank(int sort, int n, int nSingleSize, bool bDiscard, NetMsgCallback cb,
                              const std::string& marketType, const std::string& marketId,
                              const std::string& subMarketId) {
  Send(BuildStockRankRequest(sort, n, nSingleSize, bDiscard, marketType, marketId, subMarketId), std::move(cb));
}

void CClientAsk::AskIndustryRank(int sort, int nClassMode, int n, int nSingleSize, bool bDiscard,
                                 NetMsgCallback cb, const std::string& marketType, const std::string& marketId) {
  Send(BuildIndustryRankRequest(sort, nClassMode, n, nSingleSize, bDiscard, marketType, marketId), std::move(cb));
}

void CClientAsk::AskCalSelectStock(NetMsgCallback cb, const std::vector<StockCode>& codes, int nKlineType,
                                   int nIndexType, const std::string& marketType, int nLineNums, bool bDiscard) {
  Send(BuildCalSelectStockRequest(codes, nKlineType, nIndexType, marketType, nLineNums, bDiscard), std::move(cb));
}

void CClientAsk::AskShortStatisticalDetail(int nBeginDate, int nEndDate, bool bDiscard, NetMsgCallback cb,
                                           const StockCode& code) {
  Send(BuildShortStatisticalDetailRequest(nBeginDate, nEndDate, bDiscard, code), std::move(cb));
}

// --- subscription -------------------------------------------------------------------------------------

void CClientAsk::SubscribeStocks(NetMsgCallback cb, const std::vector<StockCode>& codes) {
  EnsureStarted();
  // Before start-up or after shutdown m_sub is null, so the call does nothing and cb is never
  // called.
  if (CStockSubscription* sub = m_sub.load()) sub->Subscribe(std::move(cb), codes);
}

void CClientAsk::UnsubscribeStocks(NetMsgCallback cb) {
  EnsureStarted();
  if (CStockSubscription* sub = m_sub.load()) sub->Unsubscribe(std::move(cb));
}

// Has the subscription object send its current code list again. Nothing happens while it is null.
void CClientAsk::ResubscribeStocks() {
  EnsureStarted();
  if (CStockSubscription* sub = m_sub.load()) sub->Resubscribe();
}

// Unlike the calls above, this does not call EnsureStarted, so before start-up it returns an empty
// list instead of starting the layer.
std::vector<StockCode> CClientAsk::GetSubscribedStocks() {
  CStockSubscription* sub = m_sub.load();
  return sub ? sub->Codes() : std::vector<StockCode>();
}

// --- US trading: no requests in this version ------------------------------------------------------------

void CClientAsk::AskUsOrderEntrust(NetMsgCallback, const StockCode&, int64_t, const std::string&) {}

// Like AskUsOrderEntrust, these bodies send nothing, so the callback passed in is never called.
void CClientAsk::AskUsOrderCancel(NetMsgCallback, const std::string&) {}

void CClientAsk::AskUsTradeQuery(NetMsgCallback, const StockCode&) {}
