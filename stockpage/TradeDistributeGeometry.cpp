/*
 * Holds the arithmetic behind the trade-distribution chart. CTradeDistribution cleans and sums the
 * six amounts and sorts them largest first. LayoutTradeDistribute splits a control rectangle into
 * the ring and bar areas and sizes the ring. LayoutRingSlices walks the sorted slices in
 * kRingDrawOrder to give each its angles, percentage and leader line. LayoutTradeBars places two
 * groups of three bars scaled to the largest amount. SetData must run before the slices or bars
 * are laid out.
 */
#include "stockpage/TradeDistributeGeometry.h"

#include <algorithm>
#include <cmath>

#include "stockpage/ChartPixel.h"

namespace {

constexpr DWORD kSliceColours[SLICE_COUNT] = {0xFFF01C22, 0xFFFA5157, 0xFFFA3C3C, 0xFF09A06E, 0xFF0EBE37, 0xFF05C585};
constexpr double kSliceGap = 0.2;          // degrees left between two slices
constexpr double kMinLabelTotal = 0.0001;  // below it no slice has a meaningful share
constexpr double kPi = 3.1415927;
constexpr int kLeaderLength = 20;
constexpr int kLabelOffset = 30;
constexpr int kTextOffset = 35;

}  // namespace

// Types outside 0..5 get opaque white.
DWORD TradeSliceColour(int type) { return type >= 0 && type < SLICE_COUNT ? kSliceColours[type] : 0xFFFFFFFF; }

const char* TradeSliceCaption(int type) {
  // Both sides share the three captions; e.g. type 3 (sell big) gives 3 % 3 = 0, the big caption.
  switch (type % 3) {
    case 0: return "大单";
    case 1: return "中单";
    default: return "小单";
  }
}

void CTradeDistribution::SetData(const std::array<double, SLICE_COUNT>& values) {
  m_total = 0;
  m_largest = 0;
  m_slices.clear();
  for (int type = 0; type < SLICE_COUNT; ++type) {
    // The sum and the largest value use the cleaned amounts, so one NaN cannot spoil the total.
    m_values[type] = std::isfinite(values[type]) ? values[type] : 0;
    m_total += m_values[type];
    if (m_values[type] > m_largest) m_largest = m_values[type];
    m_slices.push_back(TradeSlice{type, m_values[type]});
  }
  std::stable_sort(m_slices.begin(), m_slices.end(),
                   [](const TradeSlice& a, const TradeSlice& b) { return a.dValue > b.dValue; });
}

TradeDistributeLayout LayoutTradeDistribute(const RECT& rc) {
  TradeDistributeLayout layout;
  layout.rcControl = rc;
  const int t = rc.top, b = rc.bottom, l = rc.left, r = rc.right;
  // The ring takes 70% of the height but leaves at least 60 pixels for the bars; e.g. top 0 and
  // bottom 300 give min(210, 240) = 210.
  layout.nSplit = std::min(t + static_cast<int>((b - t) * 0.7), b - 60);
  layout.rcRing = RECT{l, t, r, layout.nSplit};
  layout.rcBars = RECT{l, layout.nSplit, r, b};
  layout.cx = (l + r) / 2;
  layout.cy = (t + layout.nSplit) / 2;
  // The margin is an eighth of the ring area, at least 30. The diameter also keeps 90 pixels free
  // on each side for labels and never drops below 0; e.g. an area 210 high and 400 wide gives
  // margin 30, diameter min(150, 220) = 150 and radius 75.
  const int m = std::max((layout.nSplit - t) / 8, 30);
  const int diameter = std::max(0, std::min(layout.nSplit - t - 2 * m, r - l - 180));
  layout.nRadius = diameter / 2;
  layout.rcRingSquare = RECT{layout.cx - layout.nRadius, layout.cy - layout.nRadius, layout.cx + layout.nRadius,
                             layout.cy + layout.nRadius};
  return layout;
}

