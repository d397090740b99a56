// The decoder reads the envelope shape every sender writes without building protobuf's map; any
// envelope, of that shape or not, must still come out as protobuf's own parse of it gives it:
// the same entries in key order, or the frame dropped with the entries untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/FrameCodec.h"

namespace {

std::string Varint(uint64_t v) {
  std::string out;
  do {
    unsigned char byte = v & 0x7F;
    v >>= 7;
    if (v) byte |= 0x80;
    out.push_back(static_cast<char>(byte));
  } while (v);
  return out;
}

std::string Bytes(int field, const std::string& bytes) { return Varint(field << 3 | 2) + Varint(bytes.size()) + bytes; }
std::string Number(int field, uint64_t v) { return Varint(field << 3) + Varint(v); }

std::string Value(const std::string& msg, uint64_t askType) {
  Net_Pack entry;
  entry.set_m_msg(msg);
  entry.mutable_m_msgbody()->set_m_lasktype(askType);
  return entry.SerializeAsString();
}

// A map entry of key then value, as senders write it.
std::string Entry(uint64_t key, const std::string& value) { return Bytes(1, Number(1, key) + Bytes(2, value)); }

std::string Serialised(const std::vector<Net_Pack>& entries) {
  std::string out;
  for (const Net_Pack& e : entries) out += std::to_string(e.ByteSizeLong()) + ":" + e.SerializeAsString() + "|";
  return out;
}

TEST(EnvelopeShape, EveryShapeDecodesAsProtobufParsesIt) {
  const std::string a = Value("first", 30006), b = Value("second", 30007), c = Value("", 0);
  const struct {
    const char* name;
    std::string body;
  } cases[] = {
      {"one entry", Entry(0, a)},
      {"keys out of order", Entry(900, a) + Entry(3, b) + Entry(0xFFFFFFFFu, c) + Entry(0, b)},
      {"repeated key", Entry(5, a) + Entry(5, b)},
      {"value before key", Bytes(1, Bytes(2, a) + Number(1, 7))},
      {"entry without key", Bytes(1, Bytes(2, a))},
      {"entry without value", Bytes(1, Number(1, 7))},
      {"empty entry", Bytes(1, "")},
      {"unknown field in the envelope", Entry(1, a) + Number(2, 99)},
      {"unknown field in an entry", Bytes(1, Number(1, 2) + Bytes(2, a) + Number(3, 4))},
      {"key wider than 32 bits", Entry(0x100000005ull, a)},
      {"entry field as a number", Number(1, 5)},
      {"value that is no Net_Pack", Entry(1, "\xFF")},
      {"value with a bad wire type inside", Entry(1, a + "\x0F")},
      {"entry cut short", Entry(1, a).substr(0, 6)},
      {"good entry then a broken one", Entry(1, a) + Entry(2, "\x0A\x09")},
      {"nothing at all", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    QZ::QZ_Net_Pack pack;
    const bool parses = pack.ParseFromString(k.body);
    std::vector<Net_Pack> expected;
    expected.emplace_back();  // an entry already there stays there either way
    if (parses) TakeEntriesInKeyOrder(pack, expected);

    NetFrameHeader header{};
    header.compressFlag = kFrameFlagPlain;
    CInflater inflater;
    std::vector<Net_Pack> entries(1);
    const FrameDrop drop = DecodeFrameBody(header, reinterpret_cast<const unsigned char*>(k.body.data()),
                                           k.body.size(), entries, inflater);
    EXPECT_EQ(drop, parses ? FrameDrop::None : FrameDrop::BadEnvelope);
    EXPECT_EQ(Serialised(entries), Serialised(expected));
  }
}

}  // namespace
