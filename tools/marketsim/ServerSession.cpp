/*
 * Serves one accepted TCP connection. Bytes read into a fixed buffer go to the frame decoder, and
 * each decoded entry is handed to the server as a ReceivedEntry. Replies leave through SendEntry,
 * which builds an envelope and a compressed frame, or through SendRaw, which queues bytes, split
 * into pieces when the script asks for fragments. Only one write is pending at a time: m_writing
 * marks a running WriteNext chain, and each completion pops the front of m_out and starts the
 * next. Every asynchronous handler holds shared_from_this, so the session stays alive while a
 * read, write or timer is pending. Close acts once and tells the server through SessionClosed;
 * HalfClose only stops sending, after which SendRaw drops new bytes.
 */
#include "tools/marketsim/ServerSession.h"

#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <zlib.h>

#include "MidWare/ProtoBuf/Proto/NetProtoBuf.pb.h"
#include "net/FrameCodec.h"
#include "net/NetPack.h"
#include "tools/marketsim/MarketServer.h"

namespace asio = boost::asio;
using boost::system::error_code;

namespace marketsim {

namespace {
// The server refuses frames above this size instead of allocating them.
constexpr std::size_t kMaxFrame = 16u << 20;
}  // namespace

ServerSession::ServerSession(MarketServer& server, asio::ip::tcp::socket socket, int id)
    : m_server(server),
      m_socket(std::move(socket)),
      m_pieceTimer(m_socket.get_executor()),
      m_id(id),
      m_decoder(kMaxFrame) {}

void ServerSession::Start() {
  error_code ignored;
  // Nagle is switched off so small replies leave at once; a failure to set the option is ignored
  // and the session still starts.
  m_socket.set_option(asio::ip::tcp::no_delay(true), ignored);
  ReadSome();
}

void ServerSession::ReadSome() {
  // The read loop restarts itself from its own handler, so exactly one read is pending until the
  // session closes.
  m_socket.async_read_some(asio::buffer(m_readBuffer), [self = shared_from_this()](const error_code& ec, std::size_t n) {
    if (ec) return self->Close();
    // Cleared so that Feed appends only the frames completed by this read.
    self->m_entries.clear();
    // A broken stream (bad magic, zero or oversize length) ends the session; bad frames are skipped.
    if (!self->m_decoder.Feed(self->m_readBuffer.data(), n, self->m_entries)) return self->Close();
    self->HandleEntries();
    // A request handled in HandleEntries may have closed the session, and then no new read is
    // started.
    if (!self->m_closed) self->ReadSome();
  });
}

void ServerSession::HandleEntries() {
  // Holds the session alive while OnRequest runs, even if the server drops its own reference
  // during the call.
  auto self = shared_from_this();
  for (const Net_Pack& item : m_entries) {
    ReceivedEntry entry;
    entry.session = m_id;
    entry.askType = static_cast<int64_t>(item.m_msgbody().m_lasktype());
    entry.msgType = item.m_msgbody().m_cmsgtype();
    entry.sequence = item.m_msgbody().m_lasksequence();
    entry.discard = item.m_msgbody().m_idiscard();
    entry.payload = item.m_msg();
    entry.at = std::chrono::steady_clock::now();
    m_server.OnRequest(self, entry);
    // Later entries of the same read are dropped once a request has closed the session.
    if (m_closed) return;
  }
}

void ServerSession::SendEntry(int64_t askType, int msgType, uint64_t sequence, int result, const std::string& payload) {
  Min_Net_MsgBody header;
  header.set_m_lasktype(static_cast<uint64_t>(askType));
  header.set_m_cmsgtype(msgType);
  header.set_m_lasksequence(sequence);
  header.set_m_lresult(result);
  header.set_m_isendtimeapp(static_cast<uint64_t>(std::time(nullptr)));
  std::string envelope, frame;
  BuildEnvelope(envelope, header, payload);
  // zlib's fastest level: compressing every reply was half of the server's time, and the terminal
  // reads every level alike.
  if (EncodeFrame(envelope, 0, frame, Z_BEST_SPEED)) SendRaw(std::move(frame));
}

void ServerSession::SendRaw(std::string bytes) {
  if (m_closed || m_halfClosed || bytes.empty()) return;
  // FragmentSize is read from the server's script on every send, and 0 means no splitting. For
  // example, 10000 bytes with pieces of 4096 are queued as 4096, 4096 and 1808.
  const std::size_t piece = m_server.Script().FragmentSize();
  if (piece == 0 || bytes.size() <= piece) {
    m_out.push_back(std::move(bytes));
  } else {
    for (std::size_t at = 0; at < bytes.size(); at += piece) m_out.push_back(bytes.substr(at, piece));
  }
  // If a write chain is already running, its completion handler picks up the newly queued bytes.
  if (!m_writing) WriteNext();
}

void ServerSession::WriteNext() {
  // Clearing m_writing when the queue runs empty lets the next SendRaw restart the chain.
  if (m_out.empty() || m_closed) {
    m_writing = false;
    return;
  }
  m_writing = true;
  auto self = shared_from_this();
  // The buffer points into m_out.front(), which stays in the deque until this completion pops it;
  // push_back on a deque leaves references to existing elements valid.
  asio::async_write(m_socket, asio::buffer(m_out.front()), [self](const error_code& ec, std::size_t) {
    if (ec) return self->Close();
    self->m_out.pop_front();
    // Pieces of a fragmented frame leave one by one with a pause, so the client's reads see them apart.
    if (self->m_server.Script().FragmentSize() != 0 && !self->m_out.empty()) {
      self->m_pieceTimer.expires_after(std::chrono::milliseconds(2));
      // The wait's error is ignored: after Close cancels the timer, WriteNext sees m_closed and
      // stops.
      self->m_pieceTimer.async_wait([self](const error_code&) { self->WriteNext(); });
      return;
    }
    self->WriteNext();
  });
}

void ServerSession::Close() {
  if (m_closed) return;
  m_closed = true;
  error_code ignored;
  m_pieceTimer.cancel();
  m_socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  m_socket.close(ignored);
  // Runs once per session because of the m_closed guard above.
  m_server.SessionClosed(m_id);
}

void ServerSession::HalfClose() {
  if (m_closed || m_halfClosed) return;
  m_halfClosed = true;
  error_code ignored;
  // Reading goes on after a half-close; only sending stops.
  m_socket.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
}

}  // namespace marketsim
