/*
 * Draws the finance page's five-year charts. CYearReportChart keeps the points, the scale
 * ComputeYearChartScale derives from them, and a plot rectangle taken from the padding. DoPaint
 * runs axes, title, legend and bars, then a hover tip, with the three subclasses supplying legend,
 * bars and tip lines. Mouse moves only record the position and invalidate, and the tip is worked
 * out during paint from the last position.
 */
#include "stockpage/ReportCharts.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/Format.h"
#include "platform/gdi/AfxDC.h"
#include "platform/gdi/GdiPlus.h"
#include "ui/Theme.h"

namespace {

int TextWidth(CDC& dc, const std::string& text) {
  return dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
}

int TextHeight(CDC& dc, const std::string& text) {
  return dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cy;
}

// Each dot makes its own antialiased GDI+ Graphics on the HDC; size is the diameter, centred on
// cx, cy.
void Dot(HDC hDC, int cx, int cy, int size, unsigned argb) {
  Gdiplus::Graphics graphics(hDC);
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  Gdiplus::SolidBrush brush{Gdiplus::Color(argb)};
  graphics.FillEllipse(&brush, cx - size / 2, cy - size / 2, size, size);
}

// A dot whose left edge is at x and whose centre is at height y.
void LegendDot(HDC hDC, int x, int y, unsigned argb) { Dot(hDC, x + 4, y + 4, 8, argb); }

// COLORREF keeps red in its low byte while a GDI+ Color takes 0xAARRGGBB; the result is fully
// opaque.
unsigned Argb(COLORREF colour) { return 0xFF000000u | SwapRedBlue(colour); }

}  // namespace

void DrawChartText(CDC& dc, const std::string& text, RECT rc, UINT format, COLORREF colour) {
  dc.SetTextColor(colour);
  // Single-line and no-prefix are always added, so an "&" is drawn as itself and the text never
  // wraps.
  dc.DrawText(text.c_str(), static_cast<int>(text.size()), &rc, format | DT_SINGLELINE | DT_NOPREFIX);
}

CYearReportChart::CYearReportChart(YearChartKind kind, const char* title) : m_kind(kind), m_title(title) {}

bool CYearReportChart::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (std::strcmp(pstrName, "yNum") == 0) {
    // The tick count is clamped to 0..100; a value that is not a number reads as 0 and leaves the
    // axis without ticks.
    m_nTicks = std::clamp(std::atoi(pstrValue), 0, 100);
    return true;
  }
  // A malformed padding returns false and leaves m_padding unchanged.
  if (std::strcmp(pstrName, "AxisPadding") == 0) return ParseAxisPadding(pstrValue, &m_padding);
  // The class fixes its title; the skin's is accepted and left aside.
  if (std::strcmp(pstrName, "title") == 0) return true;
  if (strcasecmp(pstrName, "showAxisTip") == 0) {
    // Only "true" (case-blind) enables the tip; any other value disables it.
    m_bTipEnabled = strcasecmp(pstrValue, "true") == 0;
    return true;
  }
  return CControlUI::SetAttribute(pstrName, pstrValue);
}

bool CYearReportChart::SetData(const std::vector<YearChartPoint>& points) {
  m_points = points;
  // The scale uses the tick count at this moment, so a later yNum takes effect only with the next
  // SetData.
  m_scale = ComputeYearChartScale(m_kind, m_points, m_nTicks);
  return true;
}

void CYearReportChart::UpdateGeometry() {
  m_rcFrame = m_rcItem;
  // Recomputed on every paint, so a resized control gets its plot at once; the frame is the whole
  // item.
  m_rcPlot = {m_rcItem.left + m_padding.left, m_rcItem.top + m_padding.top, m_rcItem.right - m_padding.right,
              m_rcItem.bottom - m_padding.bottom};
}

int CYearReportChart::SlotWidth() const {
  const int width = m_rcPlot.right - m_rcPlot.left;
  return m_points.empty() ? width : width / static_cast<int>(m_points.size());
}

int CYearReportChart::BarWidth() const {
  const double width = m_rcPlot.right - m_rcPlot.left;
  const double n = static_cast<double>(std::max<size_t>(m_points.size(), 1));
  if (m_kind == YearChartKind::TotalAssets) {
    // Total-assets slots hold two bars, each 0.8 * width / (2n), or 0.8 * width for one point; the
    // others one bar of 0.8 * width / n, all capped at 28 px. Width 500 with 5 points gives 80 and
    // 40, both capped to 28.
    return ToPixel(std::min(n == 1 ? width * 0.8 : 0.8 * width / (2 * n), 28.0));
  }
  return ToPixel(std::min(0.8 * width / n, 28.0));
}

