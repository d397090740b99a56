// The decoder sees a TCP byte stream: frames arrive cut anywhere and glued together. However the
// stream is split, the same entries must come out in the same order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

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

// An envelope of three entries under keys out of order.
std::string MixedStreamEnvelope() {
  QZ::QZ_Net_Pack pack;
  for (uint32_t key : {6u, 2u, 4u}) {
    Net_Pack& entry = (*pack.mutable_m_net_pack())[key];
    entry.mutable_m_msgbody()->set_m_lasktype(key);
    entry.set_m_msg(std::string(key, 'm'));
  }
  return pack.SerializeAsString();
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

// Length-delimited field `number` holding bytes, as the wire has it.
std::string Field(uint32_t number, const std::string& bytes) {
  std::string out;
  for (uint64_t v : {uint64_t{number} << 3 | 2, uint64_t{bytes.size()}}) {
    for (; v >= 0x80; v >>= 7) out += static_cast<char>(v | 0x80);
    out += static_cast<char>(v);
  }
  return out + bytes;
}
// An envelope of one entry under key 1 whose serialised value is given byte for byte.
std::string EnvelopeOfEntry(const std::string& value) { return Field(1, std::string("\x08\x01") + Field(2, value)); }

// Entries handed back after every piece are parsed into again: what comes out is, field for field,
// what protobuf's own parse of each envelope gives, whatever the reused entries held before (a
// longer payload, a header where the new entry has none, a payload where it has none, fields of
// another shape, a payload too large to be kept), and however the stream is cut.
TEST(FrameStream, RecycledEntriesReadAsProtobufReadsThem) {
  Min_Net_MsgBody head;
  head.set_m_lasktype(30002);
  head.set_m_lasksequence(41);
  head.set_m_lresult(2);
  const std::string header = head.SerializeAsString();
  const std::vector<std::string> envelopes = {
      MakeEnvelope(30006, 1, std::string(3000, 'a')),                        // compressed
      MakeEnvelope(30001, 2, "b"),
      EnvelopeOfEntry(Field(1, "no header")),
      EnvelopeOfEntry(Field(2, header) + Field(1, "header first")),
      EnvelopeOfEntry(Field(1, "empty header") + Field(2, "")),
      EnvelopeOfEntry(Field(1, "and a field of its own") + Field(2, header) + std::string("\x18\x07")),
      MakeEnvelope(30002, 3, "c"),
      EnvelopeOfEntry(Field(2, header)),                                     // a header and no payload
      EnvelopeOfEntry(Field(1, "twice") + Field(1, "payload")),
      MakeEnvelope(30002, 4, std::string(100000, 'd')),                      // not kept
      MixedStreamEnvelope(),
      MakeEnvelope(30002, 5, "e"),
      EnvelopeOfEntry(Field(1, "no header again")),
  };
  std::string stream;
  std::vector<std::string> expected;
  for (const std::string& envelope : envelopes) {
    stream += Frame(envelope);
    QZ::QZ_Net_Pack pack;
    ASSERT_TRUE(pack.ParseFromString(envelope));
    std::vector<Net_Pack> entries;
    TakeEntriesInKeyOrder(pack, entries);
    for (const Net_Pack& entry : entries) expected.push_back(entry.SerializeAsString());
  }
  std::mt19937 rng(7);
  for (size_t most : {size_t{40}, size_t{5000}, stream.size()}) {
    SCOPED_TRACE(most);
    std::uniform_int_distribution<size_t> piece(1, most);
    CFrameDecoder decoder;
    std::vector<Net_Pack> entries;
    std::vector<std::string> got;
    for (size_t at = 0; at < stream.size();) {
      const size_t n = std::min(piece(rng), stream.size() - at);
      ASSERT_TRUE(decoder.Feed(stream.data() + at, n, entries));
      for (const Net_Pack& entry : entries) got.push_back(entry.SerializeAsString());
      decoder.Recycle(entries);
      EXPECT_TRUE(entries.empty());
      at += n;
    }
    EXPECT_EQ(got, expected);
  }
}

TEST(FrameStream, TheRecyclerKeepsAFewEntriesWithSmallPayloads) {
  CEntryRecycler recycler;
  std::vector<Net_Pack> entries(12);
  entries[0].set_m_msg(std::string(100000, 'x'));  // its buffer goes back to the system
  for (size_t i = 1; i < entries.size(); ++i) entries[i].set_m_msg(std::string(1000, 'y'));
  recycler.Recycle(entries);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(recycler.Kept(), 8u);
  Net_Pack& reused = recycler.Append(entries);
  EXPECT_EQ(entries.size(), 1u);
  EXPECT_EQ(&reused, &entries[0]);
  EXPECT_EQ(recycler.Kept(), 7u);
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
