// The local market server answers every ask type of the terminal with plausible data, signs users
// in and takes the user of account requests from the signed-in session only.
#include <boost/asio/ip/tcp.hpp>

#include <ctime>
#include <future>

#include "ConnectionFixture.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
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
#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "common/DateTime.h"
#include "net/StockPanKou.h"
#include "net/StockSubscription.h"
#include "platform/win/Encoding.h"
#include "tests/support/Deadline.h"
#include "tests/support/LocalTimes.h"
#include "tests/support/ScopedEnv.h"
#include "tools/marketsim/MarketAccounts.h"
#include "tools/marketsim/MarketData.h"

using namespace conntest;

namespace {

// Result starts at -1, so an Answer returned after a timed-out wait reads as a failure with an
// empty payload; the tests treat a result of 0 as success.
struct Answer {
  int result = -1;
  std::string payload;
};

// Ask calls manager directly, so each test must first create the manager through Connected() or
// SignedIn(); every test below does this before its first request.
class MarketSimTest : public ConnectionTest {
 protected:
  // Sends one request and waits for its reply.
  Answer Ask(int askType, const std::string& payload) {
    // The callback keeps its own copy of the shared pointer. A reply that comes after Ask has
    // given up and returned therefore still finds a live promise.
    auto promise = std::make_shared<std::promise<Answer>>();
    auto future = promise->get_future();
    // The reply callback stores the header's result code and the raw reply payload in the promise.
    manager->SendRequest(payload, askType, 0, false,
                         [promise](const Min_Net_MsgBody& h, const std::string& p, const int64_t&, const int64_t&) {
                           promise->set_value({h.m_lresult(), p});
                           return true;
                         });
    // Ten seconds without a reply returns the default Answer (result -1). The caller's
    // expectations then fail, instead of the test hanging.
    if (future.wait_for(10s) != std::future_status::ready) return Answer();
    return future.get();
  }
  template <class Res>
  Res AskFor(int askType, const google::protobuf::Message& req) {
    // Both checks report the ask type when they fail. A parse failure still returns a Res,
    // possibly partly filled, so the caller's own checks also run and report.
    Answer a = Ask(askType, req.SerializeAsString());
    EXPECT_EQ(a.result, 0) << askType;
    Res res;
    EXPECT_TRUE(res.ParseFromString(a.payload)) << askType;
    return res;
  }
  // The password goes out as its MD5 hex digest, not as plain text. Any nonzero error code maps to
  // 0, so callers test for a positive id.
  int64_t SignIn(const std::string& user, const std::string& password) {
    QZ::QZ_VXN_ASK_ACCMNG_LOGIN_REQ req;
    req.set_m_username(user);
    req.set_m_password(marketsim::Md5Hex(password));
    auto res = AskFor<QZ::QZ_VXN_ASK_ACCMNG_LOGIN_RES>(1050001, req);
    return res.m_errcode() == 0 ? res.m_userid() : 0;
  }
  // Pads a code with NUL bytes to a fixed 32 bytes. For example, "SH600519" (8 characters) gets 24
  // NULs. Every code passed here is shorter than 32 characters.
  std::string Code32(const std::string& code) { return code + std::string(32 - code.size(), '\0'); }
};

// Looks only at the first byte, checking for the 1110xxxx lead byte of a three-byte UTF-8
// sequence. The length of at least 6 bytes means room for two such characters; the bytes after the
// first are not checked.
bool IsChineseUtf8(const std::string& s) { return s.size() >= 6 && (static_cast<unsigned char>(s[0]) & 0xF0) == 0xE0; }

}  // namespace

// Both a wrong password and an unknown user give 0; only the right pair gives a positive user id.
TEST_F(MarketSimTest, SignInChecksThePasswordDigest) {
  Connected();
  EXPECT_EQ(SignIn("100001", "wrong"), 0);
  EXPECT_EQ(SignIn("nobody", "123456"), 0);
  EXPECT_GT(SignIn("100001", "123456"), 0);
}

