/*
 * Turns one quote row and its valuation flag into the detail panel's texts, and holds the table of
 * skin label names and captions for the fields. kFields is indexed by StockDetailField, so its
 * rows must stay in the enum's order. FormatStockDetail fills raw figures straight from the item
 * and gets turnover rate, amplitude, P/E, market values and dividend yield from DeriveQuote. It
 * touches no window, so it can run on any thread.
 */
#include "stockpage/StockDetailTexts.h"

#include "common/Format.h"

namespace {

// Indexed by StockDetailField value, for example DETAIL_PB (16) is "selfsel_NetRate". Adding a
// field needs a row here in the enum's position.
const StockDetailFieldInfo kFields[DETAIL_FIELD_COUNT] = {
    {"selfsel_highest", "最高", false},
    {"selfsel_lowest", "最低", false},
    {"selfsel_Todayopen", "今开", false},
    {"selfsel_YesClose", "昨收", false},
    {"selfsel_volume", "成交量", false},
    {"selfsel_Turnover", "成交额", false},
    {"selfsel_exchange", "换手率", false},
    {"selfsel_amplitude", "振幅", false},
    {"selfsel_52Highest", "52周最高", false},
    {"selfsel_52Lowest", "52周最低", false},
    {"selfsel_CirStock", "流通股本", false},
    {"selfsel_TotalStock", "总股本", false},
    {"selfsel_liangbi", "量比", false},
    {"selfsel_PERadio", "市盈率", true},
    {"selfsel_TotalMarket", "总市值", true},
    {"selfsel_marketvalue", "流通市值", true},
    {"selfsel_NetRate", "市净率", true},
    {"selfsel_profit", "每股收益", true},
    {"selfsel_divide", "股息", true},
    {"selfsel_divideProfit", "股息收益率", true},
    {"selfsel_netvalueProfit", "净资产收益率", true},
    {"selfsel_AssetsProfit", "资产收益率", true},
};

// The day's prices keep four decimals below 1.
CString PriceText(double value) { return FormatShownNumber(value >= 1 ? "%.2f" : "%.4f", value); }

// Two decimals at every size, unlike PriceText, which switches to four below 1.
CString Fixed2(double value) { return FormatShownNumber("%.2f", value); }

CString Percent2(double value) { return FormatShownNumber("%.2f%%", value); }

// An empty optional reads "--" instead of a number.
CString AmountOrNone(const std::optional<double>& value) {
  return value ? FormatAmountText(*value) : CString("--");
}

}  // namespace

const StockDetailFieldInfo* GetStockDetailField(int field) {
  // A negative field, or one at or beyond DETAIL_FIELD_COUNT, gives null.
  return field >= 0 && field < DETAIL_FIELD_COUNT ? &kFields[field] : nullptr;
}

StockDetailTexts FormatStockDetail(const QuoteDetailRow& item, bool valuation) {
  // Derived from the item's own new price, with the same valuation flag that decides the five
  // fields below.
  const QuoteDerived derived = DeriveQuote(item, valuation, item.dNewPrice);
  StockDetailTexts t;
  t.text[DETAIL_HIGH] = PriceText(item.dHigh);
  t.text[DETAIL_LOW] = PriceText(item.dLow);
  t.text[DETAIL_OPEN] = PriceText(item.dOpen);
  t.text[DETAIL_LAST_CLOSE] = PriceText(item.dLastClose);
  t.text[DETAIL_VOLUME] = FormatAmountText(item.dVolume);
  t.text[DETAIL_TURNOVER] = FormatAmountText(item.dAllTrade);
  // Turnover rate and amplitude come out as percentages with two decimals.
  t.text[DETAIL_EXCHANGE] = Percent2(derived.turnoverRate);
  t.text[DETAIL_AMPLITUDE] = Percent2(derived.amplitude);
  // The 52-week figures keep two decimals even below 1, unlike the day's prices.
  t.text[DETAIL_YEAR_HIGH] = Fixed2(item.dYearHigh);
  t.text[DETAIL_YEAR_LOW] = Fixed2(item.dYearLow);
  t.text[DETAIL_FLOAT_SHARES] = FormatVolumeText(item.llFloat);
  t.text[DETAIL_TOTAL_SHARES] = FormatVolumeText(item.llTotalEquity);
  t.text[DETAIL_LIANGBI] = Fixed2(item.dLiangBi);
  // These flagged fields always go through DeriveQuote and FormatDerived, which get the valuation
  // flag, instead of being blanked here.
  t.text[DETAIL_PE] = FormatDerived(derived.peRatio, "%.2f");
  t.text[DETAIL_TOTAL_MARKET] = AmountOrNone(derived.marketValue);
  t.text[DETAIL_FLOAT_MARKET] = AmountOrNone(derived.floatMarketValue);
  t.text[DETAIL_DIVIDEND_YIELD] = FormatDerived(derived.dividendYield, "%.2f%%");
  if (valuation) {
    t.text[DETAIL_PB] = Fixed2(item.dPB);
    t.text[DETAIL_EPS] = Fixed2(item.dEarningsPerShare);
    t.text[DETAIL_DIVIDEND] = Fixed2(item.dDividend);
    t.text[DETAIL_ROE] = Fixed2(item.dReturnOnEquity);
    t.text[DETAIL_ROA] = Fixed2(item.dReturnOnAssets);
  } else {
    // Without the valuation flag, these five flagged fields read "--" whatever the item holds.
    for (int f : {DETAIL_PB, DETAIL_EPS, DETAIL_DIVIDEND, DETAIL_ROE, DETAIL_ROA}) t.text[f] = "--";
  }
  return t;
}
