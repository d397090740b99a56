/*
 * Runs the local market server on one io_context thread. That thread accepts sessions, records
 * each arriving entry, asks MarketScript what to do with it, and answers through RequestHandlers,
 * optionally after a timer. A repeating timer pushes order books to subscribed sessions. The
 * session map is touched only on the server thread; other threads reach sessions through
 * ForEachSession, which posts the work and waits for it. The received log has its own mutex and
 * condition variable so tests can read it and wait on it from outside.
 */
#include "tools/marketsim/MarketServer.h"

#include <boost/asio/post.hpp>

#include <ctime>
#include <future>

#include "MidWare/ProtoBuf/Proto/NetProtoBuf.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_BROADCAST_USERLOGIN_STATES.pb.h"
#include "net/FrameCodec.h"
#include "net/NetPack.h"
#include "tools/marketsim/MarketAccounts.h"
#include "tools/marketsim/MarketData.h"
#include "tools/marketsim/RequestHandlers.h"
#include "tools/marketsim/ServerSession.h"

namespace asio = boost::asio;
using boost::asio::ip::tcp;
using boost::system::error_code;

namespace marketsim {

namespace {
// A frame of bytes with one header byte changed afterwards (what a faulty server would write).
std::string FrameWith(const std::string& body, std::size_t offset = 0, unsigned char value = 0, bool change = false) {
  // The body is encoded with flag 0 and then at most one byte is overwritten. The fault methods
  // use offset 3 for the magic and offset 14 for the compression flag.
  std::string frame;
  EncodeFrame(body, 0, frame);
  if (change) frame[offset] = static_cast<char>(value);
  return frame;
}
}  // namespace

// Members are built in declaration order, so m_script, m_data and m_accounts exist before
// RequestHandlers takes references to them. m_io likewise exists before the acceptor and timer
// bound to it.
MarketServer::MarketServer(ServerOptions options)
    : m_options(std::move(options)),
      m_data(std::make_unique<MarketData>(m_options.seed, m_options.stocksPerMarket)),
      m_accounts(std::make_unique<MarketAccounts>()),
      m_handlers(std::make_unique<RequestHandlers>(*m_data, *m_accounts, m_script)),
      m_acceptor(m_io),
      m_pushTimer(m_io) {
  for (const auto& [name, password] : m_options.users) m_accounts->AddUser(name, password);
}

MarketServer::~MarketServer() { Stop(); }

// Each socket step runs only if the previous one succeeded, so the first failure is the one
// reported.
bool MarketServer::Start(std::string* error) {
  error_code ec;
  tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), m_options.port);
  m_acceptor.open(endpoint.protocol(), ec);
  if (!ec) m_acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) m_acceptor.bind(endpoint, ec);
  if (!ec) m_acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    if (error) *error = "cannot listen on 127.0.0.1:" + std::to_string(m_options.port) + ": " + ec.message();
    return false;
  }
  // With port 0 the system picks the port, and only the bound endpoint tells which one it is.
  m_port = m_acceptor.local_endpoint().port();
  // The accept and timer waits are queued before run starts, so run has work and does not return
  // at once.
  Accept();
  ArmPushTimer();
  m_thread = std::thread([this] { m_io.run(); });
  return true;
}

void MarketServer::Stop() {
  // A never-started or already-joined thread is not joinable, so a second Stop, or the
  // destructor's Stop after an explicit one, does nothing.
  if (!m_thread.joinable()) return;
  // The shutdown runs on the server thread because the acceptor, timer and sessions belong to it.
  // m_io.stop() then lets run return so that join can finish.
  asio::post(m_io, [this] {
    error_code ignored;
    m_acceptor.close(ignored);
    m_pushTimer.cancel();
    // Closing a session erases it from the map, so the sessions are taken out of it first.
    std::vector<std::shared_ptr<ServerSession>> live;
    for (auto& [id, weak] : m_sessions) {
      if (auto s = weak.lock()) live.push_back(std::move(s));
    }
    for (auto& s : live) s->Close();
    m_io.stop();
  });
  m_thread.join();
}