// The two users are added straight to the server's accounts before connecting, so they exist when
// the sign-in arrives.
TEST_F(MarketSimTest, AccountRequestsUseTheSignedInUserNotTheRequestField) {
  server->Accounts().AddUser("alice", "pw-a");
  server->Accounts().AddUser("bob", "pw-b");
  Connected();
  QZ::QZ_VXN_ASK_ACCMNG_SELF_STOCKID_REQ ask;
  ask.set_m_userid(1);
  EXPECT_NE(AskFor<QZ::QZ_VXN_ASK_ACCMNG_SELF_STOCKID_RES>(1050006, ask).m_errcode(), 0);  // not signed in

  const int64_t alice = SignIn("alice", "pw-a");
  ASSERT_GT(alice, 0);
  // Alice names Bob's id in the request: the change still lands in Alice's own list.
  QZ::QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_REQ update;
  update.set_m_userid(alice + 1);
  update.add_m_pack()->set_m_stockid("SZ300001");
  update.set_m_operattype(1);
  EXPECT_EQ(AskFor<QZ::QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_RES>(1050007, update).m_errcode(), 0);
  auto list = AskFor<QZ::QZ_VXN_ASK_ACCMNG_SELF_STOCKID_RES>(1050006, ask);
  ASSERT_EQ(list.m_errcode(), 0);
  ASSERT_GE(list.m_pack_size(), 1);
  // The new stock is expected as the last entry of Alice's list, which the update appends to.
  EXPECT_EQ(list.m_pack(list.m_pack_size() - 1).m_stockid(), "SZ300001");
  // Reads the other user's list from the server itself, not over the connection, to show the
  // change did not land there.
  const auto bobs = server->Accounts().SelfStocks(alice + 1);
  EXPECT_EQ(std::count(bobs.begin(), bobs.end(), "SZ300001"), 0);
}

TEST_F(MarketSimTest, TheCodeTableHoldsNamedStocksOfThreeMarketsWithIndustries) {
  Connected();
  QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_REQ req;
  req.add_m_marktypeary("CNS");
  auto res = AskFor<QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_RES>(30001, req);
  ASSERT_EQ(res.m_errcode(), 0);
  std::set<std::string> prefixes;
  bool startStock = false;
  for (const auto& s : res.m_stocknameary()) {
    prefixes.insert(s.m_stockid().substr(0, 2));
    // A few A shares are under special treatment: "ST" or "*ST" before the Chinese name.
    std::string name = s.m_stockname();
    // After the first mark that matches is removed, the loop stops. The rest of the name is then
    // checked as Chinese text.
    for (const std::string mark : {"*ST", "ST"}) {
      if (name.compare(0, mark.size(), mark) == 0) {
        name.erase(0, mark.size());
        break;
      }
    }
    EXPECT_TRUE(IsChineseUtf8(name)) << s.m_stockid();
    EXPECT_EQ(s.m_varieties().size(), 39u);
    // The |= keeps the flag set once any entry matches both the code and the name.
    startStock |= s.m_stockid() == "SH600519" && s.m_stockname() == "黔峰酒业";
  }
  EXPECT_TRUE(startStock);
  // Set equality means these five prefixes all appear and no other does.
  EXPECT_EQ(prefixes, (std::set<std::string>{"BJ", "HK", "SH", "SZ", "US"}));
  EXPECT_GE(res.m_marketindustrybase_size(), 10);
  // The reply is compared against the server's own stock list, so every stock the server holds
  // comes back.
  EXPECT_EQ(size_t(res.m_stocknameary_size()), server->Data().Stocks().size());
}

TEST_F(MarketSimTest, TheFullMarketHasThousandsOfStocks) {
  // Built directly, without a server. The lookup with a lowercase code is expected to find the
  // stock.
  marketsim::MarketData data(20150801, 1200);
  EXPECT_GE(data.Stocks().size(), 2000u);
  EXPECT_TRUE(data.Find("sh600519"));
}

