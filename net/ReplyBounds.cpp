/*
 * Counts the items of a protobuf message on its raw wire bytes, guided by the message's
 * descriptor, so that a reply holding too many items is refused before ParseFromString allocates
 * them. ItemCounter reads tag after tag. It adds one per unknown field and per unpacked repeated
 * element, counts packed elements from their bytes, and recurses into nested messages and groups
 * down to the parser's depth. Broken bytes stop the walk and record where they broke. ItemsWithin
 * runs the walk against a bound, WhyReplyDoesNotParse runs it unbounded to find the break, and
 * ParseBoundedReply uses the first before parsing and the second after a failed parse.
 */
#include "net/ReplyBounds.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "common/Log.h"

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

// The wire type numbers of the protobuf encoding; 6 and 7 name no wire type and reach the default
// case of SkipOrEnter.
enum WireType { kVarint = 0, kFixed64 = 1, kLengthDelimited = 2, kStartGroup = 3, kEndGroup = 4, kFixed32 = 5 };

// The parser's own nesting limit: deeper bytes are refused by the parse, so counting stops there.
constexpr int kMaxDepth = 100;

// The wire type a field's values travel in when not packed.
int WireTypeOf(const FieldDescriptor* field) {
  // Every type not listed (int32, int64, unsigned, zigzag, bool, enum) travels as a varint.
  switch (field->type()) {
    case FieldDescriptor::TYPE_DOUBLE:
    case FieldDescriptor::TYPE_FIXED64:
    case FieldDescriptor::TYPE_SFIXED64: return kFixed64;
    case FieldDescriptor::TYPE_FLOAT:
    case FieldDescriptor::TYPE_FIXED32:
    case FieldDescriptor::TYPE_SFIXED32: return kFixed32;
    case FieldDescriptor::TYPE_STRING:
    case FieldDescriptor::TYPE_BYTES:
    case FieldDescriptor::TYPE_MESSAGE: return kLengthDelimited;
    case FieldDescriptor::TYPE_GROUP: return kStartGroup;
    default: return kVarint;
  }
}

// One counter serves a whole walk: nested messages and groups add to the same total. m_start lets
// every break be reported as an offset from the start of the payload.
class ItemCounter {
 public:
  ItemCounter(size_t limit, const uint8_t* start) : m_limit(limit), m_start(start) {}

  // Walks the fields of one message (or group) of type (null: unknown to the schema) up to end, or
  // up to the end-group tag of endGroup. false once the count passes the limit or the bytes break.
  bool Walk(const Descriptor* type, const uint8_t*& p, const uint8_t* end, int depth, uint32_t endGroup) {
    while (p < end) {
      uint64_t tag = 0;
      const uint8_t* at = p;
      // A tag must fit in 32 bits. The position of the tag is kept so that a break is reported
      // where its field begins.
      if (!ReadVarint(p, end, tag) || tag > UINT32_MAX) return Broken(type, 0, at, "a field tag that does not end");
      // The low three bits are the wire type and the rest the field number. For example, tag 0x22
      // = 34 is field 4, wire type 2.
      const uint32_t number = static_cast<uint32_t>(tag >> 3);
      const int wire = static_cast<int>(tag & 7);
      if (number == 0) return Broken(type, 0, at, "field number 0");
      // An end-group only closes the group whose start tag carried the same number. At the top
      // level endGroup is 0, and number 0 is refused above, so any end-group there is broken.
      if (wire == kEndGroup) return number == endGroup ? true : Broken(type, number, at, "an end of a group not begun");
      const FieldDescriptor* field = type ? type->FindFieldByNumber(static_cast<int>(number)) : nullptr;
      // Packed only when a packable field arrives length-delimited; the same field in its scalar
      // wire type is the unpacked form and is counted per element.
      const bool packed = field && field->is_packable() && wire == kLengthDelimited;
      // A value whose wire type does not fit its field is kept as an unknown field.
      if (field && !packed && WireTypeOf(field) != wire) field = nullptr;
      // Known singular fields cost nothing here, though a singular message field is still walked
      // inside for its own items.
      if (!field || (field->is_repeated() && !packed)) {
        if (!Count(1)) return false;
      }
      if (!SkipOrEnter(type, field, packed, number, wire, at, p, end, depth)) return false;
    }
    // Running out of bytes is fine for the top message, but inside a group it means the end-group
    // tag never came.
    return endGroup == 0 ? true : Broken(type, endGroup, p, "a group that does not end");
  }

