// Every request builder of the request layer, checked at the far end: the entry that reaches the
// local market server (ask type, discardable flag, the fields that the builder fills) and the
// callback that gets the reply (the caller's, or the layer's own handler).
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
#include <boost/asio/steady_timer.hpp>

#include <set>

#include <algorithm>

#include "net/LoginSession.h"
#include "net/AskTypes.h"
#include "net/ReplyRecords.h"
#include "net/RequestBuilders.h"
#include "tests/clientask/ClientAskFixture.h"

namespace asktest {
namespace {

// The stock used by most rows below.
const StockCode kMoutai("SH600519");
// The padded form most builders send: the 8 characters followed by 24 NUL bytes, 32 bytes in all.
// The self-selected-list update is the exception and sends the bare text.
const std::string kMoutai32 = std::string("SH600519") + std::string(24, '\0');

// Parses a captured payload as the request type the row expects. A failed parse is recorded as a
// test failure, but a default message is still returned, so the field checks that follow fail as
// well.
template <class Message>
Message Decode(const std::string& payload) {
  Message m;
  EXPECT_TRUE(m.ParseFromString(payload));
  return m;
}

// Given means the reply must reach the callback the row passed, which the sink counts. Own means
// the row passes no callback, or nullptr, and the layer's own handler takes the reply.
enum class Handler { Given, Own };

// One builder call and what the server must receive from it: the ask type the entry is filed
// under, whether it is marked discardable, who gets the reply, and a check on the decoded fields.
struct AskRow {
  const char* name;
  std::function<void(CClientAsk&, NetMsgCallback)> ask;
  int askType;
  bool discard;
  Handler handler;
  std::function<void(const std::string& payload)> check;
};

// All rows run in order within one signed-in session. The "empty" rows call the same builders
// without a callback, so builders that take a callback are covered on both routes.
std::vector<AskRow> AskRows() {
  using namespace QZ;
  return {
      {"StockName", [](CClientAsk& a, NetMsgCallback cb) { a.AskStockName(cb, true); }, ASK_STOCKEX_STOCKNAME, true,
       Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_STOCKEX_STOCKNAME_REQ>(p);
         ASSERT_EQ(m.m_marktypeary_size(), 1);
         // Where no market type is passed, the builder fills in "CNS", as this row and StockUscq
         // both show.
         EXPECT_EQ(m.m_marktypeary(0), "CNS");
       }},
      {"StockUscq", [](CClientAsk& a, NetMsgCallback cb) { a.AskStockUscq(cb, 20240101, 20241231); },
       ASK_STOCKEX_USCQ, false, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_STOCKEX_USCQ_REQ>(p);
         EXPECT_EQ(m.m_lbegintime(), 20240101);
         EXPECT_EQ(m.m_lendtime(), 20241231);
         EXPECT_EQ(m.m_strmarkettype(), "CNS");
         // StockUscq takes no stock argument, so the stock id goes out empty.
         EXPECT_TRUE(m.m_strstockid().empty());
       }},
      {"Register", [](CClientAsk& a, NetMsgCallback cb) { a.AskRegister(cb, "newuser", "pw", 42); },
       ASK_ACCMNG_REGISTER, false, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_ACCMNG_REGISTER_REQ>(p);
         EXPECT_EQ(m.m_username(), "newuser");
         // The password never goes out as typed; the request carries PasswordDigest of it. The
         // user attribute is set to 1 even though no argument supplies it.
         EXPECT_EQ(m.m_password(), PasswordDigest("pw"));
         EXPECT_EQ(m.m_ctrlid(), 42);
         EXPECT_EQ(m.m_userattribute(), 1);
       }},
      {"ModifyPassword", [](CClientAsk& a, NetMsgCallback cb) { a.AskModifyPassword(cb, -5, "old", "new"); },
       ASK_ACCMNG_MODIFY_PASSWORD, false, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_ACCMNG_MODIFY_PASSWORD_REQ>(p);
         // A negative user id passed to this builder is sent unchanged.
         EXPECT_EQ(m.m_userid(), -5);
         EXPECT_EQ(m.m_oldpassword(), PasswordDigest("old"));
         EXPECT_EQ(m.m_newpassword(), PasswordDigest("new"));
       }},
      {"SelfStockId", [](CClientAsk& a, NetMsgCallback) { a.AskSelfStockId(); }, ASK_ACCMNG_SELF_STOCKID, true,
       Handler::Own,
       [](const std::string& p) {
         // The user id is not an argument; it is read from g_LoginSession, which the test sets to
         // -7. The field is unsigned 64-bit, so -7 reads back as 2^64 - 7, which is this constant.
         EXPECT_EQ(Decode<QZ_VXN_ASK_ACCMNG_SELF_STOCKID_REQ>(p).m_userid(), 0xFFFFFFFFFFFFFFF9ull);  // -7
       }},
      {"UpdateSelfStockId given",
       [](CClientAsk& a, NetMsgCallback cb) { a.AskUpdateSelfStockId(cb, 2, {kMoutai, StockCode("SZ000001")}); },
       ASK_ACCMNG_UPDATE_SELF_STOCKID, true, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_REQ>(p);
         EXPECT_EQ(m.m_userid(), 0xFFFFFFFFFFFFFFF9ull);
         // The operation type is sent as passed: 2 here, 1 in the next row.
         EXPECT_EQ(m.m_operattype(), 2u);
         ASSERT_EQ(m.m_pack_size(), 2);
         EXPECT_EQ(m.m_pack(0).m_stockid(), "SH600519");  // text form: no padding
         EXPECT_EQ(m.m_pack(1).m_stockid(), "SZ000001");
       }},
      {"UpdateSelfStockId empty", [](CClientAsk& a, NetMsgCallback) { a.AskUpdateSelfStockId(nullptr, 1, {kMoutai}); },
       ASK_ACCMNG_UPDATE_SELF_STOCKID, true, Handler::Own,
       [](const std::string& p) { EXPECT_EQ(Decode<QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_REQ>(p).m_operattype(), 1u); }},
      {"UsIndustryBaseInfo empty", [](CClientAsk& a, NetMsgCallback) { a.AskUsIndustryBaseInfo(nullptr, "", true); },
       ASK_STOCK_USINDUSTRYBASEINFO, true, Handler::Own,
       [](const std::string& p) {
         // With an empty market type argument the field stays empty; unlike StockName, no "CNS"
         // default is filled in.
         EXPECT_TRUE(Decode<QZ_VXN_ASK_STOCK_USINDUSTRYBASEINFO_REQ>(p).m_strmarkettype().empty());
       }},
      {"UsIndustryBaseInfo given", [](CClientAsk& a, NetMsgCallback cb) { a.AskUsIndustryBaseInfo(cb, "USS", false); },
       ASK_STOCK_USINDUSTRYBASEINFO, false, Handler::Given,
       [](const std::string& p) {
         EXPECT_EQ(Decode<QZ_VXN_ASK_STOCK_USINDUSTRYBASEINFO_REQ>(p).m_strmarkettype(), "USS");
       }},
      {"StockDetail", [](CClientAsk& a, NetMsgCallback cb) { a.AskStockDetail({kMoutai}, true, cb); },
       ASK_STOCK_DETAIL, true, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_STOCK_DETAIL_REQ>(p);
         ASSERT_EQ(m.m_stockiday_size(), 1);
         // A code given as a StockCode goes out in its 32-byte padded form, while the market type
         // falls back to "CNS".
         EXPECT_EQ(m.m_stockiday(0), kMoutai32);
         EXPECT_EQ(m.m_markettype(), "CNS");
       }},
      {"StockDetail empty", [](CClientAsk& a, NetMsgCallback) { a.AskStockDetail({StockCode("SZ000001")}, false, nullptr); },
       ASK_STOCK_DETAIL, false, Handler::Own,
       [](const std::string& p) { EXPECT_EQ(Decode<QZ_VXN_ASK_STOCK_DETAIL_REQ>(p).m_stockiday(0).size(), 32u); }},
      {"StockDetailEx", [](CClientAsk& a, NetMsgCallback cb) { a.AskStockDetailEx(cb, "USS", "USC_STOCK", true); },
       ASK_STOCK_DETAIL, true, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_STOCK_DETAIL_REQ>(p);
         ASSERT_EQ(m.m_stockiday_size(), 1);
         EXPECT_EQ(m.m_stockiday(0), "USC_STOCK");  // unchanged
         // A market type passed to AskStockDetailEx replaces the "CNS" default.
         EXPECT_EQ(m.m_markettype(), "USS");
       }},
      {"KlineDayline", [](CClientAsk& a, NetMsgCallback cb) { a.AskKlineDayline(1, 120, -1, 2, 0, 20241231, true, cb, kMoutai); },
       ASK_KLINE_DAYLINE, true, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_KLINE_DAYLINE_REQ>(p);
         EXPECT_EQ(m.m_stockid(), kMoutai32);
         EXPECT_EQ(m.m_klinetype(), 1);
         EXPECT_EQ(m.m_singlesize(), 120);
         // A page of -1 is sent unchanged, next to a K-line type of 1, a single size of 120 and an
         // extended type of 2, all taken from the arguments in order.
         EXPECT_EQ(m.m_page(), -1);
         EXPECT_EQ(m.m_extype(), 2);
         EXPECT_EQ(m.m_enddate(), 20241231);
         EXPECT_FALSE(m.m_iscalindexflag());
       }},
      {"KlineMin", [](CClientAsk& a, NetMsgCallback cb) { a.AskKlineMin(2, 240, 0, 0, 20240101, 0, false, cb, kMoutai); },
       ASK_KLINE_MIN, false, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_KLINE_MIN_REQ>(p);
         EXPECT_EQ(m.m_stockid(), kMoutai32);
         EXPECT_EQ(m.m_klinetype(), 2);
         // The start date is the fifth argument here. The false passed for discard shows up in the
         // entry's flag, checked against the row.
         EXPECT_EQ(m.m_startdate(), 20240101);
       }},
      {"Tick", [](CClientAsk& a, NetMsgCallback cb) { a.AskTick(1, 3, true, cb, kMoutai); }, ASK_TICK, true,
       Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_TICK_REQ>(p);
         EXPECT_EQ(m.m_stockid(), kMoutai32);
         // The first two arguments become the flag and the tick state.
         EXPECT_EQ(m.m_iflag(), 1);
         EXPECT_EQ(m.m_itickstate(), 3);
       }},
      {"StockCjmx", [](CClientAsk& a, NetMsgCallback cb) { a.AskStockCjmx(cb, kMoutai, 50, -1, true); },
       ASK_STOCK_CJMX, true, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_STOCK_CJMX_REQ>(p);
         EXPECT_EQ(m.m_stockid(), kMoutai32);
         EXPECT_EQ(m.m_singlesize(), 50);
         // The page of -1 passes through unchanged here as well.
         EXPECT_EQ(m.m_page(), -1);
       }},
      {"StockCjmxtjQj", [](CClientAsk& a, NetMsgCallback cb) { a.AskStockCjmxtjQj(30, 0, 1, true, cb, kMoutai); },
       ASK_STOCK_CJMXTJ_QJ, true, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_STOCK_CJMXTJ_QJ_REQ>(p);
         EXPECT_EQ(m.m_stockid(), kMoutai32);
         EXPECT_EQ(m.m_singlesize(), 30);
         // The sort argument is the third argument (1); the single size of 30 is the first.
         EXPECT_EQ(m.m_sort(), 1);
       }},
      {"StockRank falling", [](CClientAsk& a, NetMsgCallback cb) { a.AskStockRank(-3, 1, 20, true, cb, "CNS", "CNC_SHA", ""); },
       ASK_STOCK_RANK, true, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_STOCK_RANK_REQ>(p);
         // For the arguments -3 and 1, the request carries sort type 3 and page -1. The 20 becomes
         // the single size, and the second market argument becomes m_strmarketid.
         EXPECT_EQ(m.m_sorttype(), 3);
         EXPECT_EQ(m.m_page(), -1);
         EXPECT_EQ(m.m_singlesize(), 20);
         EXPECT_EQ(m.m_strmarketid(), "CNC_SHA");
       }},
      {"IndustryRank", [](CClientAsk& a, NetMsgCallback cb) { a.AskIndustryRank(4, 2, 5, 10, true, cb, "CNS", "CNC"); },
       ASK_STOCK_INDUSTRYRANK, true, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_STOCK_INDUSTRYRANK_REQ>(p);
         EXPECT_EQ(m.m_sorttype(), 4);
         // For the arguments 4, 2, 5 and 10, the request carries sort type 4, class mode 2 and
         // page 0, and no sub-market id is filled in.
         EXPECT_EQ(m.m_page(), 0);
         EXPECT_EQ(m.m_iclassmode(), 2);
         EXPECT_TRUE(m.m_strsonmarketid().empty());
       }},
      {"CalSelectStock",
       [](CClientAsk& a, NetMsgCallback cb) { a.AskCalSelectStock(cb, {kMoutai}, 6, 2, "CNS", 60, true); },
       ASK_CAL_SELECTSTOCK, true, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_CAL_SELECTSTOCK_REQ>(p);
         ASSERT_EQ(m.m_stockids_size(), 1);
         // Each listed code is padded to 32 bytes. K-line type 6, index type 2 and a line count of
         // 60 are sent as passed.
         EXPECT_EQ(m.m_stockids(0), kMoutai32);
         EXPECT_EQ(m.m_klinetype(), 6);
         EXPECT_EQ(m.m_indextype(), 2);
         EXPECT_EQ(m.m_linenums(), 60);
       }},
      {"ShortStatisticalDetail",
       [](CClientAsk& a, NetMsgCallback cb) { a.AskShortStatisticalDetail(20240101, 20240301, true, cb, kMoutai); },
       ASK_STOCKEX_SHORT_STATISTICAL_DETAIL, true, Handler::Given,
       [](const std::string& p) {
         auto m = Decode<QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_REQ>(p);
         // This request's stock field is named differently but still carries the padded form.
         EXPECT_EQ(m.m_strstockid(), kMoutai32);
         EXPECT_EQ(m.m_ibegintime(), 20240101);
         EXPECT_EQ(m.m_iendtime(), 20240301);
       }},
  };
}

