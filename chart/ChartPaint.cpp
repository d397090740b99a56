/*
 * Paint helpers shared by the chart engines: a framed crosshair label, the rise/fall colour of a
 * value, pixel pinning, the market calendar time and the crosshair data box. ChartDataBoxWidth
 * measures the rows through the caller's font callback, and DrawChartDataBox then paints those
 * same rows, so both calls must get the same table.
 */
#include "chart/ChartPaint.h"

#include <algorithm>
#include <cmath>


#include "chart/ChartRules.h"
#include "common/DateTime.h"
#include "common/Format.h"
#include "platform/gdi/AfxDC.h"
#include "platform/gdi/AfxGdi.h"
#include "platform/gdi/GdiPlus.h"

void DrawChartLabelBox(CDC* dc, RECT rc, const CString& text) {
  constexpr COLORREF kFrame = RGB(0xEB, 0xEB, 0xEB);
  constexpr COLORREF kFill = RGB(0x25, 0x2D, 0x37);
  CPen pen(PS_SOLID, 1, kFrame);
  CPen* oldPen = dc->SelectObject(&pen);
  // NULL_BRUSH leaves the rectangle hollow, so only the 1-px frame is drawn, and filling the inner
  // rect afterwards keeps that frame intact.
  CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
  dc->Rectangle(&rc);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  RECT inner{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1};
  dc->FillSolidRect(&inner, kFill);
  dc->SetTextColor(kFrame);
  dc->DrawText(text, &inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

DWORD ChartColourAgainst(double value, double base) {
  DWORD c = 0xFF000000u;
  GetRiseFallColor(c, value, base);
  return c;
}

int ToPixel(double value) {
  if (!std::isfinite(value)) return 0;
  // Infinities and NaN give 0; finite values are pinned to ±1e6 so the int conversion cannot
  // overflow.
  return static_cast<int>(std::clamp(value, -1e6, 1e6));
}

bool ChartMarketTime(int64_t t, std::tm& out) {
  // Cleared first, so out never carries fields from the caller's earlier use.
  out = std::tm{};
  return MarketCalendarTime(t, out);
}

int ChartDataBoxWidth(const std::vector<ChartDataRow>& rows, const std::function<int(const CString&)>& width) {
  int box = kDataBoxMinWidth;
  for (const ChartDataRow& row : rows) {
    const int label = row.label[0] ? width(CString(row.label)) + kDataBoxLabelGap : 0;
    // Example: a 24-px label and a 60-px value give 5 + 34 + 60 + 5 = 104, so the 130-px minimum
    // stands.
    box = std::max(box, 5 + label + width(row.value) + 5);
  }
  return box;
}

void DrawChartDataBox(CDC* dc, const RECT& box, const std::vector<ChartDataRow>& rows) {
  {
    Gdiplus::Graphics g(dc->GetSafeHdc());
    Gdiplus::SolidBrush white(Gdiplus::Color(0xC8FFFFFF));
    g.FillRectangle(&white, box.left, box.top, box.right - box.left, box.bottom - box.top);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    const int top = box.top + static_cast<int>(i) * 20;
    RECT row{box.left + 5, top, box.right - 5, top + 20};
    dc->SetTextColor(RGB(0, 0, 0));
    if (rows[i].label[0]) dc->DrawText(rows[i].label, -1, &row, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(ArgbToColorRef(rows[i].colour));
    dc->DrawText(rows[i].value, &row, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  }
}
