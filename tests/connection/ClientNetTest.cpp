// The I/O service pool and one TCP connection, against the local market server.
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <future>
#include <set>

#include "ConnectionFixture.h"
#include "net/ClientNet.h"
#include "net/FrameCodec.h"

using namespace conntest;
namespace asio = boost::asio;

TEST(IoServicePool, StartTwiceStartsTheThreadsOnceAndStopJoinsThem) {
  CIoServicePool pool(3);
  pool.Start();
  pool.Start();
  std::mutex m;
  std::set<std::thread::id> ids;
  std::atomic<int> done{0};
  for (int i = 0; i < 60; ++i) {
    asio::post(pool.GetIoService(), [&] {
      std::this_thread::sleep_for(1ms);
      std::lock_guard<std::mutex> hold(m);
      ids.insert(std::this_thread::get_id());
      ++done;
    });
  }
  ASSERT_TRUE(WaitUntil([&] { return done == 60; }));
  EXPECT_LE(ids.size(), 3u);
  pool.Stop();
  pool.Stop();
}

TEST(IoServicePool, AnUnstartedPoolRunsNothingAndStopsAtOnce) {
  CIoServicePool pool(2);
  std::atomic<bool> fired{false};
  asio::steady_timer timer(pool.GetIoService(), 1ms);
  timer.async_wait([&](const boost::system::error_code&) { fired = true; });
  // A started pool runs a later timer: by then the first one had its chance to fire.
  CIoServicePool other(1);
  other.Start();
  std::atomic<bool> later{false};
  asio::steady_timer laterTimer(other.GetIoService(), 2ms);
  laterTimer.async_wait([&](const boost::system::error_code&) { later = true; });
  ASSERT_TRUE(WaitUntil([&] { return later.load(); }));
  other.Stop();
  EXPECT_FALSE(fired);
  // Stopping waits for no thread: it returns (a hang is reported here, not by the runner).
  auto stopped = std::async(std::launch::async, [&] { pool.Stop(); });
  ASSERT_EQ(stopped.wait_for(kHangDeadline), std::future_status::ready);
  EXPECT_FALSE(fired);
}

namespace {

// What the connection reports, kept on the heap: the connection's handlers may still run on the
// pool's thread after a test's locals are gone, until the fixture stops the pool.
struct ProbeState {
  std::mutex mutex;
  std::vector<std::string> messages;
  std::atomic<int> closed{0};
  std::atomic<int> readyFirst{0};
  std::atomic<int> readyAfterWrite{0};
  std::function<void(bool)> onReady;
  std::chrono::steady_clock::time_point closedAt;
};

// The owner side of one connection: records what the connection reports.
struct Probe {
  std::shared_ptr<ProbeState> state = std::make_shared<ProbeState>();
  std::mutex& mutex = state->mutex;
  std::atomic<int>& closed = state->closed;
  std::atomic<int>& readyFirst = state->readyFirst;
  std::atomic<int>& readyAfterWrite = state->readyAfterWrite;
  std::function<void(bool)>& onReady = state->onReady;
  std::chrono::steady_clock::time_point& closedAt = state->closedAt;

  std::shared_ptr<QZ_CClientNet> Make(CIoServicePool& pool, uint16_t port, const NetTimings& t = FastTimings()) {
    boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address_v4("127.0.0.1"), port);
    std::shared_ptr<ProbeState> s = state;
    return std::make_shared<QZ_CClientNet>(
        pool, endpoint, 5,
        [s](std::vector<Net_Pack>& entries) {
          std::lock_guard<std::mutex> hold(s->mutex);
          for (const auto& entry : entries) s->messages.push_back(entry.m_msg());
          return true;
        },
        [s](bool first) {
          ++(first ? s->readyFirst : s->readyAfterWrite);
          if (s->onReady) s->onReady(first);
          return true;
        },
        [s](const boost::system::error_code&) {
          s->closedAt = std::chrono::steady_clock::now();
          ++s->closed;
        },
        nullptr, t);
  }
  // The inner messages (m_Msg) of the entries received so far.
  std::vector<std::string> Messages() {
    std::lock_guard<std::mutex> hold(state->mutex);
    return state->messages;
  }
};

