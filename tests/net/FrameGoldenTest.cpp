// The heartbeat frame byte for byte. The expected bytes were worked out by hand from the protobuf
// encoding rules; they are checked here against the encoder, against protoc's own decoder (which
// knows nothing of our generated classes) and against a plain packed-struct view of the header.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "net/FrameCodec.h"
#include "tests/net/FrameTestUtil.h"

namespace {

// Envelope of the heartbeat with sequence 7, sent at 1700000000.
const unsigned char kHeartbeatEnvelope[] = {
    0x0a, 0x17,                    // field 1 (map entry), 23 bytes
    0x08, 0x00,                    //   key 0
    0x12, 0x13,                    //   value: Net_Pack, 19 bytes
    0x12, 0x11,                    //     m_MsgBody, 17 bytes (m_Msg empty, left out)
    0x08, 0x96, 0x4e,              //       m_lAsktype 10006
    0x18, 0x07,                    //       m_lAskSequence 7
    0x20, 0x01,                    //       m_cMsgAckType 1
    0x28, 0x03,                    //       m_cMsgType 3 (heartbeat)
    0x30, 0x01,                    //       m_sSendCount 1
    0x40, 0x80, 0xe2, 0xcf, 0xaa, 0x06,  // m_iSendTimeApp 1700000000
};

const unsigned char kHeartbeatHeader[32] = {
    'v', 'x', 'n', '2', '0', '1', '5', 0,  // magic
    0xe8, 0x03,                            // 1000
    0x05, 0x00,                            // client type 5
    0x20, 0x00,                            // header length 32
    0x00,                                  // flag 0: 25 bytes stay plain
    0x00, 0x00, 0x00, 0x00,                // reserved, unaligned at 15
    0x30,                                  // '0'
    0x19, 0x00, 0x00, 0x00,                // wire length 25
    0x19, 0x00, 0x00, 0x00,                // uncompressed length 25
    0x30, 0x00, 0x00, 0x00,                // 0x30
};

std::string Bytes(const unsigned char* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

std::string HeartbeatEnvelope() {
  Min_Net_MsgBody head;
  InitMsgBody(head, NET_MSGTYPE_HEARTBEAT, ASK_HEARTBEAT, 0, 7);
  head.set_m_isendtimeapp(1700000000);  // the one field taken from the clock
  std::string envelope;
  BuildEnvelope(envelope, head, "");
  return envelope;
}

TEST(FrameGolden, HeartbeatEnvelopeAndHeaderMatchByteForByte) {
  const std::string envelope = HeartbeatEnvelope();
  EXPECT_EQ(envelope, Bytes(kHeartbeatEnvelope, sizeof kHeartbeatEnvelope));
  std::string frame;
  ASSERT_TRUE(EncodeFrame(envelope, 5, frame));
  EXPECT_EQ(frame, Bytes(kHeartbeatHeader, 32) + envelope);
}

// A header view written without the codec: a packed struct read on this little-endian host.
#pragma pack(push, 1)
struct PlainHeader {
  char magic[8];
  uint16_t c1000, clientType, headerLength;
  uint8_t flag;
  uint32_t reserved;
  uint8_t c0;
  uint32_t wire, uncompressed, c30;
};
#pragma pack(pop)

TEST(FrameGolden, HeaderUnpacksAsAPlainPackedStruct) {
  std::string frame;
  ASSERT_TRUE(EncodeFrame(HeartbeatEnvelope(), 5, frame));
  PlainHeader h;  // packed: fields are read by value (+h.x), never bound to a reference
  std::memcpy(&h, frame.data(), sizeof h);
  EXPECT_EQ(std::string(h.magic, 8), std::string("vxn2015\0", 8));
  EXPECT_EQ(+h.c1000, 1000);
  EXPECT_EQ(+h.clientType, 5);
  EXPECT_EQ(+h.headerLength, 32);
  EXPECT_EQ(+h.flag, 0);
  EXPECT_EQ(+h.reserved, 0u);
  EXPECT_EQ(+h.c0, '0');
  EXPECT_EQ(+h.wire, sizeof kHeartbeatEnvelope);
  EXPECT_EQ(+h.uncompressed, sizeof kHeartbeatEnvelope);
  EXPECT_EQ(+h.c30, 0x30u);
}

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

TEST(FrameGolden, ProtocDecodesTheEnvelopeIndependently) {
  const std::string path = testing::TempDir() + "heartbeat_envelope.bin";
  std::ofstream(path, std::ios::binary) << Bytes(kHeartbeatEnvelope, sizeof kHeartbeatEnvelope);
  const std::string text = RunCommand(std::string(KRV_PROTOC) + " --proto_path=" + KRV_PROTO_DIR +
                               " --decode=QZ.QZ_Net_Pack NetProtoBuf.proto < " + path + " 2>&1");
  EXPECT_EQ(text,
            "m_Net_Pack {\n"
            "  key: 0\n"
            "  value {\n"
            "    m_MsgBody {\n"
            "      m_lAsktype: 10006\n"
            "      m_lAskSequence: 7\n"
            "      m_cMsgAckType: 1\n"
            "      m_cMsgType: 3\n"
            "      m_sSendCount: 1\n"
            "      m_iSendTimeApp: 1700000000\n"
            "    }\n"
            "  }\n"
            "}\n");
  std::remove(path.c_str());
}

TEST(FrameGolden, DecoderReadsTheGoldenFrameBack) {
  DecodeResult r = DecodeAll(Bytes(kHeartbeatHeader, 32) + Bytes(kHeartbeatEnvelope, sizeof kHeartbeatEnvelope));
  ASSERT_TRUE(r.open);
  ASSERT_EQ(r.entries.size(), 1u);
  const Min_Net_MsgBody& head = r.entries[0].m_msgbody();
  EXPECT_EQ(head.m_lasktype(), ASK_HEARTBEAT);
  EXPECT_EQ(head.m_cmsgtype(), NET_MSGTYPE_HEARTBEAT);
  EXPECT_EQ(head.m_lasksequence(), 7u);
  EXPECT_TRUE(r.entries[0].m_msg().empty());
}

}  // namespace
