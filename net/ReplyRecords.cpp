/*
 * Turns reply payloads into the client's records. Every Parse function runs the reply through the
 * bounded parse and the reply's own result code first. It then builds its result in a local
 * container and moves it into *out only on Ok, so Failed and Malformed leave *out as it was. The
 * code table is filled through CodeRunInserter, which inserts codes arriving in ascending runs
 * next to the previous one; industry definitions are indexed once per reply. The remaining helpers
 * log failures on one line and clamp doubles from replies into integer ranges.
 */
#include "net/ReplyRecords.h"

#include <cmath>
#include <iterator>
#include <limits>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID.pb.h"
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
#include "common/Log.h"
#include "formula/KLineBarProducer.h"
#include "net/AskTypes.h"
#include "net/ReplyBounds.h"
#include "platform/win/Encoding.h"

namespace {

// Parses the payload and checks the reply's own result code. Every reply type has the code and
// text under one of two spellings, hence the two accessors.
template <typename Reply, typename Code, typename Text>
ReplyResult ParseChecked(const std::string& payload, Reply& reply, std::string* errorText, Code code,
                         Text text) {
  // A bound refusal and a parse failure both come back as Malformed with the same generic text;
  // the log of ParseBoundedReply tells them apart.
  if (!ParseBoundedReply(payload, reply)) {
    if (errorText) *errorText = "reply does not parse";
    return ReplyResult::Malformed;
  }
  // The code and text accessors are called through member pointers, so one body serves both
  // spellings.
  if ((reply.*code)() != 0) {
    if (errorText) *errorText = Utf8ToGbk((reply.*text)());
    return ReplyResult::Failed;
  }
  return ReplyResult::Ok;
}

template <typename Reply>
ReplyResult ParseReply(const std::string& payload, Reply& reply, std::string* errorText) {
  // For replies whose result fields are named m_errcode and m_info.
  return ParseChecked(payload, reply, errorText, &Reply::m_errcode, &Reply::m_info);
}

template <typename Reply>
ReplyResult ParseReplyStr(const std::string& payload, Reply& reply, std::string* errorText) {
  // For replies whose result fields are named m_ierrcode and m_strinfo.
  return ParseChecked(payload, reply, errorText, &Reply::m_ierrcode, &Reply::m_strinfo);
}

// Converts a UTF-8 server text to GBK and wraps it in a CString.
CString GbkText(const std::string& utf8) { return CString(Utf8ToGbk(utf8).c_str()); }

typedef QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_RES StockNameRes;
// Industry code -> its entry, converted once per reply rather than once per stock that names it.
typedef std::map<std::string, IndustryEntry> IndustryBaseIndex;

// map[code] for a map filled with codes that mostly come in ascending runs (the server sends each
// market's codes in order): the search starts next to the code put before, so that a run costs a
// comparison or two per code rather than a walk down the whole tree.
template <typename Map>
class CodeRunInserter {
 public:
  // m_last starts at end, so the first lookup takes the full search path.
  explicit CodeRunInserter(Map& map) : m_map(map), m_last(map.end()) {}

  typename Map::mapped_type& operator[](const StockCode& code) {
    // For example, with m_last at 600001 and nothing after it, 600002 costs one comparison plus a
    // check against end, and is inserted right after it.
    if (m_last != m_map.end()) {
      if (m_last->first < code) {
        const auto next = std::next(m_last);
        if (next == m_map.end() || code < next->first) {
          // The code lies strictly between m_last and its successor, so it is not in the map yet;
          // the hint makes the insertion constant time.
          m_last = m_map.emplace_hint(next, code, typename Map::mapped_type());
          return m_last->second;
        }
      } else if (!(code < m_last->first)) {
        // Neither less nor greater than m_last means it is the same code, and its entry is
        // returned without a search.
        return m_last->second;  // the same code again
      }
    }
    // A code that breaks the run (smaller than m_last, or equal to its successor) takes the full
    // search. try_emplace returns an existing entry unchanged.
    m_last = m_map.try_emplace(code).first;
    return m_last->second;
  }