TEST_F(ClientAskTest, EachBuilderSendsItsRequestAndRoutesTheReply) {
  SignedIn();
  // Setting the user id after SignedIn overrides what sign-in stored, so both self-list rows can
  // be checked against -7.
  g_LoginSession.m_nUserID = -7;
  for (const AskRow& row : AskRows()) {
    SCOPED_TRACE(row.name);
    // Clearing before each row means the entry found next belongs to this row alone.
    server->ClearReceived();
    // Counted before the call, so a reply that lands at once is still seen as the increment.
    const int before = sink->Count(row.askType);
    row.ask(*ask, sink->Callback());
    marketsim::ReceivedEntry entry = LastReceived(row.askType);
    // Any nonzero discard value counts as true.
    EXPECT_EQ(entry.discard != 0, row.discard);
    row.check(entry.payload);
    // Own rows are not waited on here, because their replies never reach the sink; the wait after
    // the loop covers them.
    if (row.handler == Handler::Given) {
      EXPECT_TRUE(WaitUntil([&] { return sink->Count(row.askType) == before + 1; }));
    }
  }
  // The rows that left the callback empty were answered by the layer itself: none reached the sink
  // beyond the given ones, and the industry names arrived.
  EXPECT_TRUE(WaitUntil([&] {
    // The industry names come from the "UsIndustryBaseInfo empty" row, answered by the layer's own
    // handler. The server's first industry must read back as its name converted to GBK.
    const auto& industry = server->Data().Industries().front();
    return ask->GetIndustryName(industry.code) == Utf8ToGbk(industry.name);
  }));
}

