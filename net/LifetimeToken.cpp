/*
 * Counts the calls running against one owner by the ids of the threads running them, so that
 * Revoke can wait for other threads while skipping its own.
 */
#include "net/LifetimeToken.h"

#include <algorithm>

bool CLifetimeState::Enter() {
  std::lock_guard<std::mutex> hold(m_mutex);
  if (!m_alive) return false;
  m_active.push_back(std::this_thread::get_id());
  return true;
}

void CLifetimeState::Leave() {
  std::lock_guard<std::mutex> hold(m_mutex);
  // Erases one matching id only, because nested calls on one thread push the id once per call.
  auto it = std::find(m_active.begin(), m_active.end(), std::this_thread::get_id());
  if (it != m_active.end()) m_active.erase(it);
  m_idle.notify_all();
}

void CLifetimeState::Revoke() {
  std::unique_lock<std::mutex> hold(m_mutex);
  m_alive = false;
  const auto self = std::this_thread::get_id();
  m_idle.wait(hold, [&] {
    // Ends the wait only when every remaining call belongs to this thread.
    return std::all_of(m_active.begin(), m_active.end(), [&](std::thread::id id) { return id == self; });
  });
}

bool CLifetimeState::Alive() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_alive;
}
