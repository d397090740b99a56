/*
 * Serves fixed HTTP/1.1 answers on a loopback port. The constructor opens the listener and starts
 * an accept thread, which polls every 50 ms and gives each accepted socket its own worker thread.
 * A worker reads the request head, counts the request, takes the path from the request line and
 * lets Answer pick a reply by exact path match. The mutex guards the worker list and the list of
 * open sockets, so the destructor can shut down sockets still held by stalling paths and then join
 * every worker.
 */
#include "tests/http/LocalHttpServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/HttpRequest.h"
#include "tests/http/LoopbackListener.h"

namespace {

// Loops because send may write only part of the buffer. MSG_NOSIGNAL keeps a peer that closed
// early from raising SIGPIPE, and a zero or failed send ends the loop, leaving the rest unsent.
void SendAll(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

// Every answer carries Connection: close, so a body without a length runs until the worker closes
// the socket.
std::string Response(const std::string& statusLine, const std::string& headers, const std::string& body) {
  return "HTTP/1.1 " + statusLine + "\r\n" + headers + "Connection: close\r\n\r\n" + body;
}

// The length is taken from the body: the 13 bytes of {"name":"ok"} give Content-Length: 13.
std::string WithLength(const std::string& statusLine, const std::string& body) {
  return Response(statusLine, "Content-Length: " + std::to_string(body.size()) + "\r\n", body);
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
  m_listen = ListenOnLoopback(16, &m_port);
  m_acceptor = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
  // Setting the flag and shutting the socket let the accept loop leave within its 50 ms poll. Only
  // once that thread is joined can no new worker be added, so the swap below takes the complete
  // list.
  m_stopping = true;
  ::shutdown(m_listen, SHUT_RDWR);
  m_acceptor.join();
  ::close(m_listen);
  std::vector<std::thread> workers;
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    // Shutting the sockets that are still open makes the recv in the stalling paths return, so
    // those workers end and can be joined.
    for (int fd : m_open) ::shutdown(fd, SHUT_RDWR);
    workers.swap(m_workers);
  }
  // Joined outside the lock, because each worker takes the mutex to remove its socket before it
  // ends.
  for (auto& t : workers) t.join();
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LocalHttpServer::AcceptLoop() {
  while (!m_stopping) {
    pollfd p = {m_listen, POLLIN, 0};
    // On a timeout or error the loop goes back to check m_stopping, which is how it sees the
    // destructor.
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept(m_listen, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> hold(m_mutex);
    m_open.push_back(fd);
    // The socket is listed under the same lock that the worker needs for its removal, so the
    // removal cannot run before the insertion.
    m_workers.emplace_back([this, fd] { Serve(fd); });
  }
}

void LocalHttpServer::Serve(int fd) {
  std::string request;
  char buffer[4096];
  // Reads until the blank line that ends the head, until 65536 bytes have arrived, or until the
  // peer closes. A request body is not waited for.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  // Counted before parsing, so even a malformed request shows in requests().
  ++m_requests;
  size_t start = request.find(' ');
  // The path is the text between the first two spaces, so "GET /ok HTTP/1.1" gives "/ok". With
  // fewer than two spaces nothing is answered and the socket is simply closed.
  size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
  if (end != std::string::npos) Answer(fd, request.substr(start + 1, end - start - 1));
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_open.erase(std::remove(m_open.begin(), m_open.end(), fd), m_open.end());
  }
  ::close(fd);
}

void LocalHttpServer::Answer(int fd, const std::string& path) {
  if (path == "/ok") {
    SendAll(fd, WithLength("200 OK", "{\"name\":\"ok\"}"));
  } else if (path == "/missing") {
    SendAll(fd, WithLength("404 Not Found", "not here"));
  } else if (path == "/error") {
    SendAll(fd, WithLength("500 Internal Server Error", ""));
  } else if (path == "/short") {
    // Announces 100 bytes, sends 50, then the worker closes the connection.
    SendAll(fd, Response("200 OK", "Content-Length: 100\r\n", std::string(50, 'x')));
  } else if (path == "/zero") {
    SendAll(fd, WithLength("200 OK", ""));
  } else if (path == "/bad-length") {
    SendAll(fd, Response("200 OK", "Content-Length: 00000000000000000000000000000000005\r\n", "abcde"));
  } else if (path == "/unannounced") {
    SendAll(fd, Response("200 OK", "", "streamed until close"));
  } else if (path == "/unannounced-empty") {
    SendAll(fd, Response("200 OK", "", ""));
  } else if (path == "/chunked") {
    SendAll(fd, Response("200 OK", "Transfer-Encoding: chunked\r\n", "5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n"));
  } else if (path == "/large" || path == "/over-limit" || path == "/over-limit-unannounced" ||
             path == "/over-limit-chunked") {
    // The largest body a request takes, and one byte more announced, streamed until close or chunked.
    std::string body(kHttpMaxBodyLength + (path == "/large" ? 0 : 1), '\0');
    // Repeats a to z, so byte i is 'a' + i % 26, which the client test checks at sampled offsets.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
    if (path == "/large" || path == "/over-limit") {
      SendAll(fd, WithLength("200 OK", body));
    } else if (path == "/over-limit-unannounced") {
      SendAll(fd, Response("200 OK", "", body));
    } else {
      char size[32];
      // The chunk-size line is the body length in hexadecimal. The whole body goes as one chunk,
      // followed by the zero-size final chunk.
      std::snprintf(size, sizeof size, "%zx\r\n", body.size());
      SendAll(fd, Response("200 OK", "Transfer-Encoding: chunked\r\n", size + body + "\r\n0\r\n\r\n"));
    }
  } else if (path == "/redirect") {
    SendAll(fd, Response("302 Found", "Location: /ok\r\nContent-Length: 0\r\n", ""));
  } else if (path == "/redirect-loop") {
    // Points at itself, so a client that follows it keeps returning until its own redirect limit.
    SendAll(fd, Response("302 Found", "Location: /redirect-loop\r\nContent-Length: 0\r\n", ""));
  } else if (path == "/silent" || path == "/stall-body") {
    // Never answers (or stops mid-body) and holds the connection until the server stops.
    if (path == "/stall-body") SendAll(fd, Response("200 OK", "Content-Length: 1000\r\n", "partial"));
    char b;
    // Blocks in recv until the client closes or the destructor shuts the socket down. m_stopping
    // is only checked between reads.
    while (!m_stopping && ::recv(fd, &b, 1, 0) > 0) {
    }
  } else {
    SendAll(fd, WithLength("404 Not Found", ""));
  }
}
