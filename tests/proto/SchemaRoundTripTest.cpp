// Every message of every schema file survives serialise and parse with all of its fields set, and
// every file keeps the conventions the protocol relies on (proto3, package QZ, bytes for text).
#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/NetProtoBuf.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_AKS_USATRA_CANCELLATION.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_AKS_USATRA_QERY_ASSETS.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_MODIFY_PASSWORD.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_REGISTER.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_CAL_BASE.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_CAL_SELECTSTOCK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_DAYLINE.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_MIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_SHORT_STATISTICAL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_STOCKNAME.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_USCQ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMX.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMXTJ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMXTJ_QJ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_INDUSTRYRANK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_RANK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_USINDUSTRYBASEINFO.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_SUBSCRIBENEW_STOCK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USACLEAR_GET_TRAD_CHANNEL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USACLEAR_QUERY_FUNDBILL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USACLEAR_QUERY_HISENTRUST.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USACLEAR_QUERY_HISNET.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USACLEAR_QUERY_HISTURNOVER.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USACLEAR_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USACLEAR_UPDATE_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_CAN_CANCELLATION.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_ENTRUST.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_GET_CANSELLBUY_NUM.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_QRYDEAL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_QRYENTRUST.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_BROADCAST_USERLOGIN_STATES.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_STOCK_PANKOUNEW.pb.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

// One message of each schema file; the test walks every message of the file from there.
const Message* const kOnePerFile[] = {
    &QZ::QZ_Net_Pack::default_instance(),
    &QZ::QZ_VXN_ASK_SUBSCRIBENEW_STOCK_REQ::default_instance(),
    &QZ::QZ_VXN_STOCK_PANKOUNEW::default_instance(),
    &QZ::QZ_VXN_BROADCAST_USERLOGIN_STATES::default_instance(),
    &QZ::QZ_VXN_ASK_ACCMNG_SELF_STOCKID_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_ACCMNG_LOGIN_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_ACCMNG_REGISTER_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_ACCMNG_MODIFY_PASSWORD_REQ::default_instance(),
    &QZ::QZ_INDEX_TYPE::default_instance(),
    &QZ::QZ_VXN_ASK_CAL_SELECTSTOCK_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_STOCKEX_USCQ_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_STOCK_USINDUSTRYBASEINFO_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_KLINE_DAYLINE_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_KLINE_MIN_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_TICK_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_STOCK_CJMX_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_STOCK_CJMXTJ_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_STOCK_CJMXTJ_QJ_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_STOCK_INDUSTRYRANK_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_STOCK_RANK_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_USATRA_LOGIN_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_USATRA_ENTRUST_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_USATRA_CAN_CANCELLATION_REQ::default_instance(),
    &QZ::QZ_VXN_AKS_USATRA_CANCELLATION_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_USATRA_GET_CANSELLBUY_NUM_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_USATRA_QRYENTRUST_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_USATRA_QRYDEAL_REQ::default_instance(),
    &QZ::QZ_VXN_AKS_USATRA_QERY_ASSETS_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_USACLEAR_GET_TRAD_CHANNEL_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_USACLEAR_SELF_STOCKID_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_USACLEAR_UPDATE_SELF_STOCKID_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_USACLEAR_QUERY_FUNDBILL_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_USACLEAR_QUERY_HISENTRUST_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_USACLEAR_QUERY_HISNET_REQ::default_instance(),
    &QZ::QZ_VXN_ASK_USACLEAR_QUERY_HISTURNOVER_REQ::default_instance(),
};

// Depth-first, a type before its nested types, so a file's messages come out in declaration order
// with each nesting level after its parent.
void CollectMessages(const Descriptor* d, std::vector<const Descriptor*>& out) {
  if (d->options().map_entry()) return;  // generated for map fields, filled through the map
  out.push_back(d);
  for (int i = 0; i < d->nested_type_count(); ++i) CollectMessages(d->nested_type(i), out);
}

// Map order on the wire is unspecified; compare bytes in the deterministic (key-sorted) form.
std::string StableBytes(const Message& msg) {
  std::string out;
  google::protobuf::io::StringOutputStream stream(&out);
  google::protobuf::io::CodedOutputStream coded(&stream);
  // Without this flag, equal messages holding maps could give different bytes and fail the byte
  // comparison in the round-trip test.
  coded.SetSerializationDeterministic(true);
  msg.SerializeToCodedStream(&coded);
  // Trim hands back the spare space the streams reserved in out, so out ends at the last written
  // byte when it is returned.
  coded.Trim();
  return out;
}

