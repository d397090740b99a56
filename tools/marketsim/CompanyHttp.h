#pragma once
// The company endpoints of the local market server's HTTP side, one base address per [URL] key of
// the terminal's config.ini:
//   /company/baseinfo?stockId=600519                           profile        (CompanyBaseInfo)
//   /company/senior?pageNum=0&pageSize=50&stockId=600519       executives     (CompanySeniorInfo)
//   /company/notice?stockId=SH600519&pageSize=200              notices        (Notice)
//   /company/news?stockName=SH600519&pageSize=200              news           (News)
//   /company/finance?stockId=600519&reportType=2&reportScope=1&pageNum=0&pageSize=5   reports (Finance)
//   /company/equity?stockId=600519&pageNum=0&pageSize=10       share capital and holders (QueryStockEquity)
// Figures are plausible and fixed per stock; arrays come newest first. /company/page/... answers a small
// page for the links. Tests replace the answer of a path with a fixture (status, body, delay).
#include <map>
#include <mutex>
#include <string>

namespace marketsim {

struct HttpAnswer {
  int status = 200;
  std::string body;
  std::string type = "application/json; charset=utf-8";
  int delayMs = 0;  // wait this long before answering (a server that does not answer in time)
};

class CompanyHttp {
 public:
  // The answer for a request of path and query; false for a path that is not a company endpoint.
  bool Answer(const std::string& path, const std::string& query, const std::string& root, HttpAnswer* answer);

  // Answers every request of `path` (as "/company/news") with the fixture until cleared.
  void SetFixture(const std::string& path, const HttpAnswer& answer);
  void ClearFixtures();
  // How many requests a path received, and the query of the last one.
  int RequestCount(const std::string& path) const;
  std::string LastQuery(const std::string& path) const;

  // The generated documents (tests compare with them).
  static std::string ProfileBody(const std::string& stockId);
  static std::string SeniorBody(const std::string& stockId);
  static std::string NewsBody(const std::string& code, const std::string& root);
  static std::string NoticeBody(const std::string& code, const std::string& root);
  static std::string FinanceBody(const std::string& stockId, int reportType, int reportScope);
  static std::string EquityBody(const std::string& stockId);

 private:
  mutable std::mutex m_mutex;
  std::map<std::string, HttpAnswer> m_fixtures;
  std::map<std::string, int> m_counts;
  std::map<std::string, std::string> m_lastQuery;
};

// "<root>/company/<name>" for each [URL] key: CompanyBaseInfo, CompanySeniorInfo, Notice, News,
// Finance, QueryStockEquity; empty for any other key.
std::string CompanyUrl(const std::string& root, const std::string& key);

}  // namespace marketsim
