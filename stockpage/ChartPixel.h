#pragma once
// A computed coordinate of the self-drawn charts as a pixel: truncated like the casts it replaces,
// but a value that is not finite or lies far outside any screen never reaches the int conversion.
#include <cmath>

constexpr double kChartPixelLimit = 1000000;

inline int ChartPixel(double value) {
  if (std::isnan(value)) return 0;
  if (value > kChartPixelLimit) return static_cast<int>(kChartPixelLimit);
  if (value < -kChartPixelLimit) return static_cast<int>(-kChartPixelLimit);
  return static_cast<int>(value);
}