int CYearReportChart::PointX(size_t i) const {
  const double width = m_rcPlot.right - m_rcPlot.left;
  const double slot = m_points.empty() ? width : width / static_cast<double>(m_points.size());
  // Each point sits in the middle of an equal slot: width 500, 5 points and i = 2 give left + 250.
  return ToPixel(m_rcPlot.left + (i + 0.5) * slot);
}

int CYearReportChart::RatioY(double ratio) const {
  return AxisY(ratio, m_scale.low, m_scale.high, m_rcPlot.bottom, m_rcPlot.bottom - m_rcPlot.top);
}

std::string CYearReportChart::YearText(size_t i) const {
  char text[16];
  // Only the year part of the key is shown.
  std::snprintf(text, sizeof text, "%04d", m_points[i].key / 10000);
  return text;
}

int CYearReportChart::HitPoint(POINT pt) const {
  // A point above or below the plot hits nothing; otherwise the first point within HoverHalfWidth
  // of the x wins.
  if (pt.y < m_rcPlot.top || pt.y > m_rcPlot.bottom) return -1;
  const int half = HoverHalfWidth();
  for (size_t i = 0; i < m_points.size(); ++i) {
    const int x = PointX(i);
    if (pt.x >= x - half && pt.x <= x + half) return static_cast<int>(i);
  }
  return -1;
}

void CYearReportChart::DoEvent(TEventUI& event) {
  const bool mouse = event.Type >= UIEVENT_MOUSEMOVE && event.Type <= UIEVENT_DBLCLICK;
  // With the mouse disabled, mouse events go to the parent, or to the base handler when there is
  // none.
  if (!IsMouseEnabled() && mouse) {
    if (m_pParent) {
      m_pParent->DoEvent(event);
    } else {
      CControlUI::DoEvent(event);
    }
    return;
  }
  if (event.Type == UIEVENT_MOUSEMOVE && m_bTipEnabled) {
    // A move to the same position is ignored, so it causes no repaint.
    if (event.ptMouse.x == m_lastMouse.x && event.ptMouse.y == m_lastMouse.y) return;
    m_lastMouse = event.ptMouse;
    const POINT& pt = event.ptMouse;
    const bool inside = pt.x >= m_rcPlot.left && pt.x < m_rcPlot.right && pt.y >= m_rcPlot.top && pt.y < m_rcPlot.bottom;
    // Repaints on every move inside the plot and once more on leaving it, which takes the tip
    // away.
    if (inside || m_bMouseInPlot) Invalidate();
    m_bMouseInPlot = inside;
    return;
  }
  if (event.Type == UIEVENT_MOUSELEAVE && m_bTipEnabled) {
    m_bMouseInPlot = false;
    Invalidate();
    return;
  }
  CControlUI::DoEvent(event);
}

void CYearReportChart::DrawAxes(CDC& dc, bool bottomLine) const {
  CPen pen(PS_SOLID, 1, kGridColour);
  CPen* oldPen = dc.SelectObject(&pen);
  dc.MoveTo(m_rcPlot.left, m_rcPlot.top);
  dc.LineTo(m_rcPlot.left, m_rcPlot.bottom);
  // The profit chart passes false and gets no bottom line.
  if (bottomLine) dc.LineTo(m_rcPlot.right, m_rcPlot.bottom);
  dc.SelectObject(oldPen);
  for (size_t i = 0; i < m_points.size(); ++i) {
    const int x = PointX(i);
    DrawChartText(dc, YearText(i), {x - 50, m_rcPlot.bottom + 5, x + 50, m_rcPlot.bottom + 25}, DT_CENTER | DT_TOP, kTextColour);
  }
  for (double tick : m_scale.ticks) {
    char text[48];
    // Ticks are ratios, shown as percents right-aligned left of the plot: 0.25 gives "25.00%".
    std::snprintf(text, sizeof text, "%.2f%%", tick * 100);
    const int y = RatioY(tick);
    DrawChartText(dc, text, {m_rcFrame.left, y - 10, m_rcPlot.left - 4, y + 10}, DT_RIGHT | DT_VCENTER, kTextColour);
  }
}