TEST_F(MarketSimTest, KLinesAreConsistentPagesOfARandomWalk) {
  SignedIn();
  QZ::QZ_VXN_ASK_KLINE_DAYLINE_REQ day;
  day.set_m_stockid(Code32("SH600519"));
  day.set_m_klinetype(1);  // day bars
  day.set_m_singlesize(120);
  day.set_m_page(-1);
  auto bars = AskFor<QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES>(30006, day);
  ASSERT_EQ(bars.m_errcode(), 0);
  ASSERT_EQ(bars.m_klineay_size(), 120);
  for (int i = 0; i < bars.m_klineay_size(); ++i) {
    const auto& k = bars.m_klineay(i);
    // Each bar must be internally consistent: high at least the larger of open and close, low at
    // most the smaller and above zero. Times must strictly increase.
    EXPECT_GE(k.m_high(), std::max(k.m_open(), k.m_close()));
    EXPECT_LE(k.m_low(), std::min(k.m_open(), k.m_close()));
    EXPECT_GT(k.m_low(), 0);
    if (i > 0) {
      EXPECT_GT(k.m_time(), bars.m_klineay(i - 1).m_time());
    }
  }
  // The same question gives the same answer.
  auto again = AskFor<QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES>(30006, day);
  // Only the first bar's close is compared; equal values show the walk is reproducible for the
  // same request.
  EXPECT_EQ(again.m_klineay(0).m_close(), bars.m_klineay(0).m_close());

  QZ::QZ_VXN_ASK_KLINE_MIN_REQ minutes;
  minutes.set_m_stockid(Code32("USAAPL"));
  minutes.set_m_klinetype(2);
  minutes.set_m_singlesize(50);
  auto five = AskFor<QZ::QZ_VXN_ASK_KLINE_MIN_RES>(30007, minutes);
  ASSERT_EQ(five.m_klineay_size(), 50);
  // Minute bars lie in the sessions: steps of five minutes, with gaps only between sessions.
  for (int i = 1; i < five.m_klineay_size(); ++i) {
    const int64_t step = five.m_klineay(i).m_time() - five.m_klineay(i - 1).m_time();
    // Each step must be a multiple of 300 s, and gaps count too. For example, a jump from 16:00 to
    // 09:35 the next day is 63300 s = 211 × 300 and passes, while a 90 s step fails.
    EXPECT_EQ(step % 300, 0);
    EXPECT_GT(step, 0);
  }

  // Same request with a code the server does not know: the error code must be nonzero.
  day.set_m_stockid(Code32("XX000000"));
  EXPECT_NE(AskFor<QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES>(30006, day).m_errcode(), 0);
}

