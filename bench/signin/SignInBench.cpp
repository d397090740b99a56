// The sign-in over loopback against the local market server: the code table, the ex-rights table and
// the account sign-in in a row, each reply read into the records the program keeps. Once with a
// market of about 20,000 codes and once with the default of about 2,400 (the baseline: the same
// work on the usual market); the program prints the ratio of the two medians (wall time) beside its
// goal (bench/README.md). A sign-in that grows with the market should stay near the ratio of the
// sizes, far from the receive timer. Before timing, both sign-ins must read their market, the large one
// the more codes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/Goals.h"
#include "bench/support/RatioReporter.h"
#include "net/AskTypes.h"
#include "net/ClientNClass.h"
#include "net/IoServicePool.h"
#include "net/ReplyRecords.h"
#include "net/RequestBuilders.h"
#include "tools/marketsim/MarketServer.h"

namespace {

// One server and one connected manager per market size, for the whole run.
struct Rig {
  explicit Rig(int stocksPerMarket)
      : server([stocksPerMarket] {
          marketsim::ServerOptions o;
          o.stocksPerMarket = stocksPerMarket;
          return o;
        }()) {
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

  // Sends one request and waits for its reply's payload.
  std::string Ask(const AskRequest& request) {
    std::mutex m;
    std::condition_variable cv;
    bool answered = false;
    std::string payload;
    manager->SendRequest(request.payload, request.askType, 0, false,
                         [&](const Min_Net_MsgBody&, const std::string& p, const int64_t&, const int64_t&) {
                           std::lock_guard<std::mutex> hold(m);
                           payload = p;
                           answered = true;
                           cv.notify_one();
                           return true;
                         });
    std::unique_lock<std::mutex> hold(m);
    cv.wait(hold, [&] { return answered; });
    return payload;
  }

  marketsim::MarketServer server;
  CIoServicePool pool{5};
  std::unique_ptr<QZ_CClientNClass> manager;
};

// Rigs are made on first use and ended before the program returns (their threads must not outlive main).
std::map<int, std::unique_ptr<Rig>> g_rigs;

Rig& RigOf(int stocksPerMarket) {
  auto& rig = g_rigs[stocksPerMarket];
  if (!rig) rig = std::make_unique<Rig>(stocksPerMarket);
  return *rig;
}

void SignIn(benchmark::State& state) {
  Rig& rig = RigOf(static_cast<int>(state.range(0)));
  size_t codes = 0;
  double tableMs = 0, exRightsMs = 0, accountMs = 0;
  auto since = [](std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
  };
  for (auto _ : state) {
    CodeTableReply table;
    CorpActionTable actions;
    std::string error;
    auto at = std::chrono::steady_clock::now();
    const bool tableOk = ParseCodeTableReply(rig.Ask(BuildStockNameRequest({"CNS"}, false)), &table, &error) ==
                         ReplyResult::Ok;
    tableMs += since(at);
    at = std::chrono::steady_clock::now();
    const bool actionsOk = ParseCorpActionReply(rig.Ask(BuildStockUscqRequest(0, 0, "")), &actions, &error) ==
                           ReplyResult::Ok;
    exRightsMs += since(at);
    if (!tableOk || !actionsOk) {
      state.SkipWithError("a sign-in reply did not parse");
      break;
    }
    at = std::chrono::steady_clock::now();
    rig.Ask(BuildLoginRequest("demo", "123456", "", "", 5));
    accountMs += since(at);
    codes = table.stocks.size();
  }
  const double n = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1;
  state.counters["codes"] = static_cast<double>(codes);
  state.counters["table_ms"] = tableMs / n;
  state.counters["exrights_ms"] = exRightsMs / n;
  state.counters["account_ms"] = accountMs / n;
}
// 10,000 A shares and 5,000 each in Hong Kong and the US; the default 1,200 gives about 2,400.
BENCHMARK(SignIn)->Arg(10000)->Arg(1200)->Unit(benchmark::kMillisecond)->UseRealTime();

// Before timing: the sign-in reads the market at both sizes (the baseline's and the large one's), and
// the large one has the more codes, or the ratio would compare different work.
void CheckBothSignIns() {
  size_t codes[2] = {0, 0};
  const int sizes[2] = {krvbench::SizeFor(10000, 300), krvbench::SizeFor(1200, 100)};
  for (int i = 0; i < 2; ++i) {
    Rig& rig = RigOf(sizes[i]);
    CodeTableReply table;
    CorpActionTable actions;
    std::string error;
    if (ParseCodeTableReply(rig.Ask(BuildStockNameRequest({"CNS"}, false)), &table, &error) != ReplyResult::Ok ||
        ParseCorpActionReply(rig.Ask(BuildStockUscqRequest(0, 0, "")), &actions, &error) != ReplyResult::Ok) {
      std::printf("the sign-in at %d stocks per market did not read: %s\n", sizes[i], error.c_str());
      g_rigs.clear();
      std::exit(1);
    }
    codes[i] = table.stocks.size();
  }
  std::printf("sign-in codes: %zu at %d stocks per market, %zu at %d\n", codes[0], sizes[0], codes[1], sizes[1]);
  if (codes[1] == 0 || codes[0] <= codes[1]) {
    std::printf("the larger market does not give the larger code table\n");
    g_rigs.clear();
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int result = krvbench::RunWithRatios(argc, argv, CheckBothSignIns, [](const krvbench::RatioReporter& times) {
    const auto large = times.RealTimeOf("SignIn/10000/real_time");
    const auto usual = times.RealTimeOf("SignIn/1200/real_time");
    if (large && usual && *usual > 0) {
      std::printf("sign-in with ~20,000 codes: %.1f ms, with ~2,400: %.1f ms (wall)\n", *large, *usual);
      krvbench::PrintFigure(krvbench::goals::kSignIn, "sign-in ~20,000 / ~2,400 codes, wall", *large / *usual);
    }
  });
  g_rigs.clear();
  return result;
}
