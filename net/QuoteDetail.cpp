/*
 * Copies each quote item of a stock detail reply into a QuoteDetailRow and derives the shown
 * quantities from a row. ParseStockDetailReply bounds and parses the payload, checks the reply's
 * error code and only then fills *out. DeriveQuote applies each single-rule function to one row,
 * and FormatDerived turns an absent result into "--". The valuation flag gates market values, P/E
 * and dividend yield; turnover and amplitude are always computed, and the short rate depends only
 * on the limit bits.
 */
#include "net/QuoteDetail.h"

#include <cmath>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "common/Format.h"
#include "net/ReplyBounds.h"
#include "platform/win/Encoding.h"

QuoteDetailRow QuoteDetailFromItem(const QZ::QZ_VXN_ASK_STOCK_DETAIL_RES_QZ_VXN_STOCKDETAIL& item) {
  QuoteDetailRow row;
  row.code.Assign(item.m_stockid());
  row.dNewPrice = item.m_newprice();
  row.dHigh = item.m_high();
  row.dLow = item.m_low();
  row.dOpen = item.m_open();
  row.dClose = item.m_close();
  row.dLastClose = item.m_lastclose();
  row.dVolume = item.m_volume();
  row.dYearHigh = item.m_yearhigh();
  row.dYearLow = item.m_yearlow();
  row.dBuyPrice1 = item.m_buyprice1();
  row.dSellPrice1 = item.m_sellprice1();
  row.dRate = item.m_rate();
  row.dRise = item.m_rise();
  row.dBuyBig = item.m_dbuybigsinglee();
  row.dBuyMiddle = item.m_dbuymiddlesinglee();
  row.dBuySmall = item.m_dbuysmallsinglee();
  row.dSellBig = item.m_dsellbigsinglee();
  row.dSellMiddle = item.m_dsellmiddlesinglee();
  row.dSellSmall = item.m_dsellsmallsinglee();
  row.dAllTrade = item.m_dalltrade();
  row.llTotalEquity = item.m_i64totalequity();
  row.llFloat = item.m_i64float();
  row.dDividend = item.m_ddividend();
  row.dReturnOnEquity = item.m_dreturnonequity();
  row.dReturnOnAssets = item.m_dreturnonassets();
  row.dEarningsPerShare = item.m_dearningspershare();
  row.dPB = item.m_dpb();
  row.nLimitBus = item.m_ilimitbus();
  row.dAnnulInterest = item.m_dannulinterest();
  row.dLiangBi = item.m_dliangbi();
  return row;
}

ReplyResult ParseStockDetailReply(const std::string& payload, std::vector<QuoteDetailRow>* out,
                                  std::string* errorText) {
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES reply;
  // A reply with more items than its type's bound is refused here before any allocation, and
  // reported as Malformed just like bytes that do not parse.
  if (!ParseBoundedReply(payload, reply)) {
    if (errorText) *errorText = "reply does not parse";
    return ReplyResult::Malformed;
  }
  // A nonzero server error code yields Failed, with the server's UTF-8 text converted to GBK for
  // the caller.
  if (reply.m_errcode() != 0) {
    if (errorText) *errorText = Utf8ToGbk(reply.m_info());
    return ReplyResult::Failed;
  }
  std::vector<QuoteDetailRow> rows;
  rows.reserve(static_cast<size_t>(reply.m_stockdetailay_size()));
  for (const auto& item : reply.m_stockdetailay()) rows.push_back(QuoteDetailFromItem(item));
  *out = std::move(rows);
  return ReplyResult::Ok;
}

std::optional<double> QuoteMarketValue(bool valuation, int64_t totalEquity, double price) {
  if (!valuation) return std::nullopt;
  return static_cast<double>(totalEquity) * price;
}

std::optional<double> QuoteFloatMarketValue(bool valuation, int64_t floatShares, double newPrice) {
  if (!valuation) return std::nullopt;
  return static_cast<double>(floatShares) * newPrice;
}

std::optional<double> QuotePeRatio(bool valuation, double price, double earningsPerShare) {
  // Negative earnings give none rather than a negative ratio, and zero earnings give 0 instead of
  // a division. For example, price 12 with earnings 0.5 gives 24.
  if (!valuation || earningsPerShare < 0) return std::nullopt;
  if (earningsPerShare == 0) return 0.0;
  return price / earningsPerShare;
}

double QuoteTurnoverRate(double volumeLots, int64_t floatShares) {
  if (floatShares == 0) return 0;
  // Lots are turned into shares (x100), divided by the float shares, and then made a percent. For
  // example, 5000 lots on 1,000,000 float shares gives 5000*100/1e6*100 = 50.
  return volumeLots * 100 / static_cast<double>(floatShares) * 100;
}

double QuoteAmplitude(double high, double low, double lastClose) {
  if (lastClose == 0) return 0;
  // For example, high 11, low 10 and last close 10 give (11-10)/10*100 = 10.
  return (high - low) / lastClose * 100;
}

std::optional<double> QuoteDividendYield(bool valuation, double dividend, double newPrice) {
  if (!valuation) return std::nullopt;
  if (newPrice == 0) return 0.0;
  // For example, dividend 0.5 at price 10 gives 5 percent.
  return dividend / newPrice * 100;
}

std::optional<double> QuoteShortRate(int32_t limitBus, double annualInterest) {
  // The test is on the bit alone: limitBus 6 has it and 3 does not. A rate of 0.035 is shown as
  // 3.5.
  if ((limitBus & kLimitBusShortRate) == 0) return std::nullopt;
  return annualInterest * 100;
}

QuoteDerived DeriveQuote(const QuoteDetailRow& row, bool valuation, double price) {
  QuoteDerived d;
  // The market value uses the caller's price, while the float market value and the dividend yield
  // use the row's own last price.
  d.marketValue = QuoteMarketValue(valuation, row.llTotalEquity, price);
  d.floatMarketValue = QuoteFloatMarketValue(valuation, row.llFloat, row.dNewPrice);
  d.peRatio = QuotePeRatio(valuation, price, row.dEarningsPerShare);
  d.turnoverRate = QuoteTurnoverRate(row.dVolume, row.llFloat);
  d.amplitude = QuoteAmplitude(row.dHigh, row.dLow, row.dLastClose);
  d.dividendYield = QuoteDividendYield(valuation, row.dDividend, row.dNewPrice);
  d.shortRate = QuoteShortRate(row.nLimitBus, row.dAnnulInterest);
  return d;
}

CString FormatDerived(const std::optional<double>& value, const char* format) {
  return value ? FormatShownNumber(format, *value) : CString("--");
}
