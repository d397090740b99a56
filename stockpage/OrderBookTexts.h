#pragma once
// What the ten-level order book shows for one quote snapshot, computed without a window: the level
// texts, the height its rows need, and the split of the buy/sell bar. The bar's texts are measured
// through a measurer, which the page backs with its labels' fonts and tests with a fake.
#include <cstdint>
#include <functional>

#include "net/StockPanKou.h"
#include "platform/mfc/AfxString.h"

constexpr int kOrderBookLevels = 10;
constexpr int kOrderBookRowHeight = 20;   // every level row, and the bar
constexpr int kOrderBookDefaultWidth = 350;  // the bar's width before it has been laid out

// A level's volume (lots): "x.xx亿手" above 100000000, "x.x万手" above 10000000, "x.xx万手" above
// 10000, else "n手".
CString FormatLevelVolume(int32_t volume);

struct OrderBookTexts {
  CString buyPrice[kOrderBookLevels];
  CString buyNum[kOrderBookLevels];
  CString sellPrice[kOrderBookLevels];
  CString sellNum[kOrderBookLevels];
  // Sums of the level volumes, in 64 bits so that ten levels near the 32-bit limit cannot overflow.
  int64_t buyTotal = 0;
  int64_t sellTotal = 0;
  // Rows of the deeper side (a level with a volume or a price above 0 counts), at least 1, times
  // the row height, plus the bar.
  int height = 0;
};

OrderBookTexts BuildOrderBookTexts(const CStockPanKou& quote);

// The width of a text in one of the bar's labels (buySide: "BuyPer", else "SellPer").
using SplitBarMeasurer = std::function<int(const CString& text, bool buySide)>;

struct SplitBar {
  CString buyText;
  CString sellText;
  int buyWidth = 0;
  int sellWidth = 0;
};

// Splits width (0: the default width) between the buy and sell totals. With no volume at all both
// halves get "50.00%"; otherwise each share's text, and a text too wide for its share takes its own
// width, the other side the rest.
SplitBar ComputeSplitBar(int64_t buyTotal, int64_t sellTotal, int width, const SplitBarMeasurer& measure);
