#pragma once
// The chart's small rules that need no window: comparing bar periods, the backward adjustment of a
// pushed quote, merging a page of bars into the bars held, the value-axis step, the texts of prices
// and amounts, and the hot keys of GuideConfig.ini. The engines and their tests share them.
#include <cstdint>
#include <map>
#include <vector>

#include "formula/KLineBar.h"
#include "net/ReplyRecords.h"
#include "net/StockPanKou.h"
#include "platform/mfc/AfxString.h"

// The sign of t1's period bucket against t2's for a KlinePeriod: -1 earlier, 0 the same, 1 later.
// Any period other than 1..9 compares equal.
int ComparePeriod(int64_t t1, int64_t t2, int period);

// One price moved forward over one ex-rights record, as the backward-adjusted series is built.
double AdjustPriceBackward(double price, const CorpActionRecord& action);
// The quote's last price, high, low and open moved over every record dated on or before the quote's
// local date, in date order. Later records leave it alone.
void AdjustQuoteBackward(CStockPanKou& quote, const CorpActionMap& actions);

// Merges a page of bars into the bars held, ordered by the full 64-bit time. Within the page a later
// bar replaces an earlier one of the same time. Where the page and the held bars share a time the
// held bar is kept, unless newerWins (a refresh of the latest page, whose bars are the fresher).
// Held bars take part only when there are two or more of them; a single held bar is the one a push
// made up before any reply came, and the reply's bars replace it.
void MergeBars(std::vector<KLineBar>& held, std::vector<KLineBar> page, bool newerWins);

// The step of a value axis: the smallest of 0.001, 0.005, 0.01, 0.02, 0.05 times 1, 10, 100 ... that
// is greater than span / 5. 0 when the span is not a positive finite number (nothing to label).
double ValueAxisStep(double span);

// "%.2f" from 1 up, "%.4f" below.
CString FormatChartPrice(double value);
// "%.2f亿" from 1e8, "%.2f万" from 10000, else "%.0f".
CString FormatChartAmount(double value);
// The value labels of a formula pane and its crosshair: "%.2f" below 100, "%.0f" below 10000,
// "%.2f亿" of v / 1e8 above 1e8, "%.0f万" of v / 10000 above 10000, and no text at exactly 10000.
CString FormatPaneValue(double value);

// The chart's hot keys, read from GuideConfig.ini at every call (the user may change them while the
// chart is open).
struct ChartKeys {
  UINT small = 40;  // [Key] Small, zoom out
  UINT big = 38;    // [Key] Big, zoom in
  UINT left = 37;   // [Key] Left
  UINT right = 39;  // [Key] Right
};
ChartKeys ReadChartKeys();

// GDI colour of an ARGB value (its red, green and blue bytes).
COLORREF ArgbToColorRef(DWORD argb);
// The rise colour (ARGB) by the red/green setting; the fall colour is the other one.
DWORD ChartRiseColor();
DWORD ChartFallColor();
