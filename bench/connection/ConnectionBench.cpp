// Requests per second and round-trip times through the local market server on loopback, with one
// and with eight sending threads; and the cost of SendRequest while 5,000 requests are pending.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "net/ClientNClass.h"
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
BENCHMARK(RoundTrip)->Threads(1)->Threads(8)->UseRealTime();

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

BENCHMARK_MAIN();
