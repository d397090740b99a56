#pragma once
// CTotalShareControlUI: the finance page's total share capital over its last reported dates, a line
// over a gradient-filled area, dates along the bottom and counts on the left in a unit chosen from the
// data. No tip. The scale is computed in SetData.
#include <map>

#include "platform/dui/UIControl.h"
#include "stockpage/ReportChartScale.h"

class CTotalShareControlUI : public CControlUI {
 public:
  LPCTSTR GetClass() const override { return "TotalShare"; }
  // AxisPadding (left,top,right,bottom) and yNum.
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;

  // Replaces the points (date key -> count); an empty map empties the chart. The caller invalidates.
  void SetData(const std::map<int, double>& points);
  const std::map<int, double>& GetData() const { return m_points; }
  const TotalShareScale& GetScale() const { return m_scale; }

 private:
  std::map<int, double> m_points;
  TotalShareScale m_scale;
  RECT m_padding = {70, 35, 35, 45};
  int m_nTicks = 3;
};
