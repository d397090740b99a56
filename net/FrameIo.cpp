/*
 * Writes and reads the 32-byte frame header in little-endian order, uses zlib to compress bodies
 * of 200 bytes or more into flag-1 frames and to inflate them back, and wraps one payload with its
 * filled header as key 0 of a QZ_Net_Pack envelope. EncodeFrame fills the caller's 32-byte header
 * buffer and the body string.
 */
#include "net/FrameIo.h"

#include <zlib.h>

#include <cstring>
#include <ctime>

namespace netio {
namespace {

// Byte 0 is the lowest, so the bytes 01 02 00 00 give 513.
uint32_t ReadLe32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void WriteLe16(unsigned char* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void WriteLe32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// All 32 bytes are zeroed first, so any byte not set below stays 0; the magic's closing null lands
// in byte 7.
void FillFrame(unsigned char* h, uint32_t raw, uint32_t wire, uint16_t clientType, uint8_t flag) {
  std::memset(h, 0, kFrameHeaderSize);
  std::memcpy(h, "vxn2015", 8);
  WriteLe16(h + 8, 1000);
  WriteLe16(h + 10, clientType);
  WriteLe16(h + 12, 32);
  h[14] = flag;
  h[19] = 0x30;
  WriteLe32(h + 20, wire);
  WriteLe32(h + 24, raw);
  WriteLe32(h + 28, 0x30);
}

}  // namespace

bool ParseFrameHeader(const unsigned char* h, FrameHeaderInfo* info) {
  info->compressFlag = h[14];
  info->wireLength = ReadLe32(h + 20);
  info->rawLength = ReadLe32(h + 24);
  return std::memcmp(h, "vxn2015", 7) == 0;
}

bool InflateFrameBody(const char* body, std::size_t length, uint32_t rawLength, std::string* out) {
  out->assign(std::size_t(rawLength) + 2, '\0');
  uLongf size = rawLength;
  // size caps the output at rawLength, so a body that inflates to more fails with Z_BUF_ERROR;
  // after success size holds the bytes written, which resize keeps.
  if (uncompress(reinterpret_cast<Bytef*>(out->data()), &size, reinterpret_cast<const Bytef*>(body), length) != Z_OK)
    return false;
  out->resize(size);
  return true;
}

void EncodeFrame(const char* data, std::size_t length, uint16_t clientType, unsigned char* header32,
                 std::string* body) {
  if (length >= kCompressThreshold) {
    uLongf size = compressBound(length);
    body->assign(size, '\0');
    // Any Z_OK result becomes a flag-1 frame, even one no smaller than the input; on a zlib
    // failure the body goes out plain with flag 0.
    if (compress(reinterpret_cast<Bytef*>(body->data()), &size, reinterpret_cast<const Bytef*>(data), length) == Z_OK) {
      body->resize(size);
      FillFrame(header32, uint32_t(length), uint32_t(size), clientType, 1);
      return;
    }
  }
  body->assign(data, length);
  FillFrame(header32, uint32_t(length), uint32_t(length), clientType, 0);
}

void FillHeader(QZ::QZ_Net_Pack_Net_Pack_Min_Net_MsgBody* header, int msgType, int askType, int discard,
                int64_t sequence) {
  // Clear drops fields left from an earlier use of the same header.
  header->Clear();
  header->set_m_cmsgacktype(1);
  header->set_m_cmsgtype(msgType);
  header->set_m_lasktype(static_cast<uint32_t>(askType));
  header->set_m_idiscard(discard);
  header->set_m_lasksequence(static_cast<uint64_t>(sequence));
  header->set_m_ssendcount(1);
  header->set_m_isendtimeapp(static_cast<uint64_t>(std::time(nullptr)));
}

void SerializeEnvelope(std::string* out, const QZ::QZ_Net_Pack_Net_Pack_Min_Net_MsgBody& header,
                       const std::string& payload) {
  QZ::QZ_Net_Pack pack;
  // operator[] creates the envelope's only entry, at key 0.
  auto& entry = (*pack.mutable_m_net_pack())[0];
  *entry.mutable_m_msgbody() = header;
  entry.set_m_msg(payload);
  pack.SerializeToString(out);
}

}  // namespace netio
