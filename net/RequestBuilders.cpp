/*
 * Fills and serialises each outgoing request message into an AskRequest that carries its ask type,
 * its discardable flag and the protobuf bytes. Every Build* function creates its message, sets
 * fields from its arguments and returns through Serialised, so the AskRequest is put together in
 * one place. Shared field rules sit in the helpers: StockCodeField for padded codes,
 * PasswordDigest for passwords, UserIdField for the unsigned user id, SetRankPaging for both
 * ranking requests and FillKLine for both K-line requests. No state is kept between calls, so the
 * builders can be called in any order.
 */
#include "net/RequestBuilders.h"

#include <limits>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_MODIFY_PASSWORD.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_REGISTER.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_CAL_SELECTSTOCK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_DAYLINE.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_MIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_SHORT_STATISTICAL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_STOCKNAME.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_USCQ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMX.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMXTJ_QJ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_INDUSTRYRANK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_RANK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_USINDUSTRYBASEINFO.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_SUBSCRIBENEW_STOCK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "common/Md5Digest.h"
#include "net/AskTypes.h"
#include "platform/win/Encoding.h"

namespace {

// Any generated message type works here because only SerializeToString is called; the message is
// filled before this point, and fields set after serialising would not reach the payload.
template <typename Message>
AskRequest Serialised(int askType, bool discardable, const Message& message) {
  AskRequest request;
  request.askType = askType;
  request.discardable = discardable;
  message.SerializeToString(&request.payload);
  return request;
}

// The signed user id as the uint64 field carries it: -5 goes out as 2^64 - 5, never as 2^32 - 5.
uint64_t UserIdField(int userId) { return static_cast<uint64_t>(static_cast<int64_t>(userId)); }

// Rank paging: the sign of the sort code chooses the falling end, whose page is -n.
template <typename Request>
void SetRankPaging(Request& request, int sort, int n) {
  // Only a negative code asks for the falling end. For example, sort -3 with n 50 sends sort type
  // 3 and page -50, while sort 3 with n 50 sends sort type 3 and page 0, with n ignored.
  if (sort < 0) {
    // -INT_MIN has no int form; the most negative code is taken as the largest one.
    request.set_m_sorttype(sort == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -sort);
    // For the same reason as the sort code, n equal to INT_MIN is sent as INT_MAX rather than
    // negated.
    request.set_m_page(n == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -n);
  } else {
    request.set_m_sorttype(sort);
    request.set_m_page(0);
  }
}

// Both the day-line and the minute message have the same setters, so one template fills either.
// The code goes out in its padded field form.
template <typename Request>
void FillKLine(Request& request, const KLineAsk& ask, const StockCode& code) {
  request.set_m_stockid(StockCodeField(code));
  request.set_m_klinetype(ask.klineType);
  request.set_m_singlesize(ask.singleSize);
  request.set_m_page(ask.page);
  request.set_m_extype(ask.exType);
  request.set_m_startdate(ask.startDate);
  request.set_m_enddate(ask.endDate);
}

}  // namespace

// The length constructor copies all StockCode::kSize bytes, including the NUL padding, instead of
// stopping at the first NUL as a C-string copy would.
std::string StockCodeField(const StockCode& code) { return std::string(code.m_szCode, StockCode::kSize); }

// The digest covers the bytes exactly as given, with no encoding conversion. The login and
// register callers pass the GBK password, while the user name beside it is converted.
std::string PasswordDigest(const std::string& password) {
  CMd5Digest digest;
  // The size is narrowed to int for Compute, which takes an int length.
  digest.Compute(password.data(), static_cast<int>(password.size()));
  return digest.ToHexString();
}

AskRequest BuildStockNameRequest(const std::vector<std::string>& markets, bool discard) {
  QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_REQ request;
  for (const std::string& market : markets) request.add_m_marktypeary(market);
  return Serialised(ASK_STOCKEX_STOCKNAME, discard, request);
}

AskRequest BuildStockUscqRequest(int begin, int end, const std::string& marketType) {
  QZ::QZ_VXN_ASK_STOCKEX_USCQ_REQ request;
  request.set_m_lbegintime(begin);
  request.set_m_lendtime(end);
  request.set_m_strmarkettype(marketType);
  return Serialised(ASK_STOCKEX_USCQ, false, request);
}

