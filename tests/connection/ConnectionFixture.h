#pragma once
// Shared pieces of the connection tests: the local market server on an ephemeral port, the request
// layer's timer pool, timings scaled down to milliseconds, and waiting with the one deadline.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MidWare/ProtoBuf/Proto/NetProtoBuf.pb.h"
#include "net/ClientNClass.h"
#include "net/IoServicePool.h"
#include "net/LifetimeToken.h"
#include "net/RequestBuilders.h"
#include "tests/support/Deadline.h"
#include "tools/marketsim/MarketServer.h"

namespace conntest {

using namespace std::chrono_literals;

using krvtest::kHangDeadline;
using krvtest::WaitUntil;

// The product's durations divided by 20 (connect 300 ms, silence 900 ms, beats 50/400 ms,
// reconnect 100 ms, stale 1.5 s, login reparse 100 ms).
inline NetTimings FastTimings() { return NetTimings().Scaled(20); }

inline std::function<bool(const marketsim::ReceivedEntry&)> AskIs(int64_t askType) {
  return [askType](const marketsim::ReceivedEntry& e) { return e.askType == askType; };
}

// Replies that reached a callback, in arrival order.
struct ReplyLog {
  std::mutex mutex;
  std::vector<std::pair<int64_t, uint64_t>> replies;  // ask type, sequence
  std::atomic<int> count{0};
  // A reply still due when a failed wait ends the test must not reach a log that is gone. Last
  // member, so revoked (waiting for a running call) before the rest goes.
  CLifetimeToken token;

  bool OnReply(const Min_Net_MsgBody& header, const std::string&, const int64_t& askType, const int64_t&) {
    std::lock_guard<std::mutex> hold(mutex);
    replies.emplace_back(askType, header.m_lasksequence());
    ++count;
    return true;
  }
  NetMsgCallback Callback() { return NetMsgCallback::Member(&ReplyLog::OnReply, this, &token); }
};

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    marketsim::ServerOptions options;
    options.stocksPerMarket = 100;
    options.pushInterval = 50ms;
    server = std::make_unique<marketsim::MarketServer>(options);
    ASSERT_TRUE(server->Start());
    pool.Start();
  }
  void TearDown() override {
    // The request layer's order: its pool stops before the manager goes.
    pool.Stop();
    manager.reset();
    server.reset();
  }
  QZ_CClientNClass& Manager(const NetTimings& timings = FastTimings()) {
    if (!manager) manager = std::make_unique<QZ_CClientNClass>(5, pool, timings);
    return *manager;
  }
  // A manager connected to the server; waits for the connection.
  QZ_CClientNClass& Connected(const NetTimings& timings = FastTimings()) {
    QZ_CClientNClass& m = Manager(timings);
    m.AddServer("127.0.0.1", server->Port(), "nst");
    EXPECT_TRUE(WaitUntil([&] { return server->OpenSessions() == 1 && m.IsLinkUp(); }));
    return m;
  }
  // Connected and signed in as the demo user: the saved login goes ahead of every request, on this
  // connection and any later one (the server answers no data before the sign-in).
  QZ_CClientNClass& SignedIn(const NetTimings& timings = FastTimings()) {
    const AskRequest login = BuildLoginRequest("100001", "123456", "", "", 5);
    Manager(timings).SetLoginRequest(NetMsgCallback(), login.payload, login.askType);
    return Connected(timings);
  }

  std::unique_ptr<marketsim::MarketServer> server;
  CIoServicePool pool{5};
  std::unique_ptr<QZ_CClientNClass> manager;
};

}  // namespace conntest
