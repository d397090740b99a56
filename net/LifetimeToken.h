#pragma once
// A window or page that hands out callbacks owns a CLifetimeToken. Callbacks bound with the token
// are not called once the token is revoked (normally by its destructor, i.e. when the owner dies),
// and revoking waits until calls already running on other threads have returned, so that no
// callback ever runs on a half-destroyed owner.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CLifetimeState {
 public:
  // Registers a call on this thread; false when the owner is gone (then nothing is registered).
  bool Enter();
  void Leave();
  // Marks the owner gone and waits for the calls running on other threads. A call that runs on
  // this very thread (the owner destroyed from inside its own callback) is not waited for.
  void Revoke();
  bool Alive() const;

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_idle;
  bool m_alive = true;
  std::vector<std::thread::id> m_active;
};

class CLifetimeToken {
 public:
  CLifetimeToken() : m_state(std::make_shared<CLifetimeState>()) {}
  ~CLifetimeToken() { Revoke(); }
  CLifetimeToken(const CLifetimeToken&) = delete;
  CLifetimeToken& operator=(const CLifetimeToken&) = delete;

  void Revoke() { m_state->Revoke(); }
  bool Alive() const { return m_state->Alive(); }
  const std::shared_ptr<CLifetimeState>& State() const { return m_state; }

 private:
  std::shared_ptr<CLifetimeState> m_state;
};
