// Any bytes as a reply from the server: the first byte picks the rule that reads it (every
// reply-to-record rule of the request layer, the bar producer, the order-book push, the forced-logout
// broadcast and the two sign-in replies), the rest is the payload. Nothing may crash, and a rule that
// succeeds hands out records within their bounds.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_LOGIN.pb.h"
#include "formula/KLineBarProducer.h"
#include "net/AskTypes.h"
#include "net/LoginSession.h"
#include "net/ReplyBounds.h"
#include "net/ReplyRecords.h"
#include "net/StockPanKou.h"
#include "platform/win/Encoding.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

bool Terminated(const char* text, size_t size) { return std::memchr(text, '\0', size) != nullptr; }

void CodeTable(const std::string& payload) {
  CodeTableReply out;
  std::string error;
  if (ParseCodeTableReply(payload, &out, &error) != ReplyResult::Ok) return;
  for (const auto& [code, info] : out.tradable) Check(out.stocks.count(code) == 1);
  for (const auto& [code, info] : out.stocks) {
    Check(Terminated(info.szCode, sizeof(info.szCode)) && Terminated(info.szName, sizeof(info.szName)));
  }
}

void KLines(int64_t askType, uint8_t selector, const std::string& payload) {
  std::vector<KLineBar> bars;
  std::string error;
  const int period = 1 + selector % 9;
  if (ParseKLineReply(askType, payload, period, &bars, &error) != ReplyResult::Ok) return;
}

// The bar producer on raw items: a time and six doubles per 56 bytes, any bit patterns.
void Bars(uint8_t selector, const std::string& payload) {
  std::vector<KLineReplyItem> items;
  for (size_t at = 0; at + 56 <= payload.size(); at += 56) {
    KLineReplyItem item;
    std::memcpy(&item.time, payload.data() + at, 8);
    std::memcpy(&item.open, payload.data() + at + 8, 48);
    items.push_back(item);
  }
  std::vector<KLineBar> bars;
  AppendKLineBars(bars, items, 1 + selector % 9);
  Check(bars.size() == items.size());
  for (size_t i = 0; i < bars.size(); ++i) {
    if (!(items[i].volume >= 0)) Check(bars[i].volume == 0);
  }
}

void AccountSignIn(const std::string& payload) {
  QZ::QZ_VXN_ASK_ACCMNG_LOGIN_RES reply;
  if (!ParseBoundedReply(payload, reply)) return;
  (void)Utf8ToGbk(reply.m_info());
  if (reply.m_errcode() != 0) return;
  StoreLoginSession(reply, "fuzz");
  Check(Terminated(g_LoginSession.m_szUserName, sizeof(g_LoginSession.m_szUserName)));
  (void)Utf8ToGbk(reply.m_warnmsg());
}

void TradeSignIn(const std::string& payload) {
  QZ::QZ_VXN_ASK_USATRA_LOGIN_RES reply;
  if (!ParseBoundedReply(payload, reply)) return;
  (void)Utf8ToGbk(reply.m_info());
  if (reply.m_errcode() == 0) StoreTradeLoginSession(reply, "fuzz");
}

template <class Row, class Parse>
void Rows(const std::string& payload, Parse parse) {
  std::vector<Row> rows;
  std::string error;
  parse(payload, &rows, &error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t rule = data[0];
  const uint8_t selector = data[1];
  const std::string payload(reinterpret_cast<const char*>(data) + 2, size - 2);
  std::string error;
  switch (rule % 18) {
    case 0: CodeTable(payload); break;
    case 1: {
      CorpActionTable table;
      ParseCorpActionReply(payload, &table, &error);
      break;
    }
    case 2: {
      std::map<std::string, std::string> names;
      ParseUsIndustryReply(payload, &names, &error);
      break;
    }
    case 3: {
      std::vector<StockCode> codes;
      ParseSelfStockReply(payload, &codes, &error);
      break;
    }
    case 4: ParseUpdateSelfStockReply(payload, &error); break;
    case 5: KLines(ASK_KLINE_DAYLINE, selector, payload); break;
    case 6: KLines(ASK_KLINE_MIN, selector, payload); break;
    case 7: {
      TickReply ticks;
      if (ParseTickReply(payload, &ticks, &error) == ReplyResult::Ok) Check(ticks.moneyFlow.size() == ticks.points.size());
      break;
    }
    case 8: Rows<TradeDetailRow>(payload, ParseTradeDetailReply); break;
    case 9: Rows<PriceVolumeRow>(payload, ParsePriceVolumeReply); break;
    case 10: Rows<StockRankRow>(payload, ParseStockRankReply); break;
    case 11: Rows<IndustryRankRow>(payload, ParseIndustryRankReply); break;
    case 12: Rows<ShortStatRow>(payload, ParseShortStatReply); break;
    case 13: {
      CStockPanKou quote;
      StockPanKouFromPush(payload, StockCode(selector % 2 ? "SH600519" : ""), &quote);
      break;
    }
    case 14: {
      std::string text;
      ForcedLogoutText(payload, &text);
      break;
    }
    case 15: AccountSignIn(payload); break;
    case 16: TradeSignIn(payload); break;
    case 17: Bars(selector, payload); break;
  }
  return 0;
}