void CYearReportChart::DrawTitle(CDC& dc) const {
  const RECT band = {m_rcFrame.left + 20, m_rcFrame.top, m_rcFrame.right, m_rcPlot.top};
  DrawChartText(dc, m_title, band, DT_LEFT | DT_VCENTER, kTitleColour);
  // The unit text starts 10 px after the measured title.
  const RECT unit = {band.left + TextWidth(dc, m_title) + 10, band.top, band.right, band.bottom};
  DrawChartText(dc, "(单位:" + m_scale.unit + ")", unit, DT_LEFT | DT_VCENTER, kTitleColour);
}

void CYearReportChart::DrawRatioLine(HDC hDC, const std::vector<POINT>& points) const {
  if (points.empty()) return;
  CDC dc;
  dc.Attach(hDC);
  CPen pen(PS_SOLID, 1, kLineColour);
  CPen* oldPen = dc.SelectObject(&pen);
  // A single point gets its dot but no line.
  if (points.size() > 1) dc.Polyline(points.data(), static_cast<int>(points.size()));
  dc.SelectObject(oldPen);
  dc.Detach();
  // The dots are drawn with GDI+ on the raw HDC after the CDC has let it go.
  for (const POINT& p : points) Dot(hDC, p.x, p.y, 10, kDotArgb);
}

void CYearReportChart::DrawTip(CDC& dc, const std::vector<std::string>& lines, int boxLines) const {
  if (lines.empty()) return;
  const int lineHeight = TextHeight(dc, "Test");
  const int width = 100;
  const int height = boxLines * lineHeight;
  int x = m_lastMouse.x;
  int y = m_lastMouse.y;
  // The 100 px box is pushed left and up to stay inside the plot's right and bottom edges; top and
  // left are not checked.
  if (x + width > m_rcPlot.right) x = m_rcPlot.right - width;
  if (y + height > m_rcPlot.bottom) y = m_rcPlot.bottom - height;
  {
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    Gdiplus::SolidBrush brush{Gdiplus::Color(0x96646464u)};
    graphics.FillRectangle(&brush, x, y, width, height);
  }
  // Total assets always splits the box into four bands; the other charts into as many bands as
  // lines.
  const int band = height / static_cast<int>(m_kind == YearChartKind::TotalAssets ? 4 : lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    const int top = y + static_cast<int>(i) * band;
    DrawChartText(dc, lines[i], {x + 5, top, x + width, top + band}, DT_LEFT | DT_VCENTER, 0xFFFFFF);
  }
}

void CYearReportChart::DoPaint(HDC hDC, const RECT& rcPaint) {
  CControlUI::DoPaint(hDC, rcPaint);
  // Without points only the base painting happens: no axes, title or legend.
  if (m_points.empty()) return;
  UpdateGeometry();
  CDC dc;
  dc.Attach(hDC);
  // SaveDC and RestoreDC undo the background mode and font selection before the HDC is handed
  // back.
  const int savedDC = dc.SaveDC();
  dc.SetBkMode(TRANSPARENT);
  dc.SelectObject(&theTheme.m_fonts[0]);
  DrawAxes(dc, m_kind != YearChartKind::Profit);
  DrawTitle(dc);
  DrawLegend(dc, hDC);
  DrawBars(dc, hDC);
  if (IsTipShown()) {
    const int hit = HitPoint(m_lastMouse);
    if (hit >= 0) {
      const std::vector<std::string> lines = TipLines(static_cast<size_t>(hit));
      DrawTip(dc, lines, TipBoxLines(lines.size()));
    }
  }
  dc.RestoreDC(savedDC);
  dc.Detach();
}

// --- cash flow and profit ------------------------------------------------------------------------

