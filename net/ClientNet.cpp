#include "net/ClientNet.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <cstdio>

#include "common/Log.h"


namespace asio = boost::asio;
using boost::asio::ip::tcp;

QZ_CClientNet::QZ_CClientNet(CIoServicePool& pool, const tcp::endpoint& endpoint, int clientType,
                             DataHandler onData, ReadyHandler onReady, ClosedHandler onClosed,
                             ConnectedHandler onConnected, const NetTimings& timings)
    : m_recvTimer(pool.GetIoService()),
      m_strand(asio::make_strand(pool.GetIoService())),
      m_onData(std::move(onData)),
      m_onReady(std::move(onReady)),
      m_onClosed(std::move(onClosed)),
      m_onConnected(std::move(onConnected)),
      m_host(endpoint.address().to_string()),
      m_port(endpoint.port()),
      m_clientType(clientType),
      m_timings(timings),
      m_socket(pool.GetIoService()) {}

QZ_CClientNet::~QZ_CClientNet() { Close(); }

void QZ_CClientNet::Connect() {
  error_code ec;
  tcp::endpoint endpoint(asio::ip::make_address(m_host, ec), m_port);
  std::lock_guard<std::mutex> hold(m_mutex);
  m_writing = m_connected = m_closed = false;
  ArmRecvTimer(m_timings.connectTimeout);
  m_socket.async_connect(endpoint, asio::bind_executor(m_strand, [self = shared_from_this()](const error_code& e) {
                           self->OnConnect(e);
                         }));
}

// Under the mutex.
void QZ_CClientNet::ArmRecvTimer(std::chrono::milliseconds wait) {
  const uint64_t armed = ++m_timerArm;
  m_recvTimer.expires_after(wait);
  m_recvTimer.async_wait([self = shared_from_this(), armed](const error_code& ec) { self->OnRecvTimeout(ec, armed); });
}

void QZ_CClientNet::OnRecvTimeout(const error_code& ec, uint64_t armed) {
  if (ec == asio::error::operation_aborted) return;
  if (ec) {
    std::printf("TimeOut errorid=%d, %s\r\n", ec.value(), ec.message().c_str());
    return;
  }
  {
    // An expiry that raced with a re-arm belongs to an older wait: the connection is not silent.
    std::lock_guard<std::mutex> hold(m_mutex);
    if (armed != m_timerArm || m_closed) return;
  }
  PostClose(asio::error::timed_out);
}

void QZ_CClientNet::OnConnect(const error_code& ec) {
  if (ec) {
    PostClose(ec);
    return;
  }
  error_code opt;
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (m_closed) return;
    m_connected = true;
    m_socket.set_option(asio::socket_base::keep_alive(true), opt);
    if (!opt) m_socket.set_option(tcp::no_delay(true), opt);
    // The receive buffer keeps the kernel's own size: a fixed 8 KiB one stops auto-tuning, and a
    // reply of a few megabytes (the code table of a large market) then crawls in slower than the
    // receive timer allows.
    // A close resets the connection at once instead of lingering in FIN_WAIT.
    if (!opt) m_socket.set_option(asio::socket_base::linger(true, 0), opt);
    if (!opt) StartReadHeader();
  }
  if (opt) {
    PostClose(opt);
    return;
  }
  if (m_onConnected) m_onConnected(ec, true);
  if (m_onReady) m_onReady(true);
}

// Under the mutex.
void QZ_CClientNet::StartReadHeader() {
  asio::async_read(m_socket, asio::buffer(m_recvHeaderBytes),
                   asio::bind_executor(m_strand, [self = shared_from_this()](const error_code& e, std::size_t n) {
                     self->OnReadHeader(e, n);
                   }));
  ArmRecvTimer(m_timings.receiveTimeout);
}