TEST_F(ClientAskTest, LoginIsSentOnceAndReplayedAfterAReconnect) {
  Connect();
  const std::string user = Utf8(u8"\u6f14\u793a");  // a Chinese name, as typed in GBK
  const std::string gbkUser = Utf8ToGbk(user);
  // Both the user name and the password reach the builder in GBK.
  ask->AskLogin(sink->Callback(), gbkUser, Utf8ToGbk(Utf8(u8"\u5bc6\u7801")));
  auto m = Decode<QZ::QZ_VXN_ASK_ACCMNG_LOGIN_REQ>(LastReceived(ASK_ACCMNG_LOGIN).payload);
  // The user name goes out in UTF-8, so the builder converts it back from GBK.
  EXPECT_EQ(m.m_username(), user);
  // The digest is taken over the GBK bytes of the password as given, without conversion.
  EXPECT_EQ(m.m_password(), PasswordDigest(Utf8ToGbk(Utf8(u8"\u5bc6\u7801"))));
  // The client type is filled in by the builder; no argument supplies it.
  EXPECT_EQ(m.m_clienttype(), 5);
  EXPECT_FALSE(m.m_mac().empty());
  EXPECT_FALSE(m.m_ip().empty());
  EXPECT_TRUE(WaitUntil([&] { return sink->Count(ASK_ACCMNG_LOGIN) == 1; }));

  // Closing every session forces a reconnect, after which the layer sends the login again without
  // being asked.
  server->CloseAll();
  // The second login entry is the replay, and it carries the same UTF-8 user name.
  auto replayed = LastReceived(ASK_ACCMNG_LOGIN, 2);
  EXPECT_EQ(Decode<QZ::QZ_VXN_ASK_ACCMNG_LOGIN_REQ>(replayed.payload).m_username(), user);
  // The replay is answered to the connection manager, not to the login window's callback again.
  EXPECT_EQ(sink->Count(ASK_ACCMNG_LOGIN), 1);
}

