// Replies are counted on the wire before they are parsed: a reply with more items than its kind may
// hold is refused like one that does not parse, whether the items are empty, nested, unknown to the
// schema or in the envelope itself; real replies of large markets pass.
#include <gtest/gtest.h>

#include <string>

#include "MidWare/ProtoBuf/Proto/NetProtoBuf.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_DAYLINE.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_STOCKNAME.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "net/FrameCodec.h"
#include "net/QuoteDetail.h"
#include "net/ReplyBounds.h"
#include "net/ReplyRecords.h"
#include "net/SelectStockReply.h"
#include "tools/marketsim/MarketData.h"

namespace {

typedef QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_RES CodeTable;
typedef QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES KLines;

// Reserves the whole length first, so a repeat of a million pieces allocates once.
std::string Repeat(const std::string& piece, size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// The tag is one byte, (field << 3) | wire, so only fields below 16 fit: Tag(15, 0) is 120.
std::string Tag(int field, int wire) { return std::string(1, static_cast<char>(field << 3 | wire)); }

// A length-delimited field holding bytes (field below 16, content below 128 bytes).
std::string Field(int field, const std::string& content) {
  return Tag(field, 2) + std::string(1, static_cast<char>(content.size())) + content;
}

// Same as Field, but the length is a varint, so content of any size fits.
std::string LongField(int field, const std::string& content) {
  std::string out = Tag(field, 2);
  uint64_t n = content.size();
  while (n >= 0x80) out.push_back(static_cast<char>(n | 0x80)), n >>= 7;
  out.push_back(static_cast<char>(n));
  return out + content;
}

const int kStockItems = CodeTable::kMStockNameAryFieldNumber;
const int kKLineItems = KLines::kMKlineAyFieldNumber;

struct BoundCase {
  const char* name;
  const google::protobuf::Descriptor* type;
  std::string bytes;
  bool within;
};

TEST(ReplyBounds, CountsEveryKindOfItemAgainstTheBoundOfTheReplyType) {
  const size_t table = kMaxTableReplyItems;
  const size_t other = kMaxReplyItems;
  const auto* codeTable = CodeTable::descriptor();
  const auto* kLines = KLines::descriptor();
  // Two bytes on the wire per item: its tag and a zero length.
  const std::string emptyStock = Field(kStockItems, "");
  // m_MarketIndustry (field 6) of one stock item.
  const std::string emptyIndustry = Field(6, "");
  // Nested items count against the same bound: 100 industries plus their stock are 101 items, so
  // with table - 101 empty stocks the total is exactly the bound, and 101 industries make it one
  // over.
  const BoundCase cases[] = {
      {"empty code-table items at the bound", codeTable, Repeat(emptyStock, table), true},
      {"one empty code-table item too many", codeTable, Repeat(emptyStock, table + 1), false},
      {"the same items in a K-line reply", kLines, Repeat(Field(kKLineItems, ""), other + 1), false},
      // One stock holding 100 industries is 101 items.
      {"nested items inside one stock", codeTable, LongField(kStockItems, Repeat(emptyIndustry, 100)) +
                                                       Repeat(emptyStock, table - 101), true},
      {"nested items passing the bound", codeTable, LongField(kStockItems, Repeat(emptyIndustry, 101)) +
                                                        Repeat(emptyStock, table - 101), false},
      {"fields the schema does not know", kLines, Repeat(Tag(15, 0) + std::string(1, '\0'), other + 1), false},
      {"a message field sent as a number counts as unknown", kLines,
       Repeat(Tag(kKLineItems, 0) + std::string(1, '\x01'), other + 1), false},
      {"a repeated single field does not add items", kLines, Repeat(Tag(1, 2) + std::string(1, '\0'), other + 1),
       true},
      {"broken bytes hold no items", kLines, Repeat(Field(kKLineItems, ""), 10) + "\x22\x7f", true},
  };
  for (const BoundCase& c : cases) {
    // The bound comes from the reply type: the code table allows kMaxTableReplyItems, a K-line
    // reply only kMaxReplyItems.
    const size_t bound = MaxItemsOf(c.type);
    EXPECT_EQ(c.within, ItemsWithin(c.type, c.bytes.data(), c.bytes.size(), bound)) << c.name;
  }
}

TEST(ReplyBounds, ARefusedReplyLeavesTheRecordsAsTheyWere) {
  const std::string crafted = Repeat(Field(kStockItems, ""), kMaxTableReplyItems + 1);
  CodeTableReply out;
  // One stock put in beforehand shows whether a refused parse touched the records.
  out.stocks[StockCode("SH600519")] = CStockInfo();
  std::string error;
  EXPECT_EQ(ReplyResult::Malformed, ParseCodeTableReply(crafted, &out, &error));
  EXPECT_EQ(1u, out.stocks.size());

  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES quotes;
  const std::string manyQuotes =
      Repeat(Field(QZ::QZ_VXN_ASK_STOCK_DETAIL_RES::kMStockDetailAyFieldNumber, ""), kMaxReplyItems + 1);
  // The bounded parse refuses without filling the message at all.
  EXPECT_FALSE(ParseBoundedReply(manyQuotes, quotes));
  EXPECT_EQ(0, quotes.m_stockdetailay_size());

  // The page-side parsers of quote snapshots and screening results count before they parse too.
  std::vector<QuoteDetailRow> rows(1);
  EXPECT_EQ(ReplyResult::Malformed, ParseStockDetailReply(manyQuotes, &rows, &error));
  EXPECT_EQ(1u, rows.size());
  // Field 1 holds the screening results; one over the table bound is refused.
  const std::string manyPicks = Repeat(Field(1, ""), kMaxTableReplyItems + 1);
  std::vector<StockCode> picks;
  EXPECT_EQ(ReplyResult::Malformed, ParseSelectStockReply(manyPicks, 0, &picks, &error));
  EXPECT_TRUE(picks.empty());
}

TEST(ReplyBounds, TheCodeTableOfALargeMarketPasses) {
  // About 20,000 codes with their boards and industries, as the local server lists them.
  marketsim::MarketData data(7, 10000);
  std::string payload;
  {
    CodeTable table;
    for (const auto& s : data.Stocks()) {
      auto* item = table.add_m_stocknameary();
      item->set_m_stockid(s.code);
      item->set_m_stockname(s.name);
      // Each stock counts as itself plus two industries, about three items per code.
      item->add_m_marketindustry(s.board);
      item->add_m_marketindustry(s.industry);
    }
    payload = table.SerializeAsString();
  }
  CodeTableReply out;
  std::string error;
  // The parser's error is printed if the real table is refused.
  ASSERT_EQ(ReplyResult::Ok, ParseCodeTableReply(payload, &out, &error)) << error;
  EXPECT_GE(out.stocks.size(), 20000u);
}

TEST(ReplyBounds, AnEnvelopeWithTooManyEntriesIsDroppedAndTheNextFrameStillArrives) {
  // Empty map entries: two bytes each on the wire.
  const std::string crafted = Repeat(Field(1, ""), kMaxReplyItems + 1);
  std::string frame, good;
  ASSERT_TRUE(EncodeFrame(crafted, 0, frame));
  Min_Net_MsgBody head;
  InitMsgBody(head, 1, 30002, 0, 7);
  std::string envelope;
  BuildEnvelope(envelope, head, "payload");
  ASSERT_TRUE(EncodeFrame(envelope, 0, good));

  CFrameDecoder decoder;
  std::vector<Net_Pack> entries;
  // Both frames in one buffer: after dropping the crafted frame the decoder must still find where
  // the next one starts.
  const std::string stream = frame + good;
  // Feed returns true: dropping an entry with too many items does not end the stream.
  ASSERT_TRUE(decoder.Feed(stream.data(), stream.size(), entries));
  EXPECT_EQ(FrameDrop::TooManyItems, decoder.LastDrop());
  // Only the good frame's entry comes out, with its payload intact.
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ("payload", entries[0].m_msg());
}

}  // namespace