// Only the user name is converted to UTF-8. The mac, ip and client type are copied into the
// message unchanged.
AskRequest BuildLoginRequest(const std::string& user, const std::string& password, const std::string& mac,
                             const std::string& ip, int64_t clientType) {
  QZ::QZ_VXN_ASK_ACCMNG_LOGIN_REQ request;
  request.set_m_username(GbkToUtf8(user));
  request.set_m_password(PasswordDigest(password));
  request.set_m_mac(mac);
  request.set_m_ip(ip);
  request.set_m_clienttype(clientType);
  return Serialised(ASK_ACCMNG_LOGIN, false, request);
}

// The user attribute is always 1, whatever the caller asks for.
AskRequest BuildRegisterRequest(const std::string& user, const std::string& password, int64_t ctrlId) {
  QZ::QZ_VXN_ASK_ACCMNG_REGISTER_REQ request;
  request.set_m_username(GbkToUtf8(user));
  request.set_m_password(PasswordDigest(password));
  request.set_m_ctrlid(ctrlId);
  request.set_m_userattribute(1);
  return Serialised(ASK_ACCMNG_REGISTER, false, request);
}

AskRequest BuildModifyPasswordRequest(int userId, const std::string& oldPassword,
                                      const std::string& newPassword) {
  QZ::QZ_VXN_ASK_ACCMNG_MODIFY_PASSWORD_REQ request;
  // This message's user id is set from the int widened with its sign, so -5 stays -5. The other
  // account requests use UserIdField.
  request.set_m_userid(static_cast<int64_t>(userId));
  request.set_m_oldpassword(PasswordDigest(oldPassword));
  request.set_m_newpassword(PasswordDigest(newPassword));
  return Serialised(ASK_ACCMNG_MODIFY_PASSWORD, false, request);
}

AskRequest BuildSelfStockIdRequest(int userId) {
  QZ::QZ_VXN_ASK_ACCMNG_SELF_STOCKID_REQ request;
  request.set_m_userid(UserIdField(userId));
  // The self-selected list requests are discardable, so a repeated ask may be dropped as a
  // duplicate.
  return Serialised(ASK_ACCMNG_SELF_STOCKID, true, request);
}

AskRequest BuildUpdateSelfStockIdRequest(int userId, uint32_t operation, const std::vector<StockCode>& codes) {
  QZ::QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_REQ request;
  request.set_m_userid(UserIdField(userId));
  // Each code is sent as its view() text rather than the padded StockCodeField form used by the
  // quote requests.
  for (const StockCode& code : codes) request.add_m_pack()->set_m_stockid(std::string(code.view()));
  request.set_m_operattype(operation);
  return Serialised(ASK_ACCMNG_UPDATE_SELF_STOCKID, true, request);
}

AskRequest BuildUsIndustryBaseInfoRequest(const std::string& marketType, bool discard) {
  QZ::QZ_VXN_ASK_STOCK_USINDUSTRYBASEINFO_REQ request;
  // An empty market type leaves the field unset instead of setting an empty string.
  if (!marketType.empty()) request.set_m_strmarkettype(marketType);
  return Serialised(ASK_STOCK_USINDUSTRYBASEINFO, discard, request);
}

AskRequest BuildStockDetailRequest(const std::vector<StockCode>& codes, bool discard) {
  QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ request;
  for (const StockCode& code : codes) request.add_m_stockiday(StockCodeField(code));
  // The market type is fixed to "CNS" for this padded-code form, whatever the codes are.
  request.set_m_markettype("CNS");
  return Serialised(ASK_STOCK_DETAIL, discard, request);
}

AskRequest BuildStockDetailExRequest(const std::string& marketType, const std::string& code, bool discard) {
  QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ request;
  // The code is sent exactly as the caller passes it, with no padding, beside the caller's market
  // type.
  request.add_m_stockiday(code);
  request.set_m_markettype(marketType);
  return Serialised(ASK_STOCK_DETAIL, discard, request);
}

AskRequest BuildKlineDaylineRequest(const KLineAsk& ask, bool discard, const StockCode& code) {
  QZ::QZ_VXN_ASK_KLINE_DAYLINE_REQ request;
  FillKLine(request, ask, code);
  return Serialised(ASK_KLINE_DAYLINE, discard, request);
}

AskRequest BuildKlineMinRequest(const KLineAsk& ask, bool discard, const StockCode& code) {
  QZ::QZ_VXN_ASK_KLINE_MIN_REQ request;
  FillKLine(request, ask, code);
  return Serialised(ASK_KLINE_MIN, discard, request);
}

