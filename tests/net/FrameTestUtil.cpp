/*
 * Builds byte strings for the codec tests and decodes them back. Envelopes are serialised through
 * BuildEnvelope, then framed either by the codec's own encoder or under a header written by hand,
 * and they can be zlib-compressed. A stream is fed whole to a fresh decoder, and its drop counters
 * and fault are copied out. Decoded entries are flattened to a text digest, so two decodings
 * compare with one equality check.
 */
#include "tests/net/FrameTestUtil.h"

#include <zlib.h>

#include <stdexcept>

// Only the ask type, sequence, ack type and send count are set, and no time field is filled, so
// the same arguments give the same bytes on every run.
std::string MakeEnvelope(uint64_t askType, uint64_t sequence, const std::string& payload) {
  Min_Net_MsgBody head;
  head.set_m_lasktype(askType);
  head.set_m_lasksequence(sequence);
  head.set_m_cmsgacktype(1);
  head.set_m_ssendcount(1);
  std::string out;
  BuildEnvelope(out, head, payload);
  return out;
}

std::string EnvelopeOfSize(size_t size) {
  // Tries payload lengths upward from zero because the envelope size does not grow one-for-one
  // with the payload. A size below the empty-payload envelope, or one that is skipped when a
  // length prefix gains a byte, ends in the throw.
  for (size_t n = 0; n <= size; ++n) {
    std::string env = MakeEnvelope(30006, 1, std::string(n, 'k'));
    if (env.size() == size) return env;
  }
  throw std::logic_error("no envelope of that size");
}

std::string RawFrame(const std::string& body, uint8_t flag, uint32_t wireLength, uint32_t uncompressedLength) {
  NetFrameHeader header;
  // The header carries whatever lengths the caller passes, so a test can state lengths that do not
  // match body.
  FillFrameHeader(header, uncompressedLength, wireLength, 5, flag);
  std::string frame(kFrameHeaderSize, '\0');
  WriteFrameHeader(header, reinterpret_cast<unsigned char*>(frame.data()));
  return frame + body;
}

std::string Frame(const std::string& envelope) {
  std::string frame;
  if (!EncodeFrame(envelope, 5, frame)) throw std::logic_error("envelope too long");
  return frame;
}

std::string Deflate(const std::string& data) {
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
               data.size()) != Z_OK)
    throw std::logic_error("compress failed");
  out.resize(size);
  return out;
}

DecodeResult DecodeAll(const std::string& stream) {
  CFrameDecoder decoder;
  DecodeResult r;
  // One Feed call covers the whole stream, and its return value is kept as open.
  r.open = decoder.Feed(stream.data(), stream.size(), r.entries);
  r.dropped = decoder.FramesDropped();
  r.lastDrop = decoder.LastDrop();
  r.fault = decoder.Fault();
  return r;
}

std::string Digest(const std::vector<Net_Pack>& entries) {
  std::string out;
  for (const Net_Pack& e : entries) {
    out += std::to_string(e.m_msgbody().m_lasktype()) + "/" + std::to_string(e.m_msgbody().m_lasksequence()) +
           "/" + std::to_string(e.m_msg().size()) + " ";
  }
  return out;
}
