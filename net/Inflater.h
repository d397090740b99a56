#pragma once
// Inflates the zlib bodies of received frames. One zlib stream and one output buffer live as long
// as the decoder, reset for every frame: setting zlib up afresh (as uncompress does) costs more
// than inflating a typical small reply.
#include <zlib.h>

#include <cstddef>
#include <memory>

class CInflater {
 public:
  CInflater();
  ~CInflater();
  CInflater(const CInflater&) = delete;
  CInflater& operator=(const CInflater&) = delete;

  // Inflates one complete zlib stream (RFC 1950) into a buffer of capacity bytes. On success out
  // points at the inflated bytes, valid until the next call, and outSize is their count. Fails on
  // a corrupt or truncated stream and on one that inflates to more than capacity bytes.
  bool Inflate(const unsigned char* in, size_t size, size_t capacity, const unsigned char*& out, size_t& outSize);

  // Gives back a buffer grown by a rare huge frame, once its bytes are no longer needed.
  void TrimIfLarge();

 private:
  unsigned char* Buffer(size_t size);

  z_stream m_stream{};
  bool m_ready = false;
  std::unique_ptr<unsigned char[]> m_buffer;
  size_t m_capacity = 0;
};