TEST_F(MarketSimTest, QuotesTicksTradesRanksAndStatisticsAreAnswered) {
  SignedIn();
  QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ detail;
  detail.add_m_stockiday(Code32("SH600519"));
  detail.add_m_stockiday(Code32("HK00700"));
  auto quotes = AskFor<QZ::QZ_VXN_ASK_STOCK_DETAIL_RES>(30002, detail);
  ASSERT_EQ(quotes.m_stockdetailay_size(), 2);
  for (const auto& q : quotes.m_stockdetailay()) {
    EXPECT_GT(q.m_newprice(), 0);
    EXPECT_GE(q.m_high(), q.m_low());
    // For each of the two quotes in the one reply, the best bid sits below the best offer.
    EXPECT_LT(q.m_buyprice1(), q.m_sellprice1());
  }

  QZ::QZ_VXN_ASK_TICK_REQ tick;
  tick.set_m_stockid(Code32("SZ000001"));
  auto ticks = AskFor<QZ::QZ_VXN_ASK_TICK_RES>(30008, tick);
  ASSERT_EQ(ticks.m_spankou_size(), 1);
  EXPECT_EQ(ticks.m_tickdayay_size(), 1);

  QZ::QZ_VXN_ASK_STOCK_CJMX_REQ trades;
  trades.set_m_stockid(Code32("SZ000001"));
  trades.set_m_singlesize(20);
  EXPECT_EQ(AskFor<QZ::QZ_VXN_ASK_STOCK_CJMX_RES>(30009, trades).m_errcode(), 0);

  QZ::QZ_VXN_ASK_STOCK_CJMXTJ_QJ_REQ byPrice;
  byPrice.set_m_stockid(Code32("SZ000001"));
  EXPECT_EQ(AskFor<QZ::QZ_VXN_ASK_STOCK_CJMXTJ_QJ_RES>(30011, byPrice).m_errcode(), 0);

  QZ::QZ_VXN_ASK_STOCK_RANK_REQ rank;
  rank.set_m_strmarkettype("CNS");
  rank.set_m_sorttype(2);
  rank.set_m_singlesize(30);
  auto ranked = AskFor<QZ::QZ_VXN_ASK_STOCK_RANK_RES>(30018, rank);
  ASSERT_EQ(ranked.m_stockdetailay_size(), 30);
  // The first page is expected to be ordered by rate from highest to lowest.
  for (int i = 1; i < 30; ++i) EXPECT_GE(ranked.m_stockdetailay(i - 1).m_rate(), ranked.m_stockdetailay(i).m_rate());
  rank.set_m_page(-30);  // the falling end
  auto falling = AskFor<QZ::QZ_VXN_ASK_STOCK_RANK_RES>(30018, rank);
  // Only the first and last entries of the falling end are compared: ascending from the bottom.
  EXPECT_LE(falling.m_stockdetailay(0).m_rate(), falling.m_stockdetailay(29).m_rate());

  QZ::QZ_VXN_ASK_STOCK_INDUSTRYRANK_REQ industries;
  industries.set_m_strmarkettype("CNS");
  industries.set_m_singlesize(5);
  EXPECT_EQ(AskFor<QZ::QZ_VXN_ASK_STOCK_INDUSTRYRANK_RES>(30019, industries).m_industrydetailay_size(), 5);

  QZ::QZ_VXN_ASK_CAL_SELECTSTOCK_REQ select;
  // Asks about every stock the server holds, each padded to 32 bytes; the reply must have one
  // entry per stock.
  for (const auto& s : server->Data().Stocks()) select.add_m_stockids(Code32(s.code));
  select.set_m_klinetype(1 << 6);
  select.set_m_indextype(0x2);
  select.set_m_linenums(3);
  auto picked = AskFor<QZ::QZ_VXN_ASK_CAL_SELECTSTOCK_RES>(30023, select);
  // Every stock comes back with its colours on the last two bars; the client judges them.
  ASSERT_EQ(picked.m_stockinfos_size(), select.m_stockids_size());
  ASSERT_EQ(picked.m_stockinfos(0).m_klinetypes_size(), 1);
  ASSERT_EQ(picked.m_stockinfos(0).m_klinetypes(0).m_indexs_size(), 1);
  EXPECT_EQ(picked.m_stockinfos(0).m_klinetypes(0).m_indexs(0).m_colours_size(), 2);

  QZ::QZ_VXN_ASK_STOCKEX_USCQ_REQ cq;
  cq.set_m_strmarkettype("CNS");
  EXPECT_GT(AskFor<QZ::QZ_VXN_ASK_STOCKEX_USCQ_RES>(1020003, cq).m_cqdataay_size(), 0);

  QZ::QZ_VXN_ASK_STOCK_USINDUSTRYBASEINFO_REQ us;
  us.set_m_strmarkettype("USS");
  EXPECT_GE(AskFor<QZ::QZ_VXN_ASK_STOCK_USINDUSTRYBASEINFO_RES>(1020011, us).m_industrydataay_size(), 10);

  QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_REQ shorts;
  shorts.set_m_strstockid(Code32("USAAPL"));
  shorts.set_m_ibegintime(20240101);
  shorts.set_m_iendtime(20240131);
  auto stats = AskFor<QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_RES>(1020028, shorts);
  // The settlement days of January 2024, newest first.
  ASSERT_EQ(stats.m_shortdataay_size(), 2);
  EXPECT_EQ(stats.m_shortdataay(0).m_idate(), 20240131);
  EXPECT_EQ(stats.m_shortdataay(1).m_idate(), 20240115);
}

TEST_F(MarketSimTest, AnUnknownAskTypeIsAnsweredWithAnErrorText) {
  SignedIn();
  // An ask type the server does not handle, after sign-in, gets a nonzero result and an error text
  // naming the type.
  Answer a = Ask(4242, "x");
  EXPECT_NE(a.result, 0);
  EXPECT_NE(a.payload.find("4242"), std::string::npos);
}

