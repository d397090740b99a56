#pragma once
// Shared pieces of the request-layer tests: a request layer of its own (timers scaled down), the
// local market server on an ephemeral port, a fresh application folder with the daily log switched
// on, and waiting on conditions with a generous bound.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "MidWare/ProtoBuf/Proto/NetProtoBuf.pb.h"
#include "common/Log.h"
#include "net/ClientAsk.h"
#include "net/ClientNClass.h"
#include "platform/win/Encoding.h"
#include "tests/support/Deadline.h"
#include "tests/support/TempAppDir.h"
#include "tools/marketsim/MarketData.h"
#include "tools/marketsim/MarketServer.h"

namespace asktest {

using namespace std::chrono_literals;

using krvtest::kHangDeadline;
using krvtest::WaitUntil;

inline std::string Utf8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

inline std::function<bool(const marketsim::ReceivedEntry&)> AskIs(int64_t askType) {
  return [askType](const marketsim::ReceivedEntry& e) { return e.askType == askType && e.msgType == 0; };
}

// The replies that reached a test callback, by ask type. Kept on the heap by the fixture so that a
// reply arriving after a test's end writes into live memory.
struct ReplySink {
  std::mutex mutex;
  std::map<int64_t, int> counts;
  std::map<int64_t, std::string> payloads;
  std::map<int64_t, int64_t> results;

  // Written as the pages write their callbacks, with the Windows toolchain's 64-bit integer.
  bool OnReply(const Min_Net_MsgBody& head, const std::string& payload, const __int64& askType, const __int64&) {
    std::lock_guard<std::mutex> hold(mutex);
    ++counts[askType];
    payloads[askType] = payload;
    results[askType] = head.m_lresult();
    return true;
  }
  int Count(int64_t askType) {
    std::lock_guard<std::mutex> hold(mutex);
    return counts[askType];
  }
  NetMsgCallback Callback() { return NetMsgCallback::Member(&ReplySink::OnReply, this); }
};

class ClientAskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitLog();
    marketsim::ServerOptions options;
    options.stocksPerMarket = 100;
    options.pushInterval = 50ms;
    server = std::make_unique<marketsim::MarketServer>(options);
    ASSERT_TRUE(server->Start());
    // Timers scaled down, but not so far that a loaded machine drops the link for silence.
    ask = std::make_unique<CClientAsk>(NetTimings().Scaled(5));
    ask->Start();
  }
  void TearDown() override {
    ask->Shutdown();
    ask.reset();
    server.reset();
  }
  // Connects to the local server and waits until the link is up.
  void Connect() {
    ask->ConnectServer("127.0.0.1:" + std::to_string(server->Port()));
    ASSERT_TRUE(WaitUntil([&] { return ask->GetConnection()->IsLinkUp(); }));
  }
  // Connected and signed in as the demo user ahead of every later request (the server answers no data
  // before the sign-in).
  void SignedIn() {
    Connect();
    ask->AskLogin(NetMsgCallback(), "100001", "123456");
  }
  // The last request of an ask type that reached the server, after waiting for the n-th one.
  marketsim::ReceivedEntry LastReceived(int64_t askType, size_t n = 1) {
    EXPECT_TRUE(server->WaitReceived(AskIs(askType), n, kHangDeadline)) << askType;
    marketsim::ReceivedEntry last;
    for (const auto& e : server->Received())
      if (AskIs(askType)(e)) last = e;
    return last;
  }
  // Everything the daily log holds in the test's application folder.
  std::string Log() const {
    std::string log;
    if (!std::filesystem::exists(dir.file("Logs"))) return log;
    for (const auto& e : std::filesystem::directory_iterator(dir.file("Logs")))
      log += dir.read("Logs/" + e.path().filename().string());
    return log;
  }

  TempAppDir dir;
  std::unique_ptr<marketsim::MarketServer> server;
  std::unique_ptr<CClientAsk> ask;
  std::shared_ptr<ReplySink> sink = std::make_shared<ReplySink>();
};

}  // namespace asktest
