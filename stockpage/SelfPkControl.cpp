/*
 * Draws the short-selling chart from the points given to SetData: DoPaint draws the frame and axis
 * labels, the header, the bars and then the ratio line over them. Every position comes from
 * LayoutSelfPk and the CSelfPkScales that GetScales caches, computing it again after SetData, a
 * changed attribute or a moved control. Mouse moves over the plot set m_hover through IndexAt;
 * leaving the control clears it, and the header then shows the newest point.
 */
#include "stockpage/SelfPkControl.h"

#include <strings.h>

#include "net/TradeListRules.h"
#include "stockpage/ChartPainter.h"
#include "stockpage/ChartPixel.h"
#include "ui/Theme.h"

namespace {
constexpr int kHeaderIndent = 20;
constexpr int kHeaderGap = 30;
constexpr int kValueBoxHalf = 10;
}  // namespace

bool CSelfPkControl::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  bool ok = false;
  if (strcasecmp(pstrName, "AxisPadding") == 0) {
    ok = dui::ParseRect(pstrValue, &m_padding);
  } else if (strcasecmp(pstrName, "TopYNum") == 0) {
    ok = dui::ParseInt(pstrValue, &m_topYNum);
  } else if (strcasecmp(pstrName, "DownYNum") == 0) {
    ok = dui::ParseInt(pstrValue, &m_downYNum);
  } else {
    return CControlUI::SetAttribute(pstrName, pstrValue);
  }
  // Reached even when parsing failed, so the next GetScales recomputes; names handed to the base
  // return earlier and keep the cache.
  m_scalesValid = false;
  return ok;
}

void CSelfPkControl::SetData(const std::vector<ShortStatPoint>& points) {
  m_points = points;
  // Starts on the newest day so the header shows it before any mouse move; -1 for no points.
  m_hover = m_points.empty() ? -1 : static_cast<int>(m_points.size()) - 1;
  m_scalesValid = false;
}

const CSelfPkScales& CSelfPkControl::GetScales() {
  const RECT& rc = m_rcItem;
  const bool moved = rc.left != m_scalesRect.left || rc.top != m_scalesRect.top || rc.right != m_scalesRect.right ||
                     rc.bottom != m_scalesRect.bottom;
  if (!m_scalesValid || moved) {
    m_scales.Compute(m_points, GetLayout().rcPlot, m_topYNum, m_downYNum);
    m_scalesRect = rc;
    m_scalesValid = true;
  }
  return m_scales;
}

void CSelfPkControl::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_MOUSEMOVE) {
    if (event.ptMouse.x == m_lastMouse.x && event.ptMouse.y == m_lastMouse.y) return;
    m_lastMouse = event.ptMouse;
    // Outside the plot the hover stays as it was; inside, IndexAt gives -1 left of the first x or
    // right of the last, and the header then shows the newest day.
    if (dui::RectContains(GetLayout().rcPlot, event.ptMouse)) m_hover = GetScales().IndexAt(event.ptMouse.x);
    Invalidate();
    return;
  }
  if (event.Type == UIEVENT_MOUSELEAVE) {
    m_hover = -1;
    Invalidate();
    return;
  }
  CControlUI::DoEvent(event);
}

void CSelfPkControl::DoPaint(HDC hDC, const RECT& rcPaint) {
  CControlUI::DoPaint(hDC, rcPaint);
  CChartPainter painter(hDC);
  // With no points only the base's background is drawn and GetScales is not reached.
  if (!painter.BeginChart(rcPaint, m_rcItem) || m_points.empty()) return;
  const SelfPkLayout layout = GetLayout();
  const CSelfPkScales& scales = GetScales();
  DrawGrid(painter, layout, scales);
  DrawHeader(painter);
  DrawBars(painter, layout, scales);
  DrawRatioLine(painter, layout, scales);
}