// Collects the top-level messages of the file in order, each followed by its nested types, leaving
// out map entries.
std::vector<const Descriptor*> MessagesOf(const FileDescriptor* file) {
  std::vector<const Descriptor*> out;
  for (int i = 0; i < file->message_type_count(); ++i) CollectMessages(file->message_type(i), out);
  return out;
}

// Sets every field to a value that differs from its default and from its neighbours, so that a
// field serialised under a wrong number or type could not read back equal. Repeated fields get two
// items; the extreme values check the full width of each integer type.
void FillAll(Message& msg, int seed, int depth = 0) {
  const Reflection* r = msg.GetReflection();
  const Descriptor* d = msg.GetDescriptor();
  for (int i = 0; i < d->field_count(); ++i) {
    const FieldDescriptor* f = d->field(i);
    // The seed is cut below 1000, scaled by 100 and added to the field number, so fields of one
    // message get distinct values: seed 7 and field 3 give 703, and a child filled from it gets
    // 70300 plus its own field number.
    const int v = (seed % 1000) * 100 + f->number();
    const int items = f->is_repeated() ? 2 : 1;
    for (int k = 0; k < items; ++k) {
      // Repeated 64-bit fields get v, then a value far outside 32 bits: for v = 703, -703 ×
      // 1000000007 = -703000004921.
      const int64_t big = (k == 0) ? v : -static_cast<int64_t>(v) * 1000000007LL;
      switch (f->cpp_type()) {
        case FieldDescriptor::CPPTYPE_INT32: {
          // The second item sits just above INT32_MIN, the bottom of the range, while the first
          // stays small.
          int32_t x = (k == 0) ? v : INT32_MIN + v;
          f->is_repeated() ? r->AddInt32(&msg, f, x) : r->SetInt32(&msg, f, x);
          break;
        }
        case FieldDescriptor::CPPTYPE_INT64:
          // A singular field takes INT64_MIN + v, close to the bottom of the range.
          f->is_repeated() ? r->AddInt64(&msg, f, big) : r->SetInt64(&msg, f, INT64_MIN + v);
          break;
        case FieldDescriptor::CPPTYPE_UINT32:
          // Unsigned values sit near the top: v % 200 is below 256, so 0xFFFFFF00 + v % 200 stays
          // under 2^32, and the two repeated items are 0xFFFFFFF0 and 0xFFFFFFF1.
          f->is_repeated() ? r->AddUInt32(&msg, f, 0xFFFFFFF0u + k) : r->SetUInt32(&msg, f, 0xFFFFFF00u + v % 200);
          break;
        case FieldDescriptor::CPPTYPE_UINT64:
          // Values one or v below UINT64_MAX use the full 64 bits.
          f->is_repeated() ? r->AddUInt64(&msg, f, UINT64_MAX - k) : r->SetUInt64(&msg, f, UINT64_MAX - v);
          break;
        case FieldDescriptor::CPPTYPE_DOUBLE:
          // Each value differs from its default 0 and is a finite number, which the wire carries
          // bit for bit, so the parsed copy compares equal.
          f->is_repeated() ? r->AddDouble(&msg, f, v + 0.25 * (k + 1)) : r->SetDouble(&msg, f, v + 0.125);
          break;
        case FieldDescriptor::CPPTYPE_FLOAT:
          f->is_repeated() ? r->AddFloat(&msg, f, v + 0.5f) : r->SetFloat(&msg, f, v + 0.5f);
          break;
        case FieldDescriptor::CPPTYPE_BOOL:
          // Only true is used because false is the proto3 default, which a singular field does not
          // write.
          f->is_repeated() ? r->AddBool(&msg, f, true) : r->SetBool(&msg, f, true);
          break;
        case FieldDescriptor::CPPTYPE_STRING: {
          // Bytes fields carry arbitrary bytes: NUL padding, UTF-8 and invalid UTF-8 alike.
          std::string s = "SH600519" + std::string(3, '\0') + "\xE4\xB8\xAD\xFF" + std::to_string(v + k);
          f->is_repeated() ? r->AddString(&msg, f, s) : r->SetString(&msg, f, s);
          break;
        }
        case FieldDescriptor::CPPTYPE_MESSAGE: {
          // Caps recursion for message types that contain themselves directly or through others;
          // from depth 5 on, message fields stay unset.
          if (depth > 4) break;
          // AddMessage appends an empty element and MutableMessage creates the submessage if
          // unset; either way the child is filled with seed v + k.
          Message* child = f->is_repeated() ? r->AddMessage(&msg, f) : r->MutableMessage(&msg, f);
          FillAll(*child, v + k, depth + 1);
          break;
        }
        case FieldDescriptor::CPPTYPE_ENUM:
          // Any enum field fails the test, matching the check below that no file declares enums at
          // file level.
          ADD_FAILURE() << "the protocol defines no enums: " << f->full_name();
          break;
      }
    }
  }
}

