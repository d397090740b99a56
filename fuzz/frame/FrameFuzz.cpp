// The frame decoder against arbitrary bytes from the peer. Besides surviving, it must decode the
// same stream to the same entries however it is cut, and every entry it hands on must survive
// being framed and decoded again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/FrameCodec.h"

namespace {

// Small enough that announced lengths cannot make each run allocate much; the checks are the same
// at any limit.
constexpr size_t kFuzzMaxBody = size_t{1} << 20;

struct Outcome {
  bool open;
  std::string digest;
};

std::string Digest(const std::vector<Net_Pack>& entries) {
  std::string out;
  for (const Net_Pack& e : entries) out += e.SerializeAsString() + '|';
  return out;
}

Outcome DecodeWhole(const uint8_t* data, size_t size) {
  CFrameDecoder decoder(kFuzzMaxBody);
  std::vector<Net_Pack> entries;
  bool open = decoder.Feed(data, size, entries);
  return {open, Digest(entries)};
}

// Cuts the stream into pieces whose sizes come from the stream itself.
Outcome DecodeInPieces(const uint8_t* data, size_t size) {
  CFrameDecoder decoder(kFuzzMaxBody);
  std::vector<Net_Pack> entries;
  bool open = true;
  size_t at = 0;
  uint32_t state = 0x9e3779b9u ^ static_cast<uint32_t>(size);
  while (at < size && open) {
    state = state * 1103515245u + 12345u + data[at];
    size_t piece = std::min<size_t>(1 + (state >> 16) % 67, size - at);
    open = decoder.Feed(data + at, piece, entries);
    at += piece;
  }
  return {open, Digest(entries)};
}

void ReframeEach(const uint8_t* data, size_t size) {
  CFrameDecoder decoder(kFuzzMaxBody);
  std::vector<Net_Pack> entries;
  decoder.Feed(data, size, entries);
  for (const Net_Pack& entry : entries) {
    QZ::QZ_Net_Pack pack;
    AddNetPack(pack, entry);
    std::string frame;
    if (!EncodeFrame(pack.SerializeAsString(), 5, frame)) continue;
    CFrameDecoder again(kFuzzMaxBody);
    std::vector<Net_Pack> back;
    if (!again.Feed(frame.data(), frame.size(), back)) std::abort();
    if (pack.m_net_pack_size() != static_cast<int>(back.size())) std::abort();
    if (!back.empty() && back[0].SerializeAsString() != entry.SerializeAsString()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Outcome whole = DecodeWhole(data, size);
  Outcome pieces = DecodeInPieces(data, size);
  // A stream that closes stops at the same byte however it is cut; one that stays open yields the
  // same entries.
  if (whole.open != pieces.open || whole.digest != pieces.digest) std::abort();
  ReframeEach(data, size);
  return 0;
}
