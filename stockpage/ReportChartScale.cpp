/*
 * Computes the scales of the five-year charts and the total-share chart, and their texts.
 * ComputeYearChartScale builds a ratio axis (debt ratio for total assets, year-on-year change
 * otherwise), the amount extent for the bars, and a dollar unit chosen by SetDollarUnit. AxisY
 * maps a value to a pixel row, guarding an axis without extent. Every number text goes through
 * FormatDouble, which writes non-finite values as 0 and texts longer than 63 bytes as "--".
 */
#include "stockpage/ReportChartScale.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Ticks from low to high, tickCount of them (one tick at low for a count of 1).
std::vector<double> Ticks(double low, double high, int tickCount) {
  std::vector<double> ticks;
  for (int k = 0; k < tickCount; ++k) {
    // A count of 0 or less gives no ticks; low -0.2, high 0.4 and count 4 give -0.2, 0, 0.2, 0.4.
    ticks.push_back(tickCount > 1 ? low + (high - low) * k / (tickCount - 1) : low);
  }
  return ticks;
}

// The dollar units from the largest down. The first threshold is always inclusive; `inclusive` makes
// the others so too; `smallest` is the unit taken below every threshold (the total-assets chart stops
// at 万美元).
void SetDollarUnit(YearChartScale& scale, double amount, bool inclusive, double smallest) {
  static const struct {
    double divisor;
    const char* name;
  } kUnits[] = {{100000000, "亿美元"}, {10000000, "千万美元"}, {1000000, "百万美元"}, {10000, "万美元"}, {1, "美元"}};
  for (const auto& unit : kUnits) {
    // Read as (first unit or inclusive) ? >= : >. Non-inclusive, exactly 10000000 misses 千万美元 and
    // takes 百万美元, since 10000000 > 1000000.
    const bool reached = unit.divisor == 100000000 || inclusive ? amount >= unit.divisor : amount > unit.divisor;
    // `smallest` ends the search: with 10000 an amount under every threshold still gets 万美元, never
    // 美元.
    if (reached || unit.divisor <= smallest) {
      scale.divisor = unit.divisor;
      scale.unit = unit.name;
      return;
    }
  }
}

}  // namespace

double YearChangeRatio(const std::vector<YearChartPoint>& points, size_t i) {
  if (i == 0 || i >= points.size()) return 0;
  const double a = points[i - 1].amount;
  const double b = points[i].amount;
  // The change is measured against |a|, so a rise out of a loss is positive: a = -200, b = 100
  // gives 300 / 200 = 1.5.
  if (std::fabs(a) >= 0.000001) return (b - a) / std::fabs(a);
  // With a previous amount near 0 the change is +1 when b exceeds a, else -1, equal amounts
  // included.
  return b > a ? 1 : -1;
}

double DebtRatio(const YearChartPoint& point) { return point.amount != 0 ? point.amount2 / point.amount : 0.0; }

YearChartScale ComputeYearChartScale(YearChartKind kind, const std::vector<YearChartPoint>& points, int tickCount) {
  YearChartScale scale;
  if (points.empty()) return scale;
  if (kind == YearChartKind::TotalAssets) {
    double ratio = 0;
    double largest = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      const double r = DebtRatio(points[i]);
      // The first point seeds both maxima, so a chart with only negative values keeps a negative
      // maximum.
      ratio = i == 0 ? r : std::max(ratio, r);
      const double larger = std::max(points[i].amount, points[i].amount2);
      largest = i == 0 ? larger : std::max(largest, larger);
    }
    // One point, or a largest ratio below 0.0001, gives a 0..1 axis.
    if (points.size() == 1 || ratio < 0.0001) ratio = 1;
    scale.low = 0;
    scale.high = ratio;
    scale.largest = largest;
    scale.ticks = Ticks(0, ratio, tickCount);
    // Non-inclusive thresholds, stopping at 万美元.
    SetDollarUnit(scale, largest, false, 10000);
    return scale;
  }
  // Change ratios from point 1 on.
  if (points.size() == 1) {
    scale.low = -1;
    scale.high = 1;
  } else {
    // Change ratios start at point 1; point 0 has none.
    scale.low = scale.high = YearChangeRatio(points, 1);
    for (size_t i = 2; i < points.size(); ++i) {
      scale.low = std::min(scale.low, YearChangeRatio(points, i));
      scale.high = std::max(scale.high, YearChangeRatio(points, i));
    }
  }
  scale.ticks = Ticks(scale.low, scale.high, tickCount);
  if (kind == YearChartKind::CashFlow) {
    // One point takes |amount|; several take the plain maximum, which can be negative, and then no
    // bar stands above the axis.
    double largest = points.size() == 1 ? std::fabs(points[0].amount) : points[0].amount;
    for (size_t i = 1; i < points.size(); ++i) largest = std::max(largest, points[i].amount);
    scale.largest = largest;
    SetDollarUnit(scale, largest, false, 1);
    return scale;
  }
  // Profit: a band from the smallest to the largest amount that always holds 0.
  double smallest;
  double largest;
  if (points.size() == 1) {
    smallest = -std::fabs(points[0].amount);
    largest = std::fabs(points[0].amount);
  } else {
    smallest = largest = points[0].amount;
    for (const YearChartPoint& p : points) {
      smallest = std::min(smallest, p.amount);
      largest = std::max(largest, p.amount);
    }
  }
  // Values within 0.0001 of zero are snapped so the band always holds 0: amounts 50 and 80 give
  // smallest 0, amounts -50 and -80 give largest 0, while 50 and -30 stay as they are.
  if (largest < 0.0001) largest = 0;
  if (smallest > 0.0001) smallest = 0;
  scale.smallest = smallest;
  scale.largest = largest;
  // The unit follows the larger magnitude, thresholds inclusive: a loss of 150000000 with a profit
  // of 20000000 picks 亿美元.
  SetDollarUnit(scale, std::max(std::fabs(smallest), std::fabs(largest)), true, 1);
  return scale;
}