// flag and tickState are copied unchanged. Their meaning is left to the caller.
AskRequest BuildTickRequest(int flag, int tickState, bool discard, const StockCode& code) {
  QZ::QZ_VXN_ASK_TICK_REQ request;
  request.set_m_stockid(StockCodeField(code));
  request.set_m_iflag(flag);
  request.set_m_itickstate(tickState);
  return Serialised(ASK_TICK, discard, request);
}

AskRequest BuildStockCjmxRequest(const StockCode& code, int singleSize, int page, bool discard) {
  QZ::QZ_VXN_ASK_STOCK_CJMX_REQ request;
  request.set_m_stockid(StockCodeField(code));
  request.set_m_singlesize(singleSize);
  request.set_m_page(page);
  return Serialised(ASK_STOCK_CJMX, discard, request);
}

// The sort value goes straight into m_sort, unlike the ranking requests, where the sign is folded
// into the paging.
AskRequest BuildStockCjmxtjQjRequest(int singleSize, int page, int sort, bool discard, const StockCode& code) {
  QZ::QZ_VXN_ASK_STOCK_CJMXTJ_QJ_REQ request;
  request.set_m_stockid(StockCodeField(code));
  request.set_m_singlesize(singleSize);
  request.set_m_page(page);
  request.set_m_sort(sort);
  return Serialised(ASK_STOCK_CJMXTJ_QJ, discard, request);
}

AskRequest BuildStockRankRequest(int sort, int n, int singleSize, bool discard, const std::string& marketType,
                                 const std::string& marketId, const std::string& subMarketId) {
  QZ::QZ_VXN_ASK_STOCK_RANK_REQ request;
  // Paging is set before the other fields, but the order does not matter because each setter
  // writes a separate field.
  SetRankPaging(request, sort, n);
  request.set_m_singlesize(singleSize);
  request.set_m_strmarkettype(marketType);
  request.set_m_strmarketid(marketId);
  request.set_m_strsonmarketid(subMarketId);
  return Serialised(ASK_STOCK_RANK, discard, request);
}

AskRequest BuildIndustryRankRequest(int sort, int classMode, int n, int singleSize, bool discard,
                                    const std::string& marketType, const std::string& marketId) {
  QZ::QZ_VXN_ASK_STOCK_INDUSTRYRANK_REQ request;
  // The industry ranking shares the falling-end rule with the stock ranking, so a negative sort
  // again sets a negative page here.
  SetRankPaging(request, sort, n);
  request.set_m_iclassmode(classMode);
  request.set_m_singlesize(singleSize);
  request.set_m_strmarkettype(marketType);
  request.set_m_strmarketid(marketId);
  return Serialised(ASK_STOCK_INDUSTRYRANK, discard, request);
}

AskRequest BuildCalSelectStockRequest(const std::vector<StockCode>& codes, int klineType, int indexType,
                                      const std::string& marketType, int lineNums, bool discard) {
  QZ::QZ_VXN_ASK_CAL_SELECTSTOCK_REQ request;
  // The selection request takes every code in the padded form, and its K-line and index types are
  // passed through unchanged.
  for (const StockCode& code : codes) request.add_m_stockids(StockCodeField(code));
  request.set_m_klinetype(klineType);
  request.set_m_indextype(indexType);
  request.set_m_strmarkettype(marketType);
  request.set_m_linenums(lineNums);
  return Serialised(ASK_CAL_SELECTSTOCK, discard, request);
}

AskRequest BuildShortStatisticalDetailRequest(int begin, int end, bool discard, const StockCode& code) {
  QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_REQ request;
  request.set_m_strstockid(StockCodeField(code));
  // begin and end are passed through as given, with no check that begin comes before end.
  request.set_m_ibegintime(begin);
  request.set_m_iendtime(end);
  return Serialised(ASK_STOCKEX_SHORT_STATISTICAL_DETAIL, discard, request);
}

AskRequest BuildSubscribeRequest(const std::vector<StockCode>& codes, int subscribeFlag) {
  QZ::QZ_VXN_ASK_SUBSCRIBENEW_STOCK_REQ request;
  for (const StockCode& code : codes) request.add_m_stockid(StockCodeField(code));
  request.set_m_isubcribeflag(subscribeFlag);
  // The discardable flag is always true here, even when cancelling, so a subscription change can
  // be dropped as a duplicate or forgotten on a reconnect.
  return Serialised(ASK_SUBSCRIBENEW_STOCK, true, request);
}
