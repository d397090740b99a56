#include "common/Md5Digest.h"

#include <openssl/evp.h>

#include <cstring>

// The digest comes from libcrypto, which the program already links for its secret store.
void CMd5Digest::Compute(const void* data, int length) {
  static const char kEmpty[1] = {};
  const void* bytes = data && length > 0 ? data : kEmpty;
  const size_t size = data && length > 0 ? static_cast<size_t>(length) : 0;
  unsigned int written = 0;
  unsigned char digest[EVP_MAX_MD_SIZE];
  // MD5 is always present in libcrypto's default provider; should it ever be refused, the digest
  // stays all zero rather than holding a stale value.
  if (EVP_Digest(bytes, size, digest, &written, EVP_md5(), nullptr) == 1 && written == sizeof(m_digest)) {
    std::memcpy(m_digest, digest, sizeof(m_digest));
  } else {
    std::memset(m_digest, 0, sizeof(m_digest));
  }
}

std::string CMd5Digest::ToHexString() const {
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(32);
  for (uint8_t byte : m_digest) {
    hex.push_back(kHex[byte >> 4]);
    hex.push_back(kHex[byte & 0x0F]);
  }
  return hex;
}
