/*
 * Answers each frame a session receives, chosen by its ask type. Connections that have not signed
 * in are limited to a few ask types. Login stores the user id in the ServerSession, and every
 * account request reads the user from there. MarketScript can force heartbeat, login and swing
 * behaviour. The helpers here write protobuf wire bytes by hand: AppendItem lets replies be built
 * item by item. FixedReplies keeps the finished payloads of requests whose answers depend only on
 * the request bytes.
 */
#include "tools/marketsim/RequestHandlers.h"

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_MODIFY_PASSWORD.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_REGISTER.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_SUBSCRIBENEW_STOCK.pb.h"
#include "tools/marketsim/AnalysisHandlers.h"
#include "tools/marketsim/MarketAccounts.h"
#include "tools/marketsim/MarketData.h"
#include "tools/marketsim/ScreeningReplies.h"
#include "tools/marketsim/ServerSession.h"
#include "tools/marketsim/StockPageHandlers.h"
#include "tools/marketsim/TradeTape.h"

namespace marketsim {

namespace {

// Protobuf base-128 varint: seven bits per byte, low bits first, with the high bit set on every
// byte except the last. Example: 300 is written as 0xAC 0x02.
void AppendVarint(std::string& out, uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

// Wire type 2 marks a length-delimited field; field 3, for example, gives tag 26.
uint64_t ItemTag(int fieldNumber) { return (static_cast<uint64_t>(fieldNumber) << 3) | 2; }

// What a connection may ask before it signs in: the heartbeat, what the login window loads before
// the sign-in (the code table and the ex-rights table), the sign-in and the registration. The
// account requests of a signed-in user refuse by themselves, in their own reply.
bool AnsweredBeforeSignIn(int64_t askType) {
  // These are the ask types that Handle routes to the heartbeat, StockNames, CorpActions, Login,
  // Register, ModifyPassword, SelfStocks and UpdateSelfStocks.
  switch (askType) {
    case 10006:
    case 30001:
    case 1020003:
    case 1050001:
    case 1050002:
    case 1050005:
    case 1050006:
    case 1050007: return true;
    default: return false;
  }
}

}  // namespace

// The pointer refers into the map and stays valid only until the next Keep, which may clear the
// map.
const std::string* FixedReplies::Find(const std::string& request) const {
  auto kept = m_replies.find(request);
  return kept == m_replies.end() ? nullptr : &kept->second;
}

// Keep is called only after Find has missed. Once eight forms are held, the next new form clears
// all of them and becomes the only one kept.
void FixedReplies::Keep(const std::string& request, const std::string& reply) {
  if (m_replies.size() >= kMaxForms) m_replies.clear();
  m_replies[request] = reply;
}

// Writes the same bytes protobuf would write for one element of a repeated message field. Items
// appended one after another therefore parse as that repeated field when they follow a serialized
// message.
void AppendItem(std::string& out, int fieldNumber, const google::protobuf::MessageLite& item) {
  AppendVarint(out, ItemTag(fieldNumber));
  AppendVarint(out, item.ByteSizeLong());
  item.AppendToString(&out);
}

Reply RequestHandlers::Handle(ServerSession& session, const ReceivedEntry& entry, int64_t now) {
  const std::string& p = entry.payload;
  // This refusal is in the envelope: result 1 with a plain text payload, not a serialized reply
  // message.
  if (session.UserId() == 0 && !AnsweredBeforeSignIn(entry.askType)) {
    Reply r;
    r.result = 1;
    r.payload = kSignInFirst;
    return r;
  }
  switch (entry.askType) {
    case 10006: {
      Reply r;
      // Whether a heartbeat gets any reply at all is left to the script.
      r.send = m_script.AnswerHeartbeats();
      r.msgType = kMsgHeartbeatReply;
      return r;
    }
    case 20003: return Subscribe(session, p);
    case 30001: return StockNames(p);
    case 30002: return StockDetail(p, now);
    case 30006: return KlineDay(p, now);
    case 30007: return KlineMin(p, now);
    case 30008: return Tick(p, now);
    case 30009: return TradeListPage(m_data, p, now);
    case 30011: return TradeVolumeByPrice(m_data, p, now);
    case 30018: return StockRank(p, now);
    case 30019: return IndustryRank(p, now);
    case 30023: return ScreeningReply(m_data, p, now, m_script.StateSwingSeconds());
    case 1020003: return CorpActions(p);
    case 1020011: return UsIndustries(p);
    case 1020028: return ShortStatisticsReply(m_data, p, now);
    case 1050001: return Login(session, p);
    case 1050002: return Register(p);
    case 1050005: return ModifyPassword(session, p);
    case 1050006: return SelfStocks(session);
    case 1050007: return UpdateSelfStocks(session, p);
    default: {
      Reply r;
      r.result = 1;
      r.payload = "unknown ask type " + std::to_string(entry.askType);
      return r;
    }
  }
}

Reply RequestHandlers::Login(ServerSession& session, const std::string& payload) {
  Reply r;
  r.msgType = kMsgLoginState;
  // Scripted failure mode: the terminal receives a login-state frame whose payload does not parse.
  if (m_script.LoginReplyGarbage()) {
    r.payload = std::string("\xff\xff\xff\xff\x0f", 5);  // a truncated varint: parses as nothing
    return r;
  }
  QZ::QZ_VXN_ASK_ACCMNG_LOGIN_REQ req;
  QZ::QZ_VXN_ASK_ACCMNG_LOGIN_RES res;
  // A payload that fails to parse counts as a failed sign-in, the same as a wrong password (id 0).
  const int64_t id = req.ParseFromString(payload) ? m_accounts.SignIn(req.m_username(), req.m_password()) : 0;
  const int forced = m_script.LoginError();
  // A scripted error code wins even over valid credentials, and in that case the session stays
  // signed out.
  if (id == 0 || forced != 0) {
    res.set_m_errcode(forced != 0 ? forced : 1);
    res.set_m_info("用户名或密码错误");
  } else {
    // The session is signed in from now on; the account requests take the user from here, never
    // from a field of the request.
    session.SetUserId(id);
    res.set_m_userid(id);
    res.set_m_userattribute(1);
    res.set_m_enddate(20991231);
    res.set_m_membenddate(20991231);
    res.set_m_userpurview(0xFF);
    // The hash id is derived from the user id; for example, id 3 gives 23757.
    res.set_m_hashid(id * 7919);
    res.set_m_info("登录成功");
  }
  r.payload = res.SerializeAsString();
  return r;
}

Reply RequestHandlers::Register(const std::string& payload) {
  QZ::QZ_VXN_ASK_ACCMNG_REGISTER_REQ req;
  QZ::QZ_VXN_ASK_ACCMNG_REGISTER_RES res;
  // Code 2 marks an incomplete form: a password that is not exactly 32 characters, or a zero
  // control id. Code 1 marks a taken user name.
  if (!req.ParseFromString(payload) || req.m_password().size() != 32 || req.m_ctrlid() == 0) {
    return Refuse(res, "注册信息不完整", 2);
  }
  if (m_accounts.Register(req.m_username(), req.m_password()) != 0) return Refuse(res, "该用户名已注册");
  res.set_m_info("注册成功");
  return Send(res);
}

Reply RequestHandlers::ModifyPassword(ServerSession& session, const std::string& payload) {
  QZ::QZ_VXN_ASK_ACCMNG_MODIFY_PASSWORD_REQ req;
  QZ::QZ_VXN_ASK_ACCMNG_MODIFY_PASSWORD_RES res;
  // ModifyPassword, SelfStocks and UpdateSelfStocks pass the sign-in gate in Handle. A signed-out
  // connection therefore learns of it here, through code 3 in the message itself.
  if (session.UserId() == 0) return Refuse(res, "请先登录", 3);
  if (!req.ParseFromString(payload) ||
      !m_accounts.ChangePassword(session.UserId(), req.m_oldpassword(), req.m_newpassword())) {
    return Refuse(res, "原密码错误");
  }
  return Send(res);
}

Reply RequestHandlers::SelfStocks(ServerSession& session) {
  QZ::QZ_VXN_ASK_ACCMNG_SELF_STOCKID_RES res;
  if (session.UserId() == 0) return Refuse(res, "请先登录", 3);
  for (const auto& code : m_accounts.SelfStocks(session.UserId())) res.add_m_pack()->set_m_stockid(code);
  return Send(res);
}

Reply RequestHandlers::UpdateSelfStocks(ServerSession& session, const std::string& payload) {
  QZ::QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_REQ req;
  QZ::QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_RES res;
  std::vector<std::string> codes;
  // The payload is parsed and its codes collected before the sign-in check. The refusal for a
  // failed parse comes only after that check.
  const bool parsed = req.ParseFromString(payload);
  for (const auto& item : req.m_pack()) codes.push_back(CodeText(item.m_stockid()));
  if (session.UserId() == 0) return Refuse(res, "请先登录", 3);
  if (!parsed || !m_accounts.UpdateSelfStocks(session.UserId(), req.m_operattype(), codes)) {
    return Refuse(res, "操作类型错误");
  }
  return Send(res);
}

Reply RequestHandlers::Subscribe(ServerSession& session, const std::string& payload) {
  QZ::QZ_VXN_ASK_SUBSCRIBENEW_STOCK_REQ req;
  QZ::QZ_VXN_ASK_SUBSCRIBENEW_STOCK_RES res;
  if (!req.ParseFromString(payload)) return Refuse(res, "请求无法解析");
  for (const auto& field : req.m_stockid()) {
    const std::string code = UpperCode(CodeText(field));
    // Flag 1 unsubscribes; any other value subscribes. Codes are upper-cased so each stock is
    // stored in one form, and erasing a code that is not held changes nothing.
    if (req.m_isubcribeflag() == 1) {
      session.Subscribed().erase(code);
    } else if (m_data.Find(code)) {
      session.Subscribed().insert(code);
    }
  }
  return Send(res);
}

std::string RequestHandlers::OrderBookPush(const SimStock& stock, int64_t now) const {
  return LiveOrderBookPush(m_data, stock, now);
}

}  // namespace marketsim
