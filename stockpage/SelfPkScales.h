#pragma once
// The short-selling chart's numbers without its control: the areas of the ratio line and of the
// uncovered-short bars, their scales and grids, the date labels, the x of each day and which day the
// mouse is over.
#include <cstdint>
#include <vector>

#include "net/ShortStatRules.h"
#include "platform/win/WinTypes.h"

struct SelfPkLayout {
  RECT rcControl{};
  RECT rcPlot{};   // the control less the padding
  RECT rcUpper{};  // the ratio line: the top 60 % of the plot
  RECT rcLower{};  // the bars: below the upper area and a gap
};

constexpr int kSelfPkAreaGap = 15;

SelfPkLayout LayoutSelfPk(const RECT& rc, const RECT& padding);

class CSelfPkScales {
 public:
  // Everything from the points and the plot. Grids of fewer than two lines hold one value (none for
  // a count below 1).
  void Compute(const std::vector<ShortStatPoint>& points, const RECT& plot, int topYNum, int downYNum);

  int64_t MaxUncovered() const { return m_maxUncovered; }  // at least 100
  double MaxRatio() const { return m_maxRatio; }
  double MinRatio() const { return m_minRatio; }
  // The ratio range drawn: the points' own, or around their one value when they are all equal.
  double ScaleTop() const { return m_scaleTop; }
  double ScaleBottom() const { return m_scaleBottom; }
  const std::vector<double>& UpperGrid() const { return m_upperGrid; }
  const std::vector<int64_t>& LowerGrid() const { return m_lowerGrid; }
  double SlotWidth() const { return m_slotWidth; }
  double BarWidth() const { return m_barWidth; }
  const std::vector<int>& DateLabels() const { return m_dateLabels; }

  // The x of the first point of that date; 0 when no point has it.
  int XOfDate(int date) const;
  // The x of each point (XOfDate of its date), in point order.
  const std::vector<int>& PointXs() const { return m_xs; }
  // The point under x: within a pair of neighbouring points' xs, the nearer one, the later one when
  // x lies halfway; -1 with fewer than two points or outside every pair.
  int IndexAt(int x) const;

  // y of a ratio in the upper area and of a share count in the lower one.
  int RatioY(double ratio, const RECT& upper) const;
  int UncoveredY(double uncovered, const RECT& lower) const;

 private:
  int64_t m_maxUncovered = 100;
  double m_maxRatio = 0, m_minRatio = 0;
  double m_scaleTop = 0, m_scaleBottom = 0;
  std::vector<double> m_upperGrid;
  std::vector<int64_t> m_lowerGrid;
  double m_slotWidth = 0, m_barWidth = 0;
  std::vector<int> m_dateLabels;
  RECT m_plot{};
  std::vector<int> m_dates;  // of each point
  std::vector<int> m_xs;     // of each point
  bool m_xsAscending = true;
};

// "%04d-%02d-%02d" of a YYYYMMDD number.
CString FormatShortChartDate(int date);
