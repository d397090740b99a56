/*
 * Turns one quote snapshot into order-book texts and sizes. FillSide formats one side's ten
 * levels, sums their volumes and counts the filled ones. BuildOrderBookTexts takes the block
 * height from the deeper side. ComputeSplitBar divides the bar's width between the totals and
 * widens a side whose measured percent text does not fit.
 */
#include "stockpage/OrderBookTexts.h"

#include <algorithm>

#include "net/TradeListRules.h"

CString FormatLevelVolume(int32_t volume) {
  CString text;
  // Thresholds are strict: 10000 gives "10000手", 10001 gives "1.00万手"; above 10000000 one decimal,
  // so 12345678 gives "1234.6万手".
  if (volume > 100000000) {
    text.Format("%.2f亿手", volume / 100000000.0);
  } else if (volume > 10000000) {
    text.Format("%.1f万手", volume / 10000.0);
  } else if (volume > 10000) {
    text.Format("%.2f万手", volume / 10000.0);
  } else {
    text.Format("%d手", static_cast<int>(volume));
  }
  return text;
}

namespace {

// Fills one side's texts; returns how many of its levels are filled.
int FillSide(const PanKouLevel (&levels)[kOrderBookLevels], double newPrice, CString (&prices)[kOrderBookLevels],
             CString (&nums)[kOrderBookLevels], int64_t* total) {
  int filled = 0;
  for (int i = 0; i < kOrderBookLevels; ++i) {
    const PanKouLevel& level = levels[i];
    *total += level.m_Volume;
    // A level counts when its volume or price is above 0, wherever it sits, so the count is of
    // filled levels, not the index of the deepest.
    if (level.m_Volume > 0 || level.m_Price > 0) ++filled;
    prices[i] = FormatTradePrice(level.m_Price, newPrice);
    nums[i] = FormatLevelVolume(level.m_Volume);
  }
  return filled;
}

}  // namespace

OrderBookTexts BuildOrderBookTexts(const CStockPanKou& quote) {
  OrderBookTexts texts;
  const int buyRows = FillSide(quote.m_Buy, quote.m_NewPrice, texts.buyPrice, texts.buyNum, &texts.buyTotal);
  const int sellRows = FillSide(quote.m_Sell, quote.m_NewPrice, texts.sellPrice, texts.sellNum, &texts.sellTotal);
  // Ten buy levels and three sell levels give 10 * 20 + 20 = 220; a book with nothing filled still
  // gets one row, 40.
  const int rows = std::max({buyRows, sellRows, 1});
  texts.height = rows * kOrderBookRowHeight + kOrderBookRowHeight;
  return texts;
}

SplitBar ComputeSplitBar(int64_t buyTotal, int64_t sellTotal, int width, const SplitBarMeasurer& measure) {
  SplitBar bar;
  const int w = width > 0 ? width : kOrderBookDefaultWidth;
  const double total = static_cast<double>(buyTotal) + static_cast<double>(sellTotal);
  if (total == 0) {
    bar.buyText = bar.sellText = "50.00%";
    bar.buyWidth = bar.sellWidth = w / 2;
    return bar;
  }
  const double buyShare = buyTotal / total;
  const double sellShare = sellTotal / total;
  bar.buyText.Format("%.2f%%", buyShare * 100);
  bar.sellText.Format("%.2f%%", sellShare * 100);
  const int buyTextWidth = measure ? measure(bar.buyText, true) : 0;
  const int sellTextWidth = measure ? measure(bar.sellText, false) : 0;
  // With w = 350 and a buy share of 0.05 the buy side has 17.5 px; if "5.00%" measures 40, buy
  // gets 40 and sell 310. Buy is tested first, so when both texts overflow only buy widens;
  // without a measurer both widths are 0 and the plain split applies.
  if (buyTextWidth > w * buyShare) {
    bar.buyWidth = buyTextWidth;
    bar.sellWidth = std::max(0, w - buyTextWidth);
  } else if (w * sellShare < sellTextWidth) {
    bar.sellWidth = sellTextWidth;
    bar.buyWidth = std::max(0, w - sellTextWidth);
  } else {
    // Both widths are truncated, so their sum can fall a pixel short of w.
    bar.buyWidth = static_cast<int>(w * buyShare);
    bar.sellWidth = static_cast<int>(w * sellShare);
  }
  return bar;
}
