/*
 * Serves a small HTTP/1.0 endpoint on the loopback address from a thread of its own. Start binds
 * the socket and records the actual port, and Serve polls it so that Stop can end the loop. Each
 * accepted client is answered in full by Answer and closed before the next one is taken. Answer
 * routes /newstock to the custom list body or the generated one, /newstock/<symbol> to a small
 * page, other paths to the CompanyHttp fixtures, and anything else to 404. SetListBody may run on
 * another thread, so it and Answer share m_customBody under a spin flag.
 */
#include "tools/marketsim/NewIssueHttp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace marketsim {

namespace {

// One entry of the built-in new-issue list. The price is an offer range kept as text and sent
// verbatim. daysAgo puts the pricing date that many whole days before the current UTC day.
struct Issue {
  const char* symbol;
  const char* name;  // UTF-8
  const char* price;
  int daysAgo;
};

// The default list, sent in this order; DefaultListBody reports its entry count (16) as the total.
const Issue kIssues[] = {
    {"NWLK", "新联科技控股有限公司", "12.00-14.00", 1},  {"HZBO", "华智生物医药集团", "8.50-10.50", 3},
    {"QYEV", "启元新能源汽车", "17.00-19.00", 4},        {"LMAI", "蓝鸣人工智能科技", "21.00-23.00", 6},
    {"JXCL", "嘉信云计算有限公司", "5.00-6.00", 8},      {"RSHP", "瑞升半导体股份", "15.00-17.00", 9},
    {"TYFD", "天逸食品饮料集团", "9.00-11.00", 11},      {"ZHLG", "中禾物流控股", "6.50-7.50", 13},
    {"BXMD", "博星医疗器械", "13.00-15.00", 15},         {"KLED", "凯乐教育科技集团", "4.00-5.00", 17},
    {"YSGM", "云杉游戏娱乐", "10.00-12.00", 19},         {"FHPY", "丰和支付网络", "18.50-20.50", 22},
    {"MQBT", "明泉生物技术", "7.00-9.00", 24},           {"XDRE", "新都地产信托", "20.00-22.00", 27},
    {"HTSP", "恒拓体育用品", "11.00-13.00", 29},         {"ANQT", "安琪量子通信", "24.00-26.00", 32},
};

// Keeps sending after partial writes until the whole string is out. It returns quietly on an error
// or a zero-byte send, leaving the rest unsent. MSG_NOSIGNAL makes a peer that has already closed
// show up as an error instead of raising SIGPIPE.
void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// Content-Length is body.size() in bytes, so UTF-8 bodies are counted correctly. Connection: close
// matches Serve closing each client after a single answer.
std::string Response(int status, const char* reason, const char* type, const std::string& body) {
  char head[256];
  std::snprintf(head, sizeof(head),
                "HTTP/1.0 %d %s\r\nContent-Type: %s\r\nContent-Length: %zu\r\nConnection: close\r\n\r\n", status,
                reason, type, body.size());
  return head + body;
}

}  // namespace

NewIssueHttpServer::~NewIssueHttpServer() { Stop(); }

// With port 0 the system picks a port, and getsockname reads the bound port back into m_port,
// which BaseUrl and RootUrl use. On any failure the socket is closed and m_listen is reset to -1,
// so Stop and the destructor find nothing to close.
bool NewIssueHttpServer::Start(uint16_t port, std::string* error) {
  m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_listen < 0) {
    if (error) *error = "no socket";
    return false;
  }
  // SO_REUSEADDR lets a restarted server bind a port whose earlier connections still linger.
  int yes = 1;
  ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(m_listen, 16) != 0 ||
      ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    if (error) *error = std::string("cannot listen for HTTP: ") + std::strerror(errno);
    ::close(m_listen);
    m_listen = -1;
    return false;
  }
  m_port = ntohs(addr.sin_port);
  // Cleared before the thread starts, so a server that was stopped can be started again.
  m_stop = false;
  m_thread = std::thread([this] { Serve(); });
  return true;
}

// Joins before closing so the serving thread never polls a closed descriptor. A repeated call
// finds neither a thread nor a socket and does nothing further.
void NewIssueHttpServer::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  if (m_listen >= 0) ::close(m_listen);
  m_listen = -1;
}

