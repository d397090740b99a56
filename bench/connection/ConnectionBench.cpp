// Requests per second and round-trip times through the local market server on loopback, with one
// and with eight sending threads; and the cost of SendRequest while 5,000 requests are pending.
// The one-thread round trip is set against a plain blocking socket doing the same exchange with the
// same server: signed in first as the manager is, the request frame written, the reply frame read,
// inflated when compressed and its envelope parsed. Before timing, the baseline checks that its reply
// is the manager's byte for byte (the server's clock is held still for that), so that both do the
// same job. Both count the CPU time of the whole process (the server runs inside it too); the ratio
// is printed from the medians of interleaved repetitions.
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
#include <cstdlib>
#include <ctime>
#include <string>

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
    // One answer time for the whole run: the same request gets the same reply bytes whichever way
    // it is sent, which the baseline's check relies on.
    server.Script().SetAnswerTime(std::time(nullptr));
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

// One request through the connected manager; the reply's result and payload.
struct Answer {
  int result = -1;
  std::string payload;
};
Answer AskThroughManager(Rig& rig, const std::string& payload) {
  std::mutex m;
  std::condition_variable cv;
  bool answered = false;
  Answer answer;
  rig.manager->SendRequest(payload, 30002, 0, false,
                           [&](const Min_Net_MsgBody& head, const std::string& body, const int64_t&, const int64_t&) {
                             std::lock_guard<std::mutex> hold(m);
                             answer.result = head.m_lresult();
                             answer.payload = body;
                             answered = true;
                             cv.notify_one();
                             return true;
                           });
  std::unique_lock<std::mutex> hold(m);
  cv.wait(hold, [&] { return answered; });
  return answer;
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

// The plain side's buffers, kept across exchanges as the manager keeps its own.
struct PlainBuffers {
  std::string body, inflated;
  QZ::QZ_Net_Pack reply;
};

// One exchange over a blocking socket: write the request's frame, read the reply's frame, inflate it
// when it says so, parse the envelope. False when the exchange broke off.
bool PlainExchange(int fd, int askType, const std::string& payload, int sequence, PlainBuffers& b) {
  Min_Net_MsgBody head;
  InitMsgBody(head, 0, askType, 0, sequence);
  std::string envelope, frame;
  BuildEnvelope(envelope, head, payload);
  EncodeFrame(envelope, 5, frame);
  unsigned char header[kFrameHeaderSize];
  if (::write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()) ||
      !ReadAll(fd, reinterpret_cast<char*>(header), sizeof header)) {
    return false;
  }
  const NetFrameHeader h = ReadFrameHeader(header);
  b.body.resize(h.wireLength);
  if (!ReadAll(fd, b.body.data(), b.body.size())) return false;
  if (h.compressFlag == kFrameFlagZlib) {
    uLongf size = h.uncompressedLength;
    b.inflated.resize(size);
    uncompress(reinterpret_cast<Bytef*>(b.inflated.data()), &size, reinterpret_cast<const Bytef*>(b.body.data()),
               b.body.size());
    return b.reply.ParseFromArray(b.inflated.data(), static_cast<int>(size));
  }
  return b.reply.ParseFromString(b.body);
}

// The only entry of the last reply, as the manager would hand it on.
Answer PlainAnswer(const PlainBuffers& b) {
  Answer answer;
  if (b.reply.m_net_pack_size() != 1) return answer;
  const Net_Pack& entry = b.reply.m_net_pack().begin()->second;
  answer.result = entry.m_msgbody().m_lresult();
  answer.payload = entry.m_msg();
  return answer;
}

// The baseline's socket, signed in as the manager is (the server answers no data before), and
// checked to get the manager's reply to the timed request. An error text, or empty when ready.
std::string PreparePlainSocket(Rig& rig, int fd, PlainBuffers& b) {
  int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(rig.server.Port());
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    return "no connection to the local market server";
  const AskRequest login = BuildLoginRequest("100001", "123456", "", "", 5);
  if (!PlainExchange(fd, login.askType, login.payload, 1, b) || PlainAnswer(b).result != 0)
    return "the plain socket could not sign in";
  if (!PlainExchange(fd, 30002, Ask(0), 2, b)) return "the exchange broke off";
  const Answer plain = PlainAnswer(b);
  const Answer managed = AskThroughManager(rig, Ask(0));
  if (managed.result != 0 || managed.payload.empty()) return "the manager got no stock detail";
  if (plain.result != managed.result || plain.payload != managed.payload)
    return "the plain socket's reply differs from the manager's (" + std::to_string(plain.payload.size()) +
           " bytes against " + std::to_string(managed.payload.size()) + ")";
  return std::string();
}

// The same exchange over one blocking socket, signed in first.
void PlainSocketRoundTrip(benchmark::State& state) {
  Rig& rig = TheRig();
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  PlainBuffers buffers;
  const std::string error = PreparePlainSocket(rig, fd, buffers);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    ::close(fd);
    return;
  }
  state.counters["reply_bytes"] = static_cast<double>(PlainAnswer(buffers).payload.size());
  int n = 2;
  for (auto _ : state) {
    ++n;
    if (!PlainExchange(fd, 30002, Ask(n), n, buffers)) {
      state.SkipWithError("the exchange broke off");
      break;
    }
    benchmark::DoNotOptimize(buffers.reply.m_net_pack_size());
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

// Before timing: the baseline's socket gets the manager's reply byte for byte (the timed benchmark
// checks it again on its own socket and skips itself where it does not).
void CheckPlainSocket() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  PlainBuffers buffers;
  const std::string error = PreparePlainSocket(TheRig(), fd, buffers);
  ::close(fd);
  if (!error.empty()) {
    std::printf("bench_connection: %s\n", error.c_str());
    std::exit(1);
  }
}

int main(int argc, char** argv) {
  return krvbench::RunWithRatios(
      argc, argv, [] { CheckPlainSocket(); },
      [](const krvbench::RatioReporter& times) {
        if (const auto ratio = times.Ratio("RoundTrip", "PlainSocketRoundTrip"))
          std::printf("round trip through the connection manager / plain blocking socket: %.2f\n", *ratio);
      });
}