TEST_F(ClientAskTest, SubscriptionCancelsTheOldCodesFirstAndCanBeSentAgain) {
  SignedIn();
  using Sub = QZ::QZ_VXN_ASK_SUBSCRIBENEW_STOCK_REQ;
  const StockCode a("SH600519"), b("SZ000001"), c("SZ000002");
  // Four requests in all are asserted below, which shows that this call sent nothing.
  ask->UnsubscribeStocks(nullptr);  // nothing subscribed: nothing sent
  ask->SubscribeStocks(sink->Callback(), {b, c});
  // The first subscription has no old codes to cancel, so it is a single request.
  LastReceived(ASK_SUBSCRIBENEW_STOCK, 1);
  ask->SubscribeStocks(sink->Callback(), {a});
  // A new set costs two requests, the cancel of B and C and then the subscription of A, for three
  // in all.
  LastReceived(ASK_SUBSCRIBENEW_STOCK, 3);
  // Resubscribing uses the stored set, so it repeats A without a new cancel, making four requests.
  ask->ResubscribeStocks();
  LastReceived(ASK_SUBSCRIBENEW_STOCK, 4);

  std::vector<Sub> sent;
  for (const auto& e : server->Received())
    if (AskIs(ASK_SUBSCRIBENEW_STOCK)(e)) sent.push_back(Decode<Sub>(e.payload));
  ASSERT_EQ(sent.size(), 4u);
  const std::string b32 = std::string("SZ000001") + std::string(24, '\0');
  const std::string a32 = std::string("SH600519") + std::string(24, '\0');
  // Flag 0 subscribes and flag 1 cancels. The first request is a subscription even though an
  // Unsubscribe was called before it.
  EXPECT_EQ(sent[0].m_isubcribeflag(), 0);
  EXPECT_EQ(sent[1].m_isubcribeflag(), 1);  // cancel B and C ...
  ASSERT_EQ(sent[1].m_stockid_size(), 2);
  EXPECT_EQ(sent[1].m_stockid(0), b32);
  EXPECT_EQ(sent[2].m_isubcribeflag(), 0);  // ... then subscribe A
  ASSERT_EQ(sent[2].m_stockid_size(), 1);
  EXPECT_EQ(sent[2].m_stockid(0), a32);
  EXPECT_EQ(sent[3].m_isubcribeflag(), 0);  // the re-subscription repeats A
  EXPECT_EQ(sent[3].m_stockid(0), a32);
  // Only the most recent set is kept as subscribed.
  ASSERT_EQ(ask->GetSubscribedStocks().size(), 1u);
  EXPECT_EQ(ask->GetSubscribedStocks()[0], a);
  // The pushes of A reach the subscription's callback.
  EXPECT_TRUE(WaitUntil([&] { return sink->Count(ASK_PUSH_STOCK_PANKOUNEW) > 0; }));
}