 private:
  Map& m_map;
  // std::map insertions do not invalidate iterators, so m_last stays valid while the map grows.
  typename Map::iterator m_last;
};

// The maps of a code table being filled, each through its own run inserter.
struct CodeTableFill {
  // Each map gets its own inserter, since stocks, tradable and industries receive different
  // subsets of the codes and so keep separate positions. The inserters refer to the table's maps,
  // so the table must outlive the fill.
  explicit CodeTableFill(CodeTableReply& table)
      : table(table), stocks(table.stocks), tradable(table.tradable), industries(table.industries) {}

  CodeTableReply& table;
  CodeRunInserter<StockInfoMap> stocks;
  CodeRunInserter<StockInfoMap> tradable;
  CodeRunInserter<StockIndustryMap> industries;
};

CStockInfo MakeStockInfo(const QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_RES_QZ_VXN_STOCKNAME& item,
                         const std::string& gbkName) {
  CStockInfo info;
  // Each text is cut to its fixed array. The name arrives already converted to GBK.
  CopyBoundedText(info.szCode, sizeof(info.szCode), item.m_stockid());
  CopyBoundedText(info.szName, sizeof(info.szName), gbkName);
  CopyBoundedText(info.szVarieties, sizeof(info.szVarieties), item.m_varieties());
  return info;
}

IndustryEntry MakeIndustryEntry(const QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_RES_QZ_VXN_MARKETINDUSTRYBASE& base) {
  IndustryEntry entry;
  // The industry code is kept as received, while both names are converted to GBK.
  entry.strIndustry = CString(base.m_industry().c_str());
  entry.nClassMode = base.m_classmode();
  entry.strEnName = GbkText(base.m_industrykenname());
  entry.strName = GbkText(base.m_industrykname());
  return entry;
}

// Board markers put the stock into a board list; other texts that name a defined industry add it.
void ApplyMarketIndustry(const QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_RES_QZ_VXN_STOCKNAME& item,
                         const StockCode& code, const IndustryBaseIndex& bases, CodeTableFill& out) {
  for (const std::string& text : item.m_marketindustry()) {
    // A board marker gives a board number from 1 to 5; any other text is looked up as an industry
    // code.
    int board = BoardOfMarker(text);
    if (board != 0) {
      out.table.boards[board].push_back(code);
      continue;
    }
    auto base = bases.find(text);
    // A text that is neither a board marker nor a defined industry is dropped.
    if (base != bases.end()) out.industries[code].push_back(base->second);
  }
}

template <typename Items>
void AppendBars(const Items& items, int period, std::vector<KLineBar>* out) {
  // The bars are built in a local vector and appended, so whatever *out already holds is kept.
  std::vector<KLineBar> bars;
  AppendKLineBarsFromReply(bars, items, period);
  out->insert(out->end(), bars.begin(), bars.end());
}

}  // namespace

void LogReplyFailure(const std::string& gbkText, int64_t askType, const char* className, int line) {
  // The text is the server's: a line break in it would start a line without a time stamp, which reads
  // as an entry of its own. The entry stays on its one stamped line (GBK never has CR or LF as the
  // second byte of a character).
  std::string text = gbkText;
  // For example, "bad\r\nreply" is logged as "bad  reply".
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  // Ask types fit in 32 bits; the cast keeps "%d" matched to its argument.
  WriteLog(LOG_ERROR, "%s--%d--%s--%d!\n", text.c_str(), static_cast<int>(askType), className ? className : "",
           line);
}

bool ReplyEnvelopeOk(const Min_Net_MsgBody& head, const std::string& payload, int64_t askType,
                     const char* className, int line) {
  // On a nonzero envelope result the payload itself is taken as the failure text, converted from
  // UTF-8 to GBK.
  if (head.m_lresult() == 0) return true;
  LogReplyFailure(Utf8ToGbk(payload), askType, className, line);
  return false;
}

int64_t Int64FromReply(double value) {
  // NaN has no integer value and is read as 0.
  if (std::isnan(value)) return 0;
  // 2^63 is exactly representable; anything at or beyond it saturates.
  constexpr double kLimit = 9223372036854775808.0;
  if (value >= kLimit) return std::numeric_limits<int64_t>::max();
  // -2^63 is exactly int64 min, so values at or below it saturate there.
  if (value <= -kLimit) return std::numeric_limits<int64_t>::min();
  // In range, the cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
  return static_cast<int64_t>(value);
}

