#pragma once
// The trade-distribution chart's numbers without its control: the six amounts (big, middle and small
// orders on the buy side, then on the sell side) sorted into ring slices, the split of the control
// into the ring and the bars, where each slice, label and bar goes, and the bar texts.
#include <array>
#include <vector>

#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

enum TradeSliceType {
  SLICE_BUY_BIG, SLICE_BUY_MIDDLE, SLICE_BUY_SMALL, SLICE_SELL_BIG, SLICE_SELL_MIDDLE, SLICE_SELL_SMALL, SLICE_COUNT
};

// ARGB colour of a type, used for its slice, bar and texts.
DWORD TradeSliceColour(int type);
// "大单", "中单" or "小单".
const char* TradeSliceCaption(int type);

struct TradeSlice {
  int nType = 0;
  double dValue = 0;
};

class CTradeDistribution {
 public:
  // Stores the six values in type order; a value that is not a finite number counts as 0.
  void SetData(const std::array<double, SLICE_COUNT>& values);
  double Value(int type) const { return type >= 0 && type < SLICE_COUNT ? m_values[type] : 0; }
  double Total() const { return m_total; }
  double Largest() const { return m_largest; }
  // Largest value first; equal values keep type order.
  const std::vector<TradeSlice>& Slices() const { return m_slices; }

 private:
  std::array<double, SLICE_COUNT> m_values{};
  double m_total = 0;
  double m_largest = 0;
  std::vector<TradeSlice> m_slices;
};

// The sorted entries are drawn largest, smallest, second largest, second smallest, third largest,
// third smallest.
constexpr int kRingDrawOrder[SLICE_COUNT] = {0, 5, 1, 4, 2, 3};

struct TradeDistributeLayout {
  RECT rcControl{};
  int nSplit = 0;    // the ring area above, the bar area below
  RECT rcRing{};     // upper part
  RECT rcBars{};     // lower part
  int cx = 0, cy = 0, nRadius = 0;
  RECT rcRingSquare{};
};

TradeDistributeLayout LayoutTradeDistribute(const RECT& rc);

// One slice as drawn, in drawing order.
struct RingSliceGeometry {
  int nType = 0;
  double dStart = 0;      // degrees, clockwise from the positive x axis
  double dFillSweep = 0;  // the sweep filled, 0.2 degree short of the slice's share
  bool bLabel = false;    // the total is large enough for a percentage
  CString text;           // "60.00%"
  POINT p1{}, p2{};       // the leader line out of the ring
  POINT lineEnd{};        // the horizontal line from p2 to beside the ring
  bool bRightSide = true; // the text starts at textX; otherwise it ends at textX
  int nTextX = 0;
  int nTextTop = 0;
};

// The slices of the ring in drawing order; none with fewer than six entries or without a total
// above 0 (the ring then shows empty).
std::vector<RingSliceGeometry> LayoutRingSlices(const CTradeDistribution& data, const TradeDistributeLayout& layout);

struct TradeBarGeometry {
  int nType = 0;
  RECT rcBar{};      // from its top down to the base line; no height while the largest value is 0
  RECT rcCaption{};  // under the base line
  RECT rcValue{};    // above the bar
  CString value;     // FormatTradeBarValue of the value
};

struct TradeBarsGeometry {
  int nBaseY = 0;
  int nBuyLeft = 0, nBuyRight = 0;    // the base lines under each group
  int nSellLeft = 0, nSellRight = 0;
  std::vector<TradeBarGeometry> bars;  // buy big, middle, small, then sell big, middle, small
};

TradeBarsGeometry LayoutTradeBars(const CTradeDistribution& data, const TradeDistributeLayout& layout);

// "%.1f亿" above 100000000, "%.1f万" above 10000, else "%.2f".
CString FormatTradeBarValue(double value);
