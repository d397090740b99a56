/*
 * Draws the day's fund-value line chart. SetData stores the points and the reference and computes
 * the value scale from them using the yNum attribute; SetTimeAxis supplies the minute axis. On
 * paint, the plot rectangle is the item rectangle shrunk by AxisPadding. DrawGrid draws the top
 * and bottom borders, the time labels under the plot and the value labels to its left, and
 * DrawLine joins the points. Both map a point's index to x through the axis point count and a
 * value to y through the scale, so yNum must be set before SetData for the grid to use it.
 */
#include "stockpage/TodayFundControl.h"

#include <strings.h>

#include <algorithm>

#include "common/Format.h"
#include "stockpage/ChartPainter.h"
#include "ui/Theme.h"

namespace {
constexpr int kValueBoxHeight = 20;
constexpr int kValueTextGap = 2;
}  // namespace

bool CTodayFundControl::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (strcasecmp(pstrName, "AxisPadding") == 0) return dui::ParseRect(pstrValue, &m_padding);
  // A changed yNum takes effect only at the next SetData, which recomputes the scale.
  if (strcasecmp(pstrName, "yNum") == 0) return dui::ParseInt(pstrValue, &m_yNum);
  return CControlUI::SetAttribute(pstrName, pstrValue);
}

void CTodayFundControl::SetData(const std::vector<FundPoint>& points, double reference) {
  m_points = points;
  m_reference = reference;
  // Without points the scale is reset to a default FundScale with no grid and a zero range, which
  // FundValueY maps to the plot bottom.
  if (!ComputeFundScale(m_points, m_reference, m_yNum, &m_scale)) m_scale = FundScale();
}

RECT CTodayFundControl::GetPlotRect() const {
  return RECT{m_rcItem.left + m_padding.left, m_rcItem.top + m_padding.top, m_rcItem.right - m_padding.right,
              m_rcItem.bottom - m_padding.bottom};
}

int CTodayFundControl::PointX(int index) const {
  const RECT plot = GetPlotRect();
  // x depends only on the index and the axis point count, not on the point's own time, so a point
  // left out of the data shifts every later point one minute left.
  return TimeShareX(index, plot.left, plot.right, m_axis.nPoints);
}

void CTodayFundControl::DoPaint(HDC hDC, const RECT& rcPaint) {
  CControlUI::DoPaint(hDC, rcPaint);
  CChartPainter painter(hDC);
  // An empty chart shows neither grid nor labels, only what the base control paints.
  if (!painter.BeginChart(rcPaint, m_rcItem) || m_points.empty()) return;
  DrawGrid(hDC);
  DrawLine(hDC);
}

void CTodayFundControl::DrawGrid(HDC hDC) {
  CChartPainter painter(hDC);
  painter.UseFont(theTheme.m_fonts[0]);
  const RECT plot = GetPlotRect();
  painter.Line(plot.left, plot.top, plot.right, plot.top, kGridColour);
  painter.Line(plot.left, plot.bottom, plot.right, plot.bottom, kGridColour);

  // Labels and positions are paired by index; only as many as both vectors hold are drawn.
  const size_t labels = std::min(m_axis.labels.size(), m_axis.positions.size());
  for (size_t i = 0; i < labels; ++i) {
    const int x = PointX(m_axis.positions[i]);
    // Only the first and last labels get a vertical line, framing the session.
    if (i == 0 || i + 1 == labels) painter.Line(x, plot.top, x, plot.bottom, kGridColour);
    const CString text(m_axis.labels[i].c_str());
    const int width = painter.TextWidth(text);
    // The label box is centred on x and runs from the plot bottom to the control bottom.
    const RECT box{x - width / 2, plot.bottom, x - width / 2 + width, m_rcItem.bottom};
    painter.Text(text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kTextColour);
  }

  const std::vector<double>& grid = m_scale.grid;
  for (size_t j = 0; j < grid.size(); ++j) {
    const int y = FundValueY(grid[j], m_scale, plot.top, plot.bottom);
    // The first and last grid values are the lower and upper bounds, which fall on the bottom and
    // top borders already drawn, so only the inner values get their own line.
    if (j != 0 && j + 1 != grid.size()) painter.Line(plot.left, y, plot.right, y, kGridColour, true);
    // The lowest label's box ends at the plot bottom so it sits just above the border; every other
    // box is centred on its line, e.g. y = 100 gives a box from 90 to 110.
    const int top = j == 0 ? plot.bottom - kValueBoxHeight : y - kValueBoxHeight / 2;
    const RECT box{m_rcItem.left, top, plot.left - kValueTextGap, top + kValueBoxHeight};
    painter.Text(FormatAmountText(grid[j]), box, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, kTextColour);
  }
}

void CTodayFundControl::DrawLine(HDC hDC) {
  const RECT plot = GetPlotRect();
  std::vector<POINT> line;
  line.reserve(m_points.size());
  for (size_t i = 0; i < m_points.size(); ++i) {
    line.push_back(POINT{PointX(static_cast<int>(i)), FundValueY(m_points[i].dValue, m_scale, plot.top, plot.bottom)});
  }
  CChartPainter(hDC).Polyline(line.data(), static_cast<int>(line.size()), kLineColour);
}
