// Requests per second and round-trip times through the local market server on loopback, with one
// and with eight sending threads; and the cost of SendRequest while 5,000 requests are pending.
// The one-thread round trip is set against a plain blocking socket doing the same exchange with the
// same server: the request frame written, the reply frame read, inflated when compressed and its
// envelope parsed. Both count the CPU time of the whole process (the server runs inside it too);
// the ratio is printed from the medians of interleaved repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "bench/support/RatioReporter.h"
#include "net/ClientNClass.h"
#include "net/FrameCodec.h"
#include "net/NetFrameHeader.h"
#include "net/NetPack.h"
#include "net/RequestBuilders.h"
#include "net/IoServicePool.h"
#include "tools/marketsim/MarketServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// One server, one timer pool and one connected manager for the whole run.
struct Rig {
  marketsim::MarketServer server{[] {
    marketsim::ServerOptions o;
    o.stocksPerMarket = 200;
    return o;
  }()};
  CIoServicePool pool{5};
  std::unique_ptr<QZ_CClientNClass> manager;

  Rig() {
    server.Start();
    pool.Start();
    manager = std::make_unique<QZ_CClientNClass>(5, pool);
    // Signed in ahead of every request, as the terminal is: the server answers no data before.
    const AskRequest login = BuildLoginRequest("100001", "123456", "", "", 5);
    manager->SetLoginRequest(NetMsgCallback(), login.payload, login.askType);
    manager->AddServer("127.0.0.1", server.Port(), "nst");
    while (!manager->IsLinkUp()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Rig() {
    pool.Stop();
    manager.reset();
  }
};

Rig& TheRig() {
  static Rig rig;
  return rig;
}

std::string Ask(int n) {
  QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ req;
  req.add_m_stockiday("SH600519");
  req.set_m_markettype(std::to_string(n));
  return req.SerializeAsString();
}

// Each sending thread keeps one request in flight and times it from send to callback.
void RoundTrip(benchmark::State& state) {
  Rig& rig = TheRig();
  std::mutex m;
  std::condition_variable cv;
  bool answered = false;
  std::vector<double> micros;
  int n = 0;
  for (auto _ : state) {
    answered = false;
    const auto sent = Clock::now();
    rig.manager->SendRequest(Ask(n++), 30002, 0, false,
                             [&](const Min_Net_MsgBody&, const std::string&, const int64_t&, const int64_t&) {
                               std::lock_guard<std::mutex> hold(m);
                               answered = true;
                               cv.notify_one();
                               return true;
                             });
    std::unique_lock<std::mutex> hold(m);
    cv.wait(hold, [&] { return answered; });
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
  }
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["requests_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(RoundTrip)->Threads(1)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(RoundTrip)->Threads(8)->UseRealTime();

bool ReadAll(int fd, char* out, size_t size) {
  while (size > 0) {
    const ssize_t got = ::read(fd, out, size);
    if (got <= 0) return false;
    out += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

// The same exchange over one blocking socket: write the request's frame, read the reply's frame,
// inflate it when it says so, parse the envelope.
void PlainSocketRoundTrip(benchmark::State& state) {
  Rig& rig = TheRig();
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(rig.server.Port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    state.SkipWithError("no connection to the local market server");
    ::close(fd);
    return;
  }
  std::string body, inflated;
  unsigned char header[kFrameHeaderSize];
  int n = 0;
  for (auto _ : state) {
    Min_Net_MsgBody head;
    InitMsgBody(head, 0, 30002, 0, ++n);
    std::string envelope, frame;
    BuildEnvelope(envelope, head, Ask(n));
    EncodeFrame(envelope, 5, frame);
    if (::write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()) ||
        !ReadAll(fd, reinterpret_cast<char*>(header), sizeof header)) {
      state.SkipWithError("the exchange broke off");
      break;
    }
    const NetFrameHeader h = ReadFrameHeader(header);
    body.resize(h.wireLength);
    if (!ReadAll(fd, body.data(), body.size())) {
      state.SkipWithError("the exchange broke off");
      break;
    }
    QZ::QZ_Net_Pack reply;
    if (h.compressFlag == kFrameFlagZlib) {
      uLongf size = h.uncompressedLength;
      inflated.resize(size);
      uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size, reinterpret_cast<const Bytef*>(body.data()),
                 body.size());
      reply.ParseFromArray(inflated.data(), static_cast<int>(size));
    } else {
      reply.ParseFromString(body);
    }
    benchmark::DoNotOptimize(reply.m_net_pack_size());
  }
  ::close(fd);
}
BENCHMARK(PlainSocketRoundTrip)->MeasureProcessCPUTime()->UseRealTime();

// SendRequest of a discardable request while 5,000 others are pending (queued before any server is
// known): the duplicate scan walks them all.
void SendWithPending(benchmark::State& state) {
  CIoServicePool pool(5);
  pool.Start();
  {
    QZ_CClientNClass manager(5, pool);
    for (int i = 0; i < 5000; ++i) manager.SendRequest(Ask(i), 30002, 0, true, nullptr);
    int n = 5000;
    for (auto _ : state) {
      benchmark::DoNotOptimize(manager.SendRequest(Ask(n++), 30002, 0, true, nullptr));
    }
    state.counters["pending"] = double(manager.QueuedCount() + manager.AwaitingCount());
    pool.Stop();
  }
}
BENCHMARK(SendWithPending)->Iterations(2000);

}  // namespace

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(
      argc, argv, [] { TheRig(); },
      [](const krvbench::RatioReporter& times) {
        if (const auto ratio = times.Ratio("RoundTrip", "PlainSocketRoundTrip"))
          std::printf("round trip through the connection manager / plain blocking socket: %.2f\n", *ratio);
      });
}
