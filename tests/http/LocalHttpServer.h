#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the request tests: each path gives one kind of answer,
// including a server that never answers and one that breaks off its body.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();

  int port() const { return m_port; }
  std::string Url(const std::string& path) const;
  // How many requests reached the server.
  int requests() const { return m_requests.load(); }

 private:
  void AcceptLoop();
  void Serve(int fd);
  void Answer(int fd, const std::string& path);

  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stopping{false};
  std::atomic<int> m_requests{0};
  std::thread m_acceptor;
  std::mutex m_mutex;
  std::vector<std::thread> m_workers;
  std::vector<int> m_open;
};
