/*
 * Feeds serialised protobuf replies to the parsers that turn them into the program's records and
 * checks the records field by field. Each parser returns a ReplyResult: Ok after filling its
 * output; Failed when the reply's error code is non-zero, with the server text copied into the
 * error string when one is passed; and Malformed when the bytes do not parse or, for K-lines, the
 * ask type is not a K-line type. On Failed and Malformed the output keeps what it held before.
 * Texts arrive as UTF-8 and are compared after conversion to the program's strings. Envelope
 * failure logging and the clamped conversion of server doubles to integers are checked here too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_DAYLINE.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_MIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_SHORT_STATISTICAL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_STOCKNAME.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_USCQ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMX.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMXTJ_QJ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_INDUSTRYRANK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_RANK.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_USINDUSTRYBASEINFO.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "common/DateTime.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ReplyRecords.h"
#include "tests/request/RequestTestUtil.h"

namespace {

typedef QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_RES StockNameRes;

// Appends one code-table item; board markers and industry codes share the one m_marketindustry
// list.
void AddStock(StockNameRes& reply, const std::string& code, const std::string& utf8Name, int useFlag,
              std::initializer_list<const char*> markers, const std::string& varieties = "0") {
  auto* item = reply.add_m_stocknameary();
  item->set_m_stockid(code);
  item->set_m_stockname(utf8Name);
  item->set_m_iuseflag(useFlag);
  item->set_m_varieties(varieties);
  for (const char* m : markers) item->add_m_marketindustry(m);
}

// Defines one industry code; every call gives the same English name.
void AddIndustry(StockNameRes& reply, const std::string& code, int classMode, const std::string& utf8Name) {
  auto* base = reply.add_m_marketindustrybase();
  base->set_m_industry(code);
  base->set_m_classmode(classMode);
  base->set_m_industrykname(utf8Name);
  base->set_m_industrykenname("Liquor");
}

// The parsers take raw bytes, so every reply passes through here first.
std::string Serialised(const google::protobuf::Message& message) {
  std::string bytes;
  message.SerializeToString(&bytes);
  return bytes;
}

}  // namespace

TEST(CodeTableReplyTest, FillsTablesBoardsAndIndustries) {
  StockNameRes reply;
  // IND_LIQUOR is defined, but IND_UNKNOWN, named by the first stock, never is.
  AddIndustry(reply, "IND_LIQUOR", 2, Utf8(u8"白酒"));
  AddStock(reply, "SH600519", Utf8(u8"贵州茅台"), 2, {"CNC_SHA", "IND_LIQUOR", "IND_UNKNOWN"});
  // "cnc_sza" differs from a board marker only in case and must be ignored.
  AddStock(reply, "SZ000001", Utf8(u8"平安银行"), 1, {"CNC_SZA", "cnc_sza", "IND_LIQUOR"});
  AddStock(reply, "SZ300750", "", 2, {"CNC_Gem", "IND_LIQUOR"});  // no name: no board, no industry
  AddStock(reply, "BJ430047", "N", 1, {"CNC_BJA", "CNC_KechuangPlate"});
  // An over-long code, name and varieties check the cut at each field's size minus one.
  AddStock(reply, std::string(40, 'A'), std::string(80, 'n'), 1, {}, std::string(50, 'v'));

  CodeTableReply table;
  std::string error;
  ASSERT_EQ(ReplyResult::Ok, ParseCodeTableReply(Serialised(reply), &table, &error));

  // Every item becomes a stock, named or not; only items with use flag 2 enter the tradable table,
  // here SH600519 and SZ300750.
  EXPECT_EQ(5u, table.stocks.size());
  EXPECT_EQ(2u, table.tradable.size());
  EXPECT_TRUE(table.tradable.count(StockCode("sh600519")));
  EXPECT_FALSE(table.tradable.count(StockCode("SZ000001")));

  const CStockInfo& moutai = table.stocks.at(StockCode("SH600519"));
  EXPECT_STREQ("SH600519", moutai.szCode);
  EXPECT_STREQ("贵州茅台", moutai.szName);  // GBK in the program

  // The key is the code as cut to 31 characters, so look-ups use the stored code.
  const CStockInfo& longOne = table.stocks.at(StockCode(std::string(31, 'A')));
  EXPECT_EQ(31u, strnlen(longOne.szCode, 32));
  EXPECT_EQ(63u, strnlen(longOne.szName, 64));
  EXPECT_EQ(39u, strnlen(longOne.szVarieties, 40));

  // Board lists come from markers matched exactly; the BJ stock sits in two boards because it
  // carries two markers.
  ASSERT_EQ(1u, table.boards[BOARD_SHA].size());
  ASSERT_EQ(1u, table.boards[BOARD_SZA].size());  // "cnc_sza" is not a marker
  EXPECT_EQ(StockCode("SZ000001"), table.boards[BOARD_SZA][0]);
  // SZ300750 is the only Gem stock and has no name, so that board is never created.
  EXPECT_FALSE(table.boards.count(BOARD_GEM));
  EXPECT_EQ(1u, table.boards[BOARD_BJA].size());
  EXPECT_EQ(1u, table.boards[BOARD_KECHUANG].size());

  // IND_UNKNOWN has no definition, so only IND_LIQUOR reaches the stock, with class mode, name and
  // English name taken from its definition.
  ASSERT_EQ(1u, table.industries[StockCode("SH600519")].size());
  const IndustryEntry& entry = table.industries[StockCode("SH600519")][0];
  EXPECT_EQ(CString("IND_LIQUOR"), entry.strIndustry);
  EXPECT_EQ(2, entry.nClassMode);
  EXPECT_EQ(CString("白酒"), entry.strName);
  EXPECT_EQ(CString("Liquor"), entry.strEnName);
  EXPECT_FALSE(table.industries.count(StockCode("SZ300750")));
}

TEST(CodeTableReplyTest, LaterItemOfOneCodeReplacesTheEarlier) {
  StockNameRes reply;
  AddStock(reply, "SH600000", "first", 1, {});
  // The same code in lower case is the same stock, and the single record keeps the later item's
  // name.
  AddStock(reply, "sh600000", "second", 1, {});
  CodeTableReply table;
  ASSERT_EQ(ReplyResult::Ok, ParseCodeTableReply(Serialised(reply), &table, nullptr));
  ASSERT_EQ(1u, table.stocks.size());
  EXPECT_STREQ("second", table.stocks.begin()->second.szName);
}

// Codes come in ascending runs, out of order, and again under another case, adjacent and far
// apart: every map holds what filling it item by item gives (the first spelling of a code as its
// key, the last item's record as its value, industries in reply order).
TEST(CodeTableReplyTest, CodesInAnyOrderFillTheTablesAsItemByItem) {
  struct Item {
    const char* code;
    const char* name;
    int useFlag;
  };
  const Item items[] = {{"SH600000", "a", 2}, {"SH600001", "b", 1}, {"SH600003", "c", 2}, {"SZ000001", "d", 2},
                        {"SZ000002", "e", 1}, {"SH600002", "f", 2}, {"sh600002", "g", 1}, {"SH600004", "h", 2},
                        {"BJ830001", "i", 2}, {"sz000001", "j", 2}, {"SZ000001", "k", 1}, {"US", "l", 2},
                        {"SH600001", "m", 2}, {"SZ000003", "n", 2}, {"SH600000", "o", 1}};
  StockNameRes reply;
  AddIndustry(reply, "IND_A", 2, "A");
  AddIndustry(reply, "IND_B", 1, "B");
  std::map<StockCode, std::pair<std::string, std::string>> wantStocks;  // code -> key spelling, name
  std::map<StockCode, std::pair<std::string, std::string>> wantTradable;
  std::map<StockCode, std::vector<std::string>> wantIndustries;
  for (size_t i = 0; i < std::size(items); ++i) {
    // Alternating industries give repeated codes several entries: SZ000001 at items 3, 9 and 10
    // gets IND_A, IND_A, IND_B, so duplicates are kept in reply order.
    const char* industry = i % 2 ? "IND_A" : "IND_B";
    AddStock(reply, items[i].code, items[i].name, items[i].useFlag, {industry});
    const StockCode code(items[i].code);
    // try_emplace keeps the first spelling as the key, while the assignment leaves the last name:
    // SH600002 then sh600002 end as key "SH600002" with name "g".
    wantStocks.try_emplace(code, items[i].code, "").first->second.second = items[i].name;
    // Only tradable items touch this map and none removes from it: SH600000 is tradable as "a" and
    // later plain as "o", so the tradable table keeps "a" while the stock table shows "o".
    if (items[i].useFlag == 2) wantTradable.try_emplace(code, items[i].code, "").first->second.second = items[i].name;
    wantIndustries[code].push_back(industry);
  }
  CodeTableReply table;
  ASSERT_EQ(ReplyResult::Ok, ParseCodeTableReply(Serialised(reply), &table, nullptr));

  auto records = [](const StockInfoMap& map) {
    std::map<StockCode, std::pair<std::string, std::string>> out;
    // Records each entry's key spelling with its name, so both the kept key and the kept record
    // are compared.
    for (const auto& [code, info] : map) out.emplace(code, std::make_pair(code.c_str(), info.szName));
    return out;
  };
  EXPECT_EQ(records(table.stocks), wantStocks);
  EXPECT_EQ(records(table.tradable), wantTradable);
  std::map<StockCode, std::vector<std::string>> industries;
  for (const auto& [code, entries] : table.industries) {
    for (const IndustryEntry& entry : entries) industries[code].push_back(entry.strIndustry.GetString());
  }
  EXPECT_EQ(industries, wantIndustries);
}

TEST(CodeTableReplyTest, FirstDefinitionOfAnIndustryCodeCounts) {
  StockNameRes reply;
  // The second definition of IND_BANK, with another class mode and name, must be ignored.
  AddIndustry(reply, "IND_BANK", 1, Utf8(u8"银行"));
  AddIndustry(reply, "IND_BANK", 3, Utf8(u8"券商"));
  AddStock(reply, "SZ000001", Utf8(u8"平安银行"), 1, {"IND_BANK"});
  CodeTableReply table;
  ASSERT_EQ(ReplyResult::Ok, ParseCodeTableReply(Serialised(reply), &table, nullptr));
  const std::vector<IndustryEntry>& entries = table.industries[StockCode("SZ000001")];
  ASSERT_EQ(1u, entries.size());
  EXPECT_EQ(1, entries[0].nClassMode);
  EXPECT_EQ(CString("银行"), entries[0].strName);
}

TEST(ReplyResultTest, FailedOrMalformedRepliesLeaveTheOutputAlone) {
  StockNameRes failed;
  failed.set_m_errcode(3);
  failed.set_m_info(Utf8(u8"服务器忙"));
  AddStock(failed, "SH600519", "x", 2, {"CNC_SHA"});

  CodeTableReply table;
  table.stocks[StockCode("SZ000001")] = CStockInfo();
  std::string error;
  EXPECT_EQ(ReplyResult::Failed, ParseCodeTableReply(Serialised(failed), &table, &error));
  EXPECT_EQ("服务器忙", error);
  // The earlier entry survives, and the failed reply's item is not added.
  EXPECT_EQ(1u, table.stocks.size());
  EXPECT_TRUE(table.stocks.count(StockCode("SZ000001")));

  // Bytes that do not parse give Malformed and also leave the table untouched.
  EXPECT_EQ(ReplyResult::Malformed, ParseCodeTableReply(std::string("\xff\xff\xff", 3), &table, &error));
  EXPECT_EQ(1u, table.stocks.size());

  // An empty payload is a valid empty reply of any kind.
  EXPECT_EQ(ReplyResult::Ok, ParseCodeTableReply(std::string(), &table, &error));
  // Unlike a failure, an Ok parse replaces the output, so the empty reply clears the earlier
  // entry.
  EXPECT_TRUE(table.stocks.empty());
}

TEST(CorpActionReplyTest, FillsRecordsKeyedByCodeAndExDate) {
  QZ::QZ_VXN_ASK_STOCKEX_USCQ_RES reply;
  // Each item shares the same share ratios, rights issue, price and id; only code, dates, dividend
  // ratio and market vary.
  auto add = [&](const std::string& code, int date, double ratio, const std::string& market) {
    auto* item = reply.add_m_cqdataay();
    item->set_m_strstockid(code);
    item->set_m_ldividendate(date);
    item->set_m_paymentdate(date + 5);
    item->set_m_ddividratio(ratio);
    item->set_m_iradioold(10);
    item->set_m_iradionew(3);
    item->set_m_drightsissue(1.5);
    item->set_m_dpeiprice(8.25);
    item->set_m_i64id(9000000000LL);
    item->set_m_strmarkettype(market);
  };
  add("SH600519", 20230620, 259.11, "CNS");
  add("SH600519", 20230620, 300.0, "CNSX");  // same ex-date: the later one stays
  add("SH600519", 20220630, 216.75, "CNS");
  add("SZ000001", 20230614, 2.85, "CNS");

  CorpActionTable table;
  // The outer key is the code, the inner key the ex-date; the repeated ex-date keeps the later
  // item, hence a ratio of 300.0 and a market cut from "CNSX".
  ASSERT_EQ(ReplyResult::Ok, ParseCorpActionReply(Serialised(reply), &table, nullptr));
  ASSERT_EQ(2u, table.size());
  const CorpActionMap& moutai = table.at(StockCode("sh600519"));
  ASSERT_EQ(2u, moutai.size());
  const CorpActionRecord& r = moutai.at(20230620);
  EXPECT_STREQ("SH600519", +r.szCode);
  EXPECT_EQ(20230620, +r.nDividenDate);
  EXPECT_EQ(20230625, +r.nPaymentDate);
  EXPECT_DOUBLE_EQ(300.0, +r.dDividRatio);
  EXPECT_EQ(10, +r.nRadioOld);
  EXPECT_EQ(3, +r.nRadioNew);
  EXPECT_DOUBLE_EQ(1.5, +r.dRightsIssue);
  EXPECT_DOUBLE_EQ(8.25, +r.dPeiPrice);
  // An id above the int32 range must stay 64-bit.
  EXPECT_EQ(9000000000LL, +r.llID);
  EXPECT_EQ(0, std::memcmp(+r.szMarket, "CNS\0", 4));  // cut to 3 characters

  reply.set_m_ierrcode(7);
  reply.set_m_strinfo("no data");
  std::string error;
  EXPECT_EQ(ReplyResult::Failed, ParseCorpActionReply(Serialised(reply), &table, &error));
  EXPECT_EQ("no data", error);
  // The failed reply leaves the two codes parsed before.
  EXPECT_EQ(2u, table.size());
}

TEST(EnvelopeTest, FailedEnvelopeIsLoggedWithTheReplyFailureLine) {
  TempAppDir dir;
  InitLog();
  Min_Net_MsgBody head;
  // A zero m_lresult, the default, passes and writes nothing, so "ignored" must be absent from the
  // log.
  EXPECT_TRUE(ReplyEnvelopeOk(head, "ignored", ASK_KLINE_DAYLINE, "CKlineDlg", 11));
  head.set_m_lresult(-2);
  // A non-zero result fails and logs the text, the ask type as a number, the class name and the
  // line, joined by "--" and closed by "!".
  EXPECT_FALSE(ReplyEnvelopeOk(head, Utf8(u8"超时"), ASK_KLINE_DAYLINE, "CKlineDlg", 12));
  // LogReplyFailure writes the same line shape without an envelope.
  LogReplyFailure("x", 1050006, "CClientAsk", 99);
  std::string log = ReadAllLogs(dir);
  // Set only after the logs are read, so it cannot change what this test sees.
  g_bLogDisabled = 1;
  EXPECT_EQ(std::string::npos, log.find("ignored"));
  EXPECT_NE(std::string::npos, log.find("超时--30006--CKlineDlg--12!\n")) << log;
  EXPECT_NE(std::string::npos, log.find("x--1050006--CClientAsk--99!\n")) << log;
}

// A server text with line breaks cannot start a line of its own: every line of the log begins with
// the date and time of its entry.
TEST(EnvelopeTest, ServerTextWithLineBreaksStaysOnItsStampedLine) {
  TempAppDir dir;
  InitLog();
  Min_Net_MsgBody head;
  head.set_m_lresult(-2);
  // Holds CR LF, a lone LF and a lone CR, with text shaped like a log stamp after the first break.
  const std::string forged = "bad\r\n2026-01-01 00:00:00 [INFO]  forged\nthird\rfourth";
  EXPECT_FALSE(ReplyEnvelopeOk(head, forged, ASK_KLINE_DAYLINE, "CKlineDlg", 13));
  LogReplyFailure(forged, 1050006, "CClientAsk", 99);
  const std::string log = ReadAllLogs(dir);
  g_bLogDisabled = 1;
  // Each CR and each LF becomes one space, so "\r\n" turns into two spaces and the stamp-like text
  // stays mid-line.
  EXPECT_NE(std::string::npos, log.find("bad  2026-01-01 00:00:00 [INFO]  forged third fourth--30006--CKlineDlg--13!\n"))
      << log;
  size_t lines = 0;
  // Splits the log at '\n'; the counter only advances after a newline is found, so a trailing
  // piece without one is checked but not counted, and two lines means one per failure call.
  for (size_t start = 0; start < log.size(); ++lines) {
    const size_t end = log.find('\n', start);
    const std::string line = log.substr(start, end - start);
    // A stamp is 19 characters with '-' at 4 and 7, a space at 10 and ':' at 13 and 16, followed
    // by " [ERROR] ".
    EXPECT_TRUE(line.size() > 19 && line[4] == '-' && line[7] == '-' && line[10] == ' ' && line[13] == ':' &&
                line[16] == ':' && line.find(" [ERROR] ") == 19)
        << "a line without its stamp: " << line;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_EQ(lines, 2u);
}

TEST(NumbersTest, ServerDoublesBecomeClampedIntegers) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  const struct {
    double value;
    int64_t i64;
    int32_t i32;
  } cases[] = {
      {1234.9, 1234, 1234},
      {-1234.9, -1234, -1234},
      {0.0, 0, 0},
      {std::nan(""), 0, 0},
      {std::numeric_limits<double>::infinity(), kMax, INT32_MAX},
      {-std::numeric_limits<double>::infinity(), kMin, INT32_MIN},
      {1e300, kMax, INT32_MAX},
      {-1e300, kMin, INT32_MIN},
      {9223372036854775808.0, kMax, INT32_MAX},
      {3e9, 3000000000LL, INT32_MAX},
  };
  // Both conversions truncate toward zero and map NaN to 0; infinities and out-of-range values
  // clamp to the type's limits, so 2^63 clamps to int64 max, and 3e9 fits int64 but clamps for
  // int32.
  for (const auto& c : cases) {
    EXPECT_EQ(c.i64, Int64FromReply(c.value)) << c.value;
    EXPECT_EQ(c.i32, Int32FromReply(c.value)) << c.value;
  }
}

TEST(KLineReplyTest, DayAndMinuteBarsAreAlignedAndConverted) {
  QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES day;
  auto* bar = day.add_m_klineay();
  bar->set_m_time(1700000000);
  bar->set_m_open(10);
  bar->set_m_high(12);
  bar->set_m_low(9);
  bar->set_m_close(11);
  // 1234.9 is truncated to 1234 in the bar's integer volume.
  bar->set_m_volume(1234.9);
  bar->set_m_amount(5e6);
  auto* bad = day.add_m_klineay();
  bad->set_m_time(1700086400);
  // The NaN volume becomes 0 instead of failing the reply.
  bad->set_m_volume(std::nan(""));

  std::vector<KLineBar> bars;
  ASSERT_EQ(ReplyResult::Ok, ParseKLineReply(ASK_KLINE_DAYLINE, Serialised(day), KLINE_PERIOD_DAY, &bars, nullptr));
  ASSERT_EQ(2u, bars.size());
  // Bar times come back aligned to the period asked for, not as sent.
  EXPECT_EQ(AlignTimeToKLinePeriod(1700000000, KLINE_PERIOD_DAY), +bars[0].time);
  EXPECT_EQ(1234u, +bars[0].volume);
  EXPECT_DOUBLE_EQ(10, +bars[0].open);
  EXPECT_DOUBLE_EQ(12, +bars[0].high);
  EXPECT_DOUBLE_EQ(9, +bars[0].low);
  EXPECT_DOUBLE_EQ(11, +bars[0].close);
  EXPECT_DOUBLE_EQ(5e6, +bars[0].amount);
  EXPECT_EQ(0u, +bars[1].volume);

  QZ::QZ_VXN_ASK_KLINE_MIN_RES minute;
  minute.add_m_klineay()->set_m_time(1700000130);
  minute.add_m_klineay()->set_m_time(1700000170);
  // The 5-minute period realigns the minute bars, and the output is replaced, not appended to.
  ASSERT_EQ(ReplyResult::Ok, ParseKLineReply(ASK_KLINE_MIN, Serialised(minute), KLINE_PERIOD_5MIN, &bars, nullptr));
  ASSERT_EQ(2u, bars.size());
  EXPECT_EQ(AlignTimeToKLinePeriod(1700000130, KLINE_PERIOD_5MIN), +bars[0].time);

  // Another ask type is no K-line reply, and a failed reply delivers no bars even with items.
  EXPECT_EQ(ReplyResult::Malformed, ParseKLineReply(ASK_TICK, Serialised(minute), 2, &bars, nullptr));
  day.set_m_errcode(1);
  std::string error;
  // Failed leaves the two minute bars in place.
  EXPECT_EQ(ReplyResult::Failed, ParseKLineReply(ASK_KLINE_DAYLINE, Serialised(day), 6, &bars, &error));
  EXPECT_EQ(2u, bars.size());
}

TEST(TickReplyTest, PointsAverageAndQuoteHeader) {
  QZ::QZ_VXN_ASK_TICK_RES reply;
  auto* head = reply.add_m_spankou();
  head->set_m_newprice(10.5);
  head->set_m_high(11);
  head->set_m_low(9.5);
  head->set_m_lastclose(10);
  reply.add_m_spankou()->set_m_lastclose(99);  // only the first header counts
  const struct {
    double price, volume, amount, inTrade, average;
    int64_t time, lots;
  } items[] = {
      {10.0, 100.9, 100000.0, 5.0, 100000.0 / (100 * 100.0), 1700000000, 100},
      {10.2, 0.0, 5000.0, -3.0, 10.2, 1700000060, 0},
      {10.4, 200.0, 0.0, 0.0, 10.4, 1700000120, 200},
      {10.6, 1e300, 1.0, 0.0, 1.0 / (static_cast<double>(INT64_MAX) * 100.0), 1700000180, INT64_MAX},
  };
  for (const auto& i : items) {
    auto* item = reply.add_m_tickdataay();
    item->set_m_price(i.price);
    item->set_m_time(i.time);
    item->set_m_volume(i.volume);
    item->set_m_dtrade(i.amount);
    item->set_m_dintrade(i.inTrade);
  }
  TickReply tick;
  // The first header fills the quote fields; each point's volume is truncated to lots, 100.9
  // giving 100.
  ASSERT_EQ(ReplyResult::Ok, ParseTickReply(Serialised(reply), &tick, nullptr));
  EXPECT_DOUBLE_EQ(10.5, tick.dNewPrice);
  EXPECT_DOUBLE_EQ(11, tick.dHigh);
  EXPECT_DOUBLE_EQ(9.5, tick.dLow);
  EXPECT_DOUBLE_EQ(10, tick.dLastClose);
  ASSERT_EQ(4u, tick.points.size());
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(items[k].price, +tick.points[k].dPrice);
    EXPECT_EQ(items[k].time, +tick.points[k].llTime);
    EXPECT_EQ(items[k].lots, +tick.points[k].llVolume);
    EXPECT_DOUBLE_EQ(items[k].amount, +tick.points[k].dAmount);
    // The average is amount / (lots * 100): 100000 / (100 * 100) = 10; with zero lots or zero
    // amount it falls back to the price, and a 1e300 volume clamps to INT64_MAX before dividing.
    EXPECT_DOUBLE_EQ(items[k].average, +tick.points[k].dAvgPrice) << k;
    // moneyFlow keeps each point's inflow as sent, negative values included.
    EXPECT_DOUBLE_EQ(items[k].inTrade, tick.moneyFlow[k]);
  }

  QZ::QZ_VXN_ASK_TICK_RES bare;
  bare.add_m_tickdataay()->set_m_price(1);
  // A reply without a header leaves dHigh and dLastClose at zero, and its single point replaces
  // the four before.
  ASSERT_EQ(ReplyResult::Ok, ParseTickReply(Serialised(bare), &tick, nullptr));
  EXPECT_EQ(0.0, tick.dHigh);
  EXPECT_EQ(0.0, tick.dLastClose);

  reply.set_m_errcode(4);
  EXPECT_EQ(ReplyResult::Failed, ParseTickReply(Serialised(reply), &tick, nullptr));
  // Failed keeps that single point.
  EXPECT_EQ(1u, tick.points.size());
}

TEST(RowRepliesTest, TradeListVolumePerPriceAndShortStatistics) {
  QZ::QZ_VXN_ASK_STOCK_CJMX_RES trades;
  auto* t = trades.add_m_stockdetailay();
  t->set_m_time(1700000000);
  t->set_m_buyprice1(10.1);
  t->set_m_sellprice1(10.2);
  t->set_m_newprice(10.15);
  t->set_m_volume(300);
  std::vector<TradeDetailRow> tradeRows;
  ASSERT_EQ(ReplyResult::Ok, ParseTradeDetailReply(Serialised(trades), &tradeRows, nullptr));
  ASSERT_EQ(1u, tradeRows.size());
  EXPECT_EQ(1700000000, tradeRows[0].llTime);
  EXPECT_DOUBLE_EQ(10.1, tradeRows[0].dBuyPrice1);
  EXPECT_DOUBLE_EQ(10.2, tradeRows[0].dSellPrice1);
  EXPECT_DOUBLE_EQ(10.15, tradeRows[0].dNewPrice);
  // Trade rows copy time, first bid and ask, last price and volume unchanged.
  EXPECT_DOUBLE_EQ(300, tradeRows[0].dVolume);

  QZ::QZ_VXN_ASK_STOCK_CJMXTJ_QJ_RES levels;
  auto* l = levels.add_m_stockdetailay();
  l->set_m_newprice(0.5);
  l->set_m_volume(123456);
  std::vector<PriceVolumeRow> levelRows;
  ASSERT_EQ(ReplyResult::Ok, ParsePriceVolumeReply(Serialised(levels), &levelRows, nullptr));
  ASSERT_EQ(1u, levelRows.size());
  EXPECT_DOUBLE_EQ(0.5, levelRows[0].dPrice);
  EXPECT_DOUBLE_EQ(123456, levelRows[0].dVolume);
  levels.set_m_errcode(9);
  EXPECT_EQ(ReplyResult::Failed, ParsePriceVolumeReply(Serialised(levels), &levelRows, nullptr));

  QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_RES shorts;
  // Newer date first, and rows keep that order instead of being sorted.
  for (int date : {20240301, 20240215}) {
    auto* s = shorts.add_m_shortdataay();
    s->set_m_idate(date);
    s->set_m_i64uncovershortsingle(5000000000LL);
    s->set_m_dperholdingtime(2.5);
    s->set_m_i64volume(700);
    s->set_m_i64float(date == 20240301 ? 0 : 9000);
  }
  std::vector<ShortStatRow> shortRows;
  ASSERT_EQ(ReplyResult::Ok, ParseShortStatReply(Serialised(shorts), &shortRows, nullptr));
  ASSERT_EQ(2u, shortRows.size());
  EXPECT_EQ(20240301, shortRows[0].nDate);  // reply order
  EXPECT_EQ(5000000000LL, shortRows[0].llUncoverShort);
  EXPECT_DOUBLE_EQ(2.5, shortRows[0].dDaysToCover);
  EXPECT_EQ(700, shortRows[0].llVolume);
  // A zero float in the first row is copied as is, and the second row's value comes through
  // unchanged.
  EXPECT_EQ(9000, shortRows[1].llFloat);
  shorts.set_m_ierrcode(2);
  shorts.set_m_strinfo("bad");
  std::string error;
  // This reply carries its result in m_ierrcode and m_strinfo, and the parser reads those for the
  // result and the error text.
  EXPECT_EQ(ReplyResult::Failed, ParseShortStatReply(Serialised(shorts), &shortRows, &error));
  EXPECT_EQ("bad", error);
}

TEST(RowRepliesTest, RankingsKeepTheirOrderAndBoundTheCodes) {
  QZ::QZ_VXN_ASK_STOCK_RANK_RES rank;
  auto* a = rank.add_m_stockdetailay();
  a->set_m_stockid("USBABA");
  a->set_m_newprice(80.5);
  a->set_m_high(81);
  a->set_m_low(79);
  a->set_m_open(80);
  a->set_m_lastclose(78);
  a->set_m_volume(1e5);
  a->set_m_yearhigh(120);
  a->set_m_yearlow(60);
  a->set_m_buyprice1(80.4);
  a->set_m_sellprice1(80.6);
  a->set_m_rate(3.2);
  a->set_m_rise(2.5);
  // A 64-character code is cut to 31 characters in the row.
  rank.add_m_stockdetailay()->set_m_stockid(std::string(64, 'Z'));
  std::vector<StockRankRow> rows;
  ASSERT_EQ(ReplyResult::Ok, ParseStockRankReply(Serialised(rank), &rows, nullptr));
  ASSERT_EQ(2u, rows.size());
  EXPECT_STREQ("USBABA", rows[0].code.c_str());
  const double got[] = {rows[0].dNewPrice, rows[0].dHigh, rows[0].dLow, rows[0].dOpen, rows[0].dLastClose,
                        rows[0].dVolume, rows[0].dYearHigh, rows[0].dYearLow, rows[0].dBuyPrice1,
                        rows[0].dSellPrice1, rows[0].dRate, rows[0].dRise};
  const double want[] = {80.5, 81, 79, 80, 78, 1e5, 120, 60, 80.4, 80.6, 3.2, 2.5};
  // All twelve prices are compared by index, so a swapped pair shows up as a failing k.
  for (size_t k = 0; k < 12; ++k) EXPECT_DOUBLE_EQ(want[k], got[k]) << k;
  EXPECT_EQ(31u, rows[1].code.Length());

  QZ::QZ_VXN_ASK_STOCK_INDUSTRYRANK_RES industries;
  auto* i = industries.add_m_industrydetailay();
  i->set_m_strmarketid(Utf8(u8"行业A"));
  i->set_m_dvalue(-1.25);
  i->set_m_strstockid("USAAPL");
  std::vector<IndustryRankRow> industryRows;
  ASSERT_EQ(ReplyResult::Ok, ParseIndustryRankReply(Serialised(industries), &industryRows, nullptr));
  ASSERT_EQ(1u, industryRows.size());
  // The industry name is converted from UTF-8, and the leader is kept as a StockCode.
  EXPECT_EQ(CString("行业A"), industryRows[0].strIndustry);
  EXPECT_DOUBLE_EQ(-1.25, industryRows[0].dValue);
  EXPECT_EQ(StockCode("USAAPL"), industryRows[0].leader);

  rank.set_m_errcode(5);
  EXPECT_EQ(ReplyResult::Failed, ParseStockRankReply(Serialised(rank), &rows, nullptr));
  // Failed leaves both rows from before.
  EXPECT_EQ(2u, rows.size());
}

TEST(SelfListReplyTest, CodesInOrderAndIndustryNames) {
  QZ::QZ_VXN_ASK_ACCMNG_SELF_STOCKID_RES self;
  for (const char* code : {"SH600519", "SZ000001", "USAAPL"}) self.add_m_pack()->set_m_stockid(code);
  std::vector<StockCode> codes;
  ASSERT_EQ(ReplyResult::Ok, ParseSelfStockReply(Serialised(self), &codes, nullptr));
  ASSERT_EQ(3u, codes.size());
  // Codes keep reply order and compare case-blind.
  EXPECT_EQ(StockCode("sz000001"), codes[1]);
  self.set_m_errcode(5);
  EXPECT_EQ(ReplyResult::Failed, ParseSelfStockReply(Serialised(self), &codes, nullptr));
  // Failed leaves the three codes.
  EXPECT_EQ(3u, codes.size());

  QZ::QZ_VXN_ASK_STOCK_USINDUSTRYBASEINFO_RES names;
  auto add = [&](const char* id, const std::string& name) {
    auto* item = names.add_m_industrydataay();
    item->set_m_strmarketid(id);
    item->set_m_strmarketname(name);
  };
  add("IND1", "first");
  // Unlike the code table's industry definitions, a repeated id here takes the later name.
  add("IND1", Utf8(u8"软件"));
  std::map<std::string, std::string> map;
  ASSERT_EQ(ReplyResult::Ok, ParseUsIndustryReply(Serialised(names), &map, nullptr));
  ASSERT_EQ(1u, map.size());
  EXPECT_EQ("软件", map["IND1"]);
}