namespace {

// The marker, the series name, the orange dot and "同比" of the cash-flow and profit legends.
void DrawChangeLegend(CDC& dc, HDC hDC, const RECT& plot, const RECT& frame, const std::string& series,
                      const std::string& title) {
  // The legend starts 100 px left of the plot's centre, its marker 16 px above the frame's bottom.
  const int x0 = plot.left + (plot.right - plot.left) / 2 - 100;
  const int markerTop = frame.bottom - 16;
  {
    Gdiplus::Graphics graphics(hDC);
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush red{Gdiplus::Color(0xFFFF3232u)};
    Gdiplus::SolidBrush green{Gdiplus::Color(0xFF3FC155u)};
    // GDI+ angles run clockwise from the x axis, so the pie from 270 degrees covers the right half
    // (red) and the one from 90 degrees the left half (green).
    graphics.FillPie(&red, x0, markerTop, 8, 8, 270.0f, 180.0f);
    graphics.FillPie(&green, x0, markerTop, 8, 8, 90.0f, 180.0f);
  }
  const int textTop = frame.bottom - TextHeight(dc, title) - 3;
  const int textX = x0 + 12;
  DrawChartText(dc, series, {textX, textTop, textX + 400, frame.bottom}, DT_LEFT | DT_TOP, 0xEBEBEB);
  const int dotX = textX + TextWidth(dc, series) + 5;
  LegendDot(hDC, dotX, markerTop, 0xFFE6A60Au);
  DrawChartText(dc, "同比", {dotX + 12, textTop, dotX + 200, frame.bottom}, DT_LEFT | DT_TOP, 0xEBEBEB);
}

}  // namespace

void CCashFlowControl::DrawLegend(CDC& dc, HDC hDC) const {
  DrawChangeLegend(dc, hDC, m_rcPlot, m_rcFrame, "现金流(" + m_scale.unit + ")", m_title);
}

void CCashFlowControl::DrawBars(CDC& dc, HDC hDC) const {
  const int w = BarWidth();
  const int height = m_rcPlot.bottom - m_rcPlot.top;
  std::vector<POINT> line;
  for (size_t i = 0; i < m_points.size(); ++i) {
    const int x = PointX(i);
    const double amount = m_points[i].amount;
    // A negative amount (or a chart without a positive one) has no bar above the axis.
    int top = m_scale.largest > 0 ? ToPixel(m_rcPlot.bottom - (height - 20) * amount / m_scale.largest) : m_rcPlot.bottom;
    // A negative amount would reach below the bottom; the clamp gives it zero height.
    top = std::clamp(top, static_cast<int>(m_rcPlot.top), static_cast<int>(m_rcPlot.bottom));
    dc.FillSolidRect(x - w / 2, top, w, m_rcPlot.bottom - top, kGreenColour);
    DrawChartText(dc, YearAmountText(amount, m_scale), {x - 100, m_rcFrame.top, x + 100, top}, DT_CENTER | DT_BOTTOM, kGreenColour);
    // The change line starts at point 1; point 0 has no change.
    if (i >= 1) line.push_back({x, RatioY(YearChangeRatio(m_points, i))});
  }
  DrawRatioLine(hDC, line);
}

std::vector<std::string> CCashFlowControl::TipLines(size_t i) const {
  std::vector<std::string> lines = {YearText(i) + "财年", "现金流:" + YearAmountText(m_points[i].amount, m_scale)};
  if (i >= 1) {
    char text[64];
    std::snprintf(text, sizeof text, "同比:%.2f%%", YearChangeRatio(m_points, i) * 100);
    lines.push_back(text);
  }
  return lines;
}

void CSelfProfitControl::DrawLegend(CDC& dc, HDC hDC) const {
  DrawChangeLegend(dc, hDC, m_rcPlot, m_rcFrame, "净利润(" + m_scale.unit + ")", m_title);
}

void CSelfProfitControl::DrawBars(CDC& dc, HDC hDC) const {
  const int w = BarWidth();
  // The band is 40 px shorter than the plot and its base 20 px above the bottom, leaving 20 px
  // above and below for labels; zero is where 0 falls between smallest and largest.
  const int band = m_rcPlot.bottom - m_rcPlot.top - 40;
  const int base = m_rcPlot.bottom - 20;
  const int zero = AxisY(0, m_scale.smallest, m_scale.largest, base, band);
  std::vector<POINT> line;
  for (size_t i = 0; i < m_points.size(); ++i) {
    const int x = PointX(i);
    const double amount = m_points[i].amount;
    const int y = AxisY(amount, m_scale.smallest, m_scale.largest, base, band);
    const std::string text = YearAmountText(amount, m_scale);
    // Screen y grows downwards, so a y below the zero row is a negative amount; its label goes
    // under the bar.
    if (y > zero) {  // a loss hangs below the zero line
      dc.FillSolidRect(x - w / 2, zero, w, y - zero, kRedColour);
      DrawChartText(dc, text, {x - 100, y, x + 100, m_rcFrame.bottom}, DT_CENTER | DT_TOP, kRedColour);
    } else {
      dc.FillSolidRect(x - w / 2, y, w, zero - y, kGreenColour);
      DrawChartText(dc, text, {x - 100, m_rcFrame.top, x + 100, y}, DT_CENTER | DT_BOTTOM, kGreenColour);
    }
    if (i >= 1) line.push_back({x, RatioY(YearChangeRatio(m_points, i))});
  }
  DrawRatioLine(hDC, line);
}

