#include "net/Inflater.h"

#include <climits>

namespace {

constexpr size_t kKeepCapacity = size_t{4} << 20;

}  // namespace

CInflater::CInflater() { m_ready = inflateInit(&m_stream) == Z_OK; }

CInflater::~CInflater() {
  if (m_ready) inflateEnd(&m_stream);
}

unsigned char* CInflater::Buffer(size_t size) {
  if (size > m_capacity || !m_buffer) {
    m_buffer = std::make_unique_for_overwrite<unsigned char[]>(size);
    m_capacity = size;
  }
  return m_buffer.get();
}

void CInflater::TrimIfLarge() {
  if (m_capacity > kKeepCapacity) {
    m_buffer.reset();
    m_capacity = 0;
  }
}

bool CInflater::Inflate(const unsigned char* in, size_t size, size_t capacity, const unsigned char*& out,
                        size_t& outSize) {
  if (!m_ready || size > UINT_MAX || capacity > UINT_MAX) return false;
  if (inflateReset(&m_stream) != Z_OK) return false;
  // One spare byte keeps the pointer valid for a capacity of 0.
  unsigned char* target = Buffer(capacity + 1);
  m_stream.next_in = const_cast<Bytef*>(in);
  m_stream.avail_in = static_cast<uInt>(size);
  m_stream.next_out = target;
  m_stream.avail_out = static_cast<uInt>(capacity);
  // Only a stream that ends, with its checksum, inside the buffer counts: Z_BUF_ERROR means it
  // wanted more room or more input.
  const bool ok = inflate(&m_stream, Z_FINISH) == Z_STREAM_END;
  outSize = capacity - m_stream.avail_out;
  out = target;
  return ok;
}
