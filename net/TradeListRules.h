#pragma once
// How the trade-tick page turns the trade list (30009) and the volume-per-price reply (30011) into
// the texts of its two lists: price decimals, volume texts, the share of the day's volume and which
// statistics rows are worth showing. Written once here so that every page that shows trade volumes
// (the trade ticks, the short-selling page) reads them the same way.
#include <cstdint>

#include "net/RequestRecords.h"
#include "platform/mfc/AfxString.h"

// Trades per page of the trade list and price levels per statistics reply; the pages ask for this.
constexpr int kTradeListPageSize = 200;

// Columns of a trade row and of a statistics row, in list order.
enum TradeListColumn { TRADE_COL_TIME, TRADE_COL_BID, TRADE_COL_ASK, TRADE_COL_PRICE, TRADE_COL_VOLUME, TRADE_COL_COUNT };
enum PriceVolumeColumn { PRICEVOL_COL_PRICE, PRICEVOL_COL_VOLUME, PRICEVOL_COL_SHARE, PRICEVOL_COL_COUNT };

// Prices of a row keep four decimals when the trade price is below 1, else two.
int TradePriceDecimals(double newPrice);
// "%.2f" or "%.4f" of price, the decimals chosen by refPrice as above.
CString FormatTradePrice(double price, double refPrice);
// "x.xx亿" above 100000000, "x.xx万" above 10000, else the whole number ("%.0f").
CString FormatTradeVolume(double volume);
// Local wall-clock time "%H:%M:%S"; "--:--:--" for a time the C library cannot convert.
CString FormatTradeTime(int64_t time);

// The five texts of one trade, in TradeListColumn order.
void FormatTradeRow(const TradeDetailRow& row, CString cells[TRADE_COL_COUNT]);
// The three texts of one price level; the share is of dayVolume (the latest pushed day volume) and
// reads "0.00%" while that is not above 0.
void FormatPriceVolumeRow(const PriceVolumeRow& row, int64_t dayVolume, CString cells[PRICEVOL_COL_COUNT]);
// A statistics row is shown only when its volume reads above 0 and its share lies in (0, 100].
bool IsPriceVolumeRowShown(const char* volumeText, const char* shareText);