  bool Over() const { return m_count > m_limit; }
  // Where and why the bytes broke, empty while they read whole.
  const std::string& Why() const { return m_why; }

 private:
  bool SkipOrEnter(const Descriptor* type, const FieldDescriptor* field, bool packed, uint32_t number, int wire,
                   const uint8_t* at, const uint8_t*& p, const uint8_t* end, int depth) {
    uint64_t value = 0;
    switch (wire) {
      // Broken always returns false, so each case fails either way; the right-hand side only
      // records why.
      case kVarint: return ReadVarint(p, end, value) || Broken(type, number, at, "a varint that does not end");
      case kFixed64: return Skip(p, end, 8) || Broken(type, number, at, "an 8-byte value cut short");
      case kFixed32: return Skip(p, end, 4) || Broken(type, number, at, "a 4-byte value cut short");
      case kLengthDelimited: {
        if (!ReadVarint(p, end, value)) return Broken(type, number, at, "a length that does not end");
        // The length is compared with the bytes left before p + value is formed, so the pointer
        // never passes end, even for a length near 2^64.
        if (value > static_cast<uint64_t>(end - p))
          return Broken(type, number, at,
                        "a length of " + std::to_string(value) + " with " + std::to_string(end - p) + " bytes left");
        const uint8_t* inner = p;
        const uint8_t* innerEnd = p + value;
        // p moves past the whole field first; the nested walk advances its own copy, inner.
        p = innerEnd;
        // Packed elements are counted from their bytes without recursion, since packed fields hold
        // only scalars.
        if (packed) return Count(PackedCount(field, inner, innerEnd));
        if (field && field->type() == FieldDescriptor::TYPE_MESSAGE) {
          if (depth >= kMaxDepth) return Broken(type, number, at, "messages nested too deep");
          return Walk(field->message_type(), inner, innerEnd, depth + 1, 0) && inner == innerEnd;
        }
        // Strings, bytes and unknown length-delimited fields are not looked into; an unknown one
        // was already counted once above.
        return true;
      }
      case kStartGroup: {
        if (depth >= kMaxDepth) return Broken(type, number, at, "groups nested too deep");
        // A group of an unknown field is walked with no type, so every field inside it counts as
        // unknown. It reads from the same p, up to its end-group tag.
        return Walk(field ? field->message_type() : nullptr, p, end, depth + 1, number);
      }
      default: return Broken(type, number, at, "wire type " + std::to_string(wire) + ", which does not exist");
    }
  }

  // Fixed-size elements come from the byte count, and a trailing partial element is not counted.
  // Varints are counted by their bytes without the continuation bit: 0x96 0x01 0x05 holds 2.
  static size_t PackedCount(const FieldDescriptor* field, const uint8_t* p, const uint8_t* end) {
    const size_t size = static_cast<size_t>(end - p);
    switch (WireTypeOf(field)) {
      case kFixed64: return size / 8;
      case kFixed32: return size / 4;
      default: {
        size_t n = 0;
        for (; p < end; ++p) n += (*p & 0x80) == 0;
        return n;
      }
    }
  }

  static bool ReadVarint(const uint8_t*& p, const uint8_t* end, uint64_t& value) {
    value = 0;
    // At most ten bytes are read (shifts 0 to 63). Bits past 64 are dropped, and a varint still
    // continuing after the tenth byte, or at end, fails.
    for (int shift = 0; shift < 70 && p < end; shift += 7) {
      const uint8_t byte = *p++;
      if (shift < 64) value |= static_cast<uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return true;
    }
    return false;
  }

