// The watch task as a state machine: a fake timer, a fake request layer that keeps each request's
// callback for the test to answer, a fixed clock and indicator states read from the bars.
#include <gtest/gtest.h>

#include <boost/asio/error.hpp>

#include <memory>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_DAYLINE.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_MIN.pb.h"
#include "net/AskTypes.h"
#include "net/NetPack.h"
#include "watch/WatchingReminder.h"

namespace {

constexpr int64_t kNow = 1765700000;  // a fixed clock
// Period numbers are bit positions in a period mask, so day plus 60 minutes is 0x40 | 0x20 = 0x60.
constexpr int kDay = 6, kMin60 = 5, kWeek = 7;
constexpr int kPeriodsDayAnd60 = (1 << kDay) | (1 << kMin60);
// Condition masks; bit b stands for indicator type b-1, which is why the type constants below are
// 0, 1 and 5.
constexpr int kTamsel = 0x02, kVorrick = 0x04, kQuenmar = 0x40;

// Its state lives in Shared, which the test holds as well, so the test can still read it after the
// task has destroyed the timer.
struct FakeTimer : IWatchTimer {
  struct Shared {
    WatchTaskPorts::TimerHandler handler;
    int armedMs = -1;  // -1: not armed
    // Counts calls to Start.
    int starts = 0;
    bool stopped = false;
  };
  explicit FakeTimer(std::shared_ptr<Shared> s) : s(std::move(s)) {}
  // Only records the delay; nothing fires until the test calls Fire.
  void Start(int delayMs) override {
    s->armedMs = delayMs;
    ++s->starts;
  }
  // Cancel only disarms; Stop also marks the timer stopped, which the deletion test checks.
  void Cancel() override { s->armedMs = -1; }
  void Stop() override {
    s->armedMs = -1;
    s->stopped = true;
  }
  std::shared_ptr<Shared> s;
};

// One open K-line request, kept until Answer hands its callback a reply.
struct Request {
  int period;
  StockCode code;
  NetMsgCallback cb;
};

// The indicator states of a reply are carried in its last close: state of IndexType t =
// (close >> 2t) & 3, so one number scripts all seven indicators.
int ScriptedState(int type, const std::vector<KLineBar>& bars) {
  // Worked: a close of 5460 gives type 0 the state 5460 & 3 = 0 and type 1 the state (5460 >> 2) &
  // 3 = 1.
  return (static_cast<int>(bars.back().close) >> (2 * type)) & 3;
}
// Sets every type to others, then overrides the listed ones: with others 1 the seven types give
// 5461, and Script({{0, 0}}) clears the low two bits to give 5460. The largest value fits in 14
// bits, so the double holds it exactly.
double Script(std::initializer_list<std::pair<int, int>> states, int others = 1) {
  int close = 0;
  for (int t = 0; t < 7; ++t) close |= others << (2 * t);
  for (auto [type, state] : states) close = (close & ~(3 << (2 * type))) | (state << (2 * type));
  return close;
}
constexpr int kTamselT = 0, kVorrickT = 1, kQuenmarT = 5;

class WatchTask : public ::testing::Test {
 protected:
  // Wires the task to fakes: the timer handler is captured for Fire, each request is queued for
  // Answer, results and their codes are recorded in order, alerts are counted, the clock is fixed
  // and the states come from the bars.
  void SetUp() override {
    timer = std::make_shared<FakeTimer::Shared>();
    WatchTaskPorts ports;
    ports.makeTimer = [this](WatchTaskPorts::TimerHandler h) {
      timer->handler = std::move(h);
      return std::make_unique<FakeTimer>(timer);
    };
    ports.askKline = [this](int period, const StockCode& code, NetMsgCallback cb) {
      requests.push_back({period, code, std::move(cb)});
    };
    ports.postResult = [this](const StockCode& code, int state) {
      results.push_back(state);
      resultCodes.push_back(code);
    };
    ports.postAlert = [this] { ++alerts; };
    ports.now = [] { return kNow; };
    ports.indexState = &ScriptedState;
    task = CWatchingReminder::Create(std::move(ports));
  }

