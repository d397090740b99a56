// The envelope helpers: what a header holds after InitMsgBody, and the insertion rules of the
// one-entry envelope.
#include <gtest/gtest.h>

#include <ctime>

#include "net/NetPack.h"

namespace {

TEST(NetPack, InitMsgBodyFillsEveryFieldOfASendHeader) {
  Min_Net_MsgBody head;
  head.set_m_lresult(9);  // stale values from a reused header must not survive
  head.set_m_lback(9);
  // The send time is checked between two clock readings taken around the call, so the check holds
  // even if the second ticks over during InitMsgBody.
  const uint64_t before = static_cast<uint64_t>(std::time(nullptr));
  InitMsgBody(head, NET_MSGTYPE_REQUEST, 1050001, 1, 0x123456789LL);
  const uint64_t after = static_cast<uint64_t>(std::time(nullptr));
  EXPECT_EQ(head.m_lasktype(), 1050001u);
  EXPECT_EQ(head.m_lserversequence(), 0u);
  // 0x123456789 needs more than 32 bits, so this shows the ask sequence field keeps the bits above
  // the low 32.
  EXPECT_EQ(head.m_lasksequence(), 0x123456789u);
  EXPECT_EQ(head.m_cmsgacktype(), 1);
  EXPECT_EQ(head.m_cmsgtype(), NET_MSGTYPE_REQUEST);
  EXPECT_EQ(head.m_ssendcount(), 1);
  EXPECT_EQ(head.m_lexpiretime(), 0u);
  EXPECT_GE(head.m_isendtimeapp(), before);
  EXPECT_LE(head.m_isendtimeapp(), after);
  EXPECT_EQ(head.m_lresult(), 0);
  EXPECT_EQ(head.m_lback(), 0u);
  EXPECT_EQ(head.m_idiscard(), 1);
}

TEST(NetPack, AskTypeIsZeroExtended) {
  Min_Net_MsgBody head;
  // -1 must come back as 0xFFFFFFFF, not as an all-ones 64-bit value: the ask type is widened as
  // an unsigned 32-bit number.
  InitMsgBody(head, NET_MSGTYPE_REQUEST, -1, 0, 1);
  EXPECT_EQ(head.m_lasktype(), 0xFFFFFFFFu);
}

TEST(NetPack, AddNetPackRefusesAnEmptyEntryAndKeepsAnExistingKeyZero) {
  QZ::QZ_Net_Pack pack;
  // A default-constructed Net_Pack is refused with -1 and leaves the pack without entries.
  EXPECT_EQ(AddNetPack(pack, Net_Pack()), -1);
  EXPECT_EQ(pack.m_net_pack_size(), 0);

  Min_Net_MsgBody head;
  InitMsgBody(head, NET_MSGTYPE_REQUEST, 30001, 0, 1);
  Net_Pack first, second;
  EXPECT_EQ(FillNetPack(first, head, "first"), 0);
  FillNetPack(second, head, "second");
  EXPECT_EQ(AddNetPack(pack, first), 0);
  // The second add still returns 0 but leaves the entry already under key zero in place, as the
  // size and the first message show.
  EXPECT_EQ(AddNetPack(pack, second), 0);
  ASSERT_EQ(pack.m_net_pack_size(), 1);
  EXPECT_EQ(pack.m_net_pack().at(0).m_msg(), "first");
}

TEST(NetPack, BuildEnvelopeWrapsPayloadAndHeaderUnderKeyZero) {
  Min_Net_MsgBody head;
  InitMsgBody(head, NET_MSGTYPE_REQUEST, 30006, 0, 42);
  // The payload is built with an explicit length of 9 so the embedded zero byte is kept rather
  // than ending the string.
  const std::string payload("\0\x01binary\xff", 9);
  // out starts non-empty; the parse that follows succeeding with one entry shows BuildEnvelope
  // replaced its contents.
  std::string out = "stale";
  BuildEnvelope(out, head, payload);
  QZ::QZ_Net_Pack pack;
  ASSERT_TRUE(pack.ParseFromString(out));
  ASSERT_EQ(pack.m_net_pack_size(), 1);
  const Net_Pack& entry = pack.m_net_pack().at(0);
  EXPECT_EQ(entry.m_msg(), payload);
  EXPECT_EQ(entry.m_msgbody().SerializeAsString(), head.SerializeAsString());
}

TEST(NetPack, EntriesAreTakenInKeyOrder) {
  QZ::QZ_Net_Pack pack;
  // Keys go in out of order, including 0 and 0xFFFFFFFF, and the pack passes through serialised
  // bytes; protobuf map iteration order is unspecified, so the ascending result has to come from
  // TakeEntriesInKeyOrder itself.
  for (uint32_t key : {900u, 3u, 0xFFFFFFFFu, 0u, 57u}) (*pack.mutable_m_net_pack())[key].set_m_msg(std::to_string(key));
  QZ::QZ_Net_Pack received;
  ASSERT_TRUE(received.ParseFromString(pack.SerializeAsString()));
  std::vector<Net_Pack> entries;
  TakeEntriesInKeyOrder(received, entries);
  std::vector<std::string> order;
  for (const Net_Pack& e : entries) order.push_back(e.m_msg());
  EXPECT_EQ(order, (std::vector<std::string>{"0", "3", "57", "900", "4294967295"}));
}

}  // namespace
