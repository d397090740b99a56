/*
 * Runs a pool timer's handler only while its lifetime token is live. Each Arm sets a wait whose
 * completion checks the token and brackets the handler with Enter and Leave. Stop marks the timer
 * stopped and cancels the wait under the mutex, then revokes the token.
 */
#include "net/PoolTimer.h"

#include <memory>

CPoolTimer::CPoolTimer(boost::asio::io_context& io, Handler handler) : m_timer(io), m_handler(std::move(handler)) {}

CPoolTimer::~CPoolTimer() { Stop(); }

void CPoolTimer::Start(int delayMs) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_bStopped) return;
  Arm(delayMs);
}

void CPoolTimer::Arm(int delayMs) {
  // A negative delay is clamped to 0, so the wait completes at once.
  m_timer.expires_from_now(boost::posix_time::milliseconds(delayMs < 0 ? 0 : delayMs));
  std::weak_ptr<CLifetimeState> life = m_token.State();
  m_timer.async_wait([this, life](const boost::system::error_code& error) {
    // The timer object may be gone by now: only a live token says `this` is still there.
    std::shared_ptr<CLifetimeState> state = life.lock();
    if (!state || !state->Enter()) return;
    struct Leave {
      CLifetimeState* s;
      ~Leave() { s->Leave(); }
    } leave{state.get()};
    m_handler(error);
  });
}

void CPoolTimer::Cancel() {
  std::lock_guard<std::mutex> lock(m_mutex);
  boost::system::error_code ignored;
  m_timer.cancel(ignored);
}

bool CPoolTimer::IsStopped() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_bStopped;
}

void CPoolTimer::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bStopped = true;
    boost::system::error_code ignored;
    m_timer.cancel(ignored);
  }
  // Revoked outside the lock: a running handler may call Start, which takes m_mutex, and Stop
  // waits for that handler to return.
  m_token.Revoke();
}
