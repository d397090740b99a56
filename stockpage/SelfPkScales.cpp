/*
 * Turns the short-selling points and a plot rectangle into what the chart draws with: LayoutSelfPk
 * splits the plot into a ratio area over a bar area, and Compute fills every scale, grid, width,
 * label and x at once. XOfDate, IndexAt, RatioY and UncoveredY only read what the last Compute
 * stored.
 */
#include "stockpage/SelfPkScales.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "stockpage/ChartPixel.h"

namespace {

constexpr int64_t kMinUncoveredScale = 100;
constexpr double kUpperShare = 0.6;
constexpr double kMaxBarWidth = 40;
constexpr double kBarShare = 0.8;
constexpr int kFewPointsForLabels = 7;
// A flat ratio line is drawn in the middle of a range this much of its value wide on either side
// (or this absolute amount for a ratio of 0).
constexpr double kFlatRangeShare = 0.1;
constexpr double kFlatRangeMin = 0.0001;

int64_t WholeShares(double value) {
  // NaN and infinity count as 0; other values are clamped inside int64_t's range and truncated, so
  // 12.7 becomes 12.
  if (!std::isfinite(value)) return 0;
  constexpr double kLimit = 9.2e18;
  return static_cast<int64_t>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

SelfPkLayout LayoutSelfPk(const RECT& rc, const RECT& padding) {
  SelfPkLayout layout;
  layout.rcControl = rc;
  layout.rcPlot = RECT{rc.left + padding.left, rc.top + padding.top, rc.right - padding.right, rc.bottom - padding.bottom};
  const RECT& plot = layout.rcPlot;
  // A plot 200 pixels high starting at 40 gives a ratio area of 40 to 160 and bars from 175.
  const int upperBottom = plot.top + static_cast<int>((plot.bottom - plot.top) * kUpperShare);
  layout.rcUpper = RECT{plot.left, plot.top, plot.right, upperBottom};
  layout.rcLower = RECT{plot.left, upperBottom + kSelfPkAreaGap, plot.right, plot.bottom};
  return layout;
}

void CSelfPkScales::Compute(const std::vector<ShortStatPoint>& points, const RECT& plot, int topYNum, int downYNum) {
  m_plot = plot;
  m_maxUncovered = 0;
  m_maxRatio = points.empty() ? 0 : points.front().dRatio;
  m_minRatio = m_maxRatio;
  for (const ShortStatPoint& point : points) {
    m_maxUncovered = std::max(m_maxUncovered, WholeShares(point.dUncovered));
    if (std::isfinite(point.dRatio)) {
      m_maxRatio = std::max(m_maxRatio, point.dRatio);
      m_minRatio = std::min(m_minRatio, point.dRatio);
    }
  }
  if (!std::isfinite(m_maxRatio) || !std::isfinite(m_minRatio)) m_maxRatio = m_minRatio = 0;
  m_maxUncovered = std::max(m_maxUncovered, kMinUncoveredScale);

  m_scaleBottom = m_minRatio;
  m_scaleTop = m_maxRatio;
  // All ratios equal: 0.05 gives half 0.005 and a range of 0.045 to 0.055; 0 takes the 0.0001
  // floor and gives 0 to 0.0002.
  if (!(m_scaleTop > m_scaleBottom)) {
    const double half = std::max(std::fabs(m_minRatio) * kFlatRangeShare, kFlatRangeMin);
    m_scaleBottom = m_minRatio >= 0 ? std::max(0.0, m_minRatio - half) : m_minRatio - half;
    m_scaleTop = m_scaleBottom + 2 * half;
  }
  m_upperGrid.clear();
  if (topYNum == 1) m_upperGrid.push_back(m_scaleBottom);
  for (int j = 0; topYNum > 1 && j < topYNum; ++j) {
    m_upperGrid.push_back(m_scaleBottom + j * (m_scaleTop - m_scaleBottom) / (topYNum - 1));
  }
  m_lowerGrid.clear();
  if (downYNum == 1) m_lowerGrid.push_back(0);
  if (downYNum > 1) {
    // Integer step: a maximum of 1000 with 4 lines gives 0, 333, 666, 999.
    const int64_t step = m_maxUncovered / (downYNum - 1);
    for (int j = 0; j < downYNum; ++j) m_lowerGrid.push_back(j * step);
  }

  const size_t count = points.size();
  m_slotWidth = count > 0 ? static_cast<double>(plot.right - plot.left) / static_cast<double>(count) : 0;
  // A 600-pixel plot with 20 points gives 30-pixel slots and 24-pixel bars; with 5 points the bars
  // stop at 40.
  m_barWidth = std::min(m_slotWidth * kBarShare, kMaxBarWidth);

  m_dateLabels.clear();
  if (count > 0 && count < static_cast<size_t>(kFewPointsForLabels)) {
    m_dateLabels.push_back(points.front().nDate);
    if (count >= 2) m_dateLabels.push_back(points.back().nDate);
  } else if (count > 0) {
    m_dateLabels = {points[0].nDate, points[count / 2].nDate, points[count - 1].nDate};
  }

  // Each point's x is that of the first point of its date, found once here, so that a mouse move
  // costs a search over these and not a walk of the points for each.
  m_dates.clear();
  m_xs.clear();
  std::unordered_map<int, int> firstOfDate;
  for (size_t i = 0; i < count; ++i) {
    const int date = points[i].nDate;
    // emplace keeps a date's first index, so a repeated date takes its first point's slot:
    // plot.left 60, 30-pixel slots and index 2 give 120 and x 135 before ChartPixel.
    const auto [it, added] = firstOfDate.emplace(date, static_cast<int>(i));
    const double left = ChartPixel(plot.left + it->second * m_slotWidth);
    m_dates.push_back(date);
    m_xs.push_back(ChartPixel(left + m_slotWidth / 2));
  }
  m_xsAscending = std::is_sorted(m_xs.begin(), m_xs.end());
}

int CSelfPkScales::XOfDate(int date) const {
  const auto it = std::find(m_dates.begin(), m_dates.end(), date);
  return it == m_dates.end() ? 0 : m_xs[static_cast<size_t>(it - m_dates.begin())];
}

int CSelfPkScales::IndexAt(int x) const {
  const size_t count = m_xs.size();
  if (count < 2) return -1;
  size_t pair = count;  // the first i with xs[i] <= x <= xs[i + 1]
  if (m_xsAscending) {
    // The pairs that hold x are consecutive; the first is the one before the first x at or past it.
    const auto next = std::lower_bound(m_xs.begin() + 1, m_xs.end(), x);
    // With xs 75, 105, 135 and x 100, next is 105 and the pair 0; 100 is nearer 105, giving 1,
    // halfway 90 also gives 1, and 85 gives 0.
    if (next != m_xs.end()) {
      const size_t i = static_cast<size_t>(next - m_xs.begin()) - 1;
      if (m_xs[i] <= x) pair = i;
    }
  } else {
    for (size_t i = 0; i + 1 < count; ++i) {
      if (m_xs[i] <= x && x <= m_xs[i + 1]) {
        pair = i;
        break;
      }
    }
  }
  if (pair == count) return -1;
  const int c = m_xs[pair], e = m_xs[pair + 1];
  return static_cast<int>(x - c < e - x ? pair : pair + 1);
}

int CSelfPkScales::RatioY(double ratio, const RECT& upper) const {
  const double range = m_scaleTop - m_scaleBottom;
  if (!(range > 0)) return upper.bottom;
  return ChartPixel(upper.bottom - (ratio - m_scaleBottom) / range * (upper.bottom - upper.top));
}

int CSelfPkScales::UncoveredY(double uncovered, const RECT& lower) const {
  const double value = static_cast<double>(WholeShares(uncovered));
  // MaxUncovered is at least 100, so the divisor is never zero.
  return ChartPixel(lower.bottom - value / static_cast<double>(m_maxUncovered) * (lower.bottom - lower.top));
}

CString FormatShortChartDate(int date) {
  CString text;
  text.Format("%04d-%02d-%02d", date / 10000, date % 10000 / 100, date % 100);
  return text;
}
