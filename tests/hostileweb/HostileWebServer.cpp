/*
 * Serves canned JSON over loopback HTTP. The constructor opens a listening socket and starts an
 * accept thread. Each accepted connection gets its own worker thread, which reads the request
 * head, takes the path and writes one reply shaped by the current mode, then closes the socket.
 * m_open, guarded by m_mutex, lists the sockets still being served so the destructor can shut them
 * down. m_requests and m_bodyBytes are atomics the tests read while workers run.
 */
#include "tests/hostileweb/HostileWebServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "common/HttpRequest.h"
#include "tests/http/LoopbackListener.h"

namespace {

// 300 << 20 = 314572800 bytes, i.e. 300 MiB.
constexpr size_t kHugeBody = 300u << 20;

// Each path's document with its one text field cut out: head + text + tail.
struct Document {
  const char* head;
  const char* text;
  const char* tail;
};

// Splitting each document around its text field lets a mode replace only that field. An unknown
// path returns an empty head, which Answer turns into a 404.
Document DocumentOf(const std::string& path) {
  if (path == "/newstock") {
    return {R"({"state":1,"data":{"data":[{"companyName":"Normal Co","price":"10-12","dateRriced":1733961600000.0,)"
            R"("symbolUrl":"https://example.com/NORM","symbol":")",
            "NORM", R"("}]}})"};
  }
  if (path == "/baseinfo") {
    return {R"({"data":{"properName":"Normal Co","industry":"Software","ticker":"NASDAQ","countryName":"US",)"
            R"("fullProfile":")",
            "A normal profile.", R"("}})"};
  }
  if (path == "/senior") return {R"({"data":[{"job_function_code":"CEO","Full_Name":")", "Wang", R"("}]})"};
  return {"", "", ""};
}

std::string Head(const std::string& status, const std::string& headers) {
  // Each header passed in must end with its own CRLF. Connection: close lets a reply without a
  // length end when the socket closes.
  return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\n" + headers + "Connection: close\r\n\r\n";
}

}  // namespace

// Subtracting 512 leaves room for the longest head and tail, which together stay well below it.
std::string HostileWebServer::HugeTextField() {
  // The largest text whose document still fits the bound: what a page may really be given.
  return std::string(kHttpMaxBodyLength - 512, 'W');
}

std::string HostileWebServer::InvalidUtf8Symbol() {
  // A stray continuation byte, bytes that never occur, an overlong NUL, a surrogate, a cut sequence.
  return "BAD\x80\xff\xfe\xc0\x80\xed\xa0\x80\xe4\xb8";
}

HostileWebServer::HostileWebServer() {
  // The chosen port is written to m_port. On failure m_listen stays negative, no thread starts and
  // ok() is false.
  m_listen = ListenOnLoopback(16, &m_port);
  if (m_listen >= 0) m_acceptor = std::thread([this] { AcceptLoop(); });
}

HostileWebServer::~HostileWebServer() {
  m_stopping = true;
  // Shutting the listener down wakes a blocked accept, so the loop sees m_stopping.
  if (m_listen >= 0) ::shutdown(m_listen, SHUT_RDWR);
  if (m_acceptor.joinable()) m_acceptor.join();
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    // Only shutdown here: the workers still own their sockets and close them themselves, and the
    // shutdown unblocks their recv or send.
    for (int fd : m_open) ::shutdown(fd, SHUT_RDWR);
  }
  // Runs after the lock is released, because each worker takes m_mutex to remove its socket before
  // it ends.
  for (std::thread& worker : m_workers) worker.join();
  if (m_listen >= 0) ::close(m_listen);
}

