#pragma once
// A web server on 127.0.0.1 that answers the terminal's web pages as a hostile one would: each mode
// gives every request one kind of reply (well-formed documents, nesting a million levels deep, a text
// field just under the body bound, a body of hundreds of megabytes announced or streamed until the
// client hangs up, invalid UTF-8 in the texts). It serves three paths: "/newstock" (the US new-issue
// list), "/baseinfo" (a company profile) and "/senior" (its executives).
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

enum class HostileMode {
  Normal,               // one plain document per path
  DeepNesting,          // "[" a million times
  HugeText,             // one text field of nearly the whole body bound
  HugeBody,             // a 300 MB document with its length announced
  HugeBodyUnannounced,  // a 300 MB document without a length, streamed until the client stops
  InvalidUtf8,          // texts holding bytes that are not UTF-8
};

class HostileWebServer {
 public:
  HostileWebServer();
  ~HostileWebServer();
  HostileWebServer(const HostileWebServer&) = delete;
  HostileWebServer& operator=(const HostileWebServer&) = delete;

  bool ok() const { return m_listen >= 0; }
  // "http://127.0.0.1:<port>" followed by path.
  std::string Url(const std::string& path) const;
  void SetMode(HostileMode mode) { m_mode = mode; }
  int requests() const { return m_requests.load(); }
  // Body bytes written since the server started (a client that hangs up stops the count).
  size_t bodyBytesSent() const { return m_bodyBytes.load(); }

  // The text the HugeText mode puts in each field, and the text fields of InvalidUtf8.
  static std::string HugeTextField();
  static std::string InvalidUtf8Symbol();

 private:
  void AcceptLoop();
  void Serve(int fd);
  void Answer(int fd, const std::string& path);
  bool SendAll(int fd, const char* data, size_t size);

  int m_listen = -1;
  int m_port = 0;
  std::atomic<HostileMode> m_mode{HostileMode::Normal};
  std::atomic<bool> m_stopping{false};
  std::atomic<int> m_requests{0};
  std::atomic<size_t> m_bodyBytes{0};
  std::thread m_acceptor;
  std::mutex m_mutex;
  std::vector<std::thread> m_workers;
  std::vector<int> m_open;
};
