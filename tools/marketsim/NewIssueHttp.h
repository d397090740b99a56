#pragma once
// The HTTP side of the local market server: the US new-issue list as JSON, for the terminal's
// [URL] NewStock address. GET /newstock?type=1&pageNum=1&pageSize=100 answers
//   {"state":1,"data":{"data":[{"symbol","companyName","price","dateRriced","symbolUrl"} ...]}}
// with dates as millisecond time stamps, and GET /newstock/<symbol> a small page for an issue.
// Plain HTTP/1.0 on 127.0.0.1, one connection at a time: test infrastructure, not a web server.
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "tools/marketsim/CompanyHttp.h"

namespace marketsim {

class NewIssueHttpServer {
 public:
  NewIssueHttpServer() = default;
  ~NewIssueHttpServer();
  NewIssueHttpServer(const NewIssueHttpServer&) = delete;
  NewIssueHttpServer& operator=(const NewIssueHttpServer&) = delete;

  // Binds 127.0.0.1:port (0: any free port) and serves on a thread of its own.
  bool Start(uint16_t port, std::string* error = nullptr);
  void Stop();
  uint16_t Port() const { return m_port; }
  // "http://127.0.0.1:<port>/newstock": the value of [URL] NewStock.
  std::string BaseUrl() const;
  // Replaces the body of the list answer (tests serve their own fixtures); empty restores the list.
  void SetListBody(const std::string& body);
  // The list answer this server gives by default.
  std::string DefaultListBody() const;
  // "http://127.0.0.1:<port>"; the company endpoints lie under it (CompanyHttp.h).
  std::string RootUrl() const;
  CompanyHttp& Company() { return m_company; }

 private:
  void Serve();
  void Answer(int client);

  int m_listen = -1;
  uint16_t m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  std::string m_customBody;  // guarded by m_bodyLock
  std::atomic_flag m_bodyLock = ATOMIC_FLAG_INIT;
  CompanyHttp m_company;
};

}  // namespace marketsim