std::string HostileWebServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void HostileWebServer::AcceptLoop() {
  while (!m_stopping) {
    int fd = ::accept(m_listen, nullptr, nullptr);
    if (fd < 0) {
      // A failed accept ends the loop only while stopping. Any other failure is retried.
      if (m_stopping) return;
      continue;
    }
    // Holding the lock keeps m_open and m_workers consistent with the destructor's pass over
    // m_open. Because the acceptor is joined first, m_workers no longer grows while the workers
    // are joined.
    std::lock_guard<std::mutex> hold(m_mutex);
    m_open.push_back(fd);
    m_workers.emplace_back([this, fd] { Serve(fd); });
  }
}

void HostileWebServer::Serve(int fd) {
  std::string request;
  char buffer[4096];
  // Reads until the blank line ending the head, or until 64 KiB. Any body is ignored.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  ++m_requests;
  const size_t start = request.find(' ');
  // The path runs from the first space to the next space or '?', so "GET /senior?x=1 HTTP/1.1"
  // gives "/senior". A request without that second delimiter gets no reply.
  const size_t end = start == std::string::npos ? start : request.find_first_of(" ?", start + 1);
  if (end != std::string::npos) Answer(fd, request.substr(start + 1, end - start - 1));
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_open.erase(std::remove(m_open.begin(), m_open.end(), fd), m_open.end());
  }
  ::close(fd);
}

bool HostileWebServer::SendAll(int fd, const char* data, size_t size) {
  size_t sent = 0;
  while (sent < size && !m_stopping) {
    // MSG_NOSIGNAL makes a hung-up client an error return instead of a SIGPIPE.
    ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  // Returns false when stopping cut the send short.
  return sent == size;
}

void HostileWebServer::Answer(int fd, const std::string& path) {
  const Document doc = DocumentOf(path);
  if (!*doc.head) {
    const std::string reply = Head("404 Not Found", "Content-Length: 0\r\n");
    SendAll(fd, reply.data(), reply.size());
    return;
  }
  const HostileMode mode = m_mode.load();
  std::string body;
  switch (mode) {
    case HostileMode::Normal:
      body = std::string(doc.head) + doc.text + doc.tail;
      break;
    case HostileMode::DeepNesting:
      // Ignores the path's document entirely.
      body.assign(1000000, '[');
      break;
    case HostileMode::HugeText:
      body = std::string(doc.head) + HugeTextField() + doc.tail;
      break;
    case HostileMode::InvalidUtf8:
      body = std::string(doc.head) + InvalidUtf8Symbol() + doc.tail;
      break;
    case HostileMode::HugeBody:
    case HostileMode::HugeBodyUnannounced: {
      // Head, then one text field filling the rest, written in pieces until done or the client hangs up.
      const std::string head = std::string(doc.head);
      const std::string tail = doc.tail;
      char length[64];
      std::snprintf(length, sizeof length, "Content-Length: %zu\r\n", kHugeBody);
      // HugeBodyUnannounced passes no Content-Length, so only the closed connection marks the end.
      const std::string reply = Head("200 OK", mode == HostileMode::HugeBody ? length : "") + head;
      if (!SendAll(fd, reply.data(), reply.size())) return;
      m_bodyBytes += head.size();
      const std::string piece(64 * 1024, 'W');
      // sent counts body bytes and starts after the head. The final piece is capped at kHugeBody -
      // tail - sent, so head, filler and tail add up to exactly kHugeBody.
      for (size_t sent = head.size(); sent + tail.size() < kHugeBody;) {
        const size_t size = std::min(piece.size(), kHugeBody - tail.size() - sent);
        if (!SendAll(fd, piece.data(), size)) return;
        sent += size;
        m_bodyBytes += size;
      }
      if (SendAll(fd, tail.data(), tail.size())) m_bodyBytes += tail.size();
      return;
    }
  }
  // Every other mode builds the whole body in memory and sends it with its exact length.
  char length[64];
  std::snprintf(length, sizeof length, "Content-Length: %zu\r\n", body.size());
  const std::string reply = Head("200 OK", length) + body;
  if (SendAll(fd, reply.data(), reply.size())) m_bodyBytes += body.size();
}
