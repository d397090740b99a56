#pragma once
// One client connection of the local market server. Runs on the server thread only.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "net/FrameCodec.h"

namespace marketsim {

class MarketServer;

class ServerSession : public std::enable_shared_from_this<ServerSession> {
 public:
  ServerSession(MarketServer& server, boost::asio::ip::tcp::socket socket, int id);
  void Start();

  int Id() const { return m_id; }
  bool Closed() const { return m_closed; }
  // The signed-in user of this connection; 0 before a successful sign-in.
  int64_t UserId() const { return m_userId; }
  void SetUserId(int64_t id) { m_userId = id; }
  std::set<std::string>& Subscribed() { return m_subscribed; }

  // One envelope entry in a frame of its own, compressed by the usual rule.
  void SendEntry(int64_t askType, int msgType, uint64_t sequence, int result, const std::string& payload);
  // Raw bytes as they are.
  void SendRaw(std::string bytes);
  void Close();
  void HalfClose();

 private:
  void ReadSome();
  void HandleEntries();
  void WriteNext();

  MarketServer& m_server;
  boost::asio::ip::tcp::socket m_socket;
  boost::asio::steady_timer m_pieceTimer;
  int m_id;
  int64_t m_userId = 0;
  std::set<std::string> m_subscribed;
  std::array<char, 16384> m_readBuffer{};
  CFrameDecoder m_decoder;
  std::vector<Net_Pack> m_entries;
  std::deque<std::string> m_out;
  bool m_writing = false;
  bool m_closed = false;
  bool m_halfClosed = false;
};

}  // namespace marketsim
