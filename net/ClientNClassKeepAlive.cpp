// Heartbeat, reconnect and the replay of the sign-in: the parts of the connection manager that
// keep the link alive without help from the windows.
#include <boost/asio/ip/tcp.hpp>

#include "common/Log.h"
#include "MidWare/ProtoBuf/Proto/NetProtoBuf.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "net/ClientNClass.h"
#include "net/ReplyBounds.h"

namespace asio = boost::asio;

// A guard for timer handlers: they run on the request layer's pool and must not touch a manager
// that is being destroyed.
#define KRV_TIMER_GUARD()                 \
  if (!m_alive.State()->Enter()) return; \
  struct TimerLeave {                     \
    CLifetimeState* s;                    \
    ~TimerLeave() { s->Leave(); }         \
  } timerLeave{m_alive.State().get()}

void QZ_CClientNClass::StartHeartbeat() {
  const uint64_t armed = ++m_heartbeatArm;
  m_heartbeatTimer.expires_after(m_timings.heartbeatFirst);
  m_heartbeatTimer.async_wait([this, armed](const error_code& ec) { OnHeartbeatTimer(ec, armed); });
}

void QZ_CClientNClass::OnHeartbeatTimer(const error_code& ec, uint64_t armed) {
  if (ec) return;
  KRV_TIMER_GUARD();
  // Taken for writing (not reading) because the timer itself is re-armed here.
  WriteHold hold(m_lock);
  // An expiry that raced with a restart belongs to the old chain of beats.
  if (armed != m_heartbeatArm) return;
  // No beat while requests wait: their replies keep the receive timer alive.
  if (m_queue.empty() && m_awaiting.size() < 2 && !m_heartbeatFrame.empty() && m_conn && m_conn->IsConnected()) {
    m_conn->Send(m_heartbeatFrame.data(), static_cast<int>(m_heartbeatFrame.size()));
  }
  m_heartbeatTimer.expires_after(m_timings.heartbeatInterval);
  m_heartbeatTimer.async_wait([this, armed](const error_code& e) { OnHeartbeatTimer(e, armed); });
}

void QZ_CClientNClass::OnClosed(int generation, const error_code& ec) {
  NotifyStatus(NET_STATUS_LOST);
  WriteHold hold(m_lock);
  if (m_servers.empty() || generation != m_generation) return;
  m_linkUp = false;
  ++m_generation;
  m_reconnectTimer.expires_after(m_timings.reconnectDelay);
  m_reconnectTimer.async_wait([this](const error_code& e) { Reconnect(e); });
}

void QZ_CClientNClass::Reconnect(const error_code& ec) {
  if (ec) return;
  KRV_TIMER_GUARD();
  NotifyStatus(NET_STATUS_RECONNECTING);
  WriteHold hold(m_lock);
  if (m_conn) m_conn->Close();
  m_heartbeatTimer.cancel();
  ++m_heartbeatArm;
  // The list's last entry moves to the front: S1, S2, S3 are tried as S1, S3, S2, S1 ...
  m_servers.splice(m_servers.begin(), m_servers, std::prev(m_servers.end()));
  for (int i = 0; i < 4 && m_servers.front().host.empty(); ++i) {
    m_servers.splice(m_servers.begin(), m_servers, std::prev(m_servers.end()));
  }
  // Requests whose replies went down with the connection: the discardable ones are forgotten (a
  // refresh asks again), the others are written again with their old sequence and frame, ahead of
  // the requests made after them, so that repeated losses cannot starve the oldest ones.
  AskList resend;
  for (auto& ask : m_awaiting) {
    if (!ask->discardable) resend.push_back(std::move(ask));
  }
  m_awaiting.clear();
  m_queue.splice(m_queue.begin(), resend);
  Connect(m_servers.front());
}

bool QZ_CClientNClass::SetLoginRequest(NetMsgCallback callback, const std::string& payload, const int& askType) {
  if (!callback) callback = NetMsgCallback::Member(&QZ_CClientNClass::OnLoginReply, this);
  AskPtr login = MakePendingAsk(payload, askType, NET_MSGTYPE_REQUEST, false, std::move(callback));
  WriteHold hold(m_lock);
  m_savedLoginAskType = askType;
  m_loginSaved = true;
  m_savedLogin = std::move(login);
  return true;
}

void QZ_CClientNClass::ResendLogin() {
  if (!m_savedLogin) return;
  auto copy = std::make_unique<CPendingAsk>(*m_savedLogin);
  copy->sequence = m_nextSequence.fetch_add(1);
  copy->made = std::chrono::steady_clock::now();
  QZ::QZ_Net_Pack pack;
  if (pack.ParseFromString(m_savedLogin->frame)) {
    auto& entry = (*pack.mutable_m_net_pack())[0];
    entry.mutable_m_msgbody()->set_m_lasksequence(static_cast<uint64_t>(copy->sequence));
    copy->frame = pack.SerializeAsString();
  }
  // The sign-in goes ahead of everything that waits: the server answers nothing else before it.
  if (m_conn && m_conn->Send(copy->frame.data(), static_cast<int>(copy->frame.size()))) {
    m_awaiting.push_back(std::move(copy));
  } else {
    Enqueue(std::move(copy), true);
  }
}

bool QZ_CClientNClass::OnLoginReply(const Min_Net_MsgBody& header, const std::string& payload, const int64_t&,
                                    const int64_t&) {
  {
    ReadHold hold(m_lock);
    if (!m_loginSaved || static_cast<int64_t>(header.m_lasktype()) != m_savedLoginAskType) return true;
  }
  QZ::QZ_VXN_ASK_ACCMNG_LOGIN_RES reply;
  if (!ParseBoundedReply(payload, reply)) {
    m_loginFailures = 0;
    WriteHold hold(m_lock);
    // A server that keeps answering garbage must not draw a storm of sign-ins: at most one
    // replay per interval, the later ones wait for the retry timer.
    const auto now = std::chrono::steady_clock::now();
    const auto due = m_lastReparseReplay + m_timings.loginReparseInterval;
    if (m_lastReparseReplay == std::chrono::steady_clock::time_point{} || now >= due) {
      m_lastReparseReplay = now;
      ResendLogin();
    } else if (!m_loginRetryArmed) {
      m_loginRetryArmed = true;
      m_loginRetryTimer.expires_at(due);
      m_loginRetryTimer.async_wait([this](const error_code& e) { OnLoginRetryTimer(e); });
    }
    return true;
  }
  if (reply.m_errcode() == 0) return true;
  const int failures = ++m_loginFailures;
  NetLoginFailedCallback failed = CopySlot(m_loginFailedCallback);
  if (failures > 3 && failed) {
    WriteLog(LOG_WARN, "replayed sign-in refused %d times; giving up until the next connection\n", failures);
    failed.Invoke();
    return true;
  }
  WriteHold hold(m_lock);
  ResendLogin();
  return true;
}

void QZ_CClientNClass::OnLoginRetryTimer(const error_code& ec) {
  if (ec) return;
  KRV_TIMER_GUARD();
  WriteHold hold(m_lock);
  m_loginRetryArmed = false;
  m_lastReparseReplay = std::chrono::steady_clock::now();
  ResendLogin();
}