// A listening socket whose accept queue is full: further connects get no answer.
struct SilentListener {
  int listener = -1;
  std::vector<int> fillers;
  uint16_t port = 0;
  SilentListener() {
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener, 0);
    socklen_t len = sizeof addr;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    for (int i = 0; i < 4; ++i) {
      int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
      fillers.push_back(fd);
    }
    // The queue is full once a filler's connect has completed: the ones after it get no answer.
    EXPECT_TRUE(WaitUntil([this] {
      for (int fd : fillers) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT)) return true;
      }
      return false;
    }));
  }
  ~SilentListener() {
    for (int fd : fillers) ::close(fd);
    ::close(listener);
  }
};

std::string Envelope(const std::string& message, uint64_t sequence = 7) {
  QZ::QZ_Net_Pack pack;
  auto& entry = (*pack.mutable_m_net_pack())[0];
  entry.mutable_m_msgbody()->set_m_lasktype(30002);
  entry.mutable_m_msgbody()->set_m_lasksequence(sequence);
  entry.set_m_msg(message);
  return pack.SerializeAsString();
}

// A well-formed frame whose body is no envelope.
std::string GarbageEnvelopeFrame() {
  std::string frame;
  EncodeFrame("\xff\xff\xff\xff", 0, frame);
  return frame;
}

// Runs a marker through the pool's one thread and waits for it: what was queued there before has run.
void DrainPool(CIoServicePool& pool) {
  std::atomic<bool> ran{false};
  asio::post(pool.GetIoService(), [&] { ran = true; });
  ASSERT_TRUE(WaitUntil([&] { return ran.load(); }));
}

class ClientNetTest : public ConnectionTest {
 protected:
  CIoServicePool netPool{1};
  void SetUp() override {
    ConnectionTest::SetUp();
    netPool.Start();
  }
  void TearDown() override {
    netPool.Stop();
    ConnectionTest::TearDown();
  }
};

}  // namespace

TEST_F(ClientNetTest, AConnectThatGetsNoAnswerClosesAfterTheConnectTimeout) {
  SilentListener silent;
  Probe probe;
  const NetTimings t = FastTimings();
  auto conn = probe.Make(netPool, silent.port, t);
  // Taken before the attempt starts: the close can come no sooner than the time-out after it,
  // however late a busy machine runs it.
  const auto start = std::chrono::steady_clock::now();
  conn->Connect();
  ASSERT_TRUE(WaitUntil([&] { return probe.closed > 0; }));
  EXPECT_GE(probe.closedAt - start, t.connectTimeout - 20ms);
  DrainPool(netPool);  // a second report would have been handled by now
  EXPECT_EQ(probe.closed, 1);
  EXPECT_EQ(probe.readyFirst, 0);
}

TEST_F(ClientNetTest, ASilentServerIsLeftAfterTheReceiveTimeout) {
  Probe probe;
  const NetTimings t = FastTimings();
  auto conn = probe.Make(netPool, server->Port(), t);
  // Taken before the connection starts (not when the test sees it up, which a busy machine delays):
  // the silence is measured from no earlier than this.
  const auto start = std::chrono::steady_clock::now();
  conn->Connect();
  ASSERT_TRUE(WaitUntil([&] { return probe.readyFirst == 1; }));
  ASSERT_TRUE(WaitUntil([&] { return probe.closed > 0; }));
  EXPECT_GE(probe.closedAt - start, t.receiveTimeout - 20ms);
  EXPECT_FALSE(conn->IsConnected());
  EXPECT_FALSE(conn->Send("x", 1));
}

TEST_F(ClientNetTest, OnlyOneWriteIsInFlight) {
  Probe probe;
  std::atomic<int> first{-1}, second{-1};
  const std::string a = Envelope("first", 1), b = Envelope("second", 2);
  std::shared_ptr<QZ_CClientNet> conn = probe.Make(netPool, server->Port());
  // On the connection's own thread no write can complete between the two calls.
  probe.onReady = [&](bool up) {
    if (!up) return;
    first = conn->Send(a.data(), int(a.size()));
    second = conn->Send(b.data(), int(b.size()));
  };
  conn->Connect();
  ASSERT_TRUE(WaitUntil([&] { return probe.readyAfterWrite == 1; }));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_FALSE(conn->Send(nullptr, 3));
  EXPECT_FALSE(conn->Send(b.data(), 0));
  EXPECT_TRUE(conn->Send(b.data(), int(b.size())));
  ASSERT_TRUE(server->WaitReceived(AskIs(30002), 2, kHangDeadline));
  auto got = server->Received();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].payload, "first");
  EXPECT_EQ(got[1].payload, "second");
  conn->Close();
}

