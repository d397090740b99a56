#pragma once
// Scales of the finance page's charts without their controls: the five-year profit, cash-flow and
// total-assets charts (amounts in a US-dollar unit, a ratio axis) and the total-share chart (share
// counts over dates). Every division is guarded: an axis without extent puts its values in its
// middle, and nothing that is not finite becomes a pixel.
#include <map>
#include <string>
#include <vector>

#include "chart/ChartPaint.h"  // ToPixel, the charts' one conversion of a computed coordinate
#include "platform/win/WinTypes.h"

struct YearChartPoint {
  int key = 0;         // year * 10000 + month * 100 + day
  double amount = 0;   // net profit, operating cash flow, or total assets
  double amount2 = 0;  // liabilities (total-assets chart only)
};

enum class YearChartKind { CashFlow, Profit, TotalAssets };

struct YearChartScale {
  std::vector<double> ticks;  // ratio axis, bottom to top
  double low = 0;             // ratio axis bottom (0 for the debt ratio)
  double high = 0;            // ratio axis top
  double largest = 0;         // largest amount (cash flow, total assets: the bars' top)
  double smallest = 0;        // smallest amount (profit: the bars' band runs from it to largest)
  double divisor = 1;
  std::string unit;           // "亿美元" ... "美元"
};

// The change of point i against point i - 1 (i >= 1): (b - a) / |a|, or +1 / -1 when |a| < 0.000001.
double YearChangeRatio(const std::vector<YearChartPoint>& points, size_t i);
// Liabilities over assets; 0 when the assets are 0.
double DebtRatio(const YearChartPoint& point);
YearChartScale ComputeYearChartScale(YearChartKind kind, const std::vector<YearChartPoint>& points, int tickCount);
// "%.2f" of the amount over the unit's divisor.
std::string YearAmountText(double amount, const YearChartScale& scale);

// y of `value` on an axis from `low` (at `bottom`) to `high` (`height` pixels up); the middle of the
// axis when it has no extent; clamped to a range a pixel can hold.
int AxisY(double value, double low, double high, int bottom, int height);

struct TotalShareScale {
  std::vector<double> ticks;
  double maximum = 0;
  double divisor = 1;
  std::string unit = "(单位:股)";
};

TotalShareScale ComputeTotalShareScale(const std::map<int, double>& points, int tickCount);
// A count in the scale's unit: "%.2f亿", "%.2f万", "%.2f千" or "%.0f".
std::string ShareAxisText(double value, const TotalShareScale& scale);
// "%02d-%02d-%02d" of a date key (20230630 -> "23-06-30").
std::string ShareDateText(int key);

// "%..." of one number into a string (a number that is not finite is written as 0); "--" when the
// text would be longer than 63 bytes.
std::string FormatDouble(const char* format, double value);
// The charts' "AxisPadding": four integers separated by one character each ("70,35,20,45").
bool ParseAxisPadding(const char* text, RECT* rc);
