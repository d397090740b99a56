#pragma once
// The 32-byte header in front of every frame on the server connection. All integers are
// little-endian on the wire; the layout below is the wire layout (packed, with the reserved
// uint32 unaligned at offset 15). The struct holds host-order values: WriteFrameHeader and
// ReadFrameHeader do the byte order, so the code is right on any host.
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct NetFrameHeader {
  char magic[8];                // "vxn2015" and a NUL; bytes 0..6 are checked on receipt
  uint16_t constant1000;        // 1000
  uint16_t clientType;          // the client type given to the connection (5)
  uint16_t headerLength;        // 32
  uint8_t compressFlag;         // 0 body as is, 1 zlib stream
  uint32_t reserved;            // 0
  uint8_t constantChar0;        // '0' (0x30)
  uint32_t wireLength;          // body bytes that follow the header
  uint32_t uncompressedLength;  // body length before compression; the inflate buffer size
  uint32_t constant0x30;        // 0x30
};
#pragma pack(pop)

static_assert(sizeof(NetFrameHeader) == 32, "the frame header is 32 bytes on the wire");
static_assert(offsetof(NetFrameHeader, compressFlag) == 14);
static_assert(offsetof(NetFrameHeader, reserved) == 15);
static_assert(offsetof(NetFrameHeader, constantChar0) == 19);
static_assert(offsetof(NetFrameHeader, wireLength) == 20);
static_assert(offsetof(NetFrameHeader, uncompressedLength) == 24);
static_assert(offsetof(NetFrameHeader, constant0x30) == 28);

constexpr size_t kFrameHeaderSize = sizeof(NetFrameHeader);
constexpr uint8_t kFrameFlagPlain = 0;
constexpr uint8_t kFrameFlagZlib = 1;

// Fills all fields as the client writes them.
void FillFrameHeader(NetFrameHeader& header, uint32_t uncompressedLength, uint32_t wireLength,
                     uint16_t clientType, uint8_t compressFlag);

// Writes the header's 32 wire bytes to out.
void WriteFrameHeader(const NetFrameHeader& header, unsigned char* out);

// Reads 32 wire bytes into host-order fields. Never fails: checking is CheckFrameHeader's job.
NetFrameHeader ReadFrameHeader(const unsigned char* in);

// What a received header means for the connection. Every result other than Ok closes it.
enum class FrameHeaderCheck {
  Ok,
  BadMagic,    // bytes 0..6 are not "vxn2015"
  ZeroLength,  // wire length 0
  TooLong,     // wire length, or the uncompressed length of a zlib frame, above the limit
};

// Checks what the receiver relies on; the constants at offsets 7..13, 15..19 and 28..31 are
// deliberately not checked, peers are free in them. maxBodyLength bounds both lengths, so that a
// peer cannot make the reader allocate what it likes.
FrameHeaderCheck CheckFrameHeader(const NetFrameHeader& header, size_t maxBodyLength);

const char* FrameHeaderCheckName(FrameHeaderCheck check);
