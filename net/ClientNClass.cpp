/*
 * Keeps one client connection to a list of servers and runs every request through it. Each request
 * gets the next sequence number and is either written at once or queued. Once written, it waits in
 * the awaiting list until a reply carrying the same sequence removes it and calls its callback.
 * The connection allows one write at a time, so each finished write calls OnReady(false), which
 * writes the next queued request. Push frames bypass the awaiting list and go to the push
 * handlers; lists, handlers and flags are shared under m_lock.
 */
#include "net/ClientNClass.h"

#include <boost/asio/ip/tcp.hpp>

#include "common/Log.h"

namespace asio = boost::asio;
using boost::asio::ip::tcp;

namespace {

// The first IPv4 address of host in dotted form; empty when the name does not resolve.
std::string ResolveIpv4(const std::string& host) {
  boost::system::error_code ec;
  auto address = asio::ip::make_address_v4(host, ec);
  if (!ec) return address.to_string();
  asio::io_context io;
  tcp::resolver resolver(io);
  auto results = resolver.resolve(tcp::v4(), host, "", ec);
  if (ec || results.empty()) return std::string();
  return results.begin()->endpoint().address().to_string();
}

}  // namespace

QZ_CClientNClass::QZ_CClientNClass(int clientType, CIoServicePool& timerPool, const NetTimings& timings)
    : m_timings(timings),
      m_timerPool(&timerPool),
      m_heartbeatTimer(timerPool.GetIoService()),
      m_reconnectTimer(timerPool.GetIoService()),
      m_loginRetryTimer(timerPool.GetIoService()),
      m_clientType(clientType) {
  // Started before any connection exists, because the connection's reads, writes and their
  // callbacks run on this pool.
  m_ownPool.Start();
  // The heartbeat frame is built once and never changes: it carries sequence 1000, so the first
  // request gets 1001.
  m_heartbeatFrame = MakePendingAsk(std::string(), ASK_HEARTBEAT, NET_MSGTYPE_HEARTBEAT, false, nullptr)->frame;
}

// The push handler is cleared first. Stopping the own pool then stops reply and close callbacks,
// and revoking m_alive makes later timer handlers return at their guard before the members below
// are released.
QZ_CClientNClass::~QZ_CClientNClass() {
  {
    WriteHold hold(m_lock);
    m_pushHandler = nullptr;
  }
  m_ownPool.Stop();
  // Timer handlers already running on the request layer's pool finish before the members go.
  m_alive.Revoke();
  WriteHold hold(m_lock);
  if (m_conn) m_conn->Close();
  m_conn.reset();
  m_heartbeatTimer.cancel();
  m_reconnectTimer.cancel();
  m_loginRetryTimer.cancel();
  m_queue.clear();
  m_awaiting.clear();
  m_savedLogin.reset();
}

// The frame is built once, with the sequence and the discardable flag (1 or 0) in its header. A
// re-sent request reuses this frame unchanged, so its reply still matches by the same sequence.
QZ_CClientNClass::AskPtr QZ_CClientNClass::MakePendingAsk(const std::string& payload, int askType, int msgType,
                                                          bool discardable, NetMsgCallback callback) {
  auto ask = std::make_unique<CPendingAsk>();
  // Taken atomically: windows, pool threads and callbacks make requests at the same time.
  ask->sequence = m_nextSequence.fetch_add(1);
  ask->askType = askType;
  Min_Net_MsgBody header;
  InitMsgBody(header, msgType, askType, discardable ? 1 : 0, ask->sequence);
  BuildEnvelope(ask->frame, header, payload);
  ask->payload = payload;
  ask->callback = std::move(callback);
  ask->discardable = discardable;
  ask->made = std::chrono::steady_clock::now();
  return ask;
}

// Only the first server is connected and starts the heartbeat. Later ones only extend the failover
// list that Reconnect rotates. A port of 0 is refused like an unresolved host.
bool QZ_CClientNClass::AddServer(const std::string& host, uint16_t port, const std::string& extra) {
  const std::string address = ResolveIpv4(host);
  if (address.empty() || port == 0) {
    WriteLog(LOG_WARN, "server %s:%u skipped: the host does not resolve to an IPv4 address\n", host.c_str(),
             static_cast<unsigned>(port));
    return false;
  }
  WriteHold hold(m_lock);
  ServerEntry entry{address, port, extra};
  if (m_servers.empty()) {
    m_generation = 1;
    Connect(entry);
    StartHeartbeat();
  }
  m_servers.push_back(std::move(entry));
  return true;
}

