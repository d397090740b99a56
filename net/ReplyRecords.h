#pragma once
// The rules that turn the server's replies into the records the windows keep, written once so that
// every page reads a reply the same way. Each Parse* function takes the reply payload and fills its
// output only when the reply is a success; otherwise the output is left as it was and the GBK error
// text is handed back for the caller's log line.
//
// A reader first checks the envelope with ReplyEnvelopeOk: a reply whose m_lResult is not 0 carries
// an error text, not data, so it is logged and not parsed.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/StockCode.h"
#include "formula/KLineBar.h"
#include "net/NetPack.h"
#include "net/RequestRecords.h"

enum class ReplyResult {
  Ok,         // parsed, error code 0: the output holds the reply
  Failed,     // the reply's error code is not 0: errorText holds its converted message
  Malformed,  // the payload is not a reply of that kind: nothing is used
};

// Writes the reply failure line "%s--%d--%s--%d!\n" (text, ask type, class, line) at LOG_ERROR; line
// breaks in the text become spaces, so that the entry is one stamped line.
void LogReplyFailure(const std::string& gbkText, int64_t askType, const char* className, int line);

// False when the envelope reports a failure; the payload (UTF-8 error text) is then logged as GBK
// with the caller's class name and line.
bool ReplyEnvelopeOk(const Min_Net_MsgBody& head, const std::string& payload, int64_t askType,
                     const char* className, int line);

// A number from the server as a whole number: the fraction dropped, NaN as 0, values beyond the
// range as the nearest end. Server doubles never reach an undefined conversion.
int64_t Int64FromReply(double value);
int32_t Int32FromReply(double value);

// --- Code table (30001) ---------------------------------------------------------------------------

// Board numbers of the board lists, from the markers of m_MarketIndustry.
enum : int {
  BOARD_SHA = 1,         // "CNC_SHA"
  BOARD_SZA = 2,         // "CNC_SZA"
  BOARD_GEM = 3,         // "CNC_Gem"
  BOARD_KECHUANG = 4,    // "CNC_KechuangPlate"
  BOARD_BJA = 5,         // "CNC_BJA"
};

// The board number of a marker text (case-sensitive), 0 when the text is not a board marker.
int BoardOfMarker(const std::string& marker);

typedef std::map<StockCode, CStockInfo> StockInfoMap;
typedef std::map<StockCode, std::vector<IndustryEntry>> StockIndustryMap;
typedef std::map<int, std::vector<StockCode>> BoardListMap;

struct CodeTableReply {
  StockInfoMap stocks;          // every stock, a later item of one code replacing an earlier one
  StockInfoMap tradable;        // the stocks with m_iUseFlag 2
  StockIndustryMap industries;  // industries per stock, in the order of its m_MarketIndustry
  BoardListMap boards;          // board number -> codes, in reply order
};

ReplyResult ParseCodeTableReply(const std::string& payload, CodeTableReply* out, std::string* errorText);

// --- Ex-rights (1020003) --------------------------------------------------------------------------

typedef std::map<int, CorpActionRecord> CorpActionMap;  // ex-date -> action
typedef std::map<StockCode, CorpActionMap> CorpActionTable;

ReplyResult ParseCorpActionReply(const std::string& payload, CorpActionTable* out, std::string* errorText);

// --- US industry names (1020011) and the self-selected list (1050006, 1050007) --------------------

// Industry code -> name, both GBK; a later item with the same code replaces an earlier one.
ReplyResult ParseUsIndustryReply(const std::string& payload, std::map<std::string, std::string>* out,
                                 std::string* errorText);
ReplyResult ParseSelfStockReply(const std::string& payload, std::vector<StockCode>* out,
                                std::string* errorText);
ReplyResult ParseUpdateSelfStockReply(const std::string& payload, std::string* errorText);

// --- K-lines (30006, 30007) -----------------------------------------------------------------------

// The bars of a day-line (30006) or minute (30007) reply in reply order, times aligned to `period`
// (KlinePeriod 1..9). Another ask type is Malformed.
ReplyResult ParseKLineReply(int64_t askType, const std::string& payload, int period,
                            std::vector<KLineBar>* out, std::string* errorText);

// --- Ticks (30008) --------------------------------------------------------------------------------

struct TickReply {
  std::vector<TickPoint> points;  // oldest first, running totals as received
  // From the first quote header; 0 and bHasQuote false when the reply has none.
  bool bHasQuote = false;
  double dNewPrice = 0;
  double dHigh = 0;
  double dLow = 0;
  double dLastClose = 0;
  // m_dInTradE of each point, for the money-flow page.
  std::vector<double> moneyFlow;
};

// The point of one tick item: volume truncated, average = amount / (volume * 100) when both are
// above 0, else the price.
TickPoint MakeTickPoint(double price, int64_t time, double volume, double amount);

ReplyResult ParseTickReply(const std::string& payload, TickReply* out, std::string* errorText);

// --- Trade list (30009), volume per price (30011), rankings (30018, 30019), short selling ---------

ReplyResult ParseTradeDetailReply(const std::string& payload, std::vector<TradeDetailRow>* out,
                                  std::string* errorText);
ReplyResult ParsePriceVolumeReply(const std::string& payload, std::vector<PriceVolumeRow>* out,
                                  std::string* errorText);
ReplyResult ParseStockRankReply(const std::string& payload, std::vector<StockRankRow>* out,
                                std::string* errorText);
ReplyResult ParseIndustryRankReply(const std::string& payload, std::vector<IndustryRankRow>* out,
                                   std::string* errorText);
ReplyResult ParseShortStatReply(const std::string& payload, std::vector<ShortStatRow>* out,
                                std::string* errorText);
