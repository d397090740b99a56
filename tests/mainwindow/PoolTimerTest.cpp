// The pool timer under the main window's clock and index quotes: ticks re-arm on a pool thread, a
// cancelled wait is reported, and Stop waits for a running handler and silences the timer for good.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <boost/asio/post.hpp>

#include "app/PoolTimer.h"
#include "net/IoServicePool.h"
#include "tests/support/Deadline.h"

namespace {

class PoolTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { m_pool.Start(); }
  void TearDown() override { m_pool.Stop(); }

  template <typename Pred>
  bool WaitFor(Pred pred) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, krvtest::kHangDeadline, pred);
  }
  void Notify() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changed.notify_all();
  }

  CIoServicePool m_pool{3};
  std::mutex m_mutex;
  std::condition_variable m_changed;
};

TEST_F(PoolTimerTest, HandlerReArmsOnAPoolThreadUntilItStops) {
  std::atomic<int> ticks{0};
  std::atomic<bool> onPoolThread{true};
  CPoolTimer* timerPtr = nullptr;
  CPoolTimer timer(m_pool.GetIoService(), [&](const boost::system::error_code& error) {
    if (error) return;
    if (!m_pool.RunsInThisThread()) onPoolThread = false;
    if (++ticks < 3) timerPtr->Start(1);
    Notify();
  });
  timerPtr = &timer;
  timer.Start(0);
  ASSERT_TRUE(WaitFor([&] { return ticks.load() == 3; }));
  EXPECT_TRUE(onPoolThread.load());
}

TEST_F(PoolTimerTest, CancelledWaitIsReportedAndTheTimerStartsAgain) {
  std::atomic<int> cancelled{0};
  std::atomic<int> fired{0};
  CPoolTimer timer(m_pool.GetIoService(), [&](const boost::system::error_code& error) {
    ++(error ? cancelled : fired);
    Notify();
  });
  timer.Start(60 * 60 * 1000);
  timer.Cancel();
  ASSERT_TRUE(WaitFor([&] { return cancelled.load() == 1; }));
  // Restarting replaces a pending wait: the old one reports cancelled, the new one fires.
  timer.Start(60 * 60 * 1000);
  timer.Start(0);
  ASSERT_TRUE(WaitFor([&] { return fired.load() == 1 && cancelled.load() == 2; }));
}

TEST_F(PoolTimerTest, StopWaitsForTheRunningHandlerAndSilencesTheTimer) {
  bool entered = false;
  bool release = false;
  std::atomic<bool> finished{false};
  std::atomic<int> calls{0};
  CPoolTimer timer(m_pool.GetIoService(), [&](const boost::system::error_code& error) {
    ++calls;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      entered = true;
      m_changed.notify_all();
      m_changed.wait(lock, [&] { return release; });
    }
    finished = true;
  });
  timer.Start(0);
  ASSERT_TRUE(WaitFor([&] { return entered; }));
  bool finishedWhenStopReturned = false;
  std::atomic<bool> stopReturned{false};
  std::thread stopper([&] {
    timer.Stop();
    finishedWhenStopReturned = finished.load();
    stopReturned = true;
  });
  // The handler is held until Stop has begun: a Stop that does not wait returns meanwhile.
  while (!timer.IsStopped()) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(stopReturned.load());
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    release = true;
    m_changed.notify_all();
  }
  stopper.join();
  EXPECT_TRUE(finishedWhenStopReturned);
  timer.Start(0);
  // A wait started after Stop would run on the pool: give the pool a marker job to drain behind it.
  std::atomic<bool> drained{false};
  boost::asio::post(m_pool.GetIoService(), [&] {
    drained = true;
    Notify();
  });
  ASSERT_TRUE(WaitFor([&] { return drained.load(); }));
  EXPECT_EQ(calls.load(), 1);
}

}  // namespace
