// Wire bytes of single fields pinned where the protocol's numbering or typing is easy to get
// wrong: gaps in the numbers, two-byte tags, doubles beside varints, sign and width of integers,
// and the look-alike self-selected list pairs that must stay byte-compatible.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "MidWare/ProtoBuf/Proto/VXN_AKS_USATRA_QERY_ASSETS.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USACLEAR_GET_TRAD_CHANNEL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USACLEAR_QUERY_FUNDBILL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USACLEAR_QUERY_HISNET.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USACLEAR_QUERY_HISTURNOVER.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USACLEAR_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USACLEAR_UPDATE_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_CAN_CANCELLATION.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_QRYENTRUST.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_SUBSCRIBENEW_STOCK.pb.h"

namespace {

// Renders bytes as two lower-case hex digits each, separated by spaces, so a failed comparison
// prints the wire bytes readably; an empty input gives an empty string.
std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Protobuf writes a double as the eight bytes of its IEEE 754 form, which this copies straight
// from memory to give the payload that follows a wire-type-1 tag.
std::string DoubleBytes(double d) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &d, 8);  // little-endian host, as the wire
  return s;
}

// One pinned encoding: the label traced on failure, a builder that serialises a message with one
// or two fields set, and the bytes that must come out.
struct WireCase {
  const char* what;
  std::function<std::string()> encode;
  std::string expected;
};

TEST(SchemaWire, SingleFieldEncodings) {
  const WireCase cases[] = {
      {"flag keeps number 6 across the unused 4 and 5",
       [] {
         // A tag byte is (field << 3) | wire type, so 6 << 3 | 0 = 0x30; numbering that closed the
         // gap would give 0x20 instead.
         QZ::QZ_VXN_ASK_USACLEAR_QUERY_HISNET_REQ m;
         m.set_m_canselectflag(true);
         return m.SerializeAsString();
       },
       "\x30\x01"},
      {"field 34 takes a two-byte tag, double little-endian",
       [] {
         // 34 << 3 | 1 = 273, which needs two varint bytes: 273 & 0x7f = 0x11 with the
         // continuation bit gives 0x91, and 273 >> 7 = 2 gives 0x02.
         QZ::QZ_VXN_ASK_USACLEAR_QUERY_FUNDBILL_RES_QZ_VXN_PACK_USA_HISFLOW_FUNDS m;
         m.set_m_plateformfee(1.5);
         return m.SerializeAsString();
       },
       "\x91\x02" + DoubleBytes(1.5)},
      {"a message without fields is zero bytes",
       [] { return QZ::QZ_VXN_ASK_USACLEAR_GET_TRAD_CHANNEL_REQ().SerializeAsString(); }, ""},
      {"negative int32 is a ten-byte varint",
       [] {
         // An int32 is sign-extended to 64 bits before varint encoding, so -1 takes nine 0xff
         // bytes and a final 0x01 after the field 6 tag.
         QZ::QZ_VXN_ASK_USATRA_LOGIN_RES m;
         m.set_m_errcode(-1);
         return m.SerializeAsString();
       },
       std::string("\x30\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01", 11)},
      {"pending quantity of an order entry is a double (wire type 1)",
       [] {
         // Tag 0x79 is 15 << 3 | 1, field 15 with the fixed 64-bit wire type, while the
         // cancellable order below uses 0x68 = 13 << 3 | 0, a varint.
         QZ::QZ_VXN_ASK_USATRA_QRYENTRUST_RES_QZ_VXN_PACK_USENTRUST m;
         m.set_m_leavessqty(2.0);
         return m.SerializeAsString();
       },
       "\x79" + DoubleBytes(2.0)},
      {"pending quantity of a cancellable order is a varint",
       [] {
         QZ::QZ_VXN_ASK_USATRA_CAN_CANCELLATION_RES_QZ_VXN_PACK_USENTRUST m;
         m.set_m_leaveqty(2);
         return m.SerializeAsString();
       },
       "\x68\x02"},
      {"uint32 start and int32 end date encode a date alike",
       [] {
         // A positive value below 2^31 encodes the same as uint32 or int32, here in four varint
         // bytes, so fields 2 (0x10) and 3 (0x18) carry identical payloads despite their mixed
         // types.
         QZ::QZ_VXN_ASK_USACLEAR_QUERY_HISTURNOVER_REQ m;
         m.set_m_startdate(20240315);
         m.set_m_enddate(20240315);
         return m.SerializeAsString();
       },
       "\x10\xbb\xaf\xd3\x09\x18\xbb\xaf\xd3\x09"},
      {"update reply puts the text under 1 and the code under 2",
       [] {
         // 0x0a is field 1 length-delimited and 0x10 is field 2 varint; the list reply below
         // carries the same two values under numbers one higher, 0x12 and 0x18.
         QZ::QZ_VXN_ASK_USACLEAR_UPDATE_SELF_STOCKID_RES m;
         m.set_m_info("x");
         m.set_m_errcode(3);
         return m.SerializeAsString();
       },
       "\x0a\x01x\x10\x03"},
      {"list reply puts the text under 2 and the code under 3",
       [] {
         QZ::QZ_VXN_ASK_USACLEAR_SELF_STOCKID_RES m;
         m.set_m_info("x");
         m.set_m_errcode(3);
         return m.SerializeAsString();
       },
       "\x12\x01x\x18\x03"},
  };
  // SCOPED_TRACE attaches the label to any failure in this iteration, and comparing hex forms
  // instead of raw strings keeps the failure output readable.
  for (const WireCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hex(c.encode()), Hex(c.expected));
  }
}

