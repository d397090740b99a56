#pragma once
// One io_service and the threads that run it. The connection manager owns a pool of one thread (the
// socket and every reply callback run there); the request layer owns a pool of five threads (the
// manager's heartbeat and reconnect timers and the windows' refresh timers).
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class CIoServicePool {
 public:
  explicit CIoServicePool(int threadCount);
  ~CIoServicePool();
  CIoServicePool(const CIoServicePool&) = delete;
  CIoServicePool& operator=(const CIoServicePool&) = delete;

  // Creates the threads once; a second call while they run does nothing.
  void Start();
  // Drops the work guard, stops the io_service and joins every thread; queued handlers are not run.
  // Returns at once on a pool that was never started. Must not be called from one of the pool's threads.
  void Stop();

  boost::asio::io_context& GetIoService() { return *m_ioService; }
  int ThreadCount() const { return m_threadCount; }
  // True on one of this pool's own threads.
  bool RunsInThisThread() const;

 private:
  using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;

  std::unique_ptr<boost::asio::io_context> m_ioService;
  std::optional<WorkGuard> m_work;
  std::vector<std::thread> m_threads;
  int m_threadCount;
  mutable std::mutex m_mutex;  // guards m_threads and m_work against Start/Stop from two threads
};
