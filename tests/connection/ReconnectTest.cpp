// Heartbeat, failover, re-sending and the replay of the sign-in, against local market servers
// that drop connections on demand.
#include <map>

#include "ConnectionFixture.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_SUBSCRIBENEW_STOCK.pb.h"
#include "tools/marketsim/MarketAccounts.h"

using namespace conntest;

namespace {

std::string DetailAsk(const std::string& code) {
  QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ req;
  req.add_m_stockiday(code);
  return req.SerializeAsString();
}

std::string LoginAsk(const std::string& user, const std::string& password) {
  QZ::QZ_VXN_ASK_ACCMNG_LOGIN_REQ req;
  req.set_m_username(user);
  req.set_m_password(marketsim::Md5Hex(password));
  req.set_m_clienttype(5);
  return req.SerializeAsString();
}

// The link states the status callback reported, in order.
struct StatusLog {
  std::mutex mutex;
  std::vector<int> values;
  // A test may end while the link keeps going down and up: a later report must not reach a log that
  // is gone. Last member, so revoked (waiting for a running call) before the rest goes.
  CLifetimeToken token;
  void Add(int v) {
    std::lock_guard<std::mutex> hold(mutex);
    values.push_back(v);
  }
  int Count(int v) {
    std::lock_guard<std::mutex> hold(mutex);
    return int(std::count(values.begin(), values.end(), v));
  }
  NetStatusCallback Callback() { return NetStatusCallback::Member(&StatusLog::Add, this, &token); }
};

// The ask types a session received, heartbeats left out.
std::vector<int64_t> AsksOfSession(const marketsim::MarketServer& server, int session) {
  std::vector<int64_t> out;
  for (const auto& e : server.Received()) {
    if (e.session == session && e.askType != ASK_HEARTBEAT) out.push_back(e.askType);
  }
  return out;
}

// Sends a request and waits for its reply (any reply, a refusal included): what the manager wrote
// before it has reached the server by then.
void RoundTrip(QZ_CClientNClass& m) {
  ReplyLog probe;
  ASSERT_TRUE(m.SendRequest(DetailAsk("SH600000"), 30002, 0, false, probe.Callback()));
  ASSERT_TRUE(WaitUntil([&] { return probe.count == 1; }));
}

std::vector<std::chrono::steady_clock::time_point> HeartbeatArrivals(const marketsim::MarketServer& server) {
  std::vector<std::chrono::steady_clock::time_point> at;
  for (const auto& e : server.Received()) {
    if (e.askType != ASK_HEARTBEAT) continue;
    at.push_back(e.at);
    EXPECT_EQ(e.msgType, NET_MSGTYPE_HEARTBEAT);
    EXPECT_EQ(e.sequence, 1000u);  // one frame, built once
  }
  return at;
}

}  // namespace

// The times of heartbeats are checked against a cause the test stamps before it (the connection's
// start): a beat can reach the server no sooner than its delays after that, however late a busy
// machine runs it. Gaps between two arrivals would measure the machine, not the program.
TEST_F(ConnectionTest, HeartbeatsLeaveAfterTheFirstDelayThenAtTheInterval) {
  const NetTimings t = FastTimings();
  const auto start = std::chrono::steady_clock::now();
  Connected(t);
  ASSERT_TRUE(server->WaitReceived(AskIs(ASK_HEARTBEAT), 5, kHangDeadline));
  const auto at = HeartbeatArrivals(*server);
  ASSERT_GE(at.size(), 5u);
  for (std::size_t k = 0; k < at.size(); ++k) {
    EXPECT_GE(at[k] - start, t.heartbeatFirst + t.heartbeatInterval * int(k)) << "beat " << k << " came early";
  }
}