void MarketServer::Accept() {
  m_acceptor.async_accept([this](const error_code& ec, tcp::socket socket) {
    // An error, such as the acceptor being closed by Stop, ends the accept loop because Accept is
    // not re-armed.
    if (ec) return;
    const int id = m_nextSessionId++;
    auto session = std::make_shared<ServerSession>(*this, std::move(socket), id);
    // The map holds weak pointers, so it does not keep a session alive; dead entries are skipped
    // when locked.
    m_sessions[id] = session;
    ++m_accepted;
    ++m_openSessions;
    session->Start();
    Accept();
  });
}

void MarketServer::SessionClosed(int id) {
  // The count drops only when the id was still present, so a repeated close of one session is
  // counted once.
  if (m_sessions.erase(id)) --m_openSessions;
}

void MarketServer::OnRequest(const std::shared_ptr<ServerSession>& session, const ReceivedEntry& entry) {
  // The script decides before the entry is recorded: a test that waits for the entry and then
  // changes the script must not change what happens to this entry.
  const Reaction reaction = m_script.React(entry);
  // TakeDrop is evaluated only when the reaction is Answer and the ask type is not 10006.
  // Otherwise no drop count is consumed for this entry.
  const bool drop = reaction == Reaction::Answer && entry.askType != 10006 && m_script.TakeDrop(entry.askType);
  const auto delay = m_script.ReplyDelay(entry.askType);
  {
    std::lock_guard<std::mutex> hold(m_receivedMutex);
    m_received.push_back(entry);
  }
  // Waiters are woken after the lock is released and recheck their predicate against the whole
  // log.
  m_receivedChanged.notify_all();
  switch (reaction) {
    case Reaction::Drop: return;
    case Reaction::Close: return session->Close();
    case Reaction::HalfClose: return session->HalfClose();
    case Reaction::Answer: break;
  }
  if (drop) return;
  // A zero or negative delay answers inline on the server thread.
  if (delay.count() <= 0) return Answer(session, entry);
  // The timer is captured by its own handler, which keeps it alive until it fires. An error code
  // means it was cancelled, and a closed session is no longer answered.
  auto timer = std::make_shared<asio::steady_timer>(m_io, delay);
  timer->async_wait([this, timer, session, entry](const error_code& ec) {
    if (!ec && !session->Closed()) Answer(session, entry);
  });
}

void MarketServer::Answer(const std::shared_ptr<ServerSession>& session, const ReceivedEntry& entry) {
  // The script's answer time is passed in, so a fixed test time shapes every handler's reply.
  Reply reply = m_handlers->Handle(*session, entry, m_script.AnswerTime());
  if (!reply.send) return;
  // An answer that no frame can carry still gets a reply: the error, not silence.
  if (reply.payload.size() > kMaxReplyBytes) {
    // Only the result and payload change; the reply keeps its message type and the request's
    // sequence.
    reply.result = 1;
    reply.payload = "应答超过帧长上限";
  }
  // Duplicate copies carry the same sequence, so the client sees two identical replies to one
  // request.
  const int copies = m_script.DuplicateReplies() ? 2 : 1;
  for (int i = 0; i < copies; ++i) {
    session->SendEntry(entry.askType, reply.msgType, entry.sequence, reply.result, reply.payload);
  }
}

void MarketServer::ArmPushTimer() {
  m_pushTimer.expires_after(m_options.pushInterval);
  // Each push re-arms the timer; Stop's cancel makes ec non-zero and ends the chain.
  m_pushTimer.async_wait([this](const error_code& ec) {
    if (ec) return;
    PushOrderBooksNow();
    ArmPushTimer();
  });
}

void MarketServer::ForEachSession(std::function<void(ServerSession&)> action) {
  auto run = [this, &action] {
    std::vector<std::shared_ptr<ServerSession>> live;
    for (auto& [id, weak] : m_sessions) {
      if (auto s = weak.lock()) live.push_back(std::move(s));
    }
    for (auto& s : live) action(*s);
  };
  // On the server thread itself (the push timer) the action runs at once; other threads hand it
  // over and wait, so that the sessions are only ever touched by the server thread.
  if (m_thread.get_id() == std::this_thread::get_id()) return run();
  // Before Start or after Stop there is no thread to run the action, so it is skipped.
  if (!m_thread.joinable()) return;
  std::promise<void> done;
  auto finished = done.get_future();
  // Capturing run and done by reference holds only because this thread blocks on the future until
  // the posted work completes.
  asio::post(m_io, [&run, &done] {
    run();
    done.set_value();
  });
  finished.wait();
}

