#pragma once
// The local market server: speaks the terminal's protocol on 127.0.0.1 with synthetic data, and on
// demand misbehaves (see MarketScript and the fault methods below). Tests start it in-process on an
// ephemeral port; the marketsim program runs it stand-alone.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tools/marketsim/MarketScript.h"

namespace marketsim {

class MarketData;
class MarketAccounts;
class RequestHandlers;
class ServerSession;

struct ServerOptions {
  uint16_t port = 0;  // 0: an ephemeral port, see MarketServer::Port
  // Accounts that can sign in: user name (UTF-8) and password as typed.
  std::vector<std::pair<std::string, std::string>> users{{"100001", "123456"}};
  uint32_t seed = 20150801;
  int stocksPerMarket = 1200;  // A shares; HK and US get half as many each
  std::chrono::milliseconds pushInterval{1000};  // order-book pushes to subscribers
};

class MarketServer {
 public:
  explicit MarketServer(ServerOptions options = ServerOptions());
  ~MarketServer();
  MarketServer(const MarketServer&) = delete;
  MarketServer& operator=(const MarketServer&) = delete;

  // Binds 127.0.0.1 and starts the server thread; false with a reason when the port is taken.
  bool Start(std::string* error = nullptr);
  void Stop();
  uint16_t Port() const { return m_port; }

  MarketScript& Script() { return m_script; }
  const MarketData& Data() const { return *m_data; }
  MarketAccounts& Accounts() { return *m_accounts; }

  // Everything that arrived, in order.
  std::vector<ReceivedEntry> Received() const;
  std::size_t ReceivedCount(const std::function<bool(const ReceivedEntry&)>& match) const;
  void ClearReceived();
  // Waits until match has been seen count times; false after timeout.
  bool WaitReceived(const std::function<bool(const ReceivedEntry&)>& match, std::size_t count,
                    std::chrono::milliseconds timeout) const;
  int OpenSessions() const { return m_openSessions.load(); }
  int AcceptedSessions() const { return m_accepted.load(); }

  // Faults, applied to every open session at once.
  void CloseAll();
  void HalfCloseAll();  // stops sending, keeps reading
  void SendRawToAll(const std::string& bytes);
  void SendBadMagicToAll();
  void SendOversizeToAll();
  void SendBadZlibToAll();
  // One entry in a frame with the given compression flag (2 is no valid flag).
  void SendEntryToAll(int64_t askType, int msgType, uint64_t sequence, const std::string& payload, uint8_t flag);
  // Pushes: any ask and message type; the forced-logout broadcast; order books of subscribed stocks.
  void PushToAll(int64_t askType, int msgType, const std::string& payload);
  void BroadcastForcedLogout(const std::string& utf8Text);
  void PushOrderBooksNow();

 private:
  friend class ServerSession;
  void Accept();
  void OnRequest(const std::shared_ptr<ServerSession>& session, const ReceivedEntry& entry);
  void Answer(const std::shared_ptr<ServerSession>& session, const ReceivedEntry& entry);
  void ArmPushTimer();
  void ForEachSession(std::function<void(ServerSession&)> action);
  void SessionClosed(int id);

  ServerOptions m_options;
  MarketScript m_script;
  std::unique_ptr<MarketData> m_data;
  std::unique_ptr<MarketAccounts> m_accounts;
  std::unique_ptr<RequestHandlers> m_handlers;
  boost::asio::io_context m_io;
  boost::asio::ip::tcp::acceptor m_acceptor;
  boost::asio::steady_timer m_pushTimer;
  std::thread m_thread;
  uint16_t m_port = 0;
  std::atomic<int> m_openSessions{0};
  std::atomic<int> m_accepted{0};
  int m_nextSessionId = 1;
  std::map<int, std::weak_ptr<ServerSession>> m_sessions;  // server thread only

  mutable std::mutex m_receivedMutex;
  mutable std::condition_variable m_receivedChanged;
  std::vector<ReceivedEntry> m_received;
};

}  // namespace marketsim
