#pragma once
// The finance page's five-year charts: one bar group per annual report with its amount in a US-dollar
// unit, a ratio line on its own axis, title, legend and, with showAxisTip="true", a tip with the
// year's figures while the mouse rests on a bar. CCashFlowControl (operating cash flow and its change),
// CSelfProfitControl (net profit, losses hanging below a zero line) and CSelfTotalAssetControl (assets
// and liabilities side by side, the debt ratio). The scale is computed in SetData, never on a paint.
#include <string>
#include <vector>

#include "platform/dui/UIControl.h"
#include "stockpage/ReportChartScale.h"

class CDC;

// One line of chart text in the rectangle (DrawText with the format, single line), in the colour.
void DrawChartText(CDC& dc, const std::string& text, RECT rc, UINT format, COLORREF colour);

class CYearReportChart : public CControlUI {
 public:
  // Skin attributes: yNum (ticks of the ratio axis), AxisPadding (left,top,right,bottom),
  // showAxisTip (true shows the tip).
  bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
  void DoEvent(TEventUI& event) override;
  void DoPaint(HDC hDC, const RECT& rcPaint) override;

  // Copies the points (in column order, left to right) and recomputes the scale; the caller
  // invalidates the control.
  bool SetData(const std::vector<YearChartPoint>& points);
  const std::vector<YearChartPoint>& GetData() const { return m_points; }
  const YearChartScale& GetScale() const { return m_scale; }
  const RECT& GetPlotRect() const { return m_rcPlot; }
  bool IsTipShown() const { return m_bTipEnabled && m_bMouseInPlot; }
  // The point whose bars hold the position (window coordinates); -1 for none.
  int HitPoint(POINT pt) const;
  // Centre of point i on the plot laid out for the control's current rectangle.
  int PointX(size_t i) const;

 protected:
  explicit CYearReportChart(YearChartKind kind, const char* title);

  void UpdateGeometry();
  int SlotWidth() const;
  int BarWidth() const;
  // How far either side of the centre the hover column reaches.
  virtual int HoverHalfWidth() const { return BarWidth() / 2; }
  void DrawAxes(CDC& dc, bool bottomLine) const;
  void DrawTitle(CDC& dc) const;
  void DrawTip(CDC& dc, const std::vector<std::string>& lines, int boxLines) const;
  void DrawRatioLine(HDC hDC, const std::vector<POINT>& points) const;
  int RatioY(double ratio) const;
  std::string YearText(size_t i) const;

  virtual void DrawLegend(CDC& dc, HDC hDC) const = 0;
  virtual void DrawBars(CDC& dc, HDC hDC) const = 0;
  virtual std::vector<std::string> TipLines(size_t i) const = 0;
  virtual int TipBoxLines(size_t lineCount) const { return static_cast<int>(lineCount) + 1; }

  YearChartKind m_kind;
  std::string m_title;
  std::vector<YearChartPoint> m_points;
  YearChartScale m_scale;
  RECT m_padding = {70, 35, 20, 45};
  RECT m_rcPlot = {0, 0, 0, 0};
  RECT m_rcFrame = {0, 0, 0, 0};
  bool m_bMouseInPlot = false;
  POINT m_lastMouse = {-1, -1};
  bool m_bTipEnabled = false;
  int m_nTicks = 5;

  static constexpr COLORREF kTextColour = 0xB2A585;
  static constexpr COLORREF kTitleColour = 0xEBEBEB;
  static constexpr COLORREF kGridColour = 0x372D25;
  static constexpr COLORREF kLineColour = 0x0AA6E6;
  static constexpr COLORREF kRedColour = 0x3232FF;
  static constexpr COLORREF kGreenColour = 0x55C13F;
  static constexpr unsigned kDotArgb = 0xFFE6A60A;
};

class CCashFlowControl : public CYearReportChart {
 public:
  CCashFlowControl() : CYearReportChart(YearChartKind::CashFlow, "近五年现金流") {}
  LPCTSTR GetClass() const override { return "SelfCashFlow"; }

 protected:
  void DrawLegend(CDC& dc, HDC hDC) const override;
  void DrawBars(CDC& dc, HDC hDC) const override;
  std::vector<std::string> TipLines(size_t i) const override;
};

class CSelfProfitControl : public CYearReportChart {
 public:
  CSelfProfitControl() : CYearReportChart(YearChartKind::Profit, "近五年利润表") {}
  LPCTSTR GetClass() const override { return "SelfProfitControl"; }

 protected:
  void DrawLegend(CDC& dc, HDC hDC) const override;
  void DrawBars(CDC& dc, HDC hDC) const override;
  std::vector<std::string> TipLines(size_t i) const override;
};

class CSelfTotalAssetControl : public CYearReportChart {
 public:
  CSelfTotalAssetControl() : CYearReportChart(YearChartKind::TotalAssets, "近五年总资产") {}
  LPCTSTR GetClass() const override { return "SelfTotalAssetControl"; }

 protected:
  int HoverHalfWidth() const override { return BarWidth(); }
  void DrawLegend(CDC& dc, HDC hDC) const override;
  void DrawBars(CDC& dc, HDC hDC) const override;
  std::vector<std::string> TipLines(size_t i) const override;
  int TipBoxLines(size_t) const override { return 5; }
};