void QZ_CClientNet::OnReadHeader(const error_code& ec, std::size_t bytes) {
  if (ec || bytes < m_recvHeaderBytes.size()) {
    PostClose(ec ? ec : asio::error::eof);
    return;
  }
  m_recvHeader = ReadFrameHeader(m_recvHeaderBytes.data());
  // Bad magic, a zero or oversize length: the stream cannot be trusted any further.
  if (CheckFrameHeader(m_recvHeader, m_timings.maxFrameBytes) != FrameHeaderCheck::Ok) {
    PostClose(asio::error::invalid_argument);
    return;
  }
  m_recvBody.resize(m_recvHeader.wireLength);
  std::lock_guard<std::mutex> hold(m_mutex);
  if (m_closed) return;
  asio::async_read(m_socket, asio::buffer(m_recvBody),
                   asio::bind_executor(m_strand, [self = shared_from_this()](const error_code& e, std::size_t n) {
                     self->OnReadBody(e, n);
                   }));
  ArmRecvTimer(m_timings.receiveTimeout);
}

void QZ_CClientNet::OnReadBody(const error_code& ec, std::size_t bytes) {
  if (ec || bytes != m_recvBody.size()) {
    PostClose(ec ? ec : asio::error::eof);
    return;
  }
  if (m_onData && !DeliverBody()) {
    PostClose(error_code());
    return;
  }
  std::lock_guard<std::mutex> hold(m_mutex);
  if (m_closed) return;
  StartReadHeader();
}

// Hands the frame's entries to on_data. A frame with an unknown compression flag, one that does
// not inflate or whose envelope does not parse is dropped and reading goes on. false when the
// owner rejects the frame.
bool QZ_CClientNet::DeliverBody() {
  m_recycler.Recycle(m_entries);
  const FrameDrop drop =
      DecodeFrameBody(m_recvHeader, m_recvBody.data(), m_recvBody.size(), m_entries, m_inflate, &m_recycler);
  if (drop != FrameDrop::None) {
    WriteLog(LOG_WARN, "frame of %u bytes dropped: %s\n", m_recvHeader.wireLength, FrameDropName(drop));
    return true;
  }
  return m_onData(m_entries);
}

bool QZ_CClientNet::Send(const char* data, const int& length) {
  std::lock_guard<std::mutex> hold(m_mutex);
  if (!m_connected || m_writing || !data || length < 1 || m_closed || !m_socket.is_open()) return false;
  if (!EncodeFrame(std::string_view(data, static_cast<std::size_t>(length)), static_cast<uint16_t>(m_clientType),
                   m_sendFrame))
    return false;
  m_writing = true;
  // Header and body are one buffer: one write per frame.
  asio::async_write(m_socket, asio::buffer(m_sendFrame),
                    asio::bind_executor(m_strand, [self = shared_from_this()](const error_code& e, std::size_t n) {
                      self->OnWrite(e, n);
                    }));
  return true;
}

void QZ_CClientNet::OnWrite(const error_code& ec, std::size_t bytes) {
  if (ec) {
    {
      std::lock_guard<std::mutex> hold(m_mutex);
      m_writing = false;
    }
    PostClose(ec);
    return;
  }
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_writing = false;
    if (m_closed) return;
  }
  if (m_onReady) m_onReady(false);
}

void QZ_CClientNet::PostClose(const error_code& ec) {
  asio::post(m_strand, [self = shared_from_this(), ec] { self->OnClose(ec); });
}

// Reports the loss once per connection; closes that come after the first (late completions of
// aborted operations) and closes the owner made with Close report nothing.
void QZ_CClientNet::OnClose(const error_code& ec) {
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_writing = false;
    if (m_closed) return;
    m_recvTimer.cancel();
    m_connected = false;
    m_closed = true;
    error_code ignored;
    m_socket.close(ignored);
  }
  if (m_onClosed) m_onClosed(ec);
}

void QZ_CClientNet::Close() {
  std::lock_guard<std::mutex> hold(m_mutex);
  m_recvTimer.cancel();
  ++m_timerArm;
  if (m_closed) return;
  m_connected = m_writing = false;
  m_closed = true;
  error_code ignored;
  m_socket.shutdown(tcp::socket::shutdown_both, ignored);
  m_socket.close(ignored);
}

bool QZ_CClientNet::IsConnected() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_connected && !m_closed;
}

bool QZ_CClientNet::IsWriting() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_writing;
}
