#pragma once
// The answers of the local market server, one per ask type of the terminal.
#include <cstdint>
#include <map>
#include <string>

#include <google/protobuf/message_lite.h>

#include "net/FrameCodec.h"
#include "tools/marketsim/MarketScript.h"

namespace marketsim {

class MarketAccounts;
class MarketData;
class ServerSession;
struct SimStock;

// Message types the server writes.
constexpr int kMsgReply = 1;
constexpr int kMsgHeartbeatReply = 4;
constexpr int kMsgLoginState = 10001;
constexpr int kMsgPush = 11;
constexpr int kMsgBroadcast = 13;

// The error text of a data request on a connection that has not signed in.
constexpr const char* kSignInFirst = "请先登录";

struct Reply {
  bool send = true;
  int msgType = kMsgReply;
  int result = 0;  // m_lResult of the envelope; the payload is then an error text
  std::string payload;
};

// A reply carrying the message.
template <class Message>
Reply Send(const Message& message) {
  Reply r;
  r.payload = message.SerializeAsString();
  return r;
}

// A reply carrying the message with its error code and text set.
template <class Message>
Reply Refuse(Message& message, const char* text, int code = 1) {
  message.set_m_errcode(code);
  message.set_m_info(text);
  return Send(message);
}

// A reply payload above this many bytes would not fit a frame once the envelope is around it.
constexpr std::size_t kMaxReplyBytes = kMaxFrameBodyLength - 4096;

// Appends one item of a repeated message field as reply bytes (tag, length, item), for replies
// written item by item.
void AppendItem(std::string& out, int fieldNumber, const google::protobuf::MessageLite& item);

// Reply payloads that depend on the request bytes alone (the market's fixed tables), built once
// per request form. A few forms are kept; a new one beyond them starts the store over.
class FixedReplies {
 public:
  // The payload kept for these request bytes, or null.
  const std::string* Find(const std::string& request) const;
  void Keep(const std::string& request, const std::string& reply);

 private:
  static constexpr std::size_t kMaxForms = 8;
  std::map<std::string, std::string> m_replies;
};

class RequestHandlers {
 public:
  RequestHandlers(const MarketData& data, MarketAccounts& accounts, MarketScript& script)
      : m_data(data), m_accounts(accounts), m_script(script) {}

  Reply Handle(ServerSession& session, const ReceivedEntry& entry, int64_t now);
  // The order-book push of one stock at a moment.
  std::string OrderBookPush(const SimStock& stock, int64_t now) const;

 private:
  // Account and subscription messages.
  Reply Login(ServerSession& session, const std::string& payload);
  Reply Register(const std::string& payload);
  Reply ModifyPassword(ServerSession& session, const std::string& payload);
  Reply SelfStocks(ServerSession& session);
  Reply UpdateSelfStocks(ServerSession& session, const std::string& payload);
  Reply Subscribe(ServerSession& session, const std::string& payload);
  // Market data messages.
  Reply StockNames(const std::string& payload);
  Reply CorpActions(const std::string& payload);
  Reply UsIndustries(const std::string& payload);
  Reply StockDetail(const std::string& payload, int64_t now);
  Reply KlineDay(const std::string& payload, int64_t now);
  Reply KlineMin(const std::string& payload, int64_t now);
  Reply Tick(const std::string& payload, int64_t now);
  Reply StockRank(const std::string& payload, int64_t now);
  Reply IndustryRank(const std::string& payload, int64_t now);

  const MarketData& m_data;
  MarketAccounts& m_accounts;
  MarketScript& m_script;
  // The code table and the ex-rights table are the same for every sign-in; the server thread alone
  // reads and fills these.
  FixedReplies m_stockNameReplies;
  FixedReplies m_corpActionReplies;
};

}  // namespace marketsim
