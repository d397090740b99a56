#include "net/FrameCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "net/ReplyBounds.h"

namespace {

// Buffers larger than this are given back after their frame rather than kept for the next one.
constexpr size_t kKeepBufferCapacity = size_t{4} << 20;

void PutHeader(std::string& frame, size_t uncompressed, size_t wire, uint16_t clientType, uint8_t flag) {
  NetFrameHeader header;
  FillFrameHeader(header, static_cast<uint32_t>(uncompressed), static_cast<uint32_t>(wire), clientType, flag);
  WriteFrameHeader(header, reinterpret_cast<unsigned char*>(frame.data()));
}

// Compresses envelope behind the header room of frame. False when zlib fails or gains nothing.
bool TryCompress(std::string_view envelope, std::string& frame) {
  uLongf packed = compressBound(static_cast<uLong>(envelope.size()));
  frame.resize(kFrameHeaderSize + packed);
  int rc = compress(reinterpret_cast<Bytef*>(frame.data() + kFrameHeaderSize), &packed,
                    reinterpret_cast<const Bytef*>(envelope.data()), static_cast<uLong>(envelope.size()));
  if (rc != Z_OK || packed >= envelope.size()) return false;
  frame.resize(kFrameHeaderSize + packed);
  return true;
}

void ReleaseIfLarge(std::string& buffer) {
  if (buffer.capacity() > kKeepBufferCapacity) std::string().swap(buffer);
}

}  // namespace

bool EncodeFrame(std::string_view envelope, uint16_t clientType, std::string& frame) {
  frame.clear();
  const size_t size = envelope.size();
  // A wire length of 0 or above the limit would make the receiver close the connection.
  if (size == 0 || size > kMaxFrameBodyLength) return false;
  if (size >= kFrameCompressFrom && TryCompress(envelope, frame)) {
    PutHeader(frame, size, frame.size() - kFrameHeaderSize, clientType, kFrameFlagZlib);
    return true;
  }
  frame.resize(kFrameHeaderSize + size);
  std::memcpy(frame.data() + kFrameHeaderSize, envelope.data(), size);
  PutHeader(frame, size, size, clientType, kFrameFlagPlain);
  return true;
}

const char* FrameDropName(FrameDrop drop) {
  switch (drop) {
    case FrameDrop::None: return "none";
    case FrameDrop::BadFlag: return "unknown compression flag";
    case FrameDrop::Inflate: return "inflate failed";
    case FrameDrop::BadEnvelope: return "unparsable envelope";
    case FrameDrop::TooManyItems: return "too many entries";
  }
  return "?";
}

namespace {

FrameDrop ParseEnvelope(const unsigned char* data, size_t size, std::vector<Net_Pack>& entries) {
  QZ::QZ_Net_Pack pack;
  if (!ItemsWithin(QZ::QZ_Net_Pack::descriptor(), data, size, kMaxReplyItems)) return FrameDrop::TooManyItems;
  // size is at most kMaxFrameBodyLength, far inside int.
  if (!pack.ParseFromArray(data, static_cast<int>(size))) return FrameDrop::BadEnvelope;
  TakeEntriesInKeyOrder(pack, entries);
  return FrameDrop::None;
}

}  // namespace

FrameDrop DecodeFrameBody(const NetFrameHeader& header, const unsigned char* body, size_t size,
                          std::vector<Net_Pack>& entries, CInflater& inflater) {
  if (header.compressFlag == kFrameFlagPlain) return ParseEnvelope(body, size, entries);
  if (header.compressFlag != kFrameFlagZlib) return FrameDrop::BadFlag;
  // The announced length is the buffer: a body that inflates to more is refused, not grown into.
  const unsigned char* inflated = nullptr;
  size_t inflatedSize = 0;
  FrameDrop result = FrameDrop::Inflate;
  if (inflater.Inflate(body, size, header.uncompressedLength, inflated, inflatedSize))
    result = ParseEnvelope(inflated, inflatedSize, entries);
  inflater.TrimIfLarge();
  return result;
}

CFrameDecoder::CFrameDecoder(size_t maxBodyLength) : m_maxBodyLength(maxBodyLength) {}

void CFrameDecoder::Reset() {
  m_headerHave = 0;
  m_inBody = false;
  std::string().swap(m_body);
  m_fault = FrameHeaderCheck::Ok;
  m_lastDrop = FrameDrop::None;
}

bool CFrameDecoder::Feed(const void* data, size_t size, std::vector<Net_Pack>& entries) {
  if (m_fault != FrameHeaderCheck::Ok) return false;
  const unsigned char* p = static_cast<const unsigned char*>(data);
  while (size > 0) {
    size_t used = m_inBody ? TakeBodyBytes(p, size, entries) : TakeHeaderBytes(p, size);
    if (m_fault != FrameHeaderCheck::Ok) return false;
    p += used;
    size -= used;
  }
  return true;
}

size_t CFrameDecoder::TakeHeaderBytes(const unsigned char* p, size_t n) {
  const size_t take = std::min(n, kFrameHeaderSize - m_headerHave);
  std::memcpy(m_headerBytes + m_headerHave, p, take);
  m_headerHave += take;
  if (m_headerHave < kFrameHeaderSize) return take;
  m_header = ReadFrameHeader(m_headerBytes);
  m_headerHave = 0;
  m_fault = CheckFrameHeader(m_header, m_maxBodyLength);
  m_inBody = (m_fault == FrameHeaderCheck::Ok);
  return take;
}

size_t CFrameDecoder::TakeBodyBytes(const unsigned char* p, size_t n, std::vector<Net_Pack>& entries) {
  const size_t want = m_header.wireLength;
  if (m_body.empty() && n >= want) {
    // The whole body is in this piece: decode it in place, without a copy.
    FinishFrame(p, want, entries);
    return want;
  }
  const size_t take = std::min(n, want - m_body.size());
  m_body.append(reinterpret_cast<const char*>(p), take);
  if (m_body.size() == want) {
    FinishFrame(reinterpret_cast<const unsigned char*>(m_body.data()), want, entries);
    m_body.clear();
    ReleaseIfLarge(m_body);
  }
  return take;
}

void CFrameDecoder::FinishFrame(const unsigned char* body, size_t size, std::vector<Net_Pack>& entries) {
  m_inBody = false;
  FrameDrop drop = DecodeFrameBody(m_header, body, size, entries, m_inflater);
  if (drop == FrameDrop::None) {
    ++m_framesDecoded;
  } else {
    ++m_framesDropped;
    m_lastDrop = drop;
  }
}