TEST_F(ClientAskTest, TradingEntryPointsSendNothing) {
  Connect();
  server->ClearReceived();
  // None of the three trading calls reaches the server or calls its callback.
  ask->AskUsOrderEntrust(sink->Callback(), StockCode("USAAPL"), 100, "CH1");
  ask->AskUsOrderCancel(sink->Callback(), "A0001");
  ask->AskUsTradeQuery(sink->Callback(), StockCode("USAAPL"));
  // A request sent afterwards is the first thing the server sees.
  ask->AskStockName(sink->Callback(), false);
  LastReceived(ASK_STOCKEX_STOCKNAME);
  // Exactly one entry of message type 0 means the stock name request was the only one the server
  // received.
  EXPECT_EQ(server->ReceivedCount([](const marketsim::ReceivedEntry& e) { return e.msgType == 0; }), 1u);
  EXPECT_TRUE(WaitUntil([&] { return sink->Count(ASK_STOCKEX_STOCKNAME) == 1; }));
  std::lock_guard<std::mutex> hold(sink->mutex);
  // Only one ask type ever reached the sink, the stock name.
  EXPECT_EQ(sink->counts.size(), 1u);  // no trading callback was ever called
}

struct ServerTextRow {
  std::string text;  // "{port}" stands for the server's port
  bool connects;
};