// The first beat waits the first delay, not the interval: with an interval beyond any wait, it comes.
TEST_F(ConnectionTest, TheFirstHeartbeatWaitsOnlyTheFirstDelay) {
  NetTimings t = FastTimings();
  t.heartbeatInterval = std::chrono::hours(1);
  t.receiveTimeout = std::chrono::hours(1);  // the silence after the first beat ends nothing
  Connected(t);
  EXPECT_TRUE(server->WaitReceived(AskIs(ASK_HEARTBEAT), 1, kHangDeadline));
}

// While two requests await replies the link stays silent until the program's own silence time-out
// ends it, some heartbeat intervals later: no beat left in all that time.
TEST_F(ConnectionTest, NoHeartbeatWhileTwoRequestsAwaitReplies) {
  NetTimings t = FastTimings();
  t.receiveTimeout = t.heartbeatInterval * 5;
  QZ_CClientNClass& m = Connected(t);
  StatusLog status;
  m.SetConnectStatusCallback(status.Callback());
  ASSERT_TRUE(server->WaitReceived(AskIs(ASK_HEARTBEAT), 1, kHangDeadline));
  server->Script().DropReplies(30002, -1);
  ReplyLog log;
  m.SendRequest(DetailAsk("SH600000"), 30002, 0, false, log.Callback());
  m.SendRequest(DetailAsk("SH600001"), 30002, 0, false, log.Callback());
  ASSERT_TRUE(server->WaitReceived(AskIs(30002), 2, kHangDeadline));
  const auto beatsBefore = server->ReceivedCount(AskIs(ASK_HEARTBEAT));
  // A beat (answered, so the link would live on) or the silence time-out, whichever comes first.
  ASSERT_TRUE(WaitUntil([&] {
    return status.Count(NET_STATUS_LOST) >= 1 || server->ReceivedCount(AskIs(ASK_HEARTBEAT)) > beatsBefore;
  }));
  std::size_t beatsInSession1 = 0;
  for (const auto& e : server->Received()) {
    if (e.askType == ASK_HEARTBEAT && e.session == 1) ++beatsInSession1;
  }
  EXPECT_EQ(beatsInSession1, beatsBefore);
  EXPECT_EQ(status.Count(NET_STATUS_LOST), 1);
}

TEST_F(ConnectionTest, AnsweredHeartbeatsKeepTheLinkAndUnansweredOnesLetItGo) {
  NetTimings t = FastTimings();
  t.heartbeatFirst = 20ms;
  t.heartbeatInterval = 100ms;
  t.receiveTimeout = 1500ms;
  QZ_CClientNClass& m = Connected(t);
  StatusLog status;
  m.SetConnectStatusCallback(status.Callback());
  // Sixteen beats span more than the silence time-out on the program's own timers.
  ASSERT_GT(t.heartbeatFirst + t.heartbeatInterval * 15, t.receiveTimeout);
  ASSERT_TRUE(server->WaitReceived(AskIs(ASK_HEARTBEAT), 16, kHangDeadline));
  EXPECT_EQ(status.Count(NET_STATUS_LOST), 0);
  EXPECT_EQ(server->AcceptedSessions(), 1);
  server->Script().SetAnswerHeartbeats(false);
  ASSERT_TRUE(WaitUntil([&] { return status.Count(NET_STATUS_LOST) >= 1; }));
  ASSERT_TRUE(WaitUntil([&] { return status.Count(NET_STATUS_CONNECTED) >= 1; }));
  EXPECT_TRUE(WaitUntil([&] { return server->AcceptedSessions() >= 2; }));
}

