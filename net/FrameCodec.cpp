#include "net/FrameCodec.h"

#include <google/protobuf/unknown_field_set.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "net/ReplyBounds.h"

namespace {

// Buffers larger than this are given back after their frame rather than kept for the next one.
constexpr size_t kKeepBufferCapacity = size_t{4} << 20;
// Entries kept for reuse: enough for the entries of a usual frame, each with a payload of at most
// this size.
constexpr size_t kKeepEntries = 8;
constexpr size_t kKeepEntryPayload = size_t{64} << 10;

void PutHeader(std::string& frame, size_t uncompressed, size_t wire, uint16_t clientType, uint8_t flag) {
  NetFrameHeader header;
  FillFrameHeader(header, static_cast<uint32_t>(uncompressed), static_cast<uint32_t>(wire), clientType, flag);
  WriteFrameHeader(header, reinterpret_cast<unsigned char*>(frame.data()));
}

// Compresses envelope behind the header room of frame. False when zlib fails or gains nothing.
bool TryCompress(std::string_view envelope, std::string& frame, int level) {
  uLongf packed = compressBound(static_cast<uLong>(envelope.size()));
  frame.resize(kFrameHeaderSize + packed);
  int rc = compress2(reinterpret_cast<Bytef*>(frame.data() + kFrameHeaderSize), &packed,
                     reinterpret_cast<const Bytef*>(envelope.data()), static_cast<uLong>(envelope.size()), level);
  if (rc != Z_OK || packed >= envelope.size()) return false;
  frame.resize(kFrameHeaderSize + packed);
  return true;
}

void ReleaseIfLarge(std::string& buffer) {
  if (buffer.capacity() > kKeepBufferCapacity) std::string().swap(buffer);
}

}  // namespace

bool EncodeFrame(std::string_view envelope, uint16_t clientType, std::string& frame, int zlibLevel) {
  frame.clear();
  const size_t size = envelope.size();
  // A wire length of 0 or above the limit would make the receiver close the connection.
  if (size == 0 || size > kMaxFrameBodyLength) return false;
  if (size >= kFrameCompressFrom && TryCompress(envelope, frame, zlibLevel)) {
    PutHeader(frame, size, frame.size() - kFrameHeaderSize, clientType, kFrameFlagZlib);
    return true;
  }
  frame.resize(kFrameHeaderSize + size);
  std::memcpy(frame.data() + kFrameHeaderSize, envelope.data(), size);
  PutHeader(frame, size, size, clientType, kFrameFlagPlain);
  return true;
}

void CEntryRecycler::Recycle(std::vector<Net_Pack>& entries) {
  for (Net_Pack& entry : entries) {
    if (m_spare.size() >= kKeepEntries) break;
    // A moved message swaps its parts: the kept entry holds the payload's buffer.
    if (entry.m_msg().capacity() <= kKeepEntryPayload) m_spare.push_back(std::move(entry));
  }
  entries.clear();
}

Net_Pack& CEntryRecycler::Append(std::vector<Net_Pack>& entries) {
  if (m_spare.empty()) return entries.emplace_back();
  entries.push_back(std::move(m_spare.back()));
  m_spare.pop_back();
  return entries.back();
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

// One entry of an envelope as its bytes stand: the key and the serialised Net_Pack.
struct RawEntry {
  uint32_t key;
  const unsigned char* value;
  size_t size;
};

// A varint of at most five bytes and at most 32 bits; false for anything longer or larger.
bool ReadVarint32(const unsigned char*& p, const unsigned char* end, uint32_t& value) {
  uint64_t v = 0;
  for (int shift = 0; shift < 35 && p < end; shift += 7) {
    const unsigned char byte = *p++;
    v |= static_cast<uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) {
      if (v > UINT32_MAX) return false;
      value = static_cast<uint32_t>(v);
      return true;
    }
  }
  return false;
}

// The envelope every sender writes: map entries (field 1) of a key (field 1) followed by a value
// (field 2) and nothing else, keys all different. Reads them without building the map; false for
// any other shape (unknown fields, a missing key or value, bytes that break), which the generic
// parse then takes with protobuf's own rules. Repeated keys are the caller's check, after sorting.
bool ReadPlainEnvelope(const unsigned char* p, size_t size, std::vector<RawEntry>& out) {
  constexpr unsigned char kEntryTag = 0x0A, kKeyTag = 0x08, kValueTag = 0x12;
  const unsigned char* end = p + size;
  while (p < end) {
    uint32_t entrySize = 0, key = 0, valueSize = 0;
    if (*p++ != kEntryTag || !ReadVarint32(p, end, entrySize) || entrySize > static_cast<size_t>(end - p))
      return false;
    const unsigned char* entryEnd = p + entrySize;
    if (p == entryEnd || *p++ != kKeyTag || !ReadVarint32(p, entryEnd, key)) return false;
    if (p == entryEnd || *p++ != kValueTag || !ReadVarint32(p, entryEnd, valueSize)) return false;
    if (valueSize != static_cast<size_t>(entryEnd - p)) return false;
    out.push_back({key, p, valueSize});
    p = entryEnd;
  }
  return true;
}

