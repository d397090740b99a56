#pragma once
// CTodayFundControl: the money-flow page's line chart of the day's fund values ("今日资金"). The
// values are scaled around a reference between a value grid of yNum lines; the time axis is the
// market's trading day as the time-share chart has it, each point one minute of it. UI thread only.
#include <vector>

#include "chart/TimeShareAxis.h"
#include "platform/dui/UIControl.h"
#include "stockpage/TodayFundScale.h"

class CTodayFundControl : public CControlUI {
 public:
  static constexpr COLORREF kTextColour = RGB(0xEB, 0xEB, 0xEB);
  static constexpr COLORREF kGridColour = RGB(0x25, 0x2D, 0x37);
  static constexpr COLORREF kLineColour = RGB(0xD3, 0xD0, 0x8B);

  LPCTSTR GetClass() const override { return "TodayFundControl"; }
  // "AxisPadding" (left, top, right, bottom) and "yNum", besides the base's attributes.
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;

  // The points in reply order and the value the scale centres on; the scale follows.
  void SetData(const std::vector<FundPoint>& points, double reference);
  // The session's minutes and the labels under them.
  void SetTimeAxis(const TimeShareAxis& axis) { m_axis = axis; }

  const std::vector<FundPoint>& GetPoints() const { return m_points; }
  double GetReference() const { return m_reference; }
  const FundScale& GetScale() const { return m_scale; }
  const TimeShareAxis& GetTimeAxis() const { return m_axis; }
  RECT GetPlotRect() const;
  // x of the i-th point: one minute of the session each, never right of the plot.
  int PointX(int index) const;

 private:
  void DrawGrid(HDC hDC);
  void DrawLine(HDC hDC);

  std::vector<FundPoint> m_points;
  double m_reference = 0;
  FundScale m_scale;
  RECT m_padding = {70, 10, 20, 20};
  int m_yNum = 5;
  TimeShareAxis m_axis;
};