TEST_F(ConnectionTest, FailoverMovesTheLastServerToTheFront) {
  marketsim::ServerOptions options;
  options.stocksPerMarket = 50;
  marketsim::MarketServer s2(options), s3(options);
  ASSERT_TRUE(s2.Start());
  ASSERT_TRUE(s3.Start());
  marketsim::MarketServer* servers[] = {server.get(), &s2, &s3};
  QZ_CClientNClass& m = Manager();
  for (auto* s : servers) m.AddServer("127.0.0.1", s->Port(), "nst");
  // Expected order: S1, then S3, S2, S1, S3.
  const int order[] = {0, 2, 1, 0, 2};
  int accepted[3] = {0, 0, 0};
  for (int step : order) {
    ASSERT_TRUE(WaitUntil([&] { return servers[step]->AcceptedSessions() == accepted[step] + 1; })) << step;
    ++accepted[step];
    for (int i = 0; i < 3; ++i) EXPECT_EQ(servers[i]->AcceptedSessions(), accepted[i]) << "server " << i;
    EXPECT_EQ(m.CurrentServer()->port, servers[step]->Port());
    ASSERT_TRUE(WaitUntil([&] { return servers[step]->OpenSessions() == 1; }));
    servers[step]->CloseAll();
  }
}

TEST_F(ConnectionTest, AfterALossOnlyNonDiscardableRequestsAreWrittenAgainWithTheirOldSequence) {
  QZ_CClientNClass& m = Connected();
  server->Script().DropReplies(30002, -1);
  ReplyLog kept, dropped;
  ASSERT_TRUE(m.SendRequest(DetailAsk("SH600519"), 30002, 0, false, kept.Callback()));
  ASSERT_TRUE(m.SendRequest(DetailAsk("SZ000001"), 30002, 0, true, dropped.Callback()));
  ASSERT_TRUE(server->WaitReceived(AskIs(30002), 2, kHangDeadline));
  const auto first = server->Received();
  server->Script().DropReplies(30002, 0);
  server->ClearReceived();
  server->CloseAll();
  ASSERT_TRUE(WaitUntil([&] { return kept.count == 1; }));
  // A later request's reply: whatever was written again before it has been answered by then.
  RoundTrip(m);
  EXPECT_EQ(kept.count, 1);
  EXPECT_EQ(dropped.count, 0);
  auto again = server->Received();
  std::vector<uint64_t> resent;
  for (const auto& e : again) {
    if (e.askType == 30002) resent.push_back(e.sequence);
  }
  ASSERT_EQ(resent.size(), 2u);  // the kept request, then the later one
  uint64_t keptSequence = 0;
  for (const auto& e : first) {
    if (e.askType == 30002 && e.discard == 0) keptSequence = e.sequence;
  }
  EXPECT_EQ(resent[0], keptSequence);
  EXPECT_EQ(m.AwaitingCount(), 0u);
}

TEST_F(ConnectionTest, StatusGoesLostReconnectingConnected) {
  QZ_CClientNClass& m = Connected();
  StatusLog status;
  m.SetConnectStatusCallback(status.Callback());
  server->CloseAll();
  ASSERT_TRUE(WaitUntil([&] { return status.Count(NET_STATUS_CONNECTED) == 1; }));
  std::lock_guard<std::mutex> hold(status.mutex);
  EXPECT_EQ(status.values, (std::vector<int>{NET_STATUS_LOST, NET_STATUS_RECONNECTING, NET_STATUS_CONNECTED}));
}

// The next connection is made no sooner than the reconnect delay after the loss, which comes after
// the test stamped the drop: the first frame of the new session cannot reach the server before that.
TEST_F(ConnectionTest, AfterALossTheNextConnectionWaitsTheReconnectDelay) {
  NetTimings t = FastTimings();
  t.reconnectDelay = 300ms;
  QZ_CClientNClass& m = Connected(t);
  m.SetLoginRequest(nullptr, LoginAsk("100001", "123456"), 1050001);
  for (int drop = 0; drop < 3; ++drop) {
    SCOPED_TRACE("drop " + std::to_string(drop));
    ASSERT_TRUE(WaitUntil([&] { return server->OpenSessions() == 1; }));
    const auto dropped = std::chrono::steady_clock::now();
    server->CloseAll();
    const int session = drop + 2;
    ASSERT_TRUE(server->WaitReceived([session](const marketsim::ReceivedEntry& e) { return e.session == session; },
                                     1, kHangDeadline));
    for (const auto& e : server->Received()) {
      if (e.session != session) continue;
      EXPECT_GE(e.at - dropped, t.reconnectDelay) << "the new connection came early";
      break;
    }
  }
}

