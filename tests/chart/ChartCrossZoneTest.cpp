// A terminal abroad against a server in another zone: the local market server runs as its own
// program with TZ=UTC, the terminal's request layer here under New York's zone (and, for the
// comparison, Shanghai's). Whatever the two computers' zones, the terminal reads every market's bars
// and trades on that market's wall clock, and a page of one-minute bars keeps one bar per minute.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "MidWare/ProtoBuf/Proto/NetProtoBuf.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMX.pb.h"
#include "chart/KlineReply.h"
#include "common/DateTime.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ClientNClass.h"
#include "net/TradeListRules.h"
#include "tests/support/Deadline.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempAppDir.h"
#include "tools/marketsim/MarketData.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

using krvtest::WaitUntil;

// The marketsim program under a zone of its own, on a free port; stopped when the object goes.
class ServerProgram {
 public:
  explicit ServerProgram(const char* zone) {
    int out[2];
    if (pipe(out) != 0) return;
    std::vector<std::string> env{std::string("TZ=") + zone};
    for (char** e = environ; *e; ++e) {
      if (std::strncmp(*e, "TZ=", 3) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = KRV_MARKETSIM;
    std::vector<std::string> args{program, "--port", "0"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    m_pid = fork();
    if (m_pid == 0) {
      // The server goes with this test process, however it ends: it must not outlive it holding the
      // output that ctest waits on.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      execve(program.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    close(out[1]);
    // "marketsim: listening on 127.0.0.1:PORT ..." on its standard output.
    std::string text;
    char buffer[512];
    ssize_t n;
    while (m_pid > 0 && text.find("listening on") == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0) {
      text.append(buffer, static_cast<size_t>(n));
    }
    const size_t at = text.find("listening on 127.0.0.1:");
    if (at != std::string::npos) m_port = std::atoi(text.c_str() + at + std::strlen("listening on 127.0.0.1:"));
    m_out = out[0];
  }
  ~ServerProgram() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      int status = 0;
      waitpid(m_pid, &status, 0);
    }
    if (m_out >= 0) close(m_out);
  }
  int Port() const { return m_port; }

 private:
  pid_t m_pid = -1;
  int m_port = 0;
  int m_out = -1;
};

struct Replies {
  std::mutex mutex;
  std::map<int64_t, std::string> payloads;
  std::map<int64_t, Min_Net_MsgBody> heads;

  bool OnReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType, const int64_t&) {
    std::lock_guard<std::mutex> hold(mutex);
    payloads[askType] = payload;
    heads[askType] = head;
    return true;
  }
  bool Has(int64_t askType) {
    std::lock_guard<std::mutex> hold(mutex);
    return payloads.count(askType) != 0;
  }
  NetMsgCallback Callback() { return NetMsgCallback::Member(&Replies::OnReply, this); }
};

const marketsim::SimStock& FirstOf(const marketsim::MarketData& data, const char* prefix) {
  for (const auto& s : data.Stocks())
    if (s.code.rfind(prefix, 0) == 0 && s.useFlag == 2) return s;
  return data.Stocks().front();
}

struct Market {
  const char* prefix;
  std::vector<std::pair<int, int>> sessions;  // minutes of the day a minute bar may start at, [from, to)
};

class ServerInAnotherZone : public ::testing::TestWithParam<const char*> {
 protected:
  static void SetUpTestSuite() { s_server = new ServerProgram("UTC"); }
  static void TearDownTestSuite() {
    delete s_server;
    s_server = nullptr;
  }
  void SetUp() override {
    ASSERT_GT(s_server->Port(), 0) << "the market server program did not start";
    InitLog();
    m_ask = std::make_unique<CClientAsk>(NetTimings().Scaled(5));
    m_ask->Start();
    m_ask->ConnectServer("127.0.0.1:" + std::to_string(s_server->Port()));
    ASSERT_TRUE(WaitUntil([&] { return m_ask->GetConnection()->IsLinkUp(); }));
    m_ask->AskLogin(NetMsgCallback(), "100001", "123456");
  }
  void TearDown() override {
    if (m_ask) m_ask->Shutdown();
    m_ask.reset();
  }

  // The terminal's reading of a time: its calendar in the protocol's frame.
  static std::tm Read(int64_t t) {
    std::tm f{};
    EXPECT_TRUE(MarketCalendarTime(t, f)) << t;
    return f;
  }

