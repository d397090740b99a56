#include "net/IoServicePool.h"

CIoServicePool::CIoServicePool(int threadCount)
    : m_ioService(std::make_unique<boost::asio::io_context>()),
      m_threadCount(threadCount < 1 ? 1 : threadCount) {
  m_work.emplace(boost::asio::make_work_guard(*m_ioService));
}

CIoServicePool::~CIoServicePool() {
  // Owners stop the pool first; stopping here as well keeps a forgotten Stop from leaving
  // joinable threads behind (std::thread would terminate the process).
  Stop();
}

void CIoServicePool::Start() {
  std::lock_guard<std::mutex> hold(m_mutex);
  if (!m_threads.empty() || !m_work) return;
  m_threads.reserve(m_threadCount);
  for (int i = 0; i < m_threadCount; ++i) {
    m_threads.emplace_back([io = m_ioService.get()] { io->run(); });
  }
}

void CIoServicePool::Stop() {
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!m_work && m_threads.empty()) return;
    m_work.reset();
    m_ioService->stop();
    threads.swap(m_threads);
  }
  for (auto& t : threads) {
    if (t.joinable()) t.join();
  }
}

bool CIoServicePool::RunsInThisThread() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  for (const auto& t : m_threads) {
    if (t.get_id() == std::this_thread::get_id()) return true;
  }
  return false;
}