int32_t Int32FromReply(double value) {
  if (std::isnan(value)) return 0;
  // Both limits are exact doubles. At or beyond them the result saturates, and NaN gives 0 as
  // above.
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int BoardOfMarker(const std::string& marker) {
  // The board number is the marker's position plus one: "CNC_Gem" gives 3. 0 means the text is no
  // board marker.
  static const char* const kMarkers[] = {"CNC_SHA", "CNC_SZA", "CNC_Gem", "CNC_KechuangPlate", "CNC_BJA"};
  for (int i = 0; i < 5; ++i) {
    if (marker == kMarkers[i]) return i + 1;
  }
  return 0;
}

ReplyResult ParseCodeTableReply(const std::string& payload, CodeTableReply* out, std::string* errorText) {
  StockNameRes reply;
  // A Failed or Malformed result returns here with *out untouched.
  ReplyResult result = ParseReply(payload, reply, errorText);
  if (result != ReplyResult::Ok) return result;

  IndustryBaseIndex bases;
  // The first definition of an industry code counts; a later one with the same code is a repeat.
  for (const auto& base : reply.m_marketindustrybase()) {
    // A later definition with the same industry code is ignored, so the first entry of the reply
    // is used.
    if (bases.find(base.m_industry()) == bases.end()) bases.emplace(base.m_industry(), MakeIndustryEntry(base));
  }

  // The table is built on the side and replaces *out whole, so no earlier table's entries survive.
  CodeTableReply table;
  CodeTableFill fill(table);
  for (const auto& item : reply.m_stocknameary()) {
    std::string gbkName = Utf8ToGbk(item.m_stockname());
    CStockInfo info = MakeStockInfo(item, gbkName);
    // The key comes from the bounded code copied into info, not from the raw id.
    StockCode code = info.Code();
    // A code repeated in the reply overwrites the earlier info in stocks. tradable receives only
    // items whose use flag is 2.
    fill.stocks[code] = info;
    if (item.m_iuseflag() == 2) fill.tradable[code] = info;
    // A stock without a name is a placeholder of the server: it joins no board or industry.
    if (!gbkName.empty()) ApplyMarketIndustry(item, code, bases, fill);
  }
  *out = std::move(table);
  return ReplyResult::Ok;
}

// Ex-rights records grouped per stock and per ex-date, from a reply that uses the m_ierrcode
// spelling.
ReplyResult ParseCorpActionReply(const std::string& payload, CorpActionTable* out, std::string* errorText) {
  QZ::QZ_VXN_ASK_STOCKEX_USCQ_RES reply;
  ReplyResult result = ParseReplyStr(payload, reply, errorText);
  if (result != ReplyResult::Ok) return result;

  CorpActionTable table;
  for (const auto& item : reply.m_cqdataay()) {
    CorpActionRecord record;
    // The code is cut to the record's fixed array; the map key below is built from the full id.
    CopyBoundedText(record.szCode, sizeof(record.szCode), item.m_strstockid());
    record.nDividenDate = item.m_ldividendate();
    record.nPaymentDate = item.m_paymentdate();
    record.dDividRatio = item.m_ddividratio();
    record.nRadioOld = item.m_iradioold();
    record.nRadioNew = item.m_iradionew();
    record.dRightsIssue = item.m_drightsissue();
    record.dPeiPrice = item.m_dpeiprice();
    record.llID = item.m_i64id();
    CopyBoundedText(record.szMarket, sizeof(record.szMarket), item.m_strmarkettype());
    const int exDate = record.nDividenDate;  // a packed field binds to no reference
    // A record for the same stock and ex-date as an earlier one replaces it.
    table[StockCode(item.m_strstockid())][exDate] = record;
  }
  *out = std::move(table);
  return ReplyResult::Ok;
}

ReplyResult ParseUsIndustryReply(const std::string& payload, std::map<std::string, std::string>* out,
                                 std::string* errorText) {
  QZ::QZ_VXN_ASK_STOCK_USINDUSTRYBASEINFO_RES reply;
  ReplyResult result = ParseReplyStr(payload, reply, errorText);
  if (result != ReplyResult::Ok) return result;
  std::map<std::string, std::string> names;
  for (const auto& item : reply.m_industrydataay()) {
    // Both the id and the name are converted to GBK. A repeated id keeps the last name.
    names[Utf8ToGbk(item.m_strmarketid())] = Utf8ToGbk(item.m_strmarketname());
  }
  *out = std::move(names);
  return ReplyResult::Ok;
}

ReplyResult ParseSelfStockReply(const std::string& payload, std::vector<StockCode>* out,
                                std::string* errorText) {
  QZ::QZ_VXN_ASK_ACCMNG_SELF_STOCKID_RES reply;
  ReplyResult result = ParseReply(payload, reply, errorText);
  if (result != ReplyResult::Ok) return result;
  std::vector<StockCode> codes;
  codes.reserve(static_cast<size_t>(reply.m_pack_size()));
  // Codes keep the reply's order, and a repeated code appears again.
  for (const auto& item : reply.m_pack()) codes.emplace_back(item.m_stockid());
  *out = std::move(codes);
  return ReplyResult::Ok;
}

// There is nothing to read but the result code.
ReplyResult ParseUpdateSelfStockReply(const std::string& payload, std::string* errorText) {
  QZ::QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_RES reply;
  return ParseReply(payload, reply, errorText);
}

ReplyResult ParseKLineReply(int64_t askType, const std::string& payload, int period,
                            std::vector<KLineBar>* out, std::string* errorText) {
  std::vector<KLineBar> bars;
  // Starting from Malformed, an ask type that is neither K-line kind is reported as Malformed.
  ReplyResult result = ReplyResult::Malformed;
  if (askType == ASK_KLINE_DAYLINE) {
    QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES reply;
    result = ParseReply(payload, reply, errorText);
    if (result == ReplyResult::Ok) AppendBars(reply.m_klineay(), period, &bars);
  } else if (askType == ASK_KLINE_MIN) {
    QZ::QZ_VXN_ASK_KLINE_MIN_RES reply;
    result = ParseReply(payload, reply, errorText);
    if (result == ReplyResult::Ok) AppendBars(reply.m_klineay(), period, &bars);
  } else if (errorText) {
    *errorText = "not a K-line reply";
  }
  // bars holds only this reply's bars, and *out is replaced only on Ok.
  if (result == ReplyResult::Ok) *out = std::move(bars);
  return result;
}

TickPoint MakeTickPoint(double price, int64_t time, double volume, double amount) {
  TickPoint point;
  point.dPrice = price;
  point.llTime = time;
  // Volume arrives as a double and is clamped into int64 range, with NaN as 0.
  point.llVolume = Int64FromReply(volume);
  point.dAmount = amount;
  // The average price is amount over shares, with volume in lots of 100. For example, 1,050,000
  // over 1000 lots gives 1,050,000 / 100,000 = 10.5. Without a positive volume and amount it falls
  // back to the trade price.
  point.dAvgPrice = (point.llVolume > 0 && amount > 0)
                        ? amount / (static_cast<double>(point.llVolume) * 100.0)
                        : price;
  return point;
}

ReplyResult ParseTickReply(const std::string& payload, TickReply* out, std::string* errorText) {
  QZ::QZ_VXN_ASK_TICK_RES reply;
  ReplyResult result = ParseReply(payload, reply, errorText);
  if (result != ReplyResult::Ok) return result;
  TickReply tick;
  // Only the first quote entry is read; without one, bHasQuote stays false and the quote fields
  // keep their defaults.
  if (reply.m_spankou_size() > 0) {
    const auto& head = reply.m_spankou(0);
    tick.bHasQuote = true;
    tick.dNewPrice = head.m_newprice();
    tick.dHigh = head.m_high();
    tick.dLow = head.m_low();
    tick.dLastClose = head.m_lastclose();
  }
  tick.points.reserve(static_cast<size_t>(reply.m_tickdataay_size()));
  tick.moneyFlow.reserve(static_cast<size_t>(reply.m_tickdataay_size()));
  // points and moneyFlow are filled in step, so index i of each belongs to the same tick.
  for (const auto& item : reply.m_tickdataay()) {
    tick.points.push_back(MakeTickPoint(item.m_price(), item.m_time(), item.m_volume(), item.m_dtrade()));
    tick.moneyFlow.push_back(item.m_dintrade());
  }
  *out = std::move(tick);
  return ReplyResult::Ok;
}

ReplyResult ParseTradeDetailReply(const std::string& payload, std::vector<TradeDetailRow>* out,
                                  std::string* errorText) {
  QZ::QZ_VXN_ASK_STOCK_CJMX_RES reply;
  ReplyResult result = ParseReply(payload, reply, errorText);
  if (result != ReplyResult::Ok) return result;
  std::vector<TradeDetailRow> rows;
  // Each trade keeps its time, best bid and ask, price and volume, in reply order.
  for (const auto& item : reply.m_stockdetailay()) {
    TradeDetailRow row;
    row.llTime = item.m_time();
    row.dBuyPrice1 = item.m_buyprice1();
    row.dSellPrice1 = item.m_sellprice1();
    row.dNewPrice = item.m_newprice();
    row.dVolume = item.m_volume();
    rows.push_back(row);
  }
  *out = std::move(rows);
  return ReplyResult::Ok;
}

ReplyResult ParsePriceVolumeReply(const std::string& payload, std::vector<PriceVolumeRow>* out,
                                  std::string* errorText) {
  QZ::QZ_VXN_ASK_STOCK_CJMXTJ_QJ_RES reply;
  ReplyResult result = ParseReply(payload, reply, errorText);
  if (result != ReplyResult::Ok) return result;
  std::vector<PriceVolumeRow> rows;
  // One row per price level of the reply, in reply order.
  for (const auto& item : reply.m_stockdetailay()) rows.push_back({item.m_newprice(), item.m_volume()});
  *out = std::move(rows);
  return ReplyResult::Ok;
}

ReplyResult ParseStockRankReply(const std::string& payload, std::vector<StockRankRow>* out,
                                std::string* errorText) {
  QZ::QZ_VXN_ASK_STOCK_RANK_RES reply;
  ReplyResult result = ParseReply(payload, reply, errorText);
  if (result != ReplyResult::Ok) return result;
  std::vector<StockRankRow> rows;
  rows.reserve(static_cast<size_t>(reply.m_stockdetailay_size()));
  for (const auto& item : reply.m_stockdetailay()) {
    StockRankRow row;
    // Only the price fields of the item are copied; the rank rows carry no valuation or order-size
    // fields.
    row.code.Assign(item.m_stockid());
    row.dNewPrice = item.m_newprice();
    row.dHigh = item.m_high();
    row.dLow = item.m_low();
    row.dOpen = item.m_open();
    row.dLastClose = item.m_lastclose();
    row.dVolume = item.m_volume();
    row.dYearHigh = item.m_yearhigh();
    row.dYearLow = item.m_yearlow();
    row.dBuyPrice1 = item.m_buyprice1();
    row.dSellPrice1 = item.m_sellprice1();
    row.dRate = item.m_rate();
    row.dRise = item.m_rise();
    rows.push_back(row);
  }
  *out = std::move(rows);
  return ReplyResult::Ok;
}

ReplyResult ParseIndustryRankReply(const std::string& payload, std::vector<IndustryRankRow>* out,
                                   std::string* errorText) {
  QZ::QZ_VXN_ASK_STOCK_INDUSTRYRANK_RES reply;
  ReplyResult result = ParseReply(payload, reply, errorText);
  if (result != ReplyResult::Ok) return result;
  std::vector<IndustryRankRow> rows;
  for (const auto& item : reply.m_industrydetailay()) {
    IndustryRankRow row;
    // The industry id is converted to GBK here, while the code table keeps industry codes as
    // received.
    row.strIndustry = GbkText(item.m_strmarketid());
    row.dValue = item.m_dvalue();
    row.leader.Assign(item.m_strstockid());
    rows.push_back(row);
  }
  *out = std::move(rows);
  return ReplyResult::Ok;
}

ReplyResult ParseShortStatReply(const std::string& payload, std::vector<ShortStatRow>* out,
                                std::string* errorText) {
  QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_RES reply;
  // The short statistics reply reports its result under the m_ierrcode spelling.
  ReplyResult result = ParseReplyStr(payload, reply, errorText);
  if (result != ReplyResult::Ok) return result;
  std::vector<ShortStatRow> rows;
  for (const auto& item : reply.m_shortdataay()) {
    ShortStatRow row;
    row.nDate = item.m_idate();
    row.llUncoverShort = item.m_i64uncovershortsingle();
    // m_dperholdingtime is stored as the days to cover.
    row.dDaysToCover = item.m_dperholdingtime();
    row.llVolume = item.m_i64volume();
    row.llFloat = item.m_i64float();
    rows.push_back(row);
  }
  *out = std::move(rows);
  return ReplyResult::Ok;
}
