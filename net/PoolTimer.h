#pragma once
// A deadline timer whose handler runs on a thread of an io_service pool (the request layer's), for a
// window's periodic refresh. The handler re-arms the timer itself, as a tick that wants another tick.
// Stop() is the window's side of the shutdown: it cancels the wait, waits for a handler that is
// running on another thread to return, and after it the handler is never called again, so a window
// can stop its timers and then be destroyed safely.
#include <boost/asio/deadline_timer.hpp>
#include <boost/asio/io_context.hpp>
#include <functional>
#include <mutex>

#include "net/LifetimeToken.h"

class CPoolTimer {
 public:
  // Called with the wait's result: an error (the wait was cancelled) means "do not re-arm".
  using Handler = std::function<void(const boost::system::error_code&)>;

  CPoolTimer(boost::asio::io_context& io, Handler handler);
  ~CPoolTimer();
  CPoolTimer(const CPoolTimer&) = delete;
  CPoolTimer& operator=(const CPoolTimer&) = delete;

  // Arms the timer to expire after delayMs (0: at once), replacing a pending wait (which then sees
  // a cancelled result). Nothing after Stop.
  void Start(int delayMs);
  // Cancels a pending wait; the timer can be started again.
  void Cancel();
  // Cancels and waits for a running handler; the handler is never called again.
  void Stop();
  // True from the moment Stop is called (also while it still waits for a running handler).
  bool IsStopped() const;

 private:
  void Arm(int delayMs);

  boost::asio::deadline_timer m_timer;
  Handler m_handler;
  mutable std::mutex m_mutex;  // the timer object is not safe for calls from two threads at once
  bool m_bStopped = false;
  CLifetimeToken m_token;
};