// For each listed file: listed once, package QZ, proto3 syntax, no file-level enums, and for each
// of its messages a QZ_ name prefix (waived in NetProtoBuf.proto), no string-typed field and m_ at
// the start of every field name.
TEST(SchemaFiles, EveryFileIsProto3InPackageQzWithBytesForText) {
  std::set<std::string> files;
  for (const Message* m : kOnePerFile) {
    const FileDescriptor* file = m->GetDescriptor()->file();
    SCOPED_TRACE(file->name());
    // insert reports false for a name already in the set, meaning two entries of kOnePerFile share
    // a file.
    EXPECT_TRUE(files.insert(file->name()).second) << "listed twice";
    EXPECT_EQ(file->package(), "QZ");
    EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);
    EXPECT_EQ(file->enum_type_count(), 0);
    for (const Descriptor* d : MessagesOf(file)) {
      // rfind with start 0 only matches at position 0, so it is a prefix test.
      EXPECT_EQ(d->name().rfind("QZ_", 0) == 0 || d->file()->name() == "NetProtoBuf.proto", true) << d->full_name();
      for (int i = 0; i < d->field_count(); ++i) {
        const FieldDescriptor* f = d->field(i);
        // Parsing a proto3 string field checks that the text is valid UTF-8, which GBK text and
        // the bytes FillAll writes would fail; bytes fields carry them as they are.
        EXPECT_NE(f->type(), FieldDescriptor::TYPE_STRING) << f->full_name() << " must be bytes";
        EXPECT_EQ(f->name().rfind("m_", 0), 0u) << f->full_name();
      }
    }
  }
}

TEST(SchemaFiles, EveryMessageRoundTripsWithAllFieldsSet) {
  for (const Message* prototype : kOnePerFile) {
    // Every message of the file is checked, nested types included, not just the one listed.
    for (const Descriptor* d : MessagesOf(prototype->GetDescriptor()->file())) {
      SCOPED_TRACE(d->full_name());
      // The generated factory gives the compiled prototype for any descriptor, so nested types
      // need no entry of their own.
      const Message* proto = google::protobuf::MessageFactory::generated_factory()->GetPrototype(d);
      ASSERT_NE(proto, nullptr);
      std::unique_ptr<Message> filled(proto->New());
      FillAll(*filled, 7);
      std::string wire;
      ASSERT_TRUE(filled->SerializeToString(&wire));
      // Each top-level field gets a non-default value, so a message with fields cannot serialise
      // to nothing.
      EXPECT_FALSE(wire.empty() && d->field_count() > 0);
      std::unique_ptr<Message> back(proto->New());
      ASSERT_TRUE(back->ParseFromString(wire));
      // MessageDifferencer compares field by field and ignores map order; the byte comparison then
      // checks the encoded form as well.
      EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*filled, *back));
      EXPECT_EQ(StableBytes(*back), StableBytes(*filled));
    }
  }
}

// Keys 0, 7 and the largest uint32 check that map keys at both ends survive, and that several
// entries do.
TEST(SchemaFiles, EnvelopeMapRoundTripsSeveralEntries) {
  QZ::QZ_Net_Pack pack;
  for (uint32_t key : {0u, 7u, 0xFFFFFFFFu}) {
    // operator[] inserts a default entry for a new key and returns it for filling.
    auto& entry = (*pack.mutable_m_net_pack())[key];
    entry.set_m_msg("payload" + std::to_string(key));
    entry.mutable_m_msgbody()->set_m_lasksequence(key);
  }
  QZ::QZ_Net_Pack back;
  ASSERT_TRUE(back.ParseFromString(pack.SerializeAsString()));
  // All three entries arrive, including key 0, whose key and sequence are both default values.
  ASSERT_EQ(back.m_net_pack_size(), 3);
  // 0xFFFFFFFF is 4294967295, so the payload text confirms the full-width key maps to its own
  // value.
  EXPECT_EQ(back.m_net_pack().at(0xFFFFFFFFu).m_msg(), "payload4294967295");
  EXPECT_EQ(back.m_net_pack().at(7).m_msgbody().m_lasksequence(), 7u);
}

}  // namespace
