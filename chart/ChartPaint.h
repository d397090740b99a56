#pragma once
// Small drawing pieces the K-line and the time-share charts share.
#include <cstdint>
#include <ctime>
#include <functional>
#include <vector>

#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

class CDC;

// The charts' grid and frame lines, and their scale labels.
inline constexpr COLORREF kChartGridColour = RGB(0x25, 0x2D, 0x37);
inline constexpr COLORREF kChartLabelColour = RGB(0x85, 0xA5, 0xB2);

// Whether the pixel (x, y) lies in rc (right and bottom edges outside, as Windows counts them).
inline bool InRect(const RECT& rc, int x, int y) {
  return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

// A crosshair label: a 1-px #EBEBEB frame, filled #252D37 inside, the text centred in #EBEBEB.
void DrawChartLabelBox(CDC* dc, RECT rc, const CString& text);

// Black, or the rise/fall colour (ARGB) of a value against its base.
DWORD ChartColourAgainst(double value, double base);

// A pixel coordinate from a computed value: server numbers may be anything, so NaN and values far
// outside the chart are pinned before the conversion.
int ToPixel(double value);

// The calendar time of a bar or point time as the protocol's frame reads it (UTC+8, whatever this
// computer's zone); false for a time that is no date in years 1..9999 (MarketCalendarTime), which
// shows as "--".
bool ChartMarketTime(int64_t t, std::tm& out);

// One row of a crosshair data box: the label on the left in black, the value on the right in its
// colour (ARGB).
struct ChartDataRow {
  const char* label;
  CString value;
  DWORD colour;
};
// The width of a data box: 130 px, wider where a row's label and value would come closer than
// kDataBoxLabelGap (the values of long periods, "9145.92亿", fill a row in a wide CJK font), with the
// 5-px insets either side. width measures a text in the box's font.
constexpr int kDataBoxMinWidth = 130;
constexpr int kDataBoxLabelGap = 10;
int ChartDataBoxWidth(const std::vector<ChartDataRow>& rows, const std::function<int(const CString&)>& width);

// The box filled with translucent white (ARGB 0xC8FFFFFF) and the rows, 20 px each, 5 px in from
// both sides.
void DrawChartDataBox(CDC* dc, const RECT& box, const std::vector<ChartDataRow>& rows);
