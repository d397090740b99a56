// Any bytes as a reply from the server: the first byte picks the rule that reads it (every
// reply-to-record rule of the request layer, the quote detail, screening result and US new-issue
// parsers, the bar producer, the order-book push, the forced-logout broadcast and the two sign-in
// replies), the rest is the payload. Nothing may crash, and a rule that succeeds hands out records
// within their bounds. Parsed replies go one step further, into what the pages compute from them: the
// tick grouping by day, the per-minute conversion and the scales of both time-share charts, the
// chart's day grouping of bars, and the list rows' and detail panel's derived quantities.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_LOGIN.pb.h"
#include "chart/ChartRules.h"
#include "chart/TickAndFiveTickDraw.h"
#include "chart/TickLineDraw.h"
#include "chart/TimeShareAxis.h"
#include "common/DateTime.h"
#include "formula/KLineBarProducer.h"
#include "market/NewStockList.h"
#include "market/StockListRows.h"
#include "net/AskTypes.h"
#include "net/QuoteDetail.h"
#include "net/SelectStockReply.h"
#include "net/LoginSession.h"
#include "net/ReplyBounds.h"
#include "net/ReplyRecords.h"
#include "net/StockPanKou.h"
#include "platform/win/Encoding.h"
#include "stockpage/StockDetailTexts.h"

// The pages' code reaches the theme's fonts: fontconfig keeps its caches for the life of the process
// and never frees them, which is no leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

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
  // The chart's grouping of bars by day, week, month and year.
  for (size_t i = 1; i < bars.size(); ++i) {
    for (int p = 6; p <= 9; ++p) {
      const int c = ComparePeriod(bars[i - 1].time, bars[i].time, p);
      Check(c >= -1 && c <= 1 && c == -ComparePeriod(bars[i].time, bars[i - 1].time, p));
    }
  }
}

// A tick reply as the index pages' mini chart and the stock page's time-share chart take it.
void Ticks(const std::string& payload) {
  TickReply ticks;
  std::string error;
  if (ParseTickReply(payload, &ticks, &error) != ReplyResult::Ok) return;
  Check(ticks.moneyFlow.size() == ticks.points.size());
  TickLineData mini;
  Check(ReadTickLineReply(payload, &mini, &error));
  if (mini.bHasScale) {
    Check(std::isfinite(mini.scale.dHigh) && std::isfinite(mini.scale.dLow) && mini.scale.dHigh > mini.scale.dLow);
  }
  CTickAndFiveTickDraw chart(nullptr, nullptr);
  chart.SetData(StockCode("SH600519"), ticks.points, ticks.dLastClose);
  chart.LayoutFor({0, 0, 800, 500});
  Check(ticks.points.empty() || (std::isfinite(chart.Top()) && std::isfinite(chart.Bottom())));
  for (const auto& [day, points] : chart.Days()) {
    Check(day == 0 || day == TimeToDateNumber(points.front().llTime));
    const std::string label = TimeShareDayLabel(day);
    Check(label.empty() || label.size() == 10);
    for (const TickPoint& p : points) {
      (void)chart.PriceY(p.dPrice);
      (void)chart.VolumeY(static_cast<double>(p.llVolume));
    }
  }
}

// A quote detail reply as the lists and the stock page's detail panel show it.
void QuoteDetails(uint8_t selector, const std::string& payload) {
  std::vector<QuoteDetailRow> rows;
  std::string error;
  if (ParseStockDetailReply(payload, &rows, &error) != ReplyResult::Ok) return;
  StockFacts facts;
  facts.bFlagY = selector & 1;
  facts.bSelf = selector & 2;
  for (const QuoteDetailRow& item : rows) {
    StockListRow row;
    FillQuoteRow(row, item, facts, 1);
    for (int column = 0; column < SLC_COUNT; ++column) {
      Check(row.cells[column].find("nan") == std::string::npos && row.cells[column].find("inf") == std::string::npos);
      (void)DisplayCellText(column, row.cells[column]);
    }
    (void)FormatStockDetail(item, facts.bFlagY);
  }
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
  switch (rule % 21) {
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
    case 7: Ticks(payload); break;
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
    case 18: QuoteDetails(selector, payload); break;
    case 19: {
      std::vector<StockCode> accepted;
      ParseSelectStockReply(payload, selector, &accepted, &error);
      break;
    }
    case 20: {
      std::vector<NewStockRow> rows;
      ParseNewStockList(payload, &rows);
      break;
    }
  }
  return 0;
}