void CSelfPkControl::DrawGrid(CChartPainter& painter, const SelfPkLayout& layout, const CSelfPkScales& scales) {
  const RECT& plot = layout.rcPlot;
  const RECT& control = layout.rcControl;
  painter.Line(plot.left, plot.top, plot.right, plot.top, kGridColour);
  painter.Line(plot.right, plot.top, plot.right, plot.bottom, kGridColour);
  painter.Line(plot.right, plot.bottom, plot.left, plot.bottom, kGridColour);
  painter.Line(plot.left, plot.bottom, plot.left, plot.top, kGridColour);

  painter.UseFont(theTheme.m_fonts[0]);
  for (int date : scales.DateLabels()) {
    const CString text = FormatShortChartDate(date);
    // The box starts half the text's width left of the date's x, so DT_LEFT centres the label
    // under that x.
    const RECT box{scales.XOfDate(date) - painter.TextWidth(text) / 2, plot.bottom, control.right, control.bottom};
    painter.Text(text, box, DT_LEFT | DT_VCENTER | DT_SINGLELINE, kTextColour);
  }

  const std::vector<int64_t>& lower = scales.LowerGrid();
  // First and last values are skipped: DownYNum 4 with a maximum of 1000 gives 0, 333, 666, 999,
  // so only 333 and 666 get a label and line, and 0 lies on the frame's bottom.
  for (size_t j = 1; j + 1 < lower.size(); ++j) {
    const int y = scales.UncoveredY(static_cast<double>(lower[j]), layout.rcLower);
    const RECT box{control.left, y - kValueBoxHalf, plot.left - 1, y + kValueBoxHalf};
    painter.Text(FormatTradeVolume(static_cast<double>(lower[j])), box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE,
                 kTextColour);
    painter.Line(plot.left, y, plot.right, y, kGridColour, true);
  }

  const std::vector<double>& upper = scales.UpperGrid();
  for (size_t j = 0; j < upper.size(); ++j) {
    const int y = scales.RatioY(upper[j], layout.rcUpper);
    CString text;
    text.Format("%.2f%%", upper[j] * 100);
    const RECT box{control.left, y - kValueBoxHalf, plot.left, y + kValueBoxHalf};
    painter.Text(text, box, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, kTextColour);
    // The last value is ScaleTop, which maps to rcUpper.top, the plot's top frame line, so only
    // its label is drawn; a ratio of 0.1234 reads 12.34%.
    if (j + 1 < upper.size()) painter.Line(plot.left, y, plot.right, y, kGridColour, true);
  }
}

void CSelfPkControl::DrawHeader(CChartPainter& painter) {
  // -1 after a mouse leave or an IndexAt miss stands for the newest point; the range check also
  // covers an empty list.
  const int index = m_hover >= 0 ? m_hover : static_cast<int>(m_points.size()) - 1;
  if (index < 0 || index >= static_cast<int>(m_points.size())) return;
  const ShortStatPoint& point = m_points[static_cast<size_t>(index)];
  painter.UseFont(theTheme.m_fonts[2]);
  CString ratio;
  ratio.Format("%.2f%%", point.dRatio * 100);
  const struct {
    CString text;
    COLORREF colour;
    int gapBefore;
  } parts[] = {{"未平空单： ", kTextColour, 0},
               {FormatTradeVolume(point.dUncovered), kBarColour, 0},
               {"持空占比： ", kTextColour, kHeaderGap},
               {ratio, kLineColour, 0}};
  int x = m_rcItem.left + kHeaderIndent;
  for (const auto& part : parts) {
    x += part.gapBefore;
    const RECT box{x, m_rcItem.top, m_rcItem.right, m_rcItem.top + m_padding.top};
    painter.Text(part.text, box, DT_LEFT | DT_VCENTER | DT_SINGLELINE, part.colour);
    x += painter.TextWidth(part.text);
  }
}

void CSelfPkControl::DrawBars(CChartPainter& painter, const SelfPkLayout& layout, const CSelfPkScales& scales) {
  const std::vector<int>& xs = scales.PointXs();
  const double half = scales.BarWidth() / 2;
  for (size_t i = 0; i < m_points.size() && i < xs.size(); ++i) {
    const RECT bar{ChartPixel(xs[i] - half), scales.UncoveredY(m_points[i].dUncovered, layout.rcLower),
                   ChartPixel(xs[i] + half), layout.rcLower.bottom};
    // A zero count gives a zero-height rectangle and a negative one puts top below bottom; both
    // are skipped, as are bars whose ChartPixel edges meet.
    if (bar.top < bar.bottom && bar.left < bar.right) painter.Fill(bar, kBarColour);
  }
}

void CSelfPkControl::DrawRatioLine(CChartPainter& painter, const SelfPkLayout& layout, const CSelfPkScales& scales) {
  const std::vector<int>& xs = scales.PointXs();
  std::vector<POINT> line;
  line.reserve(m_points.size());
  for (size_t i = 0; i < m_points.size() && i < xs.size(); ++i) {
    // One vertex per point; points of the same date share an x, so the line runs straight up or
    // down there.
    line.push_back(POINT{xs[i], scales.RatioY(m_points[i].dRatio, layout.rcUpper)});
  }
  painter.Polyline(line.data(), static_cast<int>(line.size()), kLineColour);
}