std::string YearAmountText(double amount, const YearChartScale& scale) {
  // A divisor of 0 is treated as 1.
  return FormatDouble("%.2f", amount / (scale.divisor != 0 ? scale.divisor : 1));
}

int AxisY(double value, double low, double high, int bottom, int height) {
  const double extent = high - low;
  // A zero, tiny, NaN or infinite extent puts the value at the axis middle; otherwise bottom 300,
  // height 200, low 0, high 1 and value 0.25 give 300 - 50 = 250.
  if (!(std::fabs(extent) > 1e-12) || !std::isfinite(extent)) return ToPixel(bottom - height / 2.0);
  return ToPixel(bottom - (value - low) / extent * height);
}

TotalShareScale ComputeTotalShareScale(const std::map<int, double>& points, int tickCount) {
  TotalShareScale scale;
  if (points.empty()) return scale;
  double maximum = 0;
  for (const auto& [key, value] : points) {
    // Only finite values above 0 raise the maximum, so negatives and NaN are ignored.
    if (std::isfinite(value) && value > maximum) maximum = value;
  }
  // Without such a value the maximum is 1; otherwise it gets 10% headroom, e.g. 500000000 becomes
  // 550000000 and picks 亿股.
  maximum = std::fabs(maximum) < 0.0001 ? 1 : maximum * 1.1;
  scale.maximum = maximum;
  scale.ticks.clear();
  for (int k = 0; k < tickCount; ++k) scale.ticks.push_back(tickCount > 1 ? k * maximum / (tickCount - 1) : 0);
  if (maximum > 100000000) {
    scale.divisor = 100000000;
    scale.unit = "(单位:亿股)";
  } else if (maximum > 10000) {
    scale.divisor = 10000;
    scale.unit = "(单位:万股)";
  } else if (maximum > 1000) {
    scale.divisor = 1000;
    scale.unit = "(单位:千股)";
  } else {
    scale.divisor = 1;
    scale.unit = "(单位:股)";
  }
  return scale;
}

std::string ShareAxisText(double value, const TotalShareScale& scale) {
  if (scale.divisor == 100000000) return FormatDouble("%.2f亿", value / 100000000);
  if (scale.divisor == 10000) return FormatDouble("%.2f万", value / 10000);
  if (scale.divisor == 1000) return FormatDouble("%.2f千", value / 1000);
  return FormatDouble("%.0f", value);
}

std::string ShareDateText(int key) {
  char text[32];
  // key / 10000 % 100 keeps the year's last two digits.
  std::snprintf(text, sizeof text, "%02d-%02d-%02d", key / 10000 % 100, key % 10000 / 100, key % 100);
  return text;
}

std::string FormatDouble(const char* format, double value) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, format, std::isfinite(value) ? value : 0.0);
  // A number too long for any cell or tip (1e300 has 301 digits) is shown as missing, never cut to
  // its first digits, which would read as a different number.
  if (length < 0 || static_cast<size_t>(length) >= sizeof text) return "--";
  return text;
}

bool ParseAxisPadding(const char* text, RECT* rc) {
  long values[4];
  const char* p = text;
  for (int i = 0; i < 4; ++i) {
    char* end = nullptr;
    values[i] = std::strtol(p, &end, 10);
    // Fails when a number has no digits or the text ends before the fourth; the one character
    // after each of the first three numbers is skipped whatever it is, and anything may follow the
    // fourth.
    if (end == p || (i < 3 && *end == '\0')) return false;
    p = i < 3 ? end + 1 : end;
  }
  *rc = {static_cast<LONG>(values[0]), static_cast<LONG>(values[1]), static_cast<LONG>(values[2]),
         static_cast<LONG>(values[3])};
  return true;
}
