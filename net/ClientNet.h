#pragma once
// One TCP connection to one server: connects, reads frames one after the other and hands each
// body to its owner, writes one frame at a time. It knows nothing of envelopes or requests; the
// connection manager gives it four callbacks. A connection is never reused: after it has closed,
// the manager builds a new one.
//
// Every asynchronous step runs through a strand on the manager's one-thread pool. Send and Close
// may be called from any thread. No callback is called while the connection's mutex is held, so
// on_ready may call Send again.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/system/error_code.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/FrameCodec.h"
#include "net/IoServicePool.h"
#include "net/NetTimings.h"

class QZ_CClientNet : public std::enable_shared_from_this<QZ_CClientNet> {
 public:
  // The entries of each received frame, in key order; returning false closes the connection.
  using DataHandler = std::function<bool(std::vector<Net_Pack>& entries)>;
  // true once the connection is up, false after each completed write.
  using ReadyHandler = std::function<bool(bool first)>;
  // The connection went down by itself (connect failure, time-out, read or write error, bad frame).
  using ClosedHandler = std::function<void(const boost::system::error_code&)>;
  using ConnectedHandler = std::function<void(const boost::system::error_code&, bool connected)>;

  QZ_CClientNet(CIoServicePool& pool, const boost::asio::ip::tcp::endpoint& endpoint, int clientType,
                DataHandler onData, ReadyHandler onReady, ClosedHandler onClosed, ConnectedHandler onConnected,
                const NetTimings& timings = NetTimings());
  virtual ~QZ_CClientNet();
  QZ_CClientNet(const QZ_CClientNet&) = delete;
  QZ_CClientNet& operator=(const QZ_CClientNet&) = delete;

  // Starts connecting; called once, right after construction.
  void Connect();
  // Starts writing one frame whose body is these envelope bytes (compressed when 200 bytes or more).
  // false, and nothing written, when not connected, while a write is in flight, without bytes or
  // with more than a frame may carry.
  bool Send(const char* data, const int& length);
  // Closes from outside; no callback follows.
  void Close();

  bool IsConnected() const;
  bool IsWriting() const;
  const std::string& Host() const { return m_host; }
  uint16_t Port() const { return m_port; }

 private:
  using error_code = boost::system::error_code;

  void ArmRecvTimer(std::chrono::milliseconds wait);
  void OnRecvTimeout(const error_code& ec, uint64_t armed);
  void OnConnect(const error_code& ec);
  void StartReadHeader();
  void OnReadHeader(const error_code& ec, std::size_t bytes);
  void OnReadBody(const error_code& ec, std::size_t bytes);
  bool DeliverBody();
  void OnWrite(const error_code& ec, std::size_t bytes);
  void PostClose(const error_code& ec);
  void OnClose(const error_code& ec);

  boost::asio::steady_timer m_recvTimer;
  boost::asio::strand<boost::asio::io_context::executor_type> m_strand;
  std::array<unsigned char, kFrameHeaderSize> m_recvHeaderBytes{};
  NetFrameHeader m_recvHeader{};
  std::vector<unsigned char> m_recvBody;
  CInflater m_inflate;
  std::vector<Net_Pack> m_entries;
  CEntryRecycler m_recycler;  // the last frame's entries, parsed into again by the next frame
  std::string m_sendFrame;
  DataHandler m_onData;
  ReadyHandler m_onReady;
  ClosedHandler m_onClosed;
  ConnectedHandler m_onConnected;
  bool m_writing = false;
  bool m_connected = false;
  bool m_closed = false;
  uint64_t m_timerArm = 0;  // a timer expiry counts only for the arming it belongs to
  std::string m_host;
  uint16_t m_port;
  int m_clientType;
  NetTimings m_timings;
  boost::asio::ip::tcp::socket m_socket;
  mutable std::mutex m_mutex;  // the flags, the socket as Send and Close use it, the send buffers
};