  // Acts like a one-shot timer: it disarms first, then runs the handler with no error, so a
  // handler that re-arms leaves armedMs at the new delay.
  void Fire() {
    ASSERT_GE(timer->armedMs, 0) << "the timer is not armed";
    timer->armedMs = -1;
    timer->handler(boost::system::error_code());
  }

  // Answers the oldest open request with bars whose last close scripts the states.
  void Answer(double scriptedClose, int64_t lastBarTime = kNow - 3600, int result = 0, int errCode = 0) {
    // Requests are answered oldest first, which lets the restart test answer the first run's
    // request before the second run's.
    ASSERT_FALSE(requests.empty()) << "no request is open";
    Request r = std::move(requests.front());
    requests.erase(requests.begin());
    Min_Net_MsgBody head;
    head.set_m_lresult(result);
    std::string payload;
    // Period 5, 60 minutes, and below use the minute reply; day and week use the day-line reply.
    const int64_t askType = r.period <= 5 ? ASK_KLINE_MIN : ASK_KLINE_DAYLINE;
    auto fill = [&](auto& reply) {
      reply.set_m_errcode(errCode);
      // Three items of one time: the last one stands, so the scripted close is the last bar's.
      for (int i = 0; i < 3; ++i) {
        auto* k = reply.add_m_klineay();
        k->set_m_time(lastBarTime);
        k->set_m_open(1);
        k->set_m_high(1);
        k->set_m_low(1);
        // Only the third item carries the scripted close; the earlier two are zeros that must not
        // be taken as the last bar.
        k->set_m_close(i == 2 ? scriptedClose : 0);
      }
      payload = reply.SerializeAsString();
    };
    if (askType == ASK_KLINE_MIN) {
      QZ::QZ_VXN_ASK_KLINE_MIN_RES reply;
      fill(reply);
    } else {
      QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES reply;
      fill(reply);
    }
    // A failed envelope carries text that is no reply at all.
    if (result != 0) payload = "refused";
    r.cb.Invoke(head, payload, askType, 0);
  }

  std::shared_ptr<FakeTimer::Shared> timer;
  std::vector<Request> requests;
  std::vector<int> results;
  std::vector<StockCode> resultCodes;
  int alerts = 0;
  std::shared_ptr<CWatchingReminder> task;
};

// Start arms 1000 ms and asks nothing until that tick; the first request is the day period
// although the 60-minute bit is set too.
TEST_F(WatchTask, StartArmsTheFirstCycleOneSecondLaterAndAsksTheLongestPeriodFirst) {
  EXPECT_TRUE(task->IsStopped());
  task->Start(kPeriodsDayAnd60, 0, kTamsel, StockCode("SH600519"));
  EXPECT_FALSE(task->IsStopped());
  EXPECT_EQ(timer->armedMs, 1000);
  Fire();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].period, kDay);
  EXPECT_STREQ(requests[0].code.c_str(), "SH600519");
}

// Two periods, AND and OR: which periods are asked and what is reported.
struct CycleCase {
  const char* name;
  int orMode;
  int dayTamsel;                  // Tamsel's state on the day bars
  int min60Tamsel;                // on the 60-minute bars, -1 when they must not be asked
  int reported;                   // lParam of the result
};

class WatchTaskCycle : public WatchTask, public ::testing::WithParamInterface<CycleCase> {};