std::string NewIssueHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/newstock"; }

std::string NewIssueHttpServer::RootUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

// Answer reads m_customBody on the serving thread, so writes take the same spin flag.
void NewIssueHttpServer::SetListBody(const std::string& body) {
  while (m_bodyLock.test_and_set()) {
  }
  m_customBody = body;
  m_bodyLock.clear();
}

std::string NewIssueHttpServer::DefaultListBody() const {
  // Truncating seconds to a multiple of 86400 gives the start of the current UTC day.
  const int64_t today = static_cast<int64_t>(std::time(nullptr)) / 86400 * 86400;
  std::string body = "{\"state\":1,\"message\":\"ok\",\"data\":{\"total\":" + std::to_string(std::size(kIssues)) +
                     ",\"data\":[";
  for (size_t i = 0; i < std::size(kIssues); ++i) {
    const Issue& issue = kIssues[i];
    // Example: daysAgo 3 gives the UTC midnight three days back, expressed in milliseconds.
    const int64_t millis = (today - int64_t(issue.daysAgo) * 86400) * 1000;
    if (i) body += ',';
    body += std::string("{\"symbol\":\"") + issue.symbol + "\",\"companyName\":\"" + issue.name + "\",\"price\":\"" +
            issue.price + "\",\"dateRriced\":" + std::to_string(millis) + ",\"symbolUrl\":\"" + BaseUrl() + "/" +
            issue.symbol + "\"}";
  }
  body += "]}}";
  return body;
}

// The 100 ms poll timeout bounds how long this loop takes to notice m_stop, apart from any answer
// in progress. A failed poll or accept simply retries.
void NewIssueHttpServer::Serve() {
  while (!m_stop) {
    pollfd p{m_listen, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Answer(client);
    ::close(client);
  }
}

void NewIssueHttpServer::Answer(int client) {
  std::string request;
  char buffer[2048];
  // Reads until the end of the headers or 16384 bytes. A client that stays silent for 2 s, or
  // closes early, gets no answer at all. Any request body is ignored.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    pollfd p{client, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return;
    ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<size_t>(n));
  }
  const size_t lineEnd = request.find("\r\n");
  const std::string line = request.substr(0, lineEnd);
  if (line.compare(0, 4, "GET ") != 0) {
    SendAll(client, Response(405, "Method Not Allowed", "text/plain", "GET only\n"));
    return;
  }
  const size_t pathEnd = line.find(' ', 4);
  // The target is the text between "GET " and the next space, or the rest of the line if there is
  // none. The path is the target without its query string.
  const std::string target = line.substr(4, pathEnd == std::string::npos ? std::string::npos : pathEnd - 4);
  const std::string path = target.substr(0, target.find('?'));
  if (path == "/newstock") {
    std::string body;
    while (m_bodyLock.test_and_set()) {
    }
    body = m_customBody;
    m_bodyLock.clear();
    // The custom body is empty if SetListBody was never called or was given an empty string; then
    // the generated list is served.
    if (body.empty()) body = DefaultListBody();
    SendAll(client, Response(200, "OK", "application/json; charset=utf-8", body));
  } else if (path.compare(0, 10, "/newstock/") == 0) {
    SendAll(client, Response(200, "OK", "text/html; charset=utf-8",
                             "<html><body><h1>" + path.substr(10) + "</h1><p>IPO</p></body></html>\n"));
  } else if (HttpAnswer company; m_company.Answer(path, target.size() > path.size() ? target.substr(path.size() + 1) : "",
                                                   RootUrl(), &company)) {
    // A fixture that answers late waits here (the server answers one request at a time).
    for (int waited = 0; waited < company.delayMs && !m_stop; waited += 20) ::poll(nullptr, 0, 20);
    // Any status other than 200 gets the generic reason phrase "Error"; the fixture's own status
    // code is still sent.
    SendAll(client, Response(company.status, company.status == 200 ? "OK" : "Error", company.type.c_str(), company.body));
  } else {
    SendAll(client, Response(404, "Not Found", "text/plain", "not found\n"));
  }
}

}  // namespace marketsim
