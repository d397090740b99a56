/*
 * Draws a progress bar as a label whose status image is the filled part of its rectangle. The
 * setters store the range, value, direction and fore image or colour, then invalidate. FillRect
 * turns those values into the filled rectangle, and PaintStatusImage either draws the image
 * clipped to it or fills it with the colour. SetAttribute maps skin attributes onto the setters
 * and hands any other name to the label.
 */
#include "platform/dui/UIProgress.h"

#include <algorithm>
#include <cstring>

#include "platform/dui/UIAttributes.h"
#include "platform/gdi/AfxDC.h"

// The label text is centred both ways on one line, so it sits in the middle of the bar over the
// fill.
CProgressUI::CProgressUI() { m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER; }

LPVOID CProgressUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "Progress") == 0) return this;
  return CLabelUI::GetInterface(pstrName);
}

void CProgressUI::SetHorizontal(bool bHorizontal) {
  m_bHorizontal = bHorizontal;
  Invalidate();
}

void CProgressUI::SetMinValue(int nMin) {
  m_nMin = nMin;
  Invalidate();
}

void CProgressUI::SetMaxValue(int nMax) {
  m_nMax = nMax;
  Invalidate();
}

void CProgressUI::SetValue(int nValue) {
  // Only the value skips an unchanged write, so repeated updates with the same value cause no
  // repaint.
  if (m_nValue == nValue) return;
  m_nValue = nValue;
  Invalidate();
}

void CProgressUI::SetForeImage(LPCTSTR pStrImage) {
  m_sForeImage = pStrImage ? pStrImage : "";
  Invalidate();
}

void CProgressUI::SetForeColor(COLORREF color) {
  m_dwForeColor = color;
  Invalidate();
}

RECT CProgressUI::FillRect() const {
  RECT rc = m_rcItem;
  if (m_nMax <= m_nMin) {
    // No range: nothing to show rather than a division by zero.
    rc.right = rc.left;
    return rc;
  }
  // Works in long long so that max − min and done × width cannot overflow int; for example, min 0,
  // max 200, value 50 and width 300 give 50 × 300 / 200 = 75 pixels, while value 250 is clamped to
  // 200 and fills the whole width.
  long long span = static_cast<long long>(m_nMax) - m_nMin;
  long long done = std::clamp(static_cast<long long>(m_nValue), static_cast<long long>(m_nMin),
                              static_cast<long long>(m_nMax)) - m_nMin;
  if (m_bHorizontal) {
    rc.right = rc.left + static_cast<LONG>(done * (m_rcItem.right - m_rcItem.left) / span);
  } else {
    rc.top = rc.bottom - static_cast<LONG>(done * (m_rcItem.bottom - m_rcItem.top) / span);
  }
  return rc;
}

void CProgressUI::PaintStatusImage(HDC hDC) {
  RECT fill = FillRect();
  // With the value at min, or with no range, nothing is drawn, not even the colour.
  if (fill.right <= fill.left || fill.bottom <= fill.top) return;
  CDC dc;
  dc.Attach(hDC);
  bool drawn = false;
  if (!m_sForeImage.IsEmpty()) {
    // The image covers the whole bar and shows through the filled part only, so that it is revealed
    // rather than squeezed as the value grows.
    int saved = dc.SaveDC();
    dc.IntersectClipRect(&fill);
    // drawn stays false when the image cannot be drawn, which selects the colour fill below.
    drawn = DrawImage(hDC, m_sForeImage, m_rcItem);
    dc.RestoreDC(saved);
  }
  // Without an image that can be drawn the bar is filled with the fore colour.
  if (!drawn) dc.FillSolidRect(&fill, m_dwForeColor);
  dc.Detach();
}

bool CProgressUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CProgressUI;
  static const AttributeTable<C> table = {
      {"hor", &dui::BoolSetter<C, &C::SetHorizontal>},
      {"horizontal", &dui::BoolSetter<C, &C::SetHorizontal>},
      {"min", &dui::IntSetter<C, &C::SetMinValue>},
      {"max", &dui::IntSetter<C, &C::SetMaxValue>},
      {"value", &dui::IntSetter<C, &C::SetValue>},
      {"foreimage", &dui::TextSetter<C, &C::SetForeImage>},
      {"forecolor", &dui::ColorSetter<C, &C::SetForeColor>},
  };
  // A result of zero or more means the table knows the name, and only 1 counts as set; any other
  // name goes to the label.
  int applied = table.Apply(*this, pstrName, pstrValue);
  if (applied >= 0) return applied == 1;
  return CLabelUI::SetAttribute(pstrName, pstrValue);
}