// After a reconnect the sign-in leaves first, then what the status callback sends (the
// re-subscription), then the requests that were waiting for replies.
TEST_F(ConnectionTest, AfterAReconnectSignInThenSubscriptionThenResentRequests) {
  QZ_CClientNClass& m = Connected();
  const std::string login = LoginAsk("100001", "123456");
  m.SetLoginRequest(nullptr, login, 1050001);
  ReplyLog log;
  m.SendRequest(login, 1050001, 0, false, log.Callback());
  ASSERT_TRUE(WaitUntil([&] { return log.count == 1; }));
  server->Script().DropReplies(30002, -1);
  for (const char* code : {"SH600000", "SH600001", "SH600002"}) {
    m.SendRequest(DetailAsk(code), 30002, 0, false, log.Callback());
  }
  ASSERT_TRUE(server->WaitReceived(AskIs(30002), 3, kHangDeadline));
  server->Script().DropReplies(30002, 0);
  QZ::QZ_VXN_ASK_SUBSCRIBENEW_STOCK_REQ sub;
  sub.add_m_stockid(std::string("SH600519").append(24, '\0'));
  const std::string subscription = sub.SerializeAsString();
  // Revoked before the subscription and the log go: a reconnect after an early end sends nothing.
  CLifetimeToken statusToken;
  const NetStatusCallback resubscribe = [&](int v) {
    if (v == NET_STATUS_CONNECTED) m.SendRequest(subscription, 20003, 0, true, log.Callback());
  };
  m.SetConnectStatusCallback(resubscribe.WithToken(statusToken));
  server->CloseAll();
  // The first sign-in, the subscription and the three re-sent requests; the replayed sign-in's
  // reply goes to the manager's own watcher.
  ASSERT_TRUE(WaitUntil([&] { return log.count == 1 + 1 + 3; }));
  const int second = server->Received().back().session;
  EXPECT_EQ(AsksOfSession(*server, second), (std::vector<int64_t>{1050001, 20003, 30002, 30002, 30002}));
}

TEST_F(ConnectionTest, ARefusedReplayedSignInIsRetriedThreeTimesThenReported) {
  QZ_CClientNClass& m = Connected();
  std::atomic<int> failed{0};
  m.SetLoginFailedCallback([&] { ++failed; });
  const std::string login = LoginAsk("100001", "123456");
  m.SetLoginRequest(nullptr, login, 1050001);
  ReplyLog log;
  m.SendRequest(login, 1050001, 0, false, log.Callback());
  ASSERT_TRUE(WaitUntil([&] { return log.count == 1; }));

  server->Script().SetLoginError(5);
  server->ClearReceived();
  server->CloseAll();
  ASSERT_TRUE(WaitUntil([&] { return failed == 1; }));
  RoundTrip(m);  // a fifth sign-in would have reached the server ahead of it
  EXPECT_EQ(server->ReceivedCount(AskIs(1050001)), 4u);  // the replay and three retries
  EXPECT_EQ(m.LoginFailureCount(), 4);

  // A successful replay does not reset the count: the next refusal is reported at once.
  server->Script().SetLoginError(0);
  server->ClearReceived();
  server->CloseAll();
  ASSERT_TRUE(server->WaitReceived(AskIs(1050001), 1, kHangDeadline));
  ASSERT_TRUE(WaitUntil([&] { return m.AwaitingCount() == 0; }));
  EXPECT_EQ(m.LoginFailureCount(), 4);
  server->Script().SetLoginError(5);
  server->ClearReceived();
  server->CloseAll();
  ASSERT_TRUE(WaitUntil([&] { return failed == 2; }));
  RoundTrip(m);
  EXPECT_EQ(server->ReceivedCount(AskIs(1050001)), 1u);
  // The replies to replayed sign-ins never reach the login window's callback.
  EXPECT_EQ(log.count, 1);
}

