#pragma once
// An HTTPS server on 127.0.0.1 with a self-signed certificate made at start-up, for the tests of
// certificate checks and of redirects from https to http.
#include <atomic>
#include <string>
#include <thread>

class LocalTlsServer {
 public:
  // `plainPort`: where "/to-http" redirects (http://127.0.0.1:plainPort/ok).
  LocalTlsServer(const std::string& folder, int plainPort);
  ~LocalTlsServer();

  bool ready() const { return m_ctx != nullptr; }
  std::string Url(const std::string& path) const;
  // PEM file of the certificate, for a client that is to trust it.
  const std::string& certificateFile() const { return m_certFile; }

 private:
  void AcceptLoop();
  void Serve(int fd);

  void* m_ctx = nullptr;  // SSL_CTX
  int m_listen = -1;
  int m_port = 0;
  int m_plainPort = 0;
  std::string m_certFile;
  std::atomic<bool> m_stopping{false};
  std::thread m_acceptor;
};