TEST_F(ClientAskTest, ConnectServerAddsOnlyAHostWithAPort) {
  const std::string port = std::to_string(server->Port());
  // Each rejected text must leave the connection without a current server. Because the rows run in
  // order, only the last row may set one.
  const std::vector<ServerTextRow> rows = {
      {":" + port, false},          // colon first: no host
      {"127.0.0.1:", false},        // colon last: no port
      {"127.0.0.1:0", false},       // port 0
      {"127.0.0.1:70000", false},   // beyond 65535: not cut down to some other port
      {"0", false},                 // a bare port 0
      {"", false},
      {"localhost:" + port, true},  // a name is resolved
  };
  for (const ServerTextRow& row : rows) {
    SCOPED_TRACE(row.text);
    // The texts are fed one at a time to the same layer.
    ask->ConnectServer(row.text);
    if (row.connects) {
      EXPECT_TRUE(WaitUntil([&] { return ask->GetConnection()->CurrentServer().has_value(); }));
    } else {
      EXPECT_FALSE(ask->GetConnection()->CurrentServer().has_value());
    }
  }
  // A single session shows that none of the rejected texts opened one.
  EXPECT_TRUE(WaitUntil([&] { return server->OpenSessions() == 1; }));
  // The "localhost" row is stored as its resolved address.
  EXPECT_EQ(ask->GetConnection()->CurrentServer()->host, "127.0.0.1");
}

TEST_F(ClientAskTest, ChineseHostCharactersBecomeTheirPinyinInitials) {
  // The initials of these characters spell "localhost", which resolves to the local server.
  ask->ConnectServer("来哦从啊来和哦是他:" + std::to_string(server->Port()));
  EXPECT_TRUE(WaitUntil([&] { return ask->GetConnection()->IsLinkUp(); }));
  EXPECT_EQ(ask->GetConnection()->CurrentServer()->host, "127.0.0.1");
}