  ChartReply Ask(const StockCode& code, int period) {
    auto replies = std::make_shared<Replies>();
    m_keep.push_back(replies);
    const int64_t askType = period <= 5 ? ASK_KLINE_MIN : ASK_KLINE_DAYLINE;
    if (period <= 5) {
      m_ask->AskKlineMin(period, kChartPageSize, 0, 1, 0, 0, false, replies->Callback(), code);
    } else {
      m_ask->AskKlineDayline(period - 5, kChartPageSize, 0, 1, 0, 0, false, replies->Callback(), code);
    }
    EXPECT_TRUE(WaitUntil([&] { return replies->Has(askType); })) << code.c_str();
    std::lock_guard<std::mutex> hold(replies->mutex);
    ChartRequest request;
    request.code = code;
    request.period = period;
    return ParseChartReply(request, replies->heads[askType], replies->payloads[askType], askType);
  }

  static ServerProgram* s_server;
  ScopedEnv m_zone{"TZ", GetParam()};
  TempAppDir m_dir;
  std::unique_ptr<CClientAsk> m_ask;
  std::vector<std::shared_ptr<Replies>> m_keep;  // a late reply writes into live memory
};

ServerProgram* ServerInAnotherZone::s_server = nullptr;

TEST_P(ServerInAnotherZone, MinuteBarsKeepEveryMinuteOnTheMarketsClock) {
  const marketsim::MarketData data(20150801, 1200);  // the program's default market
  const Market markets[] = {{"SH", {{570, 690}, {780, 900}}}, {"HK", {{570, 720}, {780, 960}}}, {"US", {{570, 960}}}};
  for (const Market& m : markets) {
    const StockCode code(FirstOf(data, m.prefix).code.c_str());
    const ChartReply reply = Ask(code, 1);
    ASSERT_TRUE(reply.ok) << m.prefix;
    ASSERT_EQ(reply.bars.size(), static_cast<size_t>(kChartPageSize)) << m.prefix;
    std::set<int64_t> starts;
    for (const KLineBar& bar : reply.bars) {
      const int64_t time = bar.time;  // the record is packed
      starts.insert(time);
      const std::tm f = Read(time);
      const int minute = f.tm_hour * 60 + f.tm_min;
      bool inSession = false;
      for (const auto& [from, to] : m.sessions) inSession = inSession || (minute >= from && minute < to);
      EXPECT_TRUE(inSession) << m.prefix << " " << f.tm_hour << ":" << f.tm_min;
      EXPECT_TRUE(f.tm_wday >= 1 && f.tm_wday <= 5) << m.prefix << " weekday " << f.tm_wday;
    }
    EXPECT_EQ(starts.size(), reply.bars.size()) << m.prefix << ": bars of distinct minutes merged";
  }
}

TEST_P(ServerInAnotherZone, DayBarsStartAtTheMarketsMidnight) {
  const marketsim::MarketData data(20150801, 1200);
  for (const char* prefix : {"SH", "HK", "US"}) {
    const ChartReply reply = Ask(StockCode(FirstOf(data, prefix).code.c_str()), 6);
    ASSERT_TRUE(reply.ok) << prefix;
    ASSERT_FALSE(reply.bars.empty()) << prefix;
    std::set<int> dates;
    for (const KLineBar& bar : reply.bars) {
      const int64_t time = bar.time;  // the record is packed
      const std::tm f = Read(time);
      EXPECT_EQ(f.tm_hour * 3600 + f.tm_min * 60 + f.tm_sec, 0) << prefix;
      EXPECT_TRUE(f.tm_wday >= 1 && f.tm_wday <= 5) << prefix << " weekday " << f.tm_wday;
      dates.insert(TimeToDateNumber(time));
    }
    EXPECT_EQ(dates.size(), reply.bars.size()) << prefix;
  }
}

TEST_P(ServerInAnotherZone, TradeTicksShowTheSessionsTimes) {
  const marketsim::MarketData data(20150801, 1200);
  auto replies = std::make_shared<Replies>();
  m_keep.push_back(replies);
  m_ask->AskStockCjmx(replies->Callback(), StockCode(FirstOf(data, "SH").code.c_str()), 200, 0, false);
  ASSERT_TRUE(WaitUntil([&] { return replies->Has(ASK_STOCK_CJMX); }));
  QZ::QZ_VXN_ASK_STOCK_CJMX_RES res;
  {
    std::lock_guard<std::mutex> hold(replies->mutex);
    ASSERT_TRUE(res.ParseFromString(replies->payloads[ASK_STOCK_CJMX]));
  }
  ASSERT_GT(res.m_stockdetailay_size(), 0);
  for (const auto& item : res.m_stockdetailay()) {
    const std::string shown = FormatTradeTime(item.m_time()).GetString();
    // The A-share day trades 09:30-11:30 and 13:00-15:00 on the Beijing clock.
    EXPECT_TRUE((shown >= "09:30:00" && shown <= "11:30:00") || (shown >= "13:00:00" && shown <= "15:00:00"))
        << shown;
  }
}

INSTANTIATE_TEST_SUITE_P(TerminalZones, ServerInAnotherZone, ::testing::Values("America/New_York", "Asia/Shanghai"));

}  // namespace
