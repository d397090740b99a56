// The connection manager: numbering, queueing, the duplicate rule, reply matching and pushes.
#include <set>

#include "ConnectionFixture.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"

using namespace conntest;

namespace {

std::string DetailAsk(const std::string& code) {
  QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ req;
  std::string field(32, '\0');
  field.replace(0, code.size(), code);
  req.add_m_stockiday(field);
  req.set_m_markettype("CNS");
  return req.SerializeAsString();
}

// Two windows of one class and a second handler of the same class: the duplicate rule compares
// the member function, not the object.
struct Window {
  std::atomic<int> replies{0};
  std::atomic<int> other{0};
  std::atomic<int> pushes{0};
  std::atomic<int> quotes{0};
  CLifetimeToken token;
  bool OnReply(const Min_Net_MsgBody&, const std::string&, const int64_t&, const int64_t&) {
    ++replies;
    return true;
  }
  bool OnOther(const Min_Net_MsgBody&, const std::string&, const int64_t&, const int64_t&) {
    ++other;
    return true;
  }
  bool OnPush(const Min_Net_MsgBody&, const std::string&, const int64_t&, const int64_t&) {
    ++pushes;
    return true;
  }
  bool OnQuote(const Min_Net_MsgBody&, const std::string&, const int64_t&, const int64_t&) {
    ++quotes;
    return true;
  }
  NetMsgCallback Reply() { return NetMsgCallback::Member(&Window::OnReply, this, &token); }
};

}  // namespace

TEST_F(ConnectionTest, TheFirstRequestCarriesSequence1001AndItsReplyComesBackOnce) {
  QZ_CClientNClass& m = Connected();
  server->Script().SetDuplicateReplies(true);
  ReplyLog log, later;
  ASSERT_TRUE(m.SendRequest(DetailAsk("SH600519"), 30002, 0, false, log.Callback()));
  ASSERT_TRUE(server->WaitReceived(AskIs(30002), 1, kHangDeadline));
  EXPECT_EQ(server->Received().back().sequence, 1001u);
  // The second copy of the reply arrives ahead of the reply to a later request on the connection.
  ASSERT_TRUE(m.SendRequest(DetailAsk("SH600000"), 30002, 0, false, later.Callback()));
  ASSERT_TRUE(WaitUntil([&] { return later.count >= 1; }));
  EXPECT_EQ(log.count, 1);
  EXPECT_EQ(log.replies[0], std::make_pair(int64_t(30002), uint64_t(1001)));
  EXPECT_EQ(m.AwaitingCount(), 0u);
}

TEST_F(ConnectionTest, RequestsMadeBeforeAnyServerAreQueuedAndLeaveInOrder) {
  QZ_CClientNClass& m = Manager();
  ReplyLog log;
  for (const char* code : {"SH600000", "SH600001", "SH600002"}) {
    ASSERT_TRUE(m.SendRequest(DetailAsk(code), 30002, 0, false, log.Callback()));
  }
  EXPECT_EQ(m.QueuedCount(), 3u);
  m.AddServer("127.0.0.1", server->Port(), "nst");
  ASSERT_TRUE(WaitUntil([&] { return log.count == 3; }));
  auto got = server->Received();
  std::vector<uint64_t> sequences;
  for (const auto& e : got) {
    if (e.askType == 30002) sequences.push_back(e.sequence);
  }
  EXPECT_EQ(sequences, (std::vector<uint64_t>{1001, 1002, 1003}));
}