// The entry every sender writes: its payload (field 1) and its header (field 2), each at most once,
// in either order, and nothing else. Read into the entry without clearing it first, so that a kept
// entry's header and payload buffer serve again; false for any other shape (the entry may then be
// half written), which the generic parse takes.
bool ReadPlainEntry(const unsigned char* p, size_t size, Net_Pack& into) {
  constexpr unsigned char kPayloadTag = 0x0A, kHeaderTag = 0x12;
  const unsigned char* end = p + size;
  const unsigned char* payload = nullptr;
  const unsigned char* header = nullptr;
  uint32_t payloadSize = 0, headerSize = 0;
  while (p < end) {
    const unsigned char tag = *p++;
    uint32_t length = 0;
    if (!ReadVarint32(p, end, length) || length > static_cast<size_t>(end - p)) return false;
    if (tag == kPayloadTag && !payload) {
      payload = p, payloadSize = length;
    } else if (tag == kHeaderTag && !header) {
      header = p, headerSize = length;
    } else {
      return false;
    }
    p += length;
  }
  if (!header) {
    into.clear_m_msgbody();
  } else if (!into.mutable_m_msgbody()->ParseFromArray(header, static_cast<int>(headerSize))) {
    return false;
  }
  if (payload) {
    into.mutable_m_msg()->assign(reinterpret_cast<const char*>(payload), payloadSize);
  } else {
    into.clear_m_msg();
  }
  // Fields of another shape that a generic parse kept before.
  const google::protobuf::Reflection* reflection = into.GetReflection();
  if (!reflection->GetUnknownFields(into).empty()) reflection->MutableUnknownFields(&into)->Clear();
  return true;
}

FrameDrop ParseEnvelope(const unsigned char* data, size_t size, std::vector<Net_Pack>& entries,
                        CEntryRecycler* recycler) {
  // Every item counted takes at least one byte of its own, so an envelope of no more bytes than the
  // bound holds no more items: only longer ones are walked.
  if (size > kMaxReplyItems && !ItemsWithin(QZ::QZ_Net_Pack::descriptor(), data, size, kMaxReplyItems))
    return FrameDrop::TooManyItems;
  thread_local std::vector<RawEntry> raw;
  raw.clear();
  bool plain = ReadPlainEnvelope(data, size, raw);
  if (plain) {
    // Sorted once, repeated keys sit side by side (a repeated key takes protobuf's own rules).
    std::sort(raw.begin(), raw.end(), [](const RawEntry& a, const RawEntry& b) { return a.key < b.key; });
    plain = std::adjacent_find(raw.begin(), raw.end(),
                               [](const RawEntry& a, const RawEntry& b) { return a.key == b.key; }) == raw.end();
  }
  if (plain) {
    // Each entry parsed straight into its place, in key order.
    const size_t before = entries.size();
    for (const RawEntry& entry : raw) {
      Net_Pack& into = recycler ? recycler->Append(entries) : entries.emplace_back();
      // size is at most kMaxFrameBodyLength, far inside int. Either read replaces all a reused entry held.
      if (!ReadPlainEntry(entry.value, entry.size, into) &&
          !into.ParseFromArray(entry.value, static_cast<int>(entry.size))) {
        entries.resize(before);
        return FrameDrop::BadEnvelope;
      }
    }
    return FrameDrop::None;
  }
  QZ::QZ_Net_Pack pack;
  if (!pack.ParseFromArray(data, static_cast<int>(size))) return FrameDrop::BadEnvelope;
  TakeEntriesInKeyOrder(pack, entries);
  return FrameDrop::None;
}

}  // namespace

FrameDrop DecodeFrameBody(const NetFrameHeader& header, const unsigned char* body, size_t size,
                          std::vector<Net_Pack>& entries, CInflater& inflater, CEntryRecycler* recycler) {
  if (header.compressFlag == kFrameFlagPlain) return ParseEnvelope(body, size, entries, recycler);
  if (header.compressFlag != kFrameFlagZlib) return FrameDrop::BadFlag;
  // The announced length is the buffer: a body that inflates to more is refused, not grown into.
  const unsigned char* inflated = nullptr;
  size_t inflatedSize = 0;
  FrameDrop result = FrameDrop::Inflate;
  if (inflater.Inflate(body, size, header.uncompressedLength, inflated, inflatedSize))
    result = ParseEnvelope(inflated, inflatedSize, entries, recycler);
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
  if (m_headerHave == 0 && take == kFrameHeaderSize) {
    // The whole header is in this piece: read in place.
    m_header = ReadFrameHeader(p);
  } else {
    std::memcpy(m_headerBytes + m_headerHave, p, take);
    m_headerHave += take;
    if (m_headerHave < kFrameHeaderSize) return take;
    m_header = ReadFrameHeader(m_headerBytes);
  }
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
  FrameDrop drop = DecodeFrameBody(m_header, body, size, entries, m_inflater, &m_recycler);
  if (drop == FrameDrop::None) {
    ++m_framesDecoded;
  } else {
    ++m_framesDropped;
    m_lastDrop = drop;
  }
}
