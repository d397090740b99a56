/*
 * Converts the 32-byte frame header between its host-order struct and the little-endian wire bytes
 * one field at a time. It also fills the header as the client sends it and vets a received one.
 * Reading and checking are separate steps: ReadFrameHeader accepts any bytes, and CheckFrameHeader
 * decides what they mean for the connection.
 */
#include "net/NetFrameHeader.h"

#include <cstring>

namespace {

const char kMagic[8] = {'v', 'x', 'n', '2', '0', '1', '5', '\0'};
// Only the seven letters are compared, so the eighth byte may hold anything.
constexpr size_t kCheckedMagicBytes = 7;

// Low byte first: 1000 goes out as 0xE8 then 0x03.
void Put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

uint16_t Get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Each byte is widened before it is shifted, so the value read does not depend on the host's byte
// order.
uint32_t Get32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

void FillFrameHeader(NetFrameHeader& header, uint32_t uncompressedLength, uint32_t wireLength,
                     uint16_t clientType, uint8_t compressFlag) {
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.constant1000 = 1000;
  header.clientType = clientType;
  // Always 32, the struct's own size, never a value from the caller.
  header.headerLength = static_cast<uint16_t>(kFrameHeaderSize);
  header.compressFlag = compressFlag;
  header.reserved = 0;
  header.constantChar0 = '0';
  header.wireLength = wireLength;
  header.uncompressedLength = uncompressedLength;
  header.constant0x30 = 0x30;
}

void WriteFrameHeader(const NetFrameHeader& h, unsigned char* out) {
  std::memcpy(out, h.magic, 8);
  Put16(out + 8, h.constant1000);
  Put16(out + 10, h.clientType);
  Put16(out + 12, h.headerLength);
  out[14] = h.compressFlag;
  // The offsets here match the header's static_asserts. The reserved field sits unaligned at 15.
  Put32(out + 15, h.reserved);
  out[19] = h.constantChar0;
  Put32(out + 20, h.wireLength);
  Put32(out + 24, h.uncompressedLength);
  Put32(out + 28, h.constant0x30);
}

NetFrameHeader ReadFrameHeader(const unsigned char* in) {
  NetFrameHeader h;
  std::memcpy(h.magic, in, 8);
  h.constant1000 = Get16(in + 8);
  h.clientType = Get16(in + 10);
  h.headerLength = Get16(in + 12);
  h.compressFlag = in[14];
  h.reserved = Get32(in + 15);
  h.constantChar0 = in[19];
  h.wireLength = Get32(in + 20);
  h.uncompressedLength = Get32(in + 24);
  h.constant0x30 = Get32(in + 28);
  return h;
}

FrameHeaderCheck CheckFrameHeader(const NetFrameHeader& header, size_t maxBodyLength) {
  if (std::memcmp(header.magic, kMagic, kCheckedMagicBytes) != 0) return FrameHeaderCheck::BadMagic;
  const size_t wire = header.wireLength;
  // The tests run in order and the first failure is returned. A frame with bad magic and zero
  // length therefore reports BadMagic.
  if (wire == 0) return FrameHeaderCheck::ZeroLength;
  if (wire > maxBodyLength) return FrameHeaderCheck::TooLong;
  // The uncompressed length sizes the inflate buffer only for zlib frames; elsewhere it is unused.
  const size_t inflated = header.uncompressedLength;
  if (header.compressFlag == kFrameFlagZlib && inflated > maxBodyLength) return FrameHeaderCheck::TooLong;
  return FrameHeaderCheck::Ok;
}

const char* FrameHeaderCheckName(FrameHeaderCheck check) {
  switch (check) {
    case FrameHeaderCheck::Ok: return "ok";
    case FrameHeaderCheck::BadMagic: return "bad magic";
    case FrameHeaderCheck::ZeroLength: return "zero wire length";
    case FrameHeaderCheck::TooLong: return "frame too long";
  }
  // Reached only for a value outside the four enumerators, such as one cast from an integer.
  return "?";
}