// The server holds its replies, so every request stays awaiting while the next one is judged.
TEST_F(ConnectionTest, DuplicateRule) {
  QZ_CClientNClass& m = Connected();
  server->Script().DropReplies(0, -1);
  Window w1, w2;
  const std::string a = DetailAsk("SH600519"), b = DetailAsk("SZ000001"), c = DetailAsk("SH600000");
  ASSERT_TRUE(m.SendRequest(a, 30002, 0, true, w1.Reply()));
  // A twin that may not be dropped blocks nothing.
  ASSERT_TRUE(m.SendRequest(c, 30002, 0, false, w1.Reply()));
  struct Case {
    const char* name;
    std::string payload;
    int askType;
    bool discardable;
    NetMsgCallback callback;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"same payload, same handler of another window", a, 30002, true, w2.Reply(), false},
      {"same payload under another ask type", a, 30006, true, w1.Reply(), false},
      {"not discardable", a, 30002, false, w1.Reply(), true},
      {"other payload", b, 30002, true, w1.Reply(), true},
      {"the pending twin is not discardable", c, 30002, true, w1.Reply(), true},
      {"other handler of the same class", a, 30002, true, NetMsgCallback::Member(&Window::OnOther, &w1), true},
      {"a subscription is never refused", a, ASK_SUBSCRIBENEW_STOCK, true, w1.Reply(), true},
      {"the same subscription again", a, ASK_SUBSCRIBENEW_STOCK, true, w1.Reply(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(m.SendRequest(c.payload, c.askType, 0, c.discardable, c.callback), c.accepted);
  }
}

// The age of a request is read on the program's clock between the two sends: the test brackets them
// with its own readings of the same clock and judges a case only when the bracket decides it (a
// starved test thread makes an attempt inconclusive, never wrong; the next one uses a new payload).
TEST_F(ConnectionTest, AStaleDiscardableRequestNoLongerBlocksItsTwinAndItsLateReplyIsDropped) {
  using Clock = std::chrono::steady_clock;
  NetTimings t = FastTimings();
  t.discardableStale = 300ms;
  const auto replyDelay = 3000ms;  // the first reply comes long after the stale twin left
  t.receiveTimeout = 30s;          // two requests await: no heartbeat keeps the link alive meanwhile
  QZ_CClientNClass& m = Connected(t);
  server->Script().SetReplyDelay(30002, replyDelay);
  bool decided = false;
  for (int attempt = 0; attempt < 5 && !decided; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    Window w;
    const std::string a = DetailAsk("SH60051" + std::to_string(attempt));
    const auto before = Clock::now();
    ASSERT_TRUE(m.SendRequest(a, 30002, 0, true, w.Reply()));
    const auto made = Clock::now();  // the request's own stamp lies between before and made
    const bool twinAccepted = m.SendRequest(a, 30002, 0, true, w.Reply());
    if (Clock::now() - before < t.discardableStale) {
      EXPECT_FALSE(twinAccepted) << "a fresh twin went out";
    }
    while (Clock::now() - made < t.discardableStale + 1ms) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(m.SendRequest(a, 30002, 0, true, w.Reply())) << "a stale request still blocks its twin";
    const bool lateReplyAfterTwin = Clock::now() - before < replyDelay;
    // The replies leave in the order of their requests: once nothing awaits one, the first reply has
    // come back as well.
    ASSERT_TRUE(server->WaitReceived(AskIs(30002), twinAccepted ? 3u : 2u, kHangDeadline));
    ASSERT_TRUE(WaitUntil([&] { return m.AwaitingCount() == 0; }));
    if (twinAccepted || !lateReplyAfterTwin) {
      server->ClearReceived();
      continue;
    }
    // Nothing awaits a reply once it is taken off the table, a moment before its callback runs; the
    // twin's comes after the stale one's, so once it has run the stale one has had its chance.
    ASSERT_TRUE(WaitUntil([&] { return w.replies.load() >= 1; }));
    EXPECT_EQ(w.replies.load(), 1) << "the stale request's late reply reached its window";
    decided = true;
  }
  EXPECT_TRUE(decided) << "no attempt ran within the bounds that decide it";
}

TEST_F(ConnectionTest, PushesAreRoutedByMessageType) {
  QZ_CClientNClass& m = Connected();
  Window w;
  m.SetPushHandler(NetMsgCallback::Member(&Window::OnPush, &w, &w.token));
  m.SetQuotePushHandler(NetMsgCallback::Member(&Window::OnQuote, &w, &w.token));
  struct Case {
    int msgType;
    int pushes;
    int quotes;
  };
  const Case cases[] = {{13, 1, 0}, {9, 1, 1}, {11, 1, 1}, {1, 0, 0}, {10001, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.msgType);
    w.pushes = w.quotes = 0;
    server->PushToAll(10008, c.msgType, "book");
    server->PushToAll(10008, 13, "marker");  // reaches the push handler after the case's entry
    ASSERT_TRUE(WaitUntil([&] { return w.pushes >= c.pushes + 1; }));
    EXPECT_EQ(w.pushes, c.pushes + 1);
    EXPECT_EQ(w.quotes, c.quotes);
  }
}

TEST_F(ConnectionTest, HandlersOfADestroyedOwnerAreNeitherCalledNorKept) {
  QZ_CClientNClass& m = Connected();
  auto w = std::make_unique<Window>();
  std::atomic<int>* pushes = &w->pushes;
  (void)pushes;
  m.SetPushHandler(NetMsgCallback::Member(&Window::OnPush, w.get(), &w->token));
  server->PushToAll(10011, 13, "x");
  ASSERT_TRUE(WaitUntil([&] { return w->pushes == 1; }));
  // A request in flight whose window goes away: its reply must not reach the dead window.
  server->Script().SetReplyDelay(30002, 200ms);
  ASSERT_TRUE(m.SendRequest(DetailAsk("SH600519"), 30002, 0, false, w->Reply()));
  w.reset();  // under ASan, a call into the freed window would be reported
  server->PushToAll(10011, 13, "y");
  ASSERT_TRUE(server->WaitReceived(AskIs(30002), 1, kHangDeadline));
  ASSERT_TRUE(WaitUntil([&] { return m.AwaitingCount() == 0; }));
}

TEST_F(ConnectionTest, RevokingWaitsForACallThatIsRunning) {
  QZ_CClientNClass& m = Connected();
  CLifetimeToken token;
  std::atomic<bool> inside{false}, finished{false};
  auto slow = [&](const Min_Net_MsgBody&, const std::string&, const int64_t&, const int64_t&) {
    inside = true;
    std::this_thread::sleep_for(150ms);
    finished = true;
    return true;
  };
  m.SetPushHandler(NetMsgCallback(slow).WithToken(token));
  server->PushToAll(10011, 13, "x");
  ASSERT_TRUE(WaitUntil([&] { return inside.load(); }));
  token.Revoke();
  EXPECT_TRUE(finished);
}

TEST_F(ConnectionTest, SequenceNumbersStayUniqueUnderManySenders) {
  QZ_CClientNClass& m = Connected();
  ReplyLog log;
  constexpr int kThreads = 8, kEach = 150;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    senders.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        EXPECT_TRUE(m.SendRequest(DetailAsk("SH6" + std::to_string(t * 1000 + i)), 30002, 0, i % 2 == 0,
                                  log.Callback()));
      }
    });
  }
  for (auto& s : senders) s.join();
  ASSERT_TRUE(WaitUntil([&] { return log.count == kThreads * kEach; }));
  std::set<uint64_t> sequences;
  for (const auto& e : server->Received()) {
    if (e.askType == 30002) {
      EXPECT_TRUE(sequences.insert(e.sequence).second) << e.sequence;
    }
  }
  EXPECT_EQ(sequences.size(), size_t(kThreads * kEach));
  std::set<uint64_t> answered;
  for (const auto& r : log.replies) answered.insert(r.second);
  EXPECT_EQ(answered, sequences);
}

TEST_F(ConnectionTest, AddingThreeServersConnectsOnceAndAHostThatDoesNotResolveIsSkipped) {
  QZ_CClientNClass& m = Manager();
  EXPECT_FALSE(m.AddServer("no-such-host.invalid", 9100, "nst"));
  EXPECT_FALSE(m.CurrentServer().has_value());
  EXPECT_TRUE(m.AddServer("127.0.0.1", server->Port(), "nst"));
  EXPECT_TRUE(m.AddServer("127.0.0.1", 1, "nst"));
  EXPECT_TRUE(m.AddServer("localhost", 2, "nst"));
  ASSERT_TRUE(WaitUntil([&] { return server->OpenSessions() == 1; }));
  // A second connection would have been made by now: the first one is up and answers.
  ASSERT_TRUE(WaitUntil([&] { return m.IsLinkUp(); }));
  ReplyLog log;
  ASSERT_TRUE(m.SendRequest(DetailAsk("SH600519"), 30002, 0, false, log.Callback()));
  ASSERT_TRUE(WaitUntil([&] { return log.count == 1; }));
  EXPECT_EQ(server->AcceptedSessions(), 1);
  EXPECT_EQ(m.CurrentServer()->port, server->Port());
}
