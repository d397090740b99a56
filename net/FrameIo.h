#pragma once
// The few frame and envelope steps that the connection and the connection manager need, in the
// shape they use them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "MidWare/ProtoBuf/Proto/NetProtoBuf.pb.h"

namespace netio {

constexpr std::size_t kFrameHeaderSize = 32;
constexpr std::size_t kCompressThreshold = 200;

struct FrameHeaderInfo {
  uint8_t compressFlag = 0;
  uint32_t wireLength = 0;
  uint32_t rawLength = 0;
};

// false when bytes 0 to 6 are not the magic; the other fields are read either way.
bool ParseFrameHeader(const unsigned char* header32, FrameHeaderInfo* info);
// Inflates a flag-1 body into at most rawLength bytes; false on any zlib failure.
bool InflateFrameBody(const char* body, std::size_t length, uint32_t rawLength, std::string* out);
// Header and body of one frame; bodies of 200 bytes or more are compressed.
void EncodeFrame(const char* data, std::size_t length, uint16_t clientType, unsigned char* header32,
                 std::string* body);

// A header for sending and the serialised one-entry envelope around a payload.
void FillHeader(QZ::QZ_Net_Pack_Net_Pack_Min_Net_MsgBody* header, int msgType, int askType, int discard,
                int64_t sequence);
void SerializeEnvelope(std::string* out, const QZ::QZ_Net_Pack_Net_Pack_Min_Net_MsgBody& header,
                       const std::string& payload);

}  // namespace netio