TEST_F(ClientNetTest, LargeBodiesAreCompressedAndArriveIntact) {
  Probe probe;
  auto conn = probe.Make(netPool, server->Port());
  conn->Connect();
  ASSERT_TRUE(WaitUntil([&] { return probe.readyFirst == 1; }));
  std::string big(5000, 'k');
  for (std::size_t i = 0; i < big.size(); i += 7) big[i] = char('a' + i % 26);
  const std::string frame = Envelope(big);
  ASSERT_TRUE(conn->Send(frame.data(), int(frame.size())));
  ASSERT_TRUE(server->WaitReceived(AskIs(30002), 1, kHangDeadline));
  EXPECT_EQ(server->Received()[0].payload, big);
  conn->Close();
}

// Frames that are dropped keep the connection open; frames that break the stream close it.
TEST_F(ClientNetTest, BadFramesAreDroppedOrCloseTheConnectionAsTheirKindDemands) {
  struct Case {
    const char* name;
    std::function<void(marketsim::MarketServer&)> inject;
    bool closes;
  };
  const std::vector<Case> cases = {
      {"compression flag 2", [](auto& s) { s.SendEntryToAll(30002, 1, 1, "flag two", 2); }, false},
      {"zlib that does not inflate", [](auto& s) { s.SendBadZlibToAll(); }, false},
      {"envelope that does not parse", [](auto& s) { s.SendRawToAll(GarbageEnvelopeFrame()); }, false},
      {"bad magic", [](auto& s) { s.SendBadMagicToAll(); }, true},
      {"oversize frame", [](auto& s) { s.SendOversizeToAll(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Probe probe;
    auto conn = probe.Make(netPool, server->Port());
    conn->Connect();
    ASSERT_TRUE(WaitUntil([&] { return probe.readyFirst == 1 && server->OpenSessions() == 1; }));
    c.inject(*server);
    server->SendEntryToAll(30002, 1, 2, "after", 0);
    if (c.closes) {
      ASSERT_TRUE(WaitUntil([&] { return probe.closed == 1; }));
      for (const auto& m : probe.Messages()) EXPECT_NE(m, "after");
    } else {
      ASSERT_TRUE(WaitUntil([&] {
        auto m = probe.Messages();
        return std::find(m.begin(), m.end(), "after") != m.end();
      }));
      for (const auto& m : probe.Messages()) EXPECT_NE(m, "flag two");
      EXPECT_TRUE(conn->IsConnected());
    }
    conn->Close();
    ASSERT_TRUE(WaitUntil([&] { return server->OpenSessions() == 0; }));
  }
}

TEST_F(ClientNetTest, FragmentedFramesAreReassembled) {
  Probe probe;
  auto conn = probe.Make(netPool, server->Port());
  conn->Connect();
  ASSERT_TRUE(WaitUntil([&] { return probe.readyFirst == 1 && server->OpenSessions() == 1; }));
  server->Script().SetFragmentSize(5);
  const std::string large(3000, 'q');  // compressed on the way
  server->SendEntryToAll(30002, 1, 1, "small", 0);
  server->PushToAll(30006, 1, large);
  ASSERT_TRUE(WaitUntil([&] { return probe.Messages().size() == 2; }));
  EXPECT_EQ(probe.Messages()[0], "small");
  EXPECT_EQ(probe.Messages()[1], large);
  conn->Close();
}

TEST_F(ClientNetTest, CloseFromOutsideReportsNothing) {
  Probe probe;
  auto conn = probe.Make(netPool, server->Port());
  conn->Connect();
  ASSERT_TRUE(WaitUntil([&] { return probe.readyFirst == 1; }));
  conn->Close();
  conn->Close();
  DrainPool(netPool);  // the close's handlers have run
  EXPECT_EQ(probe.closed, 0);
  EXPECT_FALSE(conn->IsConnected());
}