  static bool Skip(const uint8_t*& p, const uint8_t* end, size_t n) {
    // The remaining size is compared rather than p + n, so p stays within the buffer.
    if (static_cast<size_t>(end - p) < n) return false;
    p += n;
    return true;
  }

  // The count is checked after adding, so the walk stops on the first item beyond the limit.
  bool Count(size_t n) {
    m_count += n;
    return !Over();
  }

  // Broken bytes end the walk: the parse refuses them, so they hold no items. What broke is kept for
  // the log, named as "field 4 (m_StockDetailAy) of QZ.X at byte 12: <what>".
  bool Broken(const Descriptor* type, uint32_t number, const uint8_t* at, const std::string& what) {
    // With no type, or number 0, the message gives no field name and only the number is reported.
    const FieldDescriptor* field = type && number ? type->FindFieldByNumber(static_cast<int>(number)) : nullptr;
    m_why = "field " + std::to_string(number);
    if (field) m_why += " (" + field->name() + ")";
    m_why += " of " + (type ? type->full_name() : std::string("an unknown group")) + " at byte " +
             std::to_string(at - m_start) + ": " + what;
    return false;
  }

  size_t m_limit;
  const uint8_t* m_start;
  size_t m_count = 0;
  std::string m_why;
};

}  // namespace

// Walk's result is ignored: broken bytes count as within unless the count already passed the limit
// before they broke.
bool ItemsWithin(const Descriptor* type, const void* data, size_t size, size_t limit) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  ItemCounter counter(limit, p);
  counter.Walk(type, p, p + size, 0, 0);
  return !counter.Over();
}

std::string WhyReplyDoesNotParse(const Descriptor* type, const std::string& payload) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(payload.data());
  // SIZE_MAX keeps the count from ever ending the walk, so only a break stops it.
  ItemCounter counter(SIZE_MAX, p);
  counter.Walk(type, p, p + payload.size(), 0, 0);
  // A non-empty reason means the bytes themselves broke somewhere.
  if (!counter.Why().empty()) return counter.Why();
  // Whole bytes the parser still refuses: a text field that is not UTF-8, a required field missing.
  return (type ? type->full_name() : std::string("the reply")) + ": " + std::to_string(payload.size()) +
         " bytes whose fields read whole, refused by the parser";
}

size_t MaxItemsOf(const Descriptor* type) {
  // Matched by the full protobuf name; a null type gets the default bound.
  static const char* const kTableReplies[] = {
      "QZ.QZ_VXN_ASK_STOCKEX_STOCKNAME_RES", "QZ.QZ_VXN_ASK_STOCKEX_USCQ_RES",
      "QZ.QZ_VXN_ASK_STOCK_RANK_RES",        "QZ.QZ_VXN_ASK_STOCK_INDUSTRYRANK_RES",
      "QZ.QZ_VXN_ASK_CAL_SELECTSTOCK_RES",
  };
  for (const char* name : kTableReplies) {
    if (type && type->full_name() == name) return kMaxTableReplyItems;
  }
  return kMaxReplyItems;
}

bool ParseBoundedReply(const std::string& payload, google::protobuf::Message& reply, std::string* why) {
  const Descriptor* type = reply.GetDescriptor();
  const size_t bound = MaxItemsOf(type);
  // Counting comes before parsing so that an over-bound reply is never allocated.
  if (!ItemsWithin(type, payload.data(), payload.size(), bound)) {
    WriteLog(LOG_ERROR, "reply %s refused: more than %zu items in %zu bytes\n", type->full_name().c_str(), bound,
             payload.size());
    if (why) *why = "more than " + std::to_string(bound) + " items in " + std::to_string(payload.size()) + " bytes";
    return false;
  }
  // A parse can still fail on bytes that walked whole. The second walk then only serves the text
  // of why.
  if (reply.ParseFromString(payload)) return true;
  if (why) *why = WhyReplyDoesNotParse(type, payload);
  return false;
}
