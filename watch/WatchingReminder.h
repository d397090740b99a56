#pragma once
// CWatchingReminder: the task behind one started watch. Each cycle asks for the latest 250 bars of
// every chosen period, longest first, tests the chosen indicators on the last bar, reports the result
// to the watch page and, when the hit changed since the last report, alerts the main window; then it
// waits ten seconds and starts again.
//
// Threads: Start and Stop run on the UI thread, the timer handler on a pool thread, the K-line reply
// on the network thread. Every change of the task's state happens under m_lock; requests and posts
// are made after the lock is released, so a request layer that answered at once could not deadlock.
//
// Stop and replies in flight: every Start and Stop begins a new generation, and a request carries
// the generation it was sent in. A reply of an older generation is dropped under the lock before it
// could re-arm the timer, so a Stop is never undone by a reply that was already on its way.
//
// Lifetime: the page holds the task through a shared_ptr. Reply callbacks hold only a weak one (a
// reply for a deleted task finds nothing), and the destructor stops the timer and waits for a running
// timer handler, so nothing touches a task that is gone. The result goes to the page with the code
// by value (a heap copy the page frees), never as the address of the task's member.
#include <boost/system/error_code.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/RWSpinLock.h"
#include "common/StockCode.h"
#include "formula/KLineBar.h"
#include "net/NetMsgCallback.h"
#include "platform/win/WinTypes.h"

// The task's timer: armed from the task only, so its calls never overlap (CPoolTimer serialises them).
class IWatchTimer {
 public:
  virtual ~IWatchTimer() = default;
  virtual void Start(int delayMs) = 0;
  virtual void Cancel() = 0;
  // Cancels and waits for a handler running on another thread; no handler runs afterwards.
  virtual void Stop() = 0;
};

// What the task needs of the program, so that tests can drive it without a server or a clock.
struct WatchTaskPorts {
  using TimerHandler = std::function<void(const boost::system::error_code&)>;
  std::function<std::unique_ptr<IWatchTimer>(TimerHandler)> makeTimer;
  // Sends the K-line request of one period (1..9) of a code; the reply goes to cb.
  std::function<void(int period, const StockCode& code, NetMsgCallback cb)> askKline;
  // WM_WATCH_RESULT to the page, WM_WATCH_ALERT to the main window.
  std::function<void(const StockCode& code, int state)> postResult;
  std::function<void()> postAlert;  // empty: no main window
  std::function<int64_t()> now;     // seconds since 1970
  // The state (0, 1, 2) of indicator `type` on the last bar; -1 when the indicator does not exist.
  std::function<int(int type, const std::vector<KLineBar>& bars)> indexState;

  // The program's ports: pool timer, request layer, posted messages to the page and the main window
  // (mainWnd may be null), the system clock and the proprietary indicators.
  static WatchTaskPorts ForWindows(HWND page, HWND mainWnd);
};

class CWatchingReminder : public std::enable_shared_from_this<CWatchingReminder> {
 public:
  static constexpr int kBarsPerRequest = 250;
  static constexpr int kFirstDelayMs = 1000;
  static constexpr int kCycleDelayMs = 10000;
  static constexpr int kStaleDays = 15;

  static std::shared_ptr<CWatchingReminder> Create(WatchTaskPorts ports);
  ~CWatchingReminder();
  CWatchingReminder(const CWatchingReminder&) = delete;
  CWatchingReminder& operator=(const CWatchingReminder&) = delete;

  // (Re)starts polling with these settings; the first cycle begins a second later.
  void Start(int periods, int orMode, int conditions, const StockCode& code);
  // Cancels the wait; replies in flight are ignored.
  void Stop();

  bool IsStopped();
  StockCode GetCode();
  int GetCycleDelayMs() const { return m_nCycleDelayMs; }
  void SetCycleDelayMs(int ms) { m_nCycleDelayMs = ms; }  // tests and demos run faster cycles

  // The timer's and the reply's entry points (public for the ports' adapters).
  void OnTimer(const boost::system::error_code& error);
  bool OnKlineReply(uint64_t generation, const Min_Net_MsgBody& head, const std::string& payload,
                    int64_t askType);

 private:
  explicit CWatchingReminder(WatchTaskPorts ports);

  // What to do once the lock is released.
  struct Actions {
    bool ask = false;
    int askPeriod = 0;
    uint64_t askGeneration = 0;
    bool report = false;
    int reportState = 0;
    bool alert = false;
    StockCode code;
  };

  void ArmTimerLocked(int delayMs);
  void RequestKlineLocked(Actions& act);
  void EvaluateLocked(const std::vector<KLineBar>& bars);
  bool TestIndexLocked(int type, const std::vector<KLineBar>& bars);
  void NextOrReportLocked(Actions& act);
  void Perform(const Actions& act);

  WatchTaskPorts m_ports;
  CRWSpinLock m_lock;
  std::unique_ptr<IWatchTimer> m_timer;
  int m_nPeriods = 0;
  int m_nOrMode = 0;
  int m_nConditions = 0;
  int m_nFirstDay = 1;
  int m_nPeriod = 0;
  std::vector<int> m_vecPeriods;
  StockCode m_code;
  bool m_bStopped = true;
  bool m_bHit = false;
  bool m_bLastHit = false;
  int m_nLastState = 2;
  uint64_t m_nGeneration = 0;
  int m_nCycleDelayMs = kCycleDelayMs;
};
