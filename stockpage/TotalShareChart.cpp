/*
 * Paints the total-share chart. SetData stores the date-keyed counts and computes the scale (unit,
 * maximum, tick values) from them with the yNum tick count; DoPaint draws from those two members
 * only. Painting wraps the HDC in a CDC whose state is saved and restored. It draws the title and
 * unit above the plot, the left and bottom axes, a date under each point and the tick labels. It
 * then fills the area under the line with a GDI+ gradient and draws the line over it.
 */
#include "stockpage/TotalShareChart.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/AfxDC.h"
#include "platform/gdi/GdiPlus.h"
#include "stockpage/ReportCharts.h"
#include "ui/Theme.h"

namespace {

constexpr COLORREF kTextColour = 0xB2A585;
constexpr COLORREF kGridColour = 0x372D25;
constexpr COLORREF kLineColour = 0x0AA6E6;

}  // namespace

bool CTotalShareControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (std::strcmp(pstrName, "AxisPadding") == 0) return ParseAxisPadding(pstrValue, &m_padding);
  if (std::strcmp(pstrName, "yNum") == 0) {
    // The count is clamped to 0..100, and text that is not a number gives 0 through atoi; it is
    // used only at the next SetData.
    m_nTicks = std::clamp(std::atoi(pstrValue), 0, 100);
    return true;
  }
  return CControlUI::SetAttribute(pstrName, pstrValue);
}

void CTotalShareControlUI::SetData(const std::map<int, double>& points) {
  m_points = points;
  m_scale = ComputeTotalShareScale(m_points, m_nTicks);
}

void CTotalShareControlUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  CControlUI::DoPaint(hDC, rcPaint);
  // The area polygon below reads points.front() and points.back(), so at least one point is
  // needed.
  if (m_points.empty()) return;
  const RECT item = m_rcItem;
  const RECT plot = {item.left + m_padding.left, item.top + m_padding.top, item.right - m_padding.right,
                     item.bottom - m_padding.bottom};
  const int width = plot.right - plot.left;
  const int height = plot.bottom - plot.top;
  const size_t n = m_points.size();
  // A zero maximum is taken as 1, so the y and tick positions below never divide by 0.
  const double maximum = m_scale.maximum != 0 ? m_scale.maximum : 1;

  CDC dc;
  dc.Attach(hDC);
  // The saved state is restored before Detach, so the caller's HDC gets its pen, font and
  // background mode back.
  const int savedDC = dc.SaveDC();
  dc.SetBkMode(TRANSPARENT);
  dc.SelectObject(&theTheme.m_fonts[0]);

  // Title and unit.
  const std::string title = "总股本";
  DrawChartText(dc, title, {item.left + 20, item.top, item.right, item.top + m_padding.top}, DT_LEFT | DT_VCENTER, 0xEBEBEB);
  const int titleWidth = dc.GetTextExtent(title.c_str(), static_cast<int>(title.size())).cx;
  // The title begins 20 pixels in from the left, and the unit follows 5 pixels after the title's
  // measured width.
  DrawChartText(dc, m_scale.unit, {item.left + 25 + titleWidth, item.top, item.right, item.top + m_padding.top},
       DT_LEFT | DT_VCENTER, 0xEBEBEB);

  // Axes, dates and counts.
  CPen grid(PS_SOLID, 1, kGridColour);
  CPen* oldPen = dc.SelectObject(&grid);
  dc.MoveTo(plot.left, plot.top);
  dc.LineTo(plot.left, plot.bottom);
  dc.LineTo(plot.right, plot.bottom);
  std::vector<POINT> points;
  size_t b = 0;
  for (const auto& [key, value] : m_points) {
    // Points are spread evenly in map order (ascending date key), not by the spacing of the dates;
    // e.g. 4 points over a 300-pixel plot sit at 0, 100, 200 and 300 from its left. A single point
    // sits at the left edge.
    const int x = n > 1 ? ToPixel(plot.left + static_cast<double>(b) * width / static_cast<double>(n - 1)) : plot.left;
    const int y = ToPixel(plot.bottom - height * value / maximum);
    points.push_back({x, y});
    // Each date label starts 30 pixels left of its point and may run to the control's right edge.
    DrawChartText(dc, ShareDateText(key), {x - 30, plot.bottom, item.right, item.bottom}, DT_LEFT | DT_VCENTER, kTextColour);
    ++b;
  }
  for (size_t k = 0; k < m_scale.ticks.size(); ++k) {
    const double tick = m_scale.ticks[k];
    // Each tick label box ends 15 pixels below its tick's row and is bottom-aligned, so the text
    // sits at the row; the first box ends at the plot bottom.
    const int bottom = k == 0 ? plot.bottom : ToPixel(plot.bottom - tick / maximum * height + 15);
    DrawChartText(dc, ShareAxisText(tick, m_scale), {item.left, item.top, plot.left, bottom}, DT_RIGHT | DT_BOTTOM, kTextColour);
  }

  // The area under the line, then the line.
  std::vector<Gdiplus::Point> area;
  area.emplace_back(points.front().x + 1, plot.bottom);
  for (const POINT& p : points) area.emplace_back(p.x, p.y);
  area.emplace_back(points.back().x, plot.bottom);
  // A plot without height skips the gradient, whose two ends would coincide.
  if (height > 0) {
    Gdiplus::Graphics graphics(hDC);
    const Gdiplus::Point top((plot.left + plot.right) / 2, plot.top);
    const Gdiplus::Point bottom((plot.left + plot.right) / 2, plot.bottom);
    Gdiplus::LinearGradientBrush brush(top, bottom, Gdiplus::Color(0x32E6A60Au), Gdiplus::Color(0xFF000000u));
    graphics.FillPolygon(&brush, area.data(), static_cast<INT>(area.size()), Gdiplus::FillModeAlternate);
  }
  CPen line(PS_SOLID, 1, kLineColour);
  dc.SelectObject(&line);
  // A lone point gets no line, only its date label and the fill.
  if (points.size() > 1) dc.Polyline(points.data(), static_cast<int>(points.size()));
  dc.SelectObject(oldPen);
  dc.RestoreDC(savedDC);
  dc.Detach();
}
