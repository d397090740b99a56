#pragma once
// One quote item of a stock detail reply (30002) as the lists and the stock page read it, and the
// quantities they derive from it: market values, P/E, turnover, amplitude, dividend yield and the
// short-selling rate. Written once so that the 26-column lists and the detail panel agree on every
// rule, including the cases where a rule cannot apply.
//
// A derived value that the program shows as "--" is returned as std::nullopt; a value the program
// shows as zero (a zero divisor the rule names) is returned as 0.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/StockCode.h"
#include "net/ReplyRecords.h"
#include "platform/mfc/AfxString.h"

namespace QZ {
class QZ_VXN_ASK_STOCK_DETAIL_RES_QZ_VXN_STOCKDETAIL;
}

// The fields of a quote item that the client reads, as received.
struct QuoteDetailRow {
  StockCode code;
  double dNewPrice = 0;
  double dHigh = 0;
  double dLow = 0;
  double dOpen = 0;
  double dClose = 0;
  double dLastClose = 0;
  double dVolume = 0;  // lots of 100 shares
  double dYearHigh = 0;
  double dYearLow = 0;
  double dBuyPrice1 = 0;
  double dSellPrice1 = 0;
  double dRate = 0;  // percent, already times 100
  double dRise = 0;
  double dBuyBig = 0;  // turnover of big, medium and small buy and sell orders
  double dBuyMiddle = 0;
  double dBuySmall = 0;
  double dSellBig = 0;
  double dSellMiddle = 0;
  double dSellSmall = 0;
  double dAllTrade = 0;  // the day's turnover amount
  int64_t llTotalEquity = 0;
  int64_t llFloat = 0;
  double dDividend = 0;
  double dReturnOnEquity = 0;
  double dReturnOnAssets = 0;
  double dEarningsPerShare = 0;
  double dPB = 0;
  int32_t nLimitBus = 0;
  double dAnnulInterest = 0;  // annual short-selling rate as a fraction
  double dLiangBi = 0;        // volume ratio
};

// The code is copied bounded (at most 31 characters); every other field as received.
QuoteDetailRow QuoteDetailFromItem(const QZ::QZ_VXN_ASK_STOCK_DETAIL_RES_QZ_VXN_STOCKDETAIL& item);

// The items of a stock detail reply in reply order. Failed and Malformed leave *out as it was.
ReplyResult ParseStockDetailReply(const std::string& payload, std::vector<QuoteDetailRow>* out,
                                  std::string* errorText);

// Bit of m_iLimitBus that says the stock has a short-selling rate.
constexpr int32_t kLimitBusShortRate = 4;

// "市值" / "总市值": total shares x price; none unless the valuation fields are shown.
std::optional<double> QuoteMarketValue(bool valuation, int64_t totalEquity, double price);
// "流通市值": float shares x last price; none unless the valuation fields are shown.
std::optional<double> QuoteFloatMarketValue(bool valuation, int64_t floatShares, double newPrice);
// "市盈率": price / earnings per share; 0 when the earnings are 0, none when they are negative or the
// valuation fields are not shown.
std::optional<double> QuotePeRatio(bool valuation, double price, double earningsPerShare);
// "换手率" in percent: volume (lots) x 100 / float shares x 100; 0 when there are no float shares.
double QuoteTurnoverRate(double volumeLots, int64_t floatShares);
// "振幅" in percent: (high - low) / last close x 100; 0 when the last close is 0.
double QuoteAmplitude(double high, double low, double lastClose);
// "股息收益率" in percent: dividend / last price x 100; 0 when the price is 0, none unless the
// valuation fields are shown.
std::optional<double> QuoteDividendYield(bool valuation, double dividend, double newPrice);
// "做空利率" in percent: the annual rate x 100, none unless m_iLimitBus has bit value 4.
std::optional<double> QuoteShortRate(int32_t limitBus, double annualInterest);

// Every derived quantity of one item. `valuation` is CClientAsk::IsStockFlagY for the code; `price`
// is the row's "最新价" read back in a list and m_NewPrice on the detail panel.
struct QuoteDerived {
  std::optional<double> marketValue;
  std::optional<double> floatMarketValue;
  std::optional<double> peRatio;
  double turnoverRate = 0;
  double amplitude = 0;
  std::optional<double> dividendYield;
  std::optional<double> shortRate;
};
QuoteDerived DeriveQuote(const QuoteDetailRow& row, bool valuation, double price);

// `format` (one double conversion, e.g. "%.2f" or "%.2f%%") of the value, "--" for none and for a value
// that cannot be shown (IsShownNumber).
CString FormatDerived(const std::optional<double>& value, const char* format);