// With AND a day miss already decides a miss, and with OR a day hit decides a hit, so the
// 60-minute bars are asked only otherwise; the single report comes after the cycle's last answer.
TEST_P(WatchTaskCycle, AsksTheShorterPeriodOnlyWhenItCanChangeTheResult) {
  const CycleCase& c = GetParam();
  task->Start(kPeriodsDayAnd60, c.orMode, kTamsel, StockCode("SH600519"));
  Fire();
  Answer(Script({{kTamselT, c.dayTamsel}}));
  if (c.min60Tamsel < 0) {
    EXPECT_TRUE(requests.empty()) << "the 60-minute bars were asked";
  } else {
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].period, kMin60);
    EXPECT_TRUE(results.empty()) << "reported before the cycle ended";
    Answer(Script({{kTamselT, c.min60Tamsel}}));
  }
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], c.reported);
  EXPECT_STREQ(resultCodes[0].c_str(), "SH600519");
  EXPECT_EQ(timer->armedMs, 10000) << "the next cycle starts ten seconds after the report";
}

INSTANTIATE_TEST_SUITE_P(
    AndOr, WatchTaskCycle,
    ::testing::Values(CycleCase{"AndDayMissSkips60", 0, 1, -1, 1}, CycleCase{"AndDayHit60Hit", 0, 0, 0, 0},
                      CycleCase{"AndDayHit60Miss", 0, 0, 1, 1}, CycleCase{"OrDayHitReportsAtOnce", 1, 0, -1, 0},
                      CycleCase{"OrDayMiss60Hit", 1, 1, 0, 0}, CycleCase{"OrDayMiss60Miss", 1, 1, 2, 1}),
    [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

// The same task runs AND, then after a restart OR, over Tamsel and Vorrick: AND hits only when
// both states are 0, OR when either is.
TEST_F(WatchTask, AndNeedsEveryConditionAndOrAnyOne) {
  task->Start(1 << kDay, 0, kTamsel | kVorrick, StockCode("SH600519"));
  Fire();
  Answer(Script({{kTamselT, 0}, {kVorrickT, 1}}));
  Fire();
  Answer(Script({{kTamselT, 0}, {kVorrickT, 0}}));
  task->Start(1 << kDay, 1, kTamsel | kVorrick, StockCode("SH600519"));
  Fire();
  Answer(Script({{kTamselT, 1}, {kVorrickT, 0}}));
  Fire();
  Answer(Script({{kTamselT, 1}, {kVorrickT, 1}}));
  EXPECT_EQ(results, (std::vector<int>{1, 0, 0, 1}));
}

// Quenmar alone passes the last bar's state through as 0, 1 or 2, and a failed envelope or a reply
// with a non-zero error code both report 2.
TEST_F(WatchTask, QuenmarReportsTheLastBarsStateAndTwoForAFailedRequest) {
  task->Start(1 << kDay, 0, kQuenmar, StockCode("SZ000001"));
  for (int state : {0, 1, 2}) {
    Fire();
    Answer(Script({{kQuenmarT, state}}));
  }
  Fire();
  Answer(0, kNow, /*result=*/1);  // the envelope reports a failure
  Fire();
  Answer(Script({{kQuenmarT, 0}}), kNow, 0, /*errCode=*/5);  // the reply refuses
  EXPECT_EQ(results, (std::vector<int>{0, 1, 2, 2, 2}));
}

// For Tamsel a failed request reports 1, a miss, and the next cycle is still armed.
TEST_F(WatchTask, AFailedRequestIsAMissAndPollingGoesOn) {
  task->Start(1 << kDay, 0, kTamsel, StockCode("SH600519"));
  Fire();
  Answer(0, kNow, /*result=*/1);
  ASSERT_EQ(results, (std::vector<int>{1}));
  EXPECT_EQ(timer->armedMs, 10000);
}

// A last bar 16 days old is a miss whatever its state, while one 15 days old still hits.
TEST_F(WatchTask, StaleBarsNeverHit) {
  task->Start(1 << kDay, 0, kTamsel, StockCode("SH600519"));
  Fire();
  Answer(Script({{kTamselT, 0}}), kNow - 16 * 86400);
  Fire();
  Answer(Script({{kTamselT, 0}}), kNow - 15 * 86400);
  EXPECT_EQ(results, (std::vector<int>{1, 0}));
}

// An alert follows each change between hit and no hit, but not the first miss: states 1, 0, 0, 0,
// 1, 1, 0 add alerts after the 2nd, 5th and 7th reports.
TEST_F(WatchTask, AlertsOnlyWhenTheHitChanges) {
  task->Start(1 << kDay, 0, kTamsel, StockCode("SH600519"));
  const int states[] = {1, 0, 0, 0, 1, 1, 0};
  const int alertsAfter[] = {0, 1, 1, 1, 2, 2, 3};
  for (size_t i = 0; i < std::size(states); ++i) {
    Fire();
    Answer(Script({{kTamselT, states[i]}}));
    EXPECT_EQ(alerts, alertsAfter[i]) << "after report " << i;
  }
}

// The request went out before Stop; its late reply must leave the stopped task idle.
TEST_F(WatchTask, AReplyThatArrivesAfterStopNeitherReportsNorRearms) {
  task->Start(1 << kDay, 0, kTamsel, StockCode("SH600519"));
  Fire();
  task->Stop();
  EXPECT_TRUE(task->IsStopped());
  Answer(Script({{kTamselT, 0}}));
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(alerts, 0);
  EXPECT_EQ(timer->armedMs, -1) << "the reply re-armed a stopped task";
  EXPECT_TRUE(task->IsStopped());
}

// Both runs' requests are open at once; only the reply to the current run counts.
TEST_F(WatchTask, AReplyFromBeforeARestartIsDropped) {
  task->Start(1 << kDay, 0, kTamsel, StockCode("SH600519"));
  Fire();
  task->Stop();
  task->Start(1 << kWeek, 0, kTamsel, StockCode("SH600519"));
  Fire();
  ASSERT_EQ(requests.size(), 2u);
  Answer(Script({{kTamselT, 0}}));  // the day request of the first run
  EXPECT_TRUE(results.empty());
  Answer(Script({{kTamselT, 0}}));  // the week request of this run
  EXPECT_EQ(results, (std::vector<int>{0}));
}

// The handler is run by hand because Stop disarmed the fake; neither a success nor
// operation_aborted may send a request.
TEST_F(WatchTask, ATickAfterStopAsksNothing) {
  task->Start(1 << kDay, 0, kTamsel, StockCode("SH600519"));
  task->Stop();
  timer->handler(boost::system::error_code());  // a tick already on its way when Stop cancelled
  EXPECT_TRUE(requests.empty());
  EXPECT_TRUE(task->IsStopped());
  timer->handler(boost::asio::error::operation_aborted);
  EXPECT_TRUE(requests.empty());
}

// Releasing the last reference stops the timer; the callback still held in requests must then do
// nothing.
TEST_F(WatchTask, DeletingTheTaskWithAReplyPendingStopsItsTimerAndTheReplyFindsNothing) {
  task->Start(1 << kDay, 0, kTamsel, StockCode("SH600519"));
  Fire();
  ASSERT_EQ(requests.size(), 1u);
  task.reset();
  EXPECT_TRUE(timer->stopped);
  Answer(Script({{kTamselT, 0}}));  // must not touch the deleted task (ASan watches)
  EXPECT_TRUE(results.empty());
}

// A second Start while running re-arms 1000 ms with the week period, and its first hit alerts even
// though the previous run's last result was a hit too.
TEST_F(WatchTask, StartOnARunningTaskRestartsItWithTheNewSettings) {
  task->Start(1 << kDay, 0, kTamsel, StockCode("SH600519"));
  Fire();
  Answer(Script({{kTamselT, 0}}));
  EXPECT_EQ(alerts, 1);
  task->Start(1 << kWeek, 0, kTamsel, StockCode("SH600519"));
  EXPECT_EQ(timer->armedMs, 1000);
  Fire();
  EXPECT_EQ(requests.at(0).period, kWeek);
  Answer(Script({{kTamselT, 0}}));
  EXPECT_EQ(alerts, 2) << "a restart reports its first hit again";
}

}  // namespace