// The generation is captured at connect time, so a close reported by a replaced connection no
// longer matches m_generation and OnClosed ignores it. Clearing m_signInWritten holds back all
// writes until OnReady(true).
void QZ_CClientNClass::Connect(const ServerEntry& server) {
  m_signInWritten = false;
  tcp::endpoint endpoint(asio::ip::make_address_v4(server.host), server.port);
  const int generation = m_generation;
  m_conn = std::make_shared<QZ_CClientNet>(
      m_ownPool, endpoint, m_clientType, [this](std::vector<Net_Pack>& entries) { return OnData(entries); },
      [this](bool first) { return OnReady(first); },
      [this, generation](const error_code& ec) { OnClosed(generation, ec); },
      [this](const error_code& ec, bool connected) { OnConnected(ec, connected); }, m_timings);
  m_conn->Connect();
}

// A request is a duplicate when a discardable one with the same handler and payload is awaiting or
// queued and is younger than discardableStale. The awaiting list is checked first, and stale
// matches are erased along the way.
bool QZ_CClientNClass::IsDuplicate(const CPendingAsk& ask) {
  const auto now = std::chrono::steady_clock::now();
  bool duplicate = false;
  auto scan = [&](AskList& list) {
    for (auto it = list.begin(); it != list.end();) {
      const CPendingAsk& old = **it;
      if (old.discardable && old.callback.SameHandler(ask.callback) && old.payload == ask.payload) {
        if (now - old.made < m_timings.discardableStale) {
          duplicate = true;
          return;
        }
        // Its reply is long overdue: forget it so that the refresh goes on; a late reply is dropped.
        if (m_priorityPhase && it == m_priorityPos) ++m_priorityPos;
        it = list.erase(it);
        continue;
      }
      ++it;
    }
  };
  scan(m_awaiting);
  if (!duplicate) scan(m_queue);
  return duplicate;
}

// front is used for a sign-in that could not be written at once. During the priority phase,
// requests from the status callback's thread go in before m_priorityPos, which stays on the same
// node, so they keep their call order: A then B gives sign-in, A, B, then the re-sent requests.
void QZ_CClientNClass::Enqueue(AskPtr ask, bool front) {
  if (front) {
    m_queue.push_front(std::move(ask));
  } else if (m_priorityPhase && std::this_thread::get_id() == m_priorityThread) {
    m_queue.insert(m_priorityPos, std::move(ask));
  } else {
    m_queue.push_back(std::move(ask));
  }
}

bool QZ_CClientNClass::SendRequest(const std::string& payload, const int& askType, int msgType, bool discardable,
                                   NetMsgCallback callback) {
  AskPtr ask = MakePendingAsk(payload, askType, msgType, discardable, std::move(callback));
  WriteHold hold(m_lock);
  // A subscription is never refused: a quick re-subscription must not be lost behind an older one.
  if (discardable && askType != ASK_SUBSCRIBENEW_STOCK && IsDuplicate(*ask)) return false;
  // Nothing overtakes what already waits in the queue (the sign-in after a reconnect, re-sent
  // requests), so a request goes out at once only while the queue is empty, and never on a new
  // connection before its sign-in.
  if (m_conn && m_signInWritten && m_queue.empty() && m_conn->Send(ask->frame.data(), static_cast<int>(ask->frame.size()))) {
    // Only written requests wait here; TakeAwaiting matches replies to them by sequence.
    m_awaiting.push_back(std::move(ask));
  } else {
    Enqueue(std::move(ask), false);
  }
  return true;
}

// Writes at most one request per call; the next call comes from OnReady(false) when that write
// completes. A refused write leaves the request at the front of the queue.
void QZ_CClientNClass::PumpQueue() {
  if (m_queue.empty() || !m_conn || !m_signInWritten) return;
  CPendingAsk& next = *m_queue.front();
  if (!m_conn->Send(next.frame.data(), static_cast<int>(next.frame.size()))) return;
  if (m_priorityPhase && m_priorityPos == m_queue.begin()) m_priorityPos = std::next(m_priorityPos);
  m_awaiting.push_back(std::move(m_queue.front()));
  m_queue.pop_front();
}

// first is true once the socket has connected, and false after every completed write.
bool QZ_CClientNClass::OnReady(bool first) {
  if (!first) {
    WriteHold hold(m_lock);
    PumpQueue();
    return true;
  }
  {
    WriteHold hold(m_lock);
    StartHeartbeat();
    if (m_loginSaved) ResendLogin();
    // Set even when the sign-in could only be queued at the front, because PumpQueue writes the
    // front first and nothing can overtake it.
    m_signInWritten = true;
    m_priorityPhase = true;
    m_priorityThread = std::this_thread::get_id();
    m_priorityPos = m_queue.begin();
    // A queued sign-in sits at the front, so the insertion point moves past it and priority
    // requests follow it.
    if (m_loginSaved && !m_queue.empty() && m_queue.front()->askType == m_savedLoginAskType) ++m_priorityPos;
  }
  // The status callback re-subscribes; its requests line up behind the sign-in.
  NotifyStatus(NET_STATUS_CONNECTED);
  // The lock is taken again only after the status callback, which may call SendRequest itself. The
  // link counts as up from here on.
  WriteHold hold(m_lock);
  m_priorityPhase = false;
  m_linkUp = true;
  PumpQueue();
  return true;
}

