/*
 * Paints the trade-distribution chart from the stored CTradeDistribution. SetData passes the six
 * amounts on in type order. DoPaint splits the control with LayoutTradeDistribute, then draws the
 * bars below and the ring above. All positions come from the geometry functions; here they become
 * GDI+ fills for the ring, and painter lines, fills and texts for the rest.
 */
#include "stockpage/TradeDistribute.h"

#include "platform/gdi/GdiPlus.h"
#include "stockpage/ChartPainter.h"
#include "ui/Theme.h"

void CTradeDistribute::SetData(double buyBig, double buyMiddle, double buySmall, double sellBig, double sellMiddle,
                               double sellSmall) {
  // The argument order must match TradeSliceType: buy big, middle, small, then sell big, middle,
  // small.
  m_data.SetData({buyBig, buyMiddle, buySmall, sellBig, sellMiddle, sellSmall});
}

void CTradeDistribute::DoPaint(HDC hDC, const RECT& rcPaint) {
  CControlUI::DoPaint(hDC, rcPaint);
  CChartPainter painter(hDC);
  if (!painter.BeginChart(rcPaint, m_rcItem)) return;
  const TradeDistributeLayout layout = LayoutTradeDistribute(m_rcItem);
  DrawBars(hDC, layout);
  DrawRing(hDC, layout);
}

void CTradeDistribute::DrawRing(HDC hDC, const TradeDistributeLayout& layout) {
  // A control too small for a ring gets no ring, labels or title.
  if (layout.nRadius <= 0) return;
  const RECT& square = layout.rcRingSquare;
  const int diameter = 2 * layout.nRadius;
  const std::vector<RingSliceGeometry> slices = LayoutRingSlices(m_data, layout);
  {
    Gdiplus::Graphics graphics(hDC);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    // Without slices (no total above 0), a full disc in the empty colour stands in for the ring.
    if (slices.empty()) {
      Gdiplus::SolidBrush empty{Gdiplus::Color(kEmptyRingColour)};
      graphics.FillEllipse(&empty, square.left, square.top, diameter, diameter);
    }
    for (const RingSliceGeometry& slice : slices) {
      Gdiplus::SolidBrush brush{Gdiplus::Color(TradeSliceColour(slice.nType))};
      // Each pie's sweep is shortened by the gap, leaving a thin space before the next slice.
      graphics.FillPie(&brush, square.left, square.top, diameter, diameter, static_cast<Gdiplus::REAL>(slice.dStart),
                       static_cast<Gdiplus::REAL>(slice.dFillSweep));
    }
    // A black disc of half the ring's diameter over the centre turns the pies into a ring.
    Gdiplus::SolidBrush hole{Gdiplus::Color(0xFF000000)};
    graphics.FillEllipse(&hole, layout.cx - layout.nRadius / 2, layout.cy - layout.nRadius / 2, layout.nRadius,
                         layout.nRadius);
  }
  CChartPainter painter(hDC);
  painter.UseFont(theTheme.m_fonts[0]);
  for (const RingSliceGeometry& slice : slices) {
    if (!slice.bLabel) continue;
    const COLORREF colour = ColourOfArgb(TradeSliceColour(slice.nType));
    painter.Line(slice.p1.x, slice.p1.y, slice.p2.x, slice.p2.y, colour);
    painter.Line(slice.p2.x, slice.p2.y, slice.lineEnd.x, slice.lineEnd.y, colour);
    const int width = painter.TextWidth(slice.text);
    // Right-side labels begin at nTextX and left-side ones end there, so the text grows away from
    // the ring.
    const int left = slice.bRightSide ? slice.nTextX : slice.nTextX - width;
    const RECT box{left, slice.nTextTop, left + width, slice.nTextTop + 20};
    painter.Text(slice.text, box, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP, colour);
  }
  // The title is centred in the ring's square, which puts it in the hole.
  painter.Text("成交分布", square, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kTitleColour);
}

void CTradeDistribute::DrawBars(HDC hDC, const TradeDistributeLayout& layout) {
  const TradeBarsGeometry bars = LayoutTradeBars(m_data, layout);
  CChartPainter painter(hDC);
  painter.UseFont(theTheme.m_fonts[1]);
  // Each group's base line takes the colour of its side's big-order slice.
  painter.Line(bars.nBuyLeft, bars.nBaseY, bars.nBuyRight, bars.nBaseY, ColourOfArgb(TradeSliceColour(SLICE_BUY_BIG)));
  painter.Line(bars.nSellLeft, bars.nBaseY, bars.nSellRight, bars.nBaseY,
               ColourOfArgb(TradeSliceColour(SLICE_SELL_BIG)));
  for (const TradeBarGeometry& bar : bars.bars) {
    const COLORREF colour = ColourOfArgb(TradeSliceColour(bar.nType));
    // A bar without height is not filled, but its caption and amount are still drawn.
    if (bar.rcBar.top < bar.rcBar.bottom) painter.Fill(bar.rcBar, colour);
    painter.Text(TradeSliceCaption(bar.nType), bar.rcCaption, DT_CENTER | DT_VCENTER | DT_SINGLELINE, colour);
    painter.Text(bar.value, bar.rcValue, DT_CENTER | DT_BOTTOM | DT_SINGLELINE, colour);
  }
}