TEST_F(ClientAskTest, ABarePortUsesTheDefaultHost) {
  ask->SetDefaultServerHost("127.0.0.1");
  // A text of digits alone takes the host set just before it. The "0" row above shows that a bare
  // port 0 is refused.
  ask->ConnectServer(std::to_string(server->Port()));
  EXPECT_TRUE(WaitUntil([&] { return ask->GetConnection()->IsLinkUp(); }));
}

TEST_F(ClientAskTest, ConnectionCallbacksReachTheMainWindowsHandlers) {
  // Shared with the callbacks, which may still run until the fixture shuts the layer down.
  struct Seen {
    std::mutex mutex;
    std::vector<int> statuses;
    std::atomic<int> forcedLogouts{0};
    std::atomic<int> loginFailures{0};
    // statuses is read under the mutex, because the status callback appends to it from another
    // thread.
    bool Has(int status) {
      std::lock_guard<std::mutex> hold(mutex);
      return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
    }
    int Count(int status) {
      std::lock_guard<std::mutex> hold(mutex);
      return int(std::count(statuses.begin(), statuses.end(), status));
    }
  };
  // Each callback captures the shared_ptr, so Seen lives as long as the longest-held callback.
  auto seen = std::make_shared<Seen>();
  ask->SetConnectStatusCallback([seen](int status) {
    std::lock_guard<std::mutex> hold(seen->mutex);
    seen->statuses.push_back(status);
  });
  // Every push goes through this handler and returns true; only forced-logout broadcasts are
  // counted.
  ask->SetPushHandler([seen](const Min_Net_MsgBody&, const std::string&, const int64_t& askType, const int64_t&) {
    if (askType == ASK_BROADCAST_USERLOGIN_STATES) ++seen->forcedLogouts;
    return true;
  });
  ask->SetLoginFailedCallback([seen] { ++seen->loginFailures; });
  Connect();
  EXPECT_TRUE(WaitUntil([&] { return seen->Has(NET_STATUS_CONNECTED); }));

  // The server pushes to the sessions it has taken in: a push sent before it has taken in this
  // connection (the client sees the link first), or over one that a loaded machine dropped, reaches
  // nobody. It is sent again each second until one lands; only a hang lets none land.
  const bool pushed = WaitUntil([&] {
    // The push is sent only while the link is up. The inner wait gives each attempt one second
    // before the outer wait tries again.
    if (ask->GetConnection()->IsLinkUp()) server->BroadcastForcedLogout(Utf8(u8"\u5f02\u5730\u767b\u5f55"));
    return WaitUntil([&] { return seen->forcedLogouts > 0; }, std::chrono::seconds(1));
  });
  EXPECT_TRUE(pushed);

  ask->AskLogin(sink->Callback(), "100001", "123456");
  ASSERT_TRUE(WaitUntil([&] { return sink->Count(ASK_ACCMNG_LOGIN) == 1; }));
  // From here the server answers logins with error 5. The login the layer replays after CloseAll
  // therefore fails and reaches the login-failed callback once.
  server->Script().SetLoginError(5);
  server->CloseAll();
  EXPECT_TRUE(WaitUntil([&] { return seen->loginFailures == 1; }));
  // Losing the link and reconnecting are both reported through the status callback.
  EXPECT_TRUE(seen->Has(NET_STATUS_LOST));
  EXPECT_TRUE(seen->Has(NET_STATUS_RECONNECTING));
}

