#pragma once
// Frames for the codec tests, built from the codec's own encoder or by hand where a test needs a
// frame that the encoder would never write.
#include <cstdint>
#include <string>
#include <vector>

#include "net/FrameCodec.h"

// A serialised one-entry envelope with a fixed header (no clock), holding payload.
std::string MakeEnvelope(uint64_t askType, uint64_t sequence, const std::string& payload);

// A serialised one-entry envelope of exactly size bytes.
std::string EnvelopeOfSize(size_t size);

// A frame holding body under a hand-made header.
std::string RawFrame(const std::string& body, uint8_t flag, uint32_t wireLength, uint32_t uncompressedLength);

// The encoder's frame of an envelope (client type 5).
std::string Frame(const std::string& envelope);

// zlib compress at the default level, as the peer writes it.
std::string Deflate(const std::string& data);

// Decodes a whole byte string at once.
struct DecodeResult {
  bool open = true;
  std::vector<Net_Pack> entries;
  uint64_t dropped = 0;
  FrameDrop lastDrop = FrameDrop::None;
  FrameHeaderCheck fault = FrameHeaderCheck::Ok;
};
DecodeResult DecodeAll(const std::string& stream);

// A readable digest of entries: one "ask/seq/size(msg)" per entry, to compare decodings.
std::string Digest(const std::vector<Net_Pack>& entries);
