#pragma once
// The today-fund chart's numbers without its control: the day's fund points of a tick reply, the
// reference they centre on, the value scale with its grid and where a value or a point is drawn.
#include <cstdint>
#include <vector>

#include "net/ReplyRecords.h"

struct FundPoint {
  int64_t llTime = 0;  // seconds since 1970 UTC
  double dValue = 0;   // the fund value (m_dInTradE)
};

// The points of a tick reply in reply order; a value that is not a finite number counts as missing
// and its point is left out.
std::vector<FundPoint> FundPointsOfTicks(const TickReply& reply);
// (smallest + largest) / 2 of the values; 0 without points.
double FundReference(const std::vector<FundPoint>& points);

struct FundScale {
  double dUpper = 0;
  double dLower = 0;
  std::vector<double> grid;  // lowest first
};

// The scale of the points around the reference: the half range is the largest distance from the
// reference, at least a tenth of the reference and at least 100; the lower bound stops at 0. Grid
// values split the range in yNum - 1 steps (one value, the lower bound, for yNum 1; none below).
// false, and *scale untouched, without points.
bool ComputeFundScale(const std::vector<FundPoint>& points, double reference, int yNum, FundScale* scale);

// y of a value between top (the upper bound) and bottom (the lower bound); bottom when the scale has
// no range.
int FundValueY(double value, const FundScale& scale, int top, int bottom);
