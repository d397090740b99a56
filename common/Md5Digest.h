#pragma once
// MD5 (RFC 1321) of a byte string. The account requests send passwords only as this digest of their
// GBK bytes, written as 32 lower-case hexadecimal characters.
#include <cstdint>
#include <string>

class CMd5Digest {
 public:
  // Digest of exactly `length` bytes, with a fresh context; a length of 0 (or below) is the empty
  // message.
  void Compute(const void* data, int length);
  // The 16 digest bytes as "%02x" each, in digest order.
  std::string ToHexString() const;

  uint8_t m_digest[16] = {};
};

// RFC 1321 working context; used by CMd5Digest::Compute only.
struct Md5Context {
  uint32_t count[2];  // message length in bits, low word first
  uint32_t state[4];
  uint8_t buffer[64];
};

void Md5Init(Md5Context& context);
// Absorbs bytes, processing each full 64-byte block.
void Md5Update(Md5Context& context, const uint8_t* input, size_t length);
// Pads with 0x80 and zeros to 56 bytes modulo 64, appends the bit length and writes the digest.
void Md5Final(Md5Context& context, uint8_t digest[16]);
// One 64-byte block.
void Md5Transform(uint32_t state[4], const uint8_t block[64]);
