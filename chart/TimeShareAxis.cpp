/*
 * Works out the intraday time axis of each market, places a minute at an x position, formats a day
 * column's label and turns a tick reply's running totals into per-minute values. The chart takes
 * the axis and its nPoints first, then passes nPoints to TimeShareX as `points` for each minute it
 * draws.
 */
#include "chart/TimeShareAxis.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "common/Saturating.h"

namespace {

struct AxisRow {
  const char* label;
  int position;
};

}  // namespace

TimeShareAxis MakeTimeShareAxis(const StockCode& code, TimeShareView view) {
  // Positions are minute indexes from the open, and each table ends at nPoints - 1: US 390, HK
  // 331, A shares 241.
  static const AxisRow kUs[] = {{"9:30", 0}, {"11:30", 120}, {"13:30", 240}, {"15:30", 360}, {"16:00", 390}};
  static const AxisRow kHk[] = {{"9:30", 0}, {"10:30", 60}, {"12:00/13:00", 150}, {"14:30", 240}, {"16:00", 331}};
  static const AxisRow kCn[] = {{"9:30", 0}, {"10:30", 60}, {"11:30/13:00", 120}, {"14:00", 180}, {"15:00", 241}};
  const std::string_view prefix = code.view().substr(0, 2);
  const AxisRow* first = std::begin(kCn);
  const AxisRow* last = std::end(kCn);
  TimeShareAxis axis;
  axis.nPoints = 242;
  if (prefix == "US") {
    first = std::begin(kUs), last = std::end(kUs), axis.nPoints = 391;
  } else if (prefix == "HK") {
    first = std::begin(kHk), last = std::end(kHk), axis.nPoints = 332;
  }
  for (const AxisRow* row = first; row != last; ++row) {
    // The mini chart drops only the US row at 360, so its axis keeps four labels.
    if (view == TimeShareView::MiniChart && prefix == "US" && row->position == 360) continue;
    axis.labels.emplace_back(row->label);
    axis.positions.push_back(row->position);
  }
  return axis;
}

int TimeShareX(int index, int left, int right, int points) {
  if (points < 2) return left;
  // The product is taken in 64 bits so that a large index times the width cannot overflow int.
  // Example: index 120, left 0, right 780, points 391 gives 120 * 780 / 390 = 240.
  const int64_t x = left + static_cast<int64_t>(index) * (right - left) / (points - 1);
  return static_cast<int>(std::min<int64_t>(x, right));
}

std::string TimeShareDayLabel(int date) {
  const int year = date / 10000, month = date / 100 % 100, day = date % 100;
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return std::string();
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

void ConvertCumulativeToPerMinute(std::vector<TickPoint>& points) {
  // The walk runs from the end so that each point subtracts its predecessor while that one still
  // holds its running total.
  for (size_t i = points.size(); i-- > 1;) {
    points[i].llVolume = SaturatingSub(points[i].llVolume, points[i - 1].llVolume);
    points[i].dAmount -= points[i - 1].dAmount;
  }
}