TEST_F(MarketSimTest, SubscribedStocksGetOrderBookPushesUntilCancelled) {
  QZ_CClientNClass& m = SignedIn();
  std::atomic<int> books{0}, other{0};
  CLifetimeToken token;
  StockCode mine("SZ000001");
  // Counts only pushes of ask type 10008, each with message type 11. A push that decodes as the
  // subscribed SZ000001 counts as a book; any other counts as other.
  auto onQuote = [&](const Min_Net_MsgBody& h, const std::string& p, const int64_t& askType, const int64_t&) {
    CStockPanKou quote;
    if (askType != 10008) return true;
    EXPECT_EQ(h.m_cmsgtype(), 11);
    ++(StockPanKouFromPush(p, mine, &quote) ? books : other);
    const double bid = quote.m_Buy[0].m_Price, ask = quote.m_Sell[0].m_Price;  // packed: copy out
    // The bid/offer order is checked only when a bid price is present.
    if (bid > 0) {
      EXPECT_LT(bid, ask);
    }
    return true;
  };
  CStockSubscription subscription(m);
  // The token is declared after the counters, so it is destroyed before them. This cuts off any
  // late callback that would touch them.
  subscription.Subscribe(NetMsgCallback(onQuote).WithToken(token), {mine, StockCode("SH600519")});
  // Waiting for two of each shows pushes arrive for both subscribed stocks.
  ASSERT_TRUE(WaitUntil([&] { return books >= 2 && other >= 2; }));
  subscription.Unsubscribe(nullptr);
  // Waits until the server has received two entries of ask type 20003, then lets pushes already in
  // flight arrive. With the fixture's 50 ms push interval, the following 200 ms would carry about
  // four more pushes per stock if any were still subscribed.
  ASSERT_TRUE(server->WaitReceived(AskIs(20003), 2, 5s));
  std::this_thread::sleep_for(150ms);
  const int settled = books;
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(books, settled);
}

// A pushed quote's time is a stamp in the protocol's fixed frame: an A share's reads at UTC+8 as
// Beijing's wall clock at the moment of the push, whatever this computer's zone (here New York's,
// twelve or thirteen hours from it).
TEST_F(MarketSimTest, APushedQuoteTimeReadsAsTheMarketsClockNow) {
  // The local zone is New York only for this test's scope, so reading the stamp must not depend on
  // it.
  ScopedEnv zone("TZ", "America/New_York");
  QZ_CClientNClass& m = SignedIn();
  const StockCode mine("SZ000001");
  std::atomic<int64_t> pushed{0};
  CLifetimeToken token;
  auto onQuote = [&](const Min_Net_MsgBody&, const std::string& p, const int64_t& askType, const int64_t&) {
    CStockPanKou quote;
    // Keeps only the first push for the subscribed stock; later ones leave the stored time alone.
    if (askType == 10008 && StockPanKouFromPush(p, mine, &quote) && pushed == 0) pushed = quote.m_Time;
    return true;
  };
  // The two wall-clock readings, in epoch seconds, bracket the subscription and the push's
  // arrival.
  const int64_t before = std::time(nullptr);
  CStockSubscription subscription(m);
  subscription.Subscribe(NetMsgCallback(onQuote).WithToken(token), {mine});
  ASSERT_TRUE(krvtest::WaitUntil([&] { return pushed != 0; }));
  const int64_t after = std::time(nullptr);
  subscription.Unsubscribe(nullptr);

  // Read as the terminal reads a market time, against Beijing's clock worked out apart; a minute
  // either side covers the push's own second.
  struct tm fields;
  ASSERT_TRUE(MarketCalendarTime(pushed, fields));
  char shown[32];
  // The format is fixed-width with zero padding, so string order equals time order in the
  // comparisons below.
  ASSERT_GT(strftime(shown, sizeof shown, "%Y-%m-%d %H:%M:%S", &fields), 0u);
  EXPECT_GE(std::string(shown), MarketText(before - 60)) << "the push's time reads before the subscription";
  EXPECT_LE(std::string(shown), MarketText(after + 60)) << "the push's time reads after it arrived";
}