std::vector<RingSliceGeometry> LayoutRingSlices(const CTradeDistribution& data, const TradeDistributeLayout& layout) {
  std::vector<RingSliceGeometry> slices;
  const std::vector<TradeSlice>& entries = data.Slices();
  // Fewer than six sorted entries means SetData has not run.
  if (entries.size() < SLICE_COUNT || !(data.Total() > 0)) return slices;
  double start = 0;
  for (int index : kRingDrawOrder) {
    const TradeSlice& entry = entries[index];
    // A slice sweeps its share of 360 degrees; e.g. 30 of a total of 120 sweeps 90.
    const double sweep = entry.dValue / data.Total() * 360;
    RingSliceGeometry slice;
    slice.nType = entry.nType;
    slice.dStart = start;
    slice.dFillSweep = sweep - kSliceGap;
    // The same for every slice: only a total of at least 0.0001 gets percentages.
    slice.bLabel = data.Total() >= kMinLabelTotal;
    if (slice.bLabel) {
      slice.text.Format("%.2f%%", entry.dValue / data.Total() * 100);
      // The leader leaves the middle of the filled sweep. With y growing downward, angles run
      // clockwise, so a middle of 45 points right and down.
      const double mid = start + (sweep - kSliceGap) / 2;
      const double radians = mid * kPi / 180;
      const double c = std::cos(radians), s = std::sin(radians);
      slice.p1 = POINT{ChartPixel(layout.cx + layout.nRadius * c), ChartPixel(layout.cy + layout.nRadius * s)};
      slice.p2 = POINT{ChartPixel(slice.p1.x + kLeaderLength * c), ChartPixel(slice.p1.y + kLeaderLength * s)};
      // Angles below 90 or from 270 lie on the ring's right half; e.g. a slice from 0 sweeping 90
      // has its middle at 44.9 and goes right.
      slice.bRightSide = mid < 90 || mid >= 270;
      if (slice.bRightSide) {
        // The line ends 30 pixels beyond the ring's square, and the text starts 5 pixels further
        // out.
        slice.lineEnd = POINT{layout.rcRingSquare.right + kLabelOffset, slice.p2.y};
        slice.nTextX = layout.rcRingSquare.right + kTextOffset;
      } else {
        slice.lineEnd = POINT{layout.rcRingSquare.left - kLabelOffset, slice.p2.y};
        slice.nTextX = layout.rcRingSquare.left - kTextOffset;
      }
      // The 20-pixel text box drawn for the label is centred on the leader's end row.
      slice.nTextTop = slice.p2.y - 10;
    }
    slices.push_back(slice);
    // The start moves by the full sweep, so each slice's gap comes off its own end.
    start += sweep;
  }
  return slices;
}

TradeBarsGeometry LayoutTradeBars(const CTradeDistribution& data, const TradeDistributeLayout& layout) {
  TradeBarsGeometry out;
  const int l = layout.rcBars.left, r = layout.rcBars.right, b = layout.rcBars.bottom, split = layout.nSplit;
  // d is an eighth of the bar area, at least 20; bars rise from y0 and reach at most y1.
  const int d = std::max((b - split) / 8, 20);
  const int y0 = b - d;
  const int y1 = split + d;
  // The width is cut into 11 parts: 5 for the buy group, 1 as a gap, and the sell group from 6 to
  // the right edge. E.g. a width of 440 gives g 40, buy 0..200, sell 240..440, slot 66 and a bar
  // half-width of 25.
  const int g = (r - l) / 11;
  out.nBaseY = y0;
  out.nBuyLeft = l;
  out.nBuyRight = l + 5 * g;
  out.nSellLeft = l + 6 * g;
  out.nSellRight = r;
  const int slot = 5 * g / 3;
  const int half = std::min(slot, 50) / 2;
  for (int type = 0; type < SLICE_COUNT; ++type) {
    const int x0 = type < 3 ? out.nBuyLeft : out.nSellLeft;
    const int centre = x0 + slot / 2 + (type % 3) * slot;
    const double value = data.Value(type);
    // Heights are relative to the largest amount, so the largest bar reaches y1; when every amount
    // is 0, no bar has height.
    const double share = data.Largest() > 0 ? value / data.Largest() : 0;
    TradeBarGeometry bar;
    bar.nType = type;
    const int top = ChartPixel(y0 - share * (y0 - y1));
    bar.rcBar = RECT{centre - half, top, centre + half, y0};
    bar.rcCaption = RECT{centre - half - 10, y0 + 1, centre + half + 10, b};
    // The value box runs from the control's top down to the bar's top, and the text is
    // bottom-aligned against the bar.
    bar.rcValue = RECT{centre - half - 10, layout.rcControl.top, centre + half + 10, top};
    bar.value = FormatTradeBarValue(value);
    out.bars.push_back(bar);
  }
  return out;
}

CString FormatTradeBarValue(double value) {
  CString text;
  // The thresholds are strict: exactly 10000 shows as 10000.00 and 100000000 as 10000.0万.
  if (value > 100000000) {
    text.Format("%.1f亿", value / 100000000);
  } else if (value > 10000) {
    text.Format("%.1f万", value / 10000);
  } else {
    text.Format("%.2f", value);
  }
  return text;
}