// Replay k (after the one every connection starts with) leaves no sooner than k-1 intervals after
// the first garbage reply, which comes after the test stamped the drop that caused it: a replay
// count checked against that anchor, never a gap between two arrivals at the server.
TEST_F(ConnectionTest, AnUnparsableSignInReplyIsReplayedAtMostOncePerInterval) {
  NetTimings t = FastTimings();
  t.loginReparseInterval = 200ms;
  QZ_CClientNClass& m = Connected(t);
  const std::string login = LoginAsk("100001", "123456");
  m.SetLoginRequest(nullptr, login, 1050001);
  server->Script().SetLoginReplyGarbage(true);
  server->ClearReceived();
  const auto dropped = std::chrono::steady_clock::now();
  server->CloseAll();
  ASSERT_TRUE(server->WaitReceived(AskIs(1050001), 6, kHangDeadline));
  std::vector<std::chrono::steady_clock::time_point> at;
  for (const auto& e : server->Received()) {
    if (e.askType == 1050001) at.push_back(e.at);
  }
  ASSERT_GE(at.size(), 6u);
  for (std::size_t k = 2; k < at.size(); ++k) {
    EXPECT_GE(at[k] - dropped, t.loginReparseInterval * int(k - 1)) << "replay " << k << " of " << at.size();
  }
  EXPECT_EQ(m.LoginFailureCount(), 0);
}

// Requests made while a connection comes up must not reach the new session ahead of its sign-in
// (the server refuses them). Several threads keep asking across many drops; every session the
// server saw starts with the sign-in.
TEST_F(ConnectionTest, NoRequestReachesANewConnectionAheadOfItsSignIn) {
  NetTimings t = FastTimings();
  t.reconnectDelay = 2ms;
  t.receiveTimeout = 10s;
  QZ_CClientNClass& m = Manager(t);
  const std::string login = LoginAsk("100001", "123456");
  m.SetLoginRequest(nullptr, login, 1050001);
  m.AddServer("127.0.0.1", server->Port(), "nst");
  ASSERT_TRUE(WaitUntil([&] { return m.IsLinkUp(); }));

  // A refresh asked the moment the new connection is accepted, before the link reports itself up,
  // with nothing queued: only the manager's own order can keep it behind the sign-in.
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    int made = 0;
    while (!stop) {
      if (server->OpenSessions() == 1 && !m.IsLinkUp() && m.QueuedCount() == 0) {
        QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ req;
        req.add_m_stockiday("SH600000");
        req.set_m_markettype(std::to_string(made++));
        m.SendRequest(req.SerializeAsString(), 30002, 0, true, nullptr);
      } else {
        std::this_thread::yield();
      }
    }
  });
  for (int drop = 0; drop < 100; ++drop) {
    ASSERT_TRUE(WaitUntil([&] { return server->OpenSessions() == 1 && m.IsLinkUp(); })) << "drop " << drop;
    server->CloseAll();
    ASSERT_TRUE(WaitUntil([&] { return server->AcceptedSessions() >= drop + 2; })) << "drop " << drop;
  }
  stop = true;
  sender.join();

  std::map<int, int64_t> firstAsk;  // session -> its first ask type, heartbeats left out
  for (const auto& e : server->Received()) {
    if (e.askType != ASK_HEARTBEAT) firstAsk.emplace(e.session, e.askType);
  }
  int early = 0;
  for (const auto& [session, askType] : firstAsk) {
    if (askType != 1050001) ++early;
  }
  EXPECT_EQ(early, 0) << "of " << firstAsk.size() << " sessions";
}
