// The wall time of a whole-market local screening run against the local market server on loopback,
// end to end: the run window (offscreen) asks for 250 bars per candidate and period, one request
// outstanding, and evaluates the screener on every reply, until its result page shows.
//
// The market is the whole A-share market the screener's five market boxes cover: the server started
// with 5,000 A shares (Shanghai and Shenzhen A, ChiNext, STAR, Beijing), less the few "ST" names the
// stock set leaves out, after the terminal signed in and read the code table. The screener holds the
// six conditions that may go together (all but the exclusive Quenmar), no mode bits; once with the day
// period alone and once with week and day (the day pass then runs over the week's matches only).
//
// The machine is shared: the figures carry the load average. CPU time is the whole process's, the
// server's threads included. Not a ratio: the printed figure is the median wall time per run, the day
// period's beside its goal (bench/README.md).
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>

#include "bench/support/Goals.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/SkinnedUi.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIManager.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinUser.h"
#include "screening/ScreenBatches.h"
#include "screening/ScreenMasks.h"
#include "screening/SelectStockProgressDlg.h"
#include "screening/StockFilterContent.h"
#include "tests/support/SignInChain.h"
#include "tools/marketsim/MarketServer.h"

namespace {

constexpr int kAShares = 5000;
constexpr int kConditions = COND_ALL & ~COND_QUENMAR;
constexpr int kDay = 0x040;        // KlinePeriodMask of the day period
constexpr int kWeekAndDay = 0x0C0;

// The login window's sign-in; the screener's stock set also needs the board lists of the code table.
struct SignIn : SignInChain {
  bool OnCodeTable(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                   const int64_t& reserved) {
    CodeTableReply table;
    if (head.m_lresult() == 0 && ParseCodeTableReply(payload, &table, nullptr) == ReplyResult::Ok) {
      for (const auto& [board, codes] : table.boards) theClientAsk.SetBoardList(board, codes);
    }
    return OnReply(head, payload, askType, reserved);
  }
};

struct Market {
  std::unique_ptr<marketsim::MarketServer> server;
  SignIn signIn;
  std::set<StockCode> stocks;
  bool ready = false;
};

Market& TheMarket() {
  static Market m;
  return m;
}

bool Prepare() {
  Market& m = TheMarket();
  marketsim::ServerOptions options;
  options.stocksPerMarket = krvbench::SizeFor(kAShares, 200);
  m.server = std::make_unique<marketsim::MarketServer>(options);
  if (!m.server->Start()) return false;
  theClientAsk.Start();
  theClientAsk.ConnectServer("127.0.0.1:" + std::to_string(m.server->Port()));
  theClientAsk.AskStockName(NetMsgCallback::Member(&SignIn::OnCodeTable, &m.signIn), false);
  if (!PumpMessagesUntil([&] { return m.signIn.done || m.signIn.failed; }, 60000) || m.signIn.failed) return false;
  m.stocks = BuildScreenStockSet(MARKET_ALL);
  m.ready = !m.stocks.empty();
  return m.ready;
}

double LoadAverage() {
  double load = -1;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
  }
  return load;
}

// K-line requests of one run, by period mask, for the summary after the table.
std::map<int, double> g_requestsPerRun;

bool IsKlineRequest(const marketsim::ReceivedEntry& e) {
  return e.askType == ASK_KLINE_DAYLINE || e.askType == ASK_KLINE_MIN;
}

// One local run, from the window's creation (which starts it) to its result page.
void LocalRun(benchmark::State& state) {
  Market& m = TheMarket();
  if (!m.ready) {
    state.SkipWithError("the market server or the sign-in failed");
    return;
  }
  const int periods = static_cast<int>(state.range(0));
  CStockFilterContent record;
  record.m_strName = "bench";
  size_t matches = 0;
  double load = 0;
  size_t requests = 0;
  for (auto _ : state) {
    m.server->ClearReceived();
    auto* run = new CSelectStockProgressDlg;
    run->m_pContent = &record;
    run->m_setStocks = m.stocks;
    run->m_nPeriods = periods;
    run->m_nConditions = kConditions;
    run->m_nModes = 0;
    run->m_nDate = TodayDateNumber();
    run->BuildPeriodList();
    // As the screener tab runs it: modally, until the result page shows; then the save button,
    // which writes the record and closes the window (it deletes itself).
    bool saved = false;
    QTimer finish;
    QObject::connect(&finish, &QTimer::timeout, [&] {
      if (saved || !run->IsFinished()) return;
      saved = true;
      finish.stop();
      state.PauseTiming();
      matches = run->GetMatches().size();
      requests += m.server->ReceivedCount(&IsKlineRequest);
      load += LoadAverage();
      state.ResumeTiming();
      CPaintManagerUI& pm = run->GetPaintManager();
      pm.SendNotify(pm.FindControl("save_btn"), "click");
    });
    finish.start(2);
    run->RunModal(nullptr);
    if (!saved) {
      state.SkipWithError("the run window closed before its result page");
      break;
    }
  }
  const double n = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1;
  state.counters["stocks"] = static_cast<double>(m.stocks.size());
  state.counters["requests"] = g_requestsPerRun[periods] = static_cast<double>(requests) / n;
  state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kIsRate);
  state.counters["matches"] = static_cast<double>(matches);
  state.counters["load1"] = load / n;
}

BENCHMARK(LocalRun)
    ->ArgName("periods")
    ->Arg(kDay)
    ->Arg(kWeekAndDay)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  krvbench::TakeQuickCheck(&argc, argv);  // before Qt reads the command line
  if (!krvbench::StartSkinnedUi(&argc, argv, "bench_screening_run")) return 1;
  std::printf("load average before the runs: %.1f on %ld cores\n", LoadAverage(), sysconf(_SC_NPROCESSORS_ONLN));
  const int result = krvbench::RunWithRatios(
      argc, argv,
      [] {
        if (!Prepare()) {
          std::fprintf(stderr, "bench_screening_run: the market server or the sign-in failed\n");
          if (krvbench::QuickCheck()) std::exit(1);
        } else {
          std::printf("whole market: %zu A shares to screen\n", TheMarket().stocks.size());
        }
      },
      [](const krvbench::RatioReporter& times) {
        struct Setting {
          const char* name;
          const char* label;
          int periods;
        };
        for (const Setting& setting : {Setting{"LocalRun/periods:64", "day", kDay},
                                       Setting{"LocalRun/periods:192", "week, then day over its matches", kWeekAndDay}}) {
          const auto [name, label, periods] = setting;
          const auto wall = times.RealTimeOf(name);
          const auto cpu = times.TimeOf(name);
          const double requests = g_requestsPerRun[periods];
          if (wall && cpu && *wall > 0) {
            const std::string what = std::string("whole-market local run (") + label + "), wall";
            if (periods == kDay) krvbench::PrintFigure(krvbench::goals::kScreeningRunDay, what, *wall);
            else std::printf("%s: %.2f s\n", what.c_str(), *wall / 1000);
            std::printf("  %.0f requests, %.0f requests/s; %.2f s CPU of server and terminal together\n", requests,
                        requests * 1000 / *wall, *cpu / 1000);
          }
        }
      });
  theClientAsk.Shutdown();
  if (TheMarket().server) TheMarket().server->Stop();
  return result;
}