TEST(SchemaWire, SubscriptionCarriesFullPaddedCodes) {
  QZ::QZ_VXN_ASK_SUBSCRIBENEW_STOCK_REQ req;
  for (const char* code : {"SH600519", "SZ000001", "USAAPL"}) {
    // Each code is NUL-padded to 32 bytes; a protobuf string keeps embedded NULs, so the round
    // trip must return all 32 bytes instead of stopping at the first NUL.
    std::string padded(32, '\0');
    std::memcpy(padded.data(), code, std::strlen(code));
    req.add_m_stockid(padded);
  }
  QZ::QZ_VXN_ASK_SUBSCRIBENEW_STOCK_REQ back;
  ASSERT_TRUE(back.ParseFromString(req.SerializeAsString()));
  ASSERT_EQ(back.m_stockid_size(), 3);
  for (const std::string& id : back.m_stockid()) EXPECT_EQ(id.size(), 32u);
  // The explicit length 7 keeps the NUL in the expected string, checking that the padding starts
  // right after the six code characters.
  EXPECT_EQ(back.m_stockid(2).substr(0, 7), std::string("USAAPL\0", 7));
}

TEST(SchemaWire, UnknownFieldNumberIsSkipped) {
  // Field 13 of an order entry is unassigned: a varint 13 between 12 and 14 must not disturb them.
  std::string wire = "\x61" + DoubleBytes(9.5) + "\x68\x05" + "\x70\x04";
  QZ::QZ_VXN_ASK_USATRA_QRYENTRUST_RES_QZ_VXN_PACK_USENTRUST entry;
  // Parsing must succeed despite the undeclared field, and the double in field 12 (0x61) and the
  // varint in field 14 (0x70) on either side must keep their values.
  ASSERT_TRUE(entry.ParseFromString(wire));
  EXPECT_EQ(entry.m_avgprice(), 9.5);
  EXPECT_EQ(entry.m_ordstatus(), 4);
}

TEST(SchemaWire, EmptyPayloadIsAllDefaults) {
  QZ::QZ_VXN_ASK_USATRA_LOGIN_RES login;
  // An empty buffer is a valid encoding of any message: parsing succeeds, scalars read as zero and
  // repeated fields as empty.
  ASSERT_TRUE(login.ParseFromString(""));
  EXPECT_EQ(login.m_errcode(), 0);
  EXPECT_EQ(login.m_userid(), 0);
  QZ::QZ_VXN_ASK_USACLEAR_GET_TRAD_CHANNEL_RES channels;
  ASSERT_TRUE(channels.ParseFromString(""));
  EXPECT_EQ(channels.m_pack_size(), 0);
}

TEST(SchemaWire, HugeUnsignedTimesStayUnsigned) {
  QZ::QZ_VXN_AKS_USATRA_QERY_ASSETS_RES_QZ_VXN_PACK_US_POSITION pos;
  // The top bit is set, so the value lies above the int64 range; it must come back from the round
  // trip unchanged.
  pos.set_m_lastdealtime(0x8000000000000001ull);
  QZ::QZ_VXN_AKS_USATRA_QERY_ASSETS_RES_QZ_VXN_PACK_US_POSITION back;
  ASSERT_TRUE(back.ParseFromString(pos.SerializeAsString()));
  EXPECT_EQ(back.m_lastdealtime(), 0x8000000000000001ull);
}

// The US clearing pair and the account-management pair are field for field the same, so either
// side's bytes parse as the other's.
template <class From, class To>
void ExpectSameBytes(const From& from) {
  // Parses From's bytes as To and serialises again; equal bytes show To reads the same encoding
  // and writes it back unchanged.
  To to;
  ASSERT_TRUE(to.ParseFromString(from.SerializeAsString()));
  EXPECT_EQ(to.SerializeAsString(), from.SerializeAsString());
}

TEST(SchemaWire, ClearingAndAccountSelfListsAreByteCompatible) {
  QZ::QZ_VXN_ASK_USACLEAR_SELF_STOCKID_RES list;
  // Three items with distinct codes and times, plus a non-empty info and a non-zero error code, so
  // every field of both item and reply is written and must survive the crossing.
  for (int i = 0; i < 3; ++i) {
    auto* item = list.add_m_pack();
    item->set_m_stockid("SH60051" + std::to_string(i));
    item->set_m_noteinfo("note");
    item->set_m_inserttime(1700000000ull + i);
  }
  list.set_m_info("ok");
  list.set_m_errcode(2);
  ExpectSameBytes<QZ::QZ_VXN_ASK_USACLEAR_SELF_STOCKID_RES, QZ::QZ_VXN_ASK_ACCMNG_SELF_STOCKID_RES>(list);

  QZ::QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_REQ update;
  update.set_m_userid(42);
  update.add_m_pack()->set_m_stockid("SZ000001");
  update.set_m_operattype(2);
  // The update request crosses the other way, from the account side into the clearing side.
  ExpectSameBytes<QZ::QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_REQ, QZ::QZ_VXN_ASK_USACLEAR_UPDATE_SELF_STOCKID_REQ>(update);

  QZ::QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_RES reply;
  reply.set_m_info("bad");
  reply.set_m_errcode(5);
  ExpectSameBytes<QZ::QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_RES, QZ::QZ_VXN_ASK_USACLEAR_UPDATE_SELF_STOCKID_RES>(reply);
}

}  // namespace
