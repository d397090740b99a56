// What the decoder does with each kind of header and body: decode, drop the frame and go on, or
// close the connection. Every row is followed by a good frame, which must come through whenever
// the connection stays open.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/net/FrameTestUtil.h"

namespace {

// The fate of a case frame when it is followed by the good frame kNext.
enum class Outcome { Decoded, Dropped, Closed };

// The frame is built when the case runs. drop is checked only for Dropped outcomes and fault only
// for Closed ones.
struct HeaderCase {
  std::string name;
  std::function<std::string()> frame;
  Outcome outcome;
  FrameDrop drop = FrameDrop::None;
  FrameHeaderCheck fault = FrameHeaderCheck::Ok;
};

// The digests checked below read 30006/11/11 for this envelope and 30002/12/4 for kNext. The last
// figure matches each payload's byte length.
const std::string kEnvelope = MakeEnvelope(30006, 11, "reply bytes");
const std::string kNext = Frame(MakeEnvelope(30002, 12, "next"));

// Takes the frame by value, so each case patches its own copy and good stays intact for the next
// case.
std::string WithByte(std::string frame, size_t offset, unsigned char value) {
  frame[offset] = static_cast<char>(value);
  return frame;
}

std::vector<HeaderCase> Cases() {
  const std::string good = Frame(kEnvelope);
  const std::string deflated = Deflate(kEnvelope);
  const uint32_t n = kEnvelope.size();
  const uint32_t z = deflated.size();
  // The first length past the limit, which every oversize case uses.
  const uint32_t over = kMaxFrameBodyLength + 1;
  std::vector<HeaderCase> cases = {
      {"plain frame", [=] { return good; }, Outcome::Decoded},
      {"byte 7 of the magic is not checked", [=] { return WithByte(good, 7, 'X'); }, Outcome::Decoded},
      {"constants at 8, 10, 12 are not checked",
       [=] { return WithByte(WithByte(WithByte(good, 8, 0x77), 10, 0x66), 12, 0x55); }, Outcome::Decoded},
      {"reserved and '0' at 15..19 are not checked",
       [=] { return WithByte(WithByte(WithByte(good, 15, 1), 18, 0xff), 19, 0x00); }, Outcome::Decoded},
      {"constant at 28 is not checked", [=] { return WithByte(good, 28, 0x99); }, Outcome::Decoded},
      {"flag 0 ignores the uncompressed length, however large",
       [=] { return RawFrame(kEnvelope, 0, n, 0xFFFFFFFFu); }, Outcome::Decoded},
      {"flag 1 with the exact uncompressed length", [=] { return RawFrame(deflated, 1, z, n); }, Outcome::Decoded},
      {"flag 1 with a roomier uncompressed length", [=] { return RawFrame(deflated, 1, z, n + 100); },
       Outcome::Decoded},
      {"flag 1 with a too-small uncompressed length", [=] { return RawFrame(deflated, 1, z, n - 1); },
       Outcome::Dropped, FrameDrop::Inflate},
      {"flag 1 with an uncompressed length of 0", [=] { return RawFrame(deflated, 1, z, 0); }, Outcome::Dropped,
       FrameDrop::Inflate},
      {"flag 1 with a corrupt zlib stream",
       [=] {
         // Both byte flips touch only the content. z and n still describe the intact stream, so
         // the header itself stays consistent.
         std::string bad = deflated;
         bad[bad.size() / 2] ^= 0x5a;
         bad[bad.size() - 1] ^= 0x5a;  // the Adler-32 catches what the inflater might not
         return RawFrame(bad, 1, z, n);
       },
       Outcome::Dropped, FrameDrop::Inflate},
      {"flag 1 with a plain body", [=] { return RawFrame(kEnvelope, 1, n, n); }, Outcome::Dropped,
       FrameDrop::Inflate},
      {"flag 2", [=] { return RawFrame(kEnvelope, 2, n, n); }, Outcome::Dropped, FrameDrop::BadFlag},
      {"flag 255", [=] { return RawFrame(kEnvelope, 255, n, n); }, Outcome::Dropped, FrameDrop::BadFlag},
      {"body that is no envelope", [=] { return RawFrame("\xff\xff\xff", 0, 3, 3); }, Outcome::Dropped,
       FrameDrop::BadEnvelope},
      {"wire length 0", [=] { return RawFrame("", 0, 0, 0); }, Outcome::Closed, FrameDrop::None,
       FrameHeaderCheck::ZeroLength},
      {"wire length above the limit", [=] { return RawFrame("", 0, over, over); }, Outcome::Closed,
       FrameDrop::None, FrameHeaderCheck::TooLong},
      {"uncompressed length of a zlib frame above the limit", [=] { return RawFrame(deflated, 1, z, over); },
       Outcome::Closed, FrameDrop::None, FrameHeaderCheck::TooLong},
  };
  // Bytes 0 to 6 of the magic are each flipped by XOR 0x20, which always changes the byte. Byte 7
  // is not in this loop because an earlier case shows it is never checked.
  for (size_t i = 0; i < 7; ++i) {
    cases.push_back({"magic byte " + std::to_string(i) + " differs", [=] { return WithByte(good, i, good[i] ^ 0x20); },
                     Outcome::Closed, FrameDrop::None, FrameHeaderCheck::BadMagic});
  }
  return cases;
}

TEST(FrameHeaderTable, EachHeaderDecodesDropsOrCloses) {
  for (const HeaderCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Every case frame is followed by kNext. Dropping one frame must not lose the next, while
    // closing must stop before it.
    DecodeResult r = DecodeAll(c.frame() + kNext);
    switch (c.outcome) {
      case Outcome::Decoded:
        ASSERT_TRUE(r.open);
        EXPECT_EQ(Digest(r.entries), "30006/11/11 30002/12/4 ");
        EXPECT_EQ(r.dropped, 0u);
        break;
      case Outcome::Dropped:
        ASSERT_TRUE(r.open);
        EXPECT_EQ(Digest(r.entries), "30002/12/4 ");
        EXPECT_EQ(r.dropped, 1u);
        EXPECT_EQ(r.lastDrop, c.drop);
        break;
      case Outcome::Closed:
        EXPECT_FALSE(r.open);
        // Nothing comes out after a close, not even kNext, since a closed decoder takes no further
        // bytes.
        EXPECT_TRUE(r.entries.empty());
        EXPECT_EQ(r.fault, c.fault);
        break;
    }
  }
}

TEST(FrameHeaderTable, ClosedDecoderTakesNothingUntilReset) {
  CFrameDecoder decoder;
  std::vector<Net_Pack> entries;
  const std::string bad = RawFrame("", 0, 0, 0);
  EXPECT_FALSE(decoder.Feed(bad.data(), bad.size(), entries));
  EXPECT_FALSE(decoder.Feed(kNext.data(), kNext.size(), entries));
  EXPECT_TRUE(entries.empty());
  // Reset clears the fault. Without it the good frame fed next would be refused as it was just
  // before.
  decoder.Reset();
  EXPECT_TRUE(decoder.Feed(kNext.data(), kNext.size(), entries));
  EXPECT_EQ(Digest(entries), "30002/12/4 ");
}

TEST(FrameHeaderTable, OversizeHeaderClosesBeforeAnyBodyArrives) {
  // The limit is applied at the header: nothing of a 64 MiB body is awaited or buffered.
  CFrameDecoder decoder;
  std::vector<Net_Pack> entries;
  const std::string header = RawFrame("", 0, kMaxFrameBodyLength + 1, 10);
  // Only the header is fed, with no body bytes. Feed still returns false with TooLong, so the
  // check is made on the header fields alone.
  EXPECT_FALSE(decoder.Feed(header.data(), header.size(), entries));
  EXPECT_EQ(decoder.Fault(), FrameHeaderCheck::TooLong);
}

// The limit itself is allowed: a body of exactly 64 MiB (or a zlib body inflating to exactly that) is
// awaited; one byte more is refused.
TEST(FrameHeaderTable, BodyOfExactlyTheLimitIsAwaited) {
  struct Case {
    const char* name;
    uint8_t flag;
    uint32_t wire;
    uint32_t inflated;
    FrameHeaderCheck expected;
  } cases[] = {
      {"plain body at the limit", 0, static_cast<uint32_t>(kMaxFrameBodyLength), 0, FrameHeaderCheck::Ok},
      {"zlib body inflating to the limit", 1, 100, static_cast<uint32_t>(kMaxFrameBodyLength), FrameHeaderCheck::Ok},
      {"zlib body inflating past the limit", 1, 100, static_cast<uint32_t>(kMaxFrameBodyLength + 1),
       FrameHeaderCheck::TooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFrameDecoder decoder;
    std::vector<Net_Pack> entries;
    const std::string header = RawFrame("", c.flag, c.wire, c.inflated);
    // Feed returns true only while the header passes and the decoder waits for the body. Since no
    // body is sent, no entries ever come out.
    EXPECT_EQ(decoder.Feed(header.data(), header.size(), entries), c.expected == FrameHeaderCheck::Ok);
    EXPECT_EQ(decoder.Fault(), c.expected);
    EXPECT_TRUE(entries.empty());
  }
}

struct SendCase {
  size_t envelopeSize;
  uint8_t flag;
};

TEST(FrameEncode, CompressionStartsAt200Bytes) {
  // Envelopes of 199 bytes or fewer go out plain, and 200 bytes or more go out deflated. The
  // uncompressed-length field always holds the envelope size, and the wire length always holds the
  // bytes after the header.
  for (SendCase c : {SendCase{1, 0}, SendCase{199, 0}, SendCase{200, 1}, SendCase{5000, 1}}) {
    SCOPED_TRACE(c.envelopeSize);
    const std::string envelope = c.envelopeSize == 1 ? std::string("\x08", 1) : EnvelopeOfSize(c.envelopeSize);
    const std::string frame = Frame(envelope);
    const NetFrameHeader h = ReadFrameHeader(reinterpret_cast<const unsigned char*>(frame.data()));
    // The unary plus reads each header field by value before comparing.
    EXPECT_EQ(+h.compressFlag, c.flag);
    EXPECT_EQ(+h.uncompressedLength, c.envelopeSize);
    EXPECT_EQ(+h.wireLength, frame.size() - kFrameHeaderSize);
    if (c.flag == 0) {
      EXPECT_EQ(+h.wireLength, c.envelopeSize);
    } else {
      EXPECT_LT(+h.wireLength, c.envelopeSize);
      EXPECT_EQ(frame.substr(kFrameHeaderSize), Deflate(envelope));  // zlib compress, default level
    }
  }
}

TEST(FrameEncode, IncompressibleBodyGoesOutPlainAndDecodes) {
  std::string noise;
  uint32_t x = 2463534242u;
  for (int i = 0; i < 600; ++i) {
    // A xorshift32 step with a fixed seed gives the same 600 bytes on every run.
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    noise.push_back(static_cast<char>(x));
  }
  const std::string envelope = MakeEnvelope(30008, 3, noise);
  const std::string frame = Frame(envelope);
  const NetFrameHeader h = ReadFrameHeader(reinterpret_cast<const unsigned char*>(frame.data()));
  // These bytes do not compress, so although the envelope is well past 200 bytes it goes out with
  // flag 0. It still decodes back to the same payload.
  EXPECT_EQ(+h.compressFlag, 0);
  EXPECT_EQ(+h.wireLength, envelope.size());
  DecodeResult r = DecodeAll(frame);
  ASSERT_EQ(r.entries.size(), 1u);
  EXPECT_EQ(r.entries[0].m_msg(), noise);
}

TEST(FrameEncode, RefusesWhatNoReceiverTakes) {
  // The stale text checks that a refused frame leaves the output empty, not holding old bytes.
  std::string frame = "stale";
  const std::string huge(kMaxFrameBodyLength + 1, '\0');
  EXPECT_FALSE(EncodeFrame(huge, 5, frame));
  EXPECT_TRUE(frame.empty());
  frame = "stale";
  EXPECT_FALSE(EncodeFrame("", 5, frame));  // would go out with wire length 0
  EXPECT_TRUE(frame.empty());
  ASSERT_TRUE(EncodeFrame(std::string(kMaxFrameBodyLength, '\0'), 5, frame));
  // A zero-filled body of exactly the limit is accepted and, being highly compressible, goes out
  // with flag 1.
  EXPECT_EQ(ReadFrameHeader(reinterpret_cast<const unsigned char*>(frame.data())).compressFlag, 1);
}

}  // namespace
