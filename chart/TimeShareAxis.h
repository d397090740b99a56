#pragma once
// What the intraday charts share: the time axis of a market's trading day, where a minute falls on
// it, and the turning of a tick reply's running totals into per-minute values. The time-share chart
// of the chart tab and the mini charts of the index panel both draw from it.
#include <string>
#include <vector>

#include "common/StockCode.h"
#include "net/RequestRecords.h"

struct TimeShareAxis {
  int nPoints = 0;                  // minute points of the session
  std::vector<std::string> labels;  // texts under the axis
  std::vector<int> positions;       // minute index of each label
};

// Which chart the axis is for: the mini chart leaves the US "15:30" label out.
enum class TimeShareView { Chart, MiniChart };

// The axis by the code's first two characters, compared case-sensitively: "US" 391 points, "HK"
// 332, anything else the A-share day of 242.
TimeShareAxis MakeTimeShareAxis(const StockCode& code, TimeShareView view);

// x of minute `index` in an area from left to right of an axis of `points` minutes, truncated and
// never right of `right`.
int TimeShareX(int index, int left, int right, int points);

// The label of a day column: "YYYY-MM-DD" of a date YYYYMMDD (TimeToDateNumber), "" for anything that
// is no date of the years 1..9999 (0 holds the points whose time is no date).
std::string TimeShareDayLabel(int date);

// The reply sends running totals of the day: from the last point down to the second, each volume
// and amount becomes the difference to the point before; the first keeps its values. Volumes stop at
// the limits of int64_t.
void ConvertCumulativeToPerMinute(std::vector<TickPoint>& points);
