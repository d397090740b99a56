/*
 * Formats the trade list and the volume-per-price rows for the trade-tick page. FormatTradeRow and
 * FormatPriceVolumeRow build the row texts from the price, volume and time helpers.
 * IsPriceVolumeRowShown decides visibility from the texts already built, not from the numbers.
 */
#include "net/TradeListRules.h"

#include <cstdlib>
#include <ctime>

#include "common/DateTime.h"
#include "common/Format.h"

// A price of exactly 1.0 already gets two decimals.
int TradePriceDecimals(double newPrice) { return newPrice >= 1.0 ? 2 : 4; }

CString FormatTradePrice(double price, double refPrice) {
  // The decimals follow refPrice, not price. For a trade at 0.85 with a bid of 1.02, the bid reads
  // "1.0200".
  return FormatShownNumber(TradePriceDecimals(refPrice) == 2 ? "%.2f" : "%.4f", price);
}

CString FormatTradeVolume(double volume) {
  if (!IsShownNumber(volume)) return CString("--");
  CString text;
  // The bounds are strict: 10000 reads "10000", 15000 reads "1.50万", and 100000000 reads
  // "10000.00万".
  if (volume > 100000000) {
    text.Format("%.2f亿", volume / 100000000);
  } else if (volume > 10000) {
    text.Format("%.2f万", volume / 10000);
  } else {
    text.Format("%.0f", volume);
  }
  return text;
}

CString FormatTradeTime(int64_t time) {
  struct tm market {};
  char buffer[16] = {};
  // strftime returns 0 when the text does not fit. An 8-character time fits in 16 bytes, so in
  // practice only a failed conversion leads to the dashes.
  if (!MarketCalendarTime(time, market) || std::strftime(buffer, sizeof(buffer), "%H:%M:%S", &market) == 0) {
    return CString("--:--:--");
  }
  return CString(buffer);
}

void FormatTradeRow(const TradeDetailRow& row, CString cells[TRADE_COL_COUNT]) {
  cells[TRADE_COL_PRICE] = FormatTradePrice(row.dNewPrice, row.dNewPrice);
  cells[TRADE_COL_VOLUME] = FormatTradeVolume(row.dVolume);
  cells[TRADE_COL_TIME] = FormatTradeTime(row.llTime);
  cells[TRADE_COL_BID] = FormatTradePrice(row.dBuyPrice1, row.dNewPrice);
  cells[TRADE_COL_ASK] = FormatTradePrice(row.dSellPrice1, row.dNewPrice);
}

void FormatPriceVolumeRow(const PriceVolumeRow& row, int64_t dayVolume, CString cells[PRICEVOL_COL_COUNT]) {
  cells[PRICEVOL_COL_PRICE] = FormatTradePrice(row.dPrice, row.dPrice);
  cells[PRICEVOL_COL_VOLUME] = FormatTradeVolume(row.dVolume);
  // For example, a level volume of 500 against a day volume of 2000 gives "25.00%".
  if (dayVolume > 0) {
    cells[PRICEVOL_COL_SHARE] = FormatShownNumber("%.2f%%", row.dVolume / static_cast<double>(dayVolume) * 100);
  } else {
    cells[PRICEVOL_COL_SHARE] = "0.00%";
  }
}

bool IsPriceVolumeRowShown(const char* volumeText, const char* shareText) {
  if (!volumeText || !shareText) return false;
  // atof reads the leading number, so "25.00%" gives 25 and "1.50万" gives 1.5. Dash texts read 0
  // and keep the row hidden.
  const double share = std::atof(shareText);
  return std::atof(volumeText) > 0 && share > 0 && share <= 100;
}