std::vector<ReceivedEntry> MarketServer::Received() const {
  std::lock_guard<std::mutex> hold(m_receivedMutex);
  // Returns a copy, so callers may read it while new entries keep arriving.
  return m_received;
}

std::size_t MarketServer::ReceivedCount(const std::function<bool(const ReceivedEntry&)>& match) const {
  std::lock_guard<std::mutex> hold(m_receivedMutex);
  return static_cast<std::size_t>(std::count_if(m_received.begin(), m_received.end(), match));
}

void MarketServer::ClearReceived() {
  std::lock_guard<std::mutex> hold(m_receivedMutex);
  m_received.clear();
}

// The log is checked before any wait, so entries that arrived before the call count too, unless
// ClearReceived removed them. The result is false if the predicate still fails when the timeout
// passes.
bool MarketServer::WaitReceived(const std::function<bool(const ReceivedEntry&)>& match, std::size_t count,
                                std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> hold(m_receivedMutex);
  return m_receivedChanged.wait_for(hold, timeout, [&] {
    return static_cast<std::size_t>(std::count_if(m_received.begin(), m_received.end(), match)) >= count;
  });
}

void MarketServer::CloseAll() {
  ForEachSession([](ServerSession& s) { s.Close(); });
}

void MarketServer::HalfCloseAll() {
  ForEachSession([](ServerSession& s) { s.HalfClose(); });
}

void MarketServer::SendRawToAll(const std::string& bytes) {
  ForEachSession([&bytes](ServerSession& s) { s.SendRaw(bytes); });
}

void MarketServer::SendBadMagicToAll() {
  SendRawToAll(FrameWith("x", 3, 'X', true));  // "vxnX015"
}

void MarketServer::SendOversizeToAll() {
  // A wire length of 3 GiB: the client must refuse it rather than allocate it.
  std::string frame = FrameWith("x");
  // Byte 23 is the length's high byte, so the four bytes read as 0xC0000000, which is 3 GiB.
  frame[20] = 0, frame[21] = 0, frame[22] = 0, frame[23] = static_cast<char>(0xC0);
  SendRawToAll(frame);
}

void MarketServer::SendBadZlibToAll() {
  // Byte 14 is set to 1, the zlib flag, over 64 bytes that are not zlib data.
  SendRawToAll(FrameWith(std::string(64, 'z'), 14, 1, true));  // claims zlib, carries plain bytes
}

void MarketServer::SendEntryToAll(int64_t askType, int msgType, uint64_t sequence, const std::string& payload,
                                  uint8_t flag) {
  // Only ask type, message type and sequence are set in the header; any other header fields keep
  // their defaults.
  Min_Net_MsgBody header;
  header.set_m_lasktype(static_cast<uint64_t>(askType));
  header.set_m_cmsgtype(msgType);
  header.set_m_lasksequence(sequence);
  std::string envelope;
  BuildEnvelope(envelope, header, payload);
  // Short envelopes go out plain, so the flag byte is the only thing changed.
  SendRawToAll(FrameWith(envelope, 14, flag, true));
}

void MarketServer::PushToAll(int64_t askType, int msgType, const std::string& payload) {
  // Pushes carry sequence 0 and result 0 because they answer no request.
  ForEachSession([&](ServerSession& s) { s.SendEntry(askType, msgType, 0, 0, payload); });
}

void MarketServer::BroadcastForcedLogout(const std::string& utf8Text) {
  QZ::QZ_VXN_BROADCAST_USERLOGIN_STATES message;
  message.set_m_info(utf8Text);
  message.set_m_addr("127.0.0.1");
  // Ask type 10011 with the broadcast message type; the address field is always the loopback
  // address.
  PushToAll(10011, kMsgBroadcast, message.SerializeAsString());
}

void MarketServer::PushOrderBooksNow() {
  // The push time comes from the machine clock, not from the script's answer time.
  const int64_t now = std::time(nullptr);
  ForEachSession([this, now](ServerSession& s) {
    // Each subscribed code found in the data gets one push on ask type 10008; codes not found are
    // skipped.
    for (const auto& code : s.Subscribed()) {
      if (const SimStock* stock = m_data->Find(code)) {
        s.SendEntry(10008, kMsgPush, 0, 0, m_handlers->OrderBookPush(*stock, now));
      }
    }
  });
}

}  // namespace marketsim