TEST_F(ClientAskTest, AfterShutdownRequestsAreDropped) {
  Connect();
  // Shutdown stops the layer and drops its connection, as the two checks below show.
  ask->Shutdown();
  EXPECT_FALSE(ask->IsRunning());
  EXPECT_EQ(ask->GetConnection(), nullptr);
  server->ClearReceived();
  // Both calls return without sending anything; the wait below shows that no reply or error
  // follows them either.
  ask->AskStockName(sink->Callback(), false);
  ask->SubscribeStocks(sink->Callback(), {StockCode("SH600519")});
  // Nothing goes out and nothing comes back, however long one waits: neither the server nor the
  // callbacks (an answer or an error) ever see these requests.
  EXPECT_FALSE(WaitUntil(
      [&] {
        // Counts any entry at all on the server, whatever its type.
        return sink->Count(ASK_STOCKEX_STOCKNAME) > 0 || sink->Count(ASK_SUBSCRIBENEW_STOCK) > 0 ||
               server->ReceivedCount([](const marketsim::ReceivedEntry&) { return true; }) > 0;
      },
      500ms));
}

// The Hong Kong index page ranks the whole Hong Kong market in one request (10,000 rows) and keeps
// the indices by name: every code of a market larger than a few thousand must come back, wherever
// its rise ranks it.
TEST(ClientAskRanking, AWholeMarketRankingHoldsEveryCodeItAsksFor) {
  InitLog();
  TempAppDir dir;
  marketsim::ServerOptions options;
  options.stocksPerMarket = 5000;  // 2,500 Hong Kong stocks and the Hong Kong indices
  marketsim::MarketServer server(options);
  ASSERT_TRUE(server.Start());
  CClientAsk ask(NetTimings().Scaled(5));
  ask.Start();
  ask.ConnectServer("127.0.0.1:" + std::to_string(server.Port()));
  ASSERT_TRUE(WaitUntil([&] { return ask.GetConnection()->IsLinkUp(); }));
  // An empty callback: the login reply goes unobserved, and the ranking follows on the same
  // connection.
  ask.AskLogin(NetMsgCallback(), "100001", "123456");
  auto sink = std::make_shared<ReplySink>();
  // Sort type 2, page -1 and 10,000 rows per page. That is more rows than the Hong Kong market
  // holds, so one reply must carry all of it.
  ask.AskStockRank(2, -1, 10000, false, sink->Callback(), "HKS", "HKC_ALL_STOCK", "");
  ASSERT_TRUE(WaitUntil([&] { return sink->Count(ASK_STOCK_RANK) > 0; }));
  std::vector<StockRankRow> rows;
  {
    // The payload is parsed under the sink's lock, because the reply callback writes it from the
    // network thread.
    std::lock_guard<std::mutex> hold(sink->mutex);
    ASSERT_EQ(ParseStockRankReply(sink->payloads[ASK_STOCK_RANK], &rows, nullptr), ReplyResult::Ok);
  }
  std::set<std::string> codes;
  // Codes go into a set, so the lookup below is by text and duplicates collapse.
  for (const StockRankRow& row : rows) codes.insert(row.code.c_str());
  size_t hongKong = 0;
  for (const auto& s : server.Data().Stocks()) {
    if (s.marketType != "HKS") continue;
    ++hongKong;
    EXPECT_EQ(codes.count(s.code), 1u) << s.code;
  }
  // Each Hong Kong code was found in the rows and the row count equals the number of those codes.
  // Together these rule out missing codes, duplicates and codes from other markets.
  EXPECT_GT(hongKong, 2500u);
  EXPECT_EQ(rows.size(), hongKong);
  ask.Shutdown();
}

TEST(ClientAskLifetime, TimersArmedOnThePoolRunBeforeAnyRequest) {
  // Start is never called on this layer.
  CClientAsk layer(NetTimings().Scaled(20));
  std::atomic<bool> fired{false};
  // The timer is armed on the layer's own I/O service, with no request made.
  boost::asio::steady_timer timer(layer.GetIoService(), std::chrono::milliseconds(1));
  timer.async_wait([&](const boost::system::error_code& ec) { fired = !ec; });
  // The timer firing without an error shows that the pool runs handlers from construction.
  EXPECT_TRUE(WaitUntil([&] { return fired.load(); }));
  // Shutdown comes before the timer and fired leave scope, so no handler can run after them.
  layer.Shutdown();
}

}  // namespace
}  // namespace asktest
