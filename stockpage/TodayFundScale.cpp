/*
 * Turns a tick reply's money-flow values into chart points and scales them. FundPointsOfTicks
 * pairs each finite value with its point's time, and FundReference gives the midpoint of the
 * values. ComputeFundScale builds a range around the reference with evenly spaced grid values, and
 * FundValueY maps a value into the pixel rows of that range.
 */
#include "stockpage/TodayFundScale.h"

#include <algorithm>
#include <cmath>

#include "stockpage/ChartPixel.h"

namespace {
constexpr double kMinHalfRange = 100;
constexpr double kReferenceShare = 0.1;
}  // namespace

std::vector<FundPoint> FundPointsOfTicks(const TickReply& reply) {
  std::vector<FundPoint> points;
  // Times and values come from parallel arrays; entries beyond the shorter one are ignored.
  const size_t count = std::min(reply.points.size(), reply.moneyFlow.size());
  points.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    if (!std::isfinite(reply.moneyFlow[i])) continue;
    points.push_back(FundPoint{reply.points[i].llTime, reply.moneyFlow[i]});
  }
  return points;
}

double FundReference(const std::vector<FundPoint>& points) {
  if (points.empty()) return 0;
  const auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                               [](const FundPoint& a, const FundPoint& b) { return a.dValue < b.dValue; });
  return (low->dValue + high->dValue) * 0.5;
}

bool ComputeFundScale(const std::vector<FundPoint>& points, double reference, int yNum, FundScale* scale) {
  if (points.empty() || !scale) return false;
  double upper = reference;
  double lower = reference;
  for (const FundPoint& point : points) {
    upper = std::max(upper, point.dValue);
    lower = std::min(lower, point.dValue);
  }
  // Example: reference 1000 and values from 950 to 1020 give a half range of 50, raised to 100 by
  // the tenth of the reference, so the scale runs from 900 to 1100.
  double half = std::max(std::fabs(upper - reference), std::fabs(lower - reference));
  half = std::max(half, reference * kReferenceShare);
  half = std::max(half, kMinHalfRange);
  scale->dUpper = reference + half;
  // Clamping at 0 can make the range uneven, and the reference then no longer lies in the middle
  // row.
  scale->dLower = std::max(reference - half, 0.0);
  scale->grid.clear();
  if (yNum == 1) scale->grid.push_back(scale->dLower);
  // The step is (upper - lower) / (yNum - 1); e.g. 900 to 1100 with yNum 5 gives 900, 950, 1000,
  // 1050, 1100.
  for (int j = 0; yNum > 1 && j < yNum; ++j) {
    scale->grid.push_back(scale->dLower + (scale->dUpper - scale->dLower) * j / (yNum - 1));
  }
  return true;
}

int FundValueY(double value, const FundScale& scale, int top, int bottom) {
  const double range = scale.dUpper - scale.dLower;
  // A zero or non-finite range, as in a default scale, puts every value on the bottom row instead
  // of dividing by it.
  if (!(range != 0) || !std::isfinite(range)) return bottom;
  // Values outside the scale land above top or below bottom; nothing clamps them.
  return ChartPixel(bottom - (value - scale.dLower) / range * (bottom - top));
}