bool QZ_CClientNClass::OnData(std::vector<Net_Pack>& entries) {
  static const Min_Net_MsgBody kEmptyHeader;
  for (const Net_Pack& entry : entries) {
    // A pack without a header is dispatched with a default-constructed one rather than skipped.
    Dispatch(entry.has_m_msgbody() ? entry.m_msgbody() : kEmptyHeader, entry.m_msg());
  }
  // A body never closes the connection: one that does not parse was dropped by the codec.
  return true;
}

// Every push kind reaches the push handler; notices and pushes, but not broadcasts, also reach the
// quote push handler. A reply no awaiting request matches, such as a late one to a forgotten
// discardable request, is dropped unless it is a login-state message.
void QZ_CClientNClass::Dispatch(const Min_Net_MsgBody& header, const std::string& payload) {
  const int msgType = header.m_cmsgtype();
  const int64_t askType = static_cast<int64_t>(header.m_lasktype());
  const int64_t reserved = 0;
  if (msgType == NET_MSGTYPE_BROADCAST || msgType == NET_MSGTYPE_NOTICE || msgType == NET_MSGTYPE_PUSH) {
    CopySlot(m_pushHandler).Invoke(header, payload, askType, reserved);
    if (msgType != NET_MSGTYPE_BROADCAST) CopySlot(m_quotePushHandler).Invoke(header, payload, askType, reserved);
    return;
  }
  if (askType == ASK_HEARTBEAT) return;
  // TakeAwaiting removes the request under the lock, so the callback runs unlocked and a second
  // reply with the same sequence finds nothing.
  if (AskPtr ask = TakeAwaiting(static_cast<int64_t>(header.m_lasksequence()))) {
    ask->callback.Invoke(header, payload, askType, reserved);
    return;
  }
  if (msgType == NET_MSGTYPE_LOGIN_STATE) OnLoginReply(header, payload, askType, reserved);
}

QZ_CClientNClass::AskPtr QZ_CClientNClass::TakeAwaiting(int64_t sequence) {
  WriteHold hold(m_lock);
  for (auto it = m_awaiting.begin(); it != m_awaiting.end(); ++it) {
    if ((*it)->sequence == sequence) {
      AskPtr ask = std::move(*it);
      m_awaiting.erase(it);
      return ask;
    }
  }
  return nullptr;
}

// Read through CopySlot at dispatch time, so a change takes effect from the next message.
void QZ_CClientNClass::SetPushHandler(NetMsgCallback handler) {
  WriteHold hold(m_lock);
  m_pushHandler = std::move(handler);
}

void QZ_CClientNClass::SetQuotePushHandler(NetMsgCallback handler) {
  WriteHold hold(m_lock);
  m_quotePushHandler = std::move(handler);
}

void QZ_CClientNClass::SetConnectStatusCallback(NetStatusCallback callback) {
  WriteHold hold(m_lock);
  m_statusCallback = std::move(callback);
}

void QZ_CClientNClass::SetLoginFailedCallback(NetLoginFailedCallback callback) {
  WriteHold hold(m_lock);
  m_loginFailedCallback = std::move(callback);
}

void QZ_CClientNClass::NotifyStatus(int status) { CopySlot(m_statusCallback).Invoke(status); }

// Set only at the end of OnReady(true), after the status callback, and cleared by OnClosed.
bool QZ_CClientNClass::IsLinkUp() const {
  ReadHold hold(m_lock);
  return m_linkUp;
}

size_t QZ_CClientNClass::AwaitingCount() const {
  ReadHold hold(m_lock);
  return m_awaiting.size();
}

size_t QZ_CClientNClass::QueuedCount() const {
  ReadHold hold(m_lock);
  return m_queue.size();
}

// Starts at 1 and grows by one for each loss that OnClosed accepts.
int QZ_CClientNClass::Generation() const {
  ReadHold hold(m_lock);
  return m_generation;
}

// The front entry, which Reconnect rotates to be the server it connects to.
std::optional<ServerEntry> QZ_CClientNClass::CurrentServer() const {
  ReadHold hold(m_lock);
  if (m_servers.empty()) return std::nullopt;
  return m_servers.front();
}
