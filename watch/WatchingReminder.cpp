#include "watch/WatchingReminder.h"

#include <algorithm>
#include <map>

#include "net/NetPack.h"
#include "net/AskTypes.h"
#include "net/ReplyRecords.h"
#include "watch/WatchMasks.h"

std::shared_ptr<CWatchingReminder> CWatchingReminder::Create(WatchTaskPorts ports) {
  std::shared_ptr<CWatchingReminder> task(new CWatchingReminder(std::move(ports)));
  // The handler may use `this` as it is: the destructor stops the timer and waits for a running
  // handler before any member goes, and the handler never holds the task itself.
  CWatchingReminder* self = task.get();
  task->m_timer = task->m_ports.makeTimer([self](const boost::system::error_code& error) { self->OnTimer(error); });
  return task;
}

CWatchingReminder::CWatchingReminder(WatchTaskPorts ports) : m_ports(std::move(ports)) {}

CWatchingReminder::~CWatchingReminder() {
  if (m_timer) m_timer->Stop();
}

void CWatchingReminder::Start(int periods, int orMode, int conditions, const StockCode& code) {
  CWriteLockGuard guard(m_lock);
  m_nPeriods = periods;
  m_nOrMode = orMode;
  m_nConditions = conditions;
  m_code = code;
  m_nFirstDay = 0;
  m_vecPeriods = PeriodsLongestFirst(periods);
  m_bLastHit = false;
  ++m_nGeneration;
  ArmTimerLocked(kFirstDelayMs);
}

void CWatchingReminder::Stop() {
  CWriteLockGuard guard(m_lock);
  ++m_nGeneration;
  m_bStopped = true;
  if (m_timer) m_timer->Cancel();
}

bool CWatchingReminder::IsStopped() {
  CReadLockGuard guard(m_lock);
  return m_bStopped;
}

StockCode CWatchingReminder::GetCode() {
  CReadLockGuard guard(m_lock);
  return m_code;
}

void CWatchingReminder::ArmTimerLocked(int delayMs) {
  m_nLastState = 2;
  m_bStopped = false;
  m_bHit = false;
  if (!m_vecPeriods.empty()) m_nPeriod = m_vecPeriods.front();
  if (m_timer) {
    m_timer->Cancel();
    m_timer->Start(delayMs);
  }
}

void CWatchingReminder::OnTimer(const boost::system::error_code& error) {
  if (error) return;  // cancelled
  Actions act;
  {
    CWriteLockGuard guard(m_lock);
    RequestKlineLocked(act);
  }
  Perform(act);
}

void CWatchingReminder::RequestKlineLocked(Actions& act) {
  m_nLastState = 2;
  // A tick that slipped past a Stop finds the task stopped and leaves it so: the page reads this
  // flag to know whether any watch is still running.
  if (m_bStopped) return;
  m_bHit = false;
  if (m_nPeriod < 1 || m_nPeriod > 9) return;  // no period chosen
  act.ask = true;
  act.askPeriod = m_nPeriod;
  act.askGeneration = m_nGeneration;
  act.code = m_code;
}

bool CWatchingReminder::OnKlineReply(uint64_t generation, const Min_Net_MsgBody& head, const std::string& payload,
                                     int64_t askType) {
  Actions act;
  {
    CWriteLockGuard guard(m_lock);
    if (m_bStopped || generation != m_nGeneration) return true;  // stopped or restarted since it was asked
    if (head.m_lresult() == 0) {
      std::vector<KLineBar> parsed;
      std::string errorText;
      if (ParseKLineReply(askType, payload, m_nPeriod, &parsed, &errorText) == ReplyResult::Ok) {
        // One bar per time, a later item replacing an earlier one, oldest first.
        std::map<int64_t, KLineBar> byTime;
        for (const KLineBar& bar : parsed) {
          const int64_t time = bar.time;  // the bar is packed: no reference to its members
          byTime[time] = bar;
        }
        std::vector<KLineBar> bars;
        bars.reserve(byTime.size());
        for (const auto& entry : byTime) bars.push_back(entry.second);
        EvaluateLocked(bars);
      }
    }
    NextOrReportLocked(act);
  }
  Perform(act);
  return true;
}

void CWatchingReminder::EvaluateLocked(const std::vector<KLineBar>& bars) {
  if (bars.empty()) return;
  const int64_t now = m_ports.now ? m_ports.now() : 0;
  const int64_t lastTime = bars.back().time;
  if ((now - lastTime) / 86400 > kStaleDays) return;  // a stock that stopped trading never hits
  const bool orMode = m_nOrMode != 0;
  bool hit = !orMode;
  for (int type : WatchConditionOrder(m_nConditions)) {
    if (orMode ? hit : !hit) break;
    hit = TestIndexLocked(type, bars);
  }
  if (hit) m_bHit = true;
}

bool CWatchingReminder::TestIndexLocked(int type, const std::vector<KLineBar>& bars) {
  const int state = m_ports.indexState ? m_ports.indexState(type, bars) : -1;
  if (state < 0) return false;
  m_nLastState = state;
  return state == 0;
}

void CWatchingReminder::NextOrReportLocked(Actions& act) {
  auto at = std::find(m_vecPeriods.begin(), m_vecPeriods.end(), m_nPeriod);
  if (at != m_vecPeriods.end() && std::next(at) != m_vecPeriods.end()) {
    m_nPeriod = *std::next(at);
    const bool orMode = m_nOrMode != 0;
    if ((!orMode && m_bHit) || (orMode && !m_bHit)) {
      RequestKlineLocked(act);  // the cycle goes on with the shorter period
      return;
    }
  }
  act.report = true;
  act.code = m_code;
  act.reportState = (m_nConditions & COND_QUENMAR) ? m_nLastState : (m_bHit ? 0 : 1);
  act.alert = m_bHit != m_bLastHit;
  m_bLastHit = m_bHit;
  ArmTimerLocked(m_nCycleDelayMs);
}

void CWatchingReminder::Perform(const Actions& act) {
  if (act.report && m_ports.postResult) m_ports.postResult(act.code, act.reportState);
  if (act.report && act.alert && m_ports.postAlert) m_ports.postAlert();
  if (act.ask && m_ports.askKline) {
    std::weak_ptr<CWatchingReminder> weak = weak_from_this();
    const uint64_t generation = act.askGeneration;
    NetMsgCallback cb([weak, generation](const Min_Net_MsgBody& head, const std::string& payload,
                                         const int64_t& askType, const int64_t&) {
      // The reply may outlive the task (deleted from the list meanwhile): then nothing is touched.
      if (auto self = weak.lock()) self->OnKlineReply(generation, head, payload, askType);
      return true;
    });
    m_ports.askKline(act.askPeriod, act.code, std::move(cb));
  }
}
