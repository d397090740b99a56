// The decoder sees a TCP byte stream: frames arrive cut anywhere and glued together. However the
// stream is split, the same entries must come out in the same order.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/net/FrameTestUtil.h"

namespace {

// A stream of mixed frames: small and large, plain and compressed, multi-entry envelopes, a
// failed reply, and frames that are dropped in between.
std::string MixedStream() {
  std::string stream;
  for (int i = 0; i < 40; ++i) {
    const size_t size = (i % 5 == 0) ? 3000 + 97 * i : 10 + 13 * i;
    std::string payload(size, static_cast<char>('a' + i % 26));
    stream += Frame(MakeEnvelope(30000 + i, i, payload));
    if (i % 9 == 4) stream += RawFrame(std::string(8, 'z'), 2, 8, 8);
    if (i % 11 == 7) {
      QZ::QZ_Net_Pack pack;
      for (uint32_t key : {6u, 2u, 4u}) {
        Net_Pack& entry = (*pack.mutable_m_net_pack())[key];
        entry.mutable_m_msgbody()->set_m_lasktype(key);
        entry.mutable_m_msgbody()->set_m_lasksequence(i);
        entry.set_m_msg(std::string(key, 'm'));
      }
      stream += Frame(pack.SerializeAsString());
    }
  }
  return stream;
}

std::string Expected(const std::string& stream) {
  DecodeResult r = DecodeAll(stream);
  EXPECT_TRUE(r.open);
  return Digest(r.entries);
}

TEST(FrameStream, WholeStreamYieldsEveryEntryInOrder) {
  DecodeResult r = DecodeAll(MixedStream());
  ASSERT_TRUE(r.open);
  EXPECT_EQ(r.dropped, 4u);  // the flag-2 frames after i = 4, 13, 22, 31
  const std::string digest = Digest(r.entries);
  EXPECT_EQ(digest.find("30000/0/3000 30001/1/23 "), 0u);
  EXPECT_NE(digest.find("30007/7/101 2/7/2 4/7/4 6/7/6 30008/8/114 "), std::string::npos);
}

TEST(FrameStream, OneByteAtATime) {
  const std::string stream = MixedStream();
  CFrameDecoder decoder;
  std::vector<Net_Pack> entries;
  for (char c : stream) ASSERT_TRUE(decoder.Feed(&c, 1, entries));
  EXPECT_EQ(Digest(entries), Expected(stream));
  EXPECT_EQ(decoder.Pending(), 0u);
}

TEST(FrameStream, RandomSplits) {
  const std::string stream = MixedStream();
  const std::string expected = Expected(stream);
  std::mt19937 rng(20151103);
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    std::uniform_int_distribution<size_t> piece(0, round % 2 ? 40 : 5000);
    CFrameDecoder decoder;
    std::vector<Net_Pack> entries;
    for (size_t at = 0; at < stream.size();) {
      size_t n = std::min(piece(rng), stream.size() - at);
      ASSERT_TRUE(decoder.Feed(stream.data() + at, n, entries));  // pieces of 0 bytes included
      at += n;
    }
    EXPECT_EQ(Digest(entries), expected);
    EXPECT_EQ(decoder.Pending(), 0u);
  }
}

TEST(FrameStream, FailedReplyReachesTheCallerUnchanged) {
  // The frame layer does not interpret m_lResult: the error text stays the message bytes.
  Min_Net_MsgBody head;
  InitMsgBody(head, 1, 30006, 0, 77);
  head.set_m_lresult(3);
  std::string envelope;
  BuildEnvelope(envelope, head, "\xe6\x9f\xa5\xe8\xaf\xa2\xe5\xa4\xb1\xe8\xb4\xa5");
  DecodeResult r = DecodeAll(Frame(envelope));
  ASSERT_EQ(r.entries.size(), 1u);
  EXPECT_EQ(r.entries[0].m_msgbody().m_lresult(), 3);
  EXPECT_EQ(r.entries[0].m_msg(), "\xe6\x9f\xa5\xe8\xaf\xa2\xe5\xa4\xb1\xe8\xb4\xa5");
}

TEST(FrameStream, EntryWithoutHeaderReadsAsAllZero) {
  QZ::QZ_Net_Pack pack;
  (*pack.mutable_m_net_pack())[0].set_m_msg("bare");
  DecodeResult r = DecodeAll(Frame(pack.SerializeAsString()));
  ASSERT_EQ(r.entries.size(), 1u);
  EXPECT_FALSE(r.entries[0].has_m_msgbody());
  EXPECT_EQ(r.entries[0].m_msgbody().m_lasktype(), 0u);
  EXPECT_EQ(r.entries[0].m_msgbody().m_cmsgtype(), 0);
}

}  // namespace

namespace {

TEST(FrameStream, CompressedFrameAfterAFailedInflateDecodes) {
  // The decoder keeps one zlib stream for all frames; a failure must not leave it stuck.
  const std::string envelope = MakeEnvelope(30007, 5, std::string(900, 'q'));
  const std::string deflated = Deflate(envelope);
  std::string corrupt = deflated;
  corrupt[corrupt.size() / 2] ^= 0x41;
  corrupt.back() ^= 0x41;
  const uint32_t n = envelope.size();
  const uint32_t z = deflated.size();
  DecodeResult r = DecodeAll(RawFrame(corrupt, 1, z, n) + RawFrame(deflated, 1, z, n - 1) +
                             RawFrame(deflated.substr(0, z / 2), 1, z / 2, n) + RawFrame(deflated, 1, z, n));
  ASSERT_TRUE(r.open);
  EXPECT_EQ(r.dropped, 3u);
  EXPECT_EQ(Digest(r.entries), "30007/5/900 ");
}

}  // namespace
