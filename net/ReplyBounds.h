#pragma once
// Bounds on the number of items in a message from the server, checked on the wire before parsing.
//
// An item of a repeated field costs a heap object once parsed, yet an empty one costs two bytes on
// the wire: a compressed reply of a few kilobytes can hold tens of millions of them and take
// gigabytes of memory. So the items of a message are counted on its bytes first (no allocation),
// and a message with more items than its kind may hold is refused like a reply that does not parse.
#include <cstddef>
#include <string>

namespace google {
namespace protobuf {
class Descriptor;
class Message;
}  // namespace protobuf
}  // namespace google

// The table replies (code table, ex-rights, rankings, screening) list whole markets: hundreds of
// thousands of items at most. Every other reply (K-lines, ticks, quotes, account replies) and the
// envelope hold thousands; the default bound is still far above that.
constexpr std::size_t kMaxTableReplyItems = 1000000;
constexpr std::size_t kMaxReplyItems = 100000;

// Counts the items of a message of the given type in its wire bytes: every element of a repeated
// field, packed ones included, and every field the type does not know (the parser keeps each as an
// object of its own), at any depth. true when the count stays within limit. Bytes that end inside a
// field or nest deeper than the parser goes count as within: the parse itself refuses them.
bool ItemsWithin(const google::protobuf::Descriptor* type, const void* data, std::size_t size,
                 std::size_t limit);

// The bound of a reply type: kMaxTableReplyItems for the table replies, else kMaxReplyItems.
std::size_t MaxItemsOf(const google::protobuf::Descriptor* type);

// Parses a reply payload into reply when its items stay within its type's bound. A reply over the
// bound is logged and not parsed; false then, as when the payload does not parse, and why (when
// given) says which: the bound, or where the bytes break (WhyReplyDoesNotParse).
bool ParseBoundedReply(const std::string& payload, google::protobuf::Message& reply, std::string* why = nullptr);

// Where the bytes of a payload that does not parse as type break and how, for the log: "field 4
// (m_StockDetailAy) of QZ.QZ_VXN_ASK_STOCK_DETAIL_RES at byte 12: a length of 200 with 8 bytes left".
std::string WhyReplyDoesNotParse(const google::protobuf::Descriptor* type, const std::string& payload);
