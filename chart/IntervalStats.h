#pragma once
// The statistics of a selection of bars that the interval pop-up shows, and the texts of its cells.
#include <cstdint>
#include <vector>

#include "formula/KLineBar.h"
#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

struct IntervalStats {
  int64_t startTime = 0;
  int64_t endTime = 0;
  uint64_t totalVolume = 0;
  int64_t count = 0;
  double highest = 0;
  double lowest = 0;
  double lastClose = 0;
  double previousClose = 0;
  double change = 0;
  double changeRate = 0;
  double amplitude = 0;
};

// All zero for no bars. A previous close of 0 gives non-finite rates, printed as they come.
IntervalStats ComputeIntervalStats(double previousClose, const std::vector<KLineBar>& bars);

// One text cell of the pop-up's table: row 0..5, column 0 (left) or 1 (right); colour is an ARGB
// value (black, or the rise/fall colour of the value it shows). An empty text for the empty cell.
struct IntervalCell {
  CString text;
  DWORD colour;
};
IntervalCell IntervalCellText(const IntervalStats& s, int row, int column);
