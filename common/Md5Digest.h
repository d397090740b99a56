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
