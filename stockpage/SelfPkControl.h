#pragma once
// CSelfPkControl: the short-selling page's chart. Above, the short ratio of each settlement day as a
// line on its own scale; below, the uncovered short position as bars; on top a header with the
// values of the day under the mouse (the newest day when the mouse is elsewhere). UI thread only.
#include <vector>

#include "net/ShortStatRules.h"
#include "platform/dui/UIControl.h"
#include "stockpage/SelfPkScales.h"

class CChartPainter;

class CSelfPkControl : public CControlUI {
 public:
  static constexpr COLORREF kGridColour = RGB(0x25, 0x2D, 0x37);
  static constexpr COLORREF kTextColour = RGB(0xEB, 0xEB, 0xEB);
  static constexpr COLORREF kBarColour = RGB(0x36, 0x91, 0xFC);
  static constexpr COLORREF kLineColour = RGB(0xE6, 0xA6, 0x0A);

  LPCTSTR GetClass() const override { return "SelfPkUI"; }
  // "AxisPadding" (left, top, right, bottom), "TopYNum" and "DownYNum", besides the base's.
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void DoEvent(TEventUI& event) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;

  // The days, oldest first; the header shows the newest.
  void SetData(const std::vector<ShortStatPoint>& points);
  const std::vector<ShortStatPoint>& GetPoints() const { return m_points; }
  int GetHoverIndex() const { return m_hover; }
  // The layout and scales of the control's current rectangle and points.
  SelfPkLayout GetLayout() const { return LayoutSelfPk(m_rcItem, m_padding); }
  // The scales of the current rectangle and points, computed again only when either changed.
  const CSelfPkScales& GetScales();

 private:
  void DrawGrid(CChartPainter& painter, const SelfPkLayout& layout, const CSelfPkScales& scales);
  void DrawHeader(CChartPainter& painter);
  void DrawBars(CChartPainter& painter, const SelfPkLayout& layout, const CSelfPkScales& scales);
  void DrawRatioLine(CChartPainter& painter, const SelfPkLayout& layout, const CSelfPkScales& scales);

  std::vector<ShortStatPoint> m_points;
  int m_hover = -1;
  RECT m_padding = {60, 40, 30, 30};
  int m_topYNum = 7;
  int m_downYNum = 4;
  POINT m_lastMouse = {-1, -1};
  CSelfPkScales m_scales;
  RECT m_scalesRect = {0, 0, 0, 0};
  bool m_scalesValid = false;
};
