#pragma once
// The client's link to its server: the failover list, the current connection, sequence numbers,
// the send queue and the list of requests awaiting replies, reply matching, the two push handlers,
// the heartbeat, reconnecting and the replay of the sign-in.
//
// Threads: the connection and every reply and push callback run on the manager's own one-thread
// pool; the heartbeat and reconnect timers run on the request layer's pool. SendRequest and the
// setters may be called from any thread, callbacks included: no callback is called while the
// manager's lock is held. Lock order: the manager lock before the connection's mutex.
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "common/RWSpinLock.h"
#include "net/ClientNet.h"
#include "net/IoServicePool.h"
#include "net/LifetimeToken.h"
#include "net/AskTypes.h"
#include "net/NetMsgCallback.h"
#include "net/NetPack.h"
#include "net/NetTimings.h"
#include "net/PendingAsk.h"

class QZ_CClientNClass {
 public:
  // Starts the own network thread; the heartbeat and reconnect timers run on timerPool, which the
  // owner starts and stops (before destroying the manager).
  QZ_CClientNClass(int clientType, CIoServicePool& timerPool, const NetTimings& timings = NetTimings());
  ~QZ_CClientNClass();
  QZ_CClientNClass(const QZ_CClientNClass&) = delete;
  QZ_CClientNClass& operator=(const QZ_CClientNClass&) = delete;

  // Adds a server to the failover list; the first one is connected at once. A host that is neither a
  // dotted IPv4 address nor a name that resolves is skipped with a log line (false).
  bool AddServer(const std::string& host, uint16_t port, const std::string& extra);
  // true when the request was sent or queued; false when it was refused as a discardable duplicate
  // (its callback is then never called).
  bool SendRequest(const std::string& payload, const int& askType, int msgType, bool discardable,
                   NetMsgCallback callback);
  // Registers the sign-in that is replayed on every new connection; sends nothing.
  bool SetLoginRequest(NetMsgCallback callback, const std::string& payload, const int& askType);

  void SetPushHandler(NetMsgCallback handler);
  void SetQuotePushHandler(NetMsgCallback handler);
  void SetConnectStatusCallback(NetStatusCallback callback);
  void SetLoginFailedCallback(NetLoginFailedCallback callback);

  // Facts for the status display and for tests.
  // True from the moment a connection is up (its sign-in replayed) until it is lost.
  bool IsLinkUp() const;
  size_t AwaitingCount() const;
  size_t QueuedCount() const;
  int Generation() const;
  std::optional<ServerEntry> CurrentServer() const;
  int LoginFailureCount() const { return m_loginFailures.load(); }
  const NetTimings& Timings() const { return m_timings; }

 private:
  using Lock = CRWSpinLock;
  using ReadHold = CReadLockGuard;
  using WriteHold = CWriteLockGuard;
  using AskPtr = std::unique_ptr<CPendingAsk>;
  using AskList = std::list<AskPtr>;
  using error_code = boost::system::error_code;

  AskPtr MakePendingAsk(const std::string& payload, int askType, int msgType, bool discardable,
                        NetMsgCallback callback);
  bool IsDuplicate(const CPendingAsk& ask);  // under the write hold
  void Enqueue(AskPtr ask, bool front);      // under the write hold
  void PumpQueue();                          // under the write hold
  void Connect(const ServerEntry& server);   // under the write hold

  bool OnData(std::vector<Net_Pack>& entries);
  bool OnReady(bool first);
  void OnClosed(int generation, const error_code& ec);
  void OnConnected(const error_code&, bool) {}
  void Dispatch(const Min_Net_MsgBody& header, const std::string& payload);
  AskPtr TakeAwaiting(int64_t sequence);
  template <class Slot>
  Slot CopySlot(Slot& slot);

  void StartHeartbeat();  // under the write hold
  void OnHeartbeatTimer(const error_code& ec, uint64_t armed);
  void Reconnect(const error_code& ec);
  void ResendLogin();     // under the write hold
  void OnLoginRetryTimer(const error_code& ec);
  bool OnLoginReply(const Min_Net_MsgBody& header, const std::string& payload, const int64_t& askType,
                    const int64_t& reserved);
  void NotifyStatus(int status);

  NetTimings m_timings;
  std::shared_ptr<QZ_CClientNet> m_conn;
  std::list<ServerEntry> m_servers;
  CIoServicePool* m_timerPool;
  CIoServicePool m_ownPool{1};
  boost::asio::steady_timer m_heartbeatTimer;
  boost::asio::steady_timer m_reconnectTimer;
  boost::asio::steady_timer m_loginRetryTimer;
  AskPtr m_savedLogin;
  std::string m_heartbeatFrame;
  bool m_loginSaved = false;
  bool m_linkUp = false;
  // False from the moment a connection is made until its sign-in has been written (or queued at the
  // front): until then nothing else may be written, since the server refuses every request that
  // reaches it before the sign-in.
  bool m_signInWritten = false;
  mutable Lock m_lock;
  NetMsgCallback m_pushHandler;
  NetMsgCallback m_quotePushHandler;
  NetStatusCallback m_statusCallback;
  NetLoginFailedCallback m_loginFailedCallback;
  int m_clientType;
  int m_generation = 1;
  std::atomic<int64_t> m_nextSequence{1000};
  AskList m_awaiting;
  AskList m_queue;
  int m_savedLoginAskType = 0;
  std::atomic<int> m_loginFailures{0};
  uint64_t m_heartbeatArm = 0;
  bool m_loginRetryArmed = false;
  std::chrono::steady_clock::time_point m_lastReparseReplay{};

  // While a new connection comes up, requests that the status callback sends on this thread go
  // ahead of the re-sent ones: sign-in first, then re-subscription, then everything else.
  bool m_priorityPhase = false;
  std::thread::id m_priorityThread;
  AskList::iterator m_priorityPos;

  // Timer handlers run on the request layer's pool and may outlive the manager's timers.
  CLifetimeToken m_alive;
};

// Copies a handler slot under the read hold; a handler whose owner is gone is unregistered.
template <class Slot>
inline Slot QZ_CClientNClass::CopySlot(Slot& slot) {
  Slot copy;
  {
    ReadHold hold(m_lock);
    copy = slot;
  }
  if (copy && copy.Expired()) {
    WriteHold hold(m_lock);
    if (slot && slot.Expired()) slot = nullptr;
    return Slot();
  }
  return copy;
}