std::vector<std::string> CSelfProfitControl::TipLines(size_t i) const {
  std::vector<std::string> lines = {YearText(i) + "财年", "利润:" + YearAmountText(m_points[i].amount, m_scale)};
  if (i >= 1) {
    char text[64];
    std::snprintf(text, sizeof text, "同比:%.2f%%", YearChangeRatio(m_points, i) * 100);
    lines.push_back(text);
  }
  return lines;
}

// --- total assets --------------------------------------------------------------------------------

void CSelfTotalAssetControl::DrawLegend(CDC& dc, HDC hDC) const {
  const int top = m_rcFrame.bottom - 16;
  const int textTop = m_rcFrame.bottom - TextHeight(dc, m_title) - 3;
  // Entries start 150 px left of the plot's centre, never left of 0.
  int x = std::max(0, static_cast<int>(m_rcPlot.left + (m_rcPlot.right - m_rcPlot.left) / 2 - 150));
  const struct {
    unsigned argb;
    std::string text;
  } entries[] = {{Argb(kGreenColour), "总资产(" + m_scale.unit + ")"},
                 {Argb(kRedColour), "负债(" + m_scale.unit + ")"},
                 {kDotArgb, "负债率"}};
  for (const auto& entry : entries) {
    LegendDot(hDC, x, top, entry.argb);
    DrawChartText(dc, entry.text, {x + 12, textTop, x + 412, m_rcFrame.bottom}, DT_LEFT | DT_TOP, 0xEBEBEB);
    // The next entry begins after the 12 px dot, the text's width and a 10 px gap.
    x += 12 + TextWidth(dc, entry.text) + 10;
  }
}

void CSelfTotalAssetControl::DrawBars(CDC& dc, HDC hDC) const {
  const int w = BarWidth();
  const int height = m_rcPlot.bottom - m_rcPlot.top;
  auto barTop = [&](double value) {
    const int top =
        m_scale.largest > 0 ? ToPixel(m_rcPlot.bottom - (height - 20) * value / m_scale.largest) : m_rcPlot.bottom;
    return std::clamp(top, static_cast<int>(m_rcPlot.top), static_cast<int>(m_rcPlot.bottom));
  };
  std::vector<POINT> line;
  for (size_t i = 0; i < m_points.size(); ++i) {
    const int x = PointX(i);
    const int assetsTop = barTop(m_points[i].amount);
    const int debtTop = barTop(m_points[i].amount2);
    // The assets bar stands left of the point's x, 2 px narrower to leave a gap; the liabilities
    // bar stands to the right.
    dc.FillSolidRect(x - w, assetsTop, std::max(0, w - 2), m_rcPlot.bottom - assetsTop, kGreenColour);
    dc.FillSolidRect(x, debtTop, w, m_rcPlot.bottom - debtTop, kRedColour);
    DrawChartText(dc, YearAmountText(m_points[i].amount, m_scale), {x - w - 200, m_rcFrame.top, x - 2, assetsTop},
         DT_RIGHT | DT_BOTTOM, kGreenColour);
    DrawChartText(dc, YearAmountText(m_points[i].amount2, m_scale), {x, m_rcFrame.top, x + 200, debtTop}, DT_LEFT | DT_BOTTOM,
         kRedColour);
    // Unlike the change line, the debt-ratio line has a point for every year, the first included.
    line.push_back({x, RatioY(DebtRatio(m_points[i]))});
  }
  DrawRatioLine(hDC, line);
}

std::vector<std::string> CSelfTotalAssetControl::TipLines(size_t i) const {
  char ratio[64];
  std::snprintf(ratio, sizeof ratio, "负债率:%.2f%%", DebtRatio(m_points[i]) * 100);
  // Always four lines, matching the four tip bands that DrawTip uses for this chart.
  return {YearText(i) + "财年", "总资产:" + YearAmountText(m_points[i].amount, m_scale),
          "负债:" + YearAmountText(m_points[i].amount2, m_scale), ratio};
}