TEST_F(MarketSimTest, TheForcedLogoutBroadcastReachesThePushHandlerOnly) {
  QZ_CClientNClass& m = SignedIn();
  std::promise<std::string> text;
  std::atomic<int> quotes{0};
  // Only ask type 10011 texts that ForcedLogoutText accepts reach the promise, still in GBK.
  m.SetPushHandler([&](const Min_Net_MsgBody&, const std::string& p, const int64_t& askType, const int64_t&) {
    std::string gbk;
    if (askType == 10011 && ForcedLogoutText(p, &gbk)) text.set_value(gbk);
    return true;
  });
  m.SetQuotePushHandler([&](const Min_Net_MsgBody&, const std::string&, const int64_t&, const int64_t&) {
    ++quotes;
    return true;
  });
  server->BroadcastForcedLogout("账号在别处登录");
  auto f = text.get_future();
  ASSERT_EQ(f.wait_for(5s), std::future_status::ready);
  // The expected value is the broadcast text converted the same way, from UTF-8 to GBK.
  EXPECT_EQ(f.get(), Utf8ToGbk("账号在别处登录"));
  // No quote handler call means the broadcast went only to the general push handler.
  EXPECT_EQ(quotes, 0);
}

TEST_F(MarketSimTest, StoppingTheServerClosesEverySessionStillOpen) {
  // Plain sockets: the server sees them as sessions as soon as it accepts them.
  boost::asio::io_context io;
  std::vector<boost::asio::ip::tcp::socket> clients;
  for (int i = 0; i < 8; ++i) {
    clients.emplace_back(io);
    clients.back().connect({boost::asio::ip::make_address_v4("127.0.0.1"), server->Port()});
  }
  ASSERT_TRUE(WaitUntil([&] { return server->OpenSessions() == 8; }));
  server->Stop();
  // Checked with no wait, so the count must already be 0 when Stop returns.
  EXPECT_EQ(server->OpenSessions(), 0);
  // Every client sees its connection end.
  for (auto& c : clients) {
    char byte;
    boost::system::error_code ec;
    // read_some blocks until data or an error; a connection the server closed yields an error such
    // as end of file.
    c.read_some(boost::asio::buffer(&byte, 1), ec);
    EXPECT_TRUE(ec);
  }
}

TEST_F(MarketSimTest, DataRequestsBeforeTheSignInAreRefused) {
  Connected();
  // What the login window loads before the sign-in is answered.
  QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_REQ names;
  // The code table and the 1020003 ask are answered before sign-in, even with empty requests.
  EXPECT_EQ(Ask(30001, names.SerializeAsString()).result, 0);
  QZ::QZ_VXN_ASK_STOCKEX_USCQ_REQ actions;
  EXPECT_EQ(Ask(1020003, actions.SerializeAsString()).result, 0);
  // Market data is not, until the connection signs in.
  QZ::QZ_VXN_ASK_KLINE_DAYLINE_REQ day;
  day.set_m_stockid(Code32("SH600519"));
  day.set_m_klinetype(1);
  day.set_m_singlesize(10);
  QZ::QZ_VXN_ASK_TICK_REQ tick;
  tick.set_m_stockid(Code32("SH600519"));
  // Even the unknown ask type 4242 gets the sign-in refusal text, not the unknown-type error. The
  // sign-in check therefore comes before the check on the type.
  for (const auto& [askType, payload] : std::vector<std::pair<int, std::string>>{
           {30006, day.SerializeAsString()}, {30008, tick.SerializeAsString()}, {4242, "x"}}) {
    const Answer refused = Ask(askType, payload);
    EXPECT_NE(refused.result, 0) << askType;
    EXPECT_EQ(refused.payload, "请先登录") << askType;
  }
  // After signing in on the same connection, the requests refused before are answered.
  ASSERT_GT(SignIn("100001", "123456"), 0);
  EXPECT_EQ(Ask(30006, day.SerializeAsString()).result, 0);
  EXPECT_EQ(Ask(30008, tick.SerializeAsString()).result, 0);
}
