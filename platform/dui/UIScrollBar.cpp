/*
 * Keeps a scroll bar's range and position, lays out its two end buttons and a thumb sized in
 * proportion to the view, and turns presses, drags and the wheel into scroll requests. Every
 * change of range, position, button visibility or rectangle goes through Layout, which recomputes
 * m_rcButton1, m_rcButton2 and m_rcThumb from m_rcItem. DoEvent and DoPaint read those rectangles,
 * so Layout must have run since the last change. Input moves the bar through ScrollTo, which hands
 * the new position to the owner container when there is one and otherwise sets it directly.
 */
#include "platform/dui/UIScrollBar.h"

#include <algorithm>
#include <cstring>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIManager.h"
#include "platform/gdi/AfxDC.h"

namespace {

// The bar's width across when the skin gives none, and the shortest thumb that can still be taken.
constexpr int kDefaultThickness = 12;
constexpr int kMinThumb = 12;

}  // namespace

CScrollBarUI::CScrollBarUI() { m_bHasBackColor = false; }

LPVOID CScrollBarUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "ScrollBar") == 0) return this;
  return CControlUI::GetInterface(pstrName);
}

void CScrollBarUI::SetHorizontal(bool bHorizontal) {
  m_bHorizontal = bHorizontal;
  NeedParentUpdate();
}

int CScrollBarUI::GetThickness() const {
  int fixed = m_bHorizontal ? m_cxyFixed.cy : m_cxyFixed.cx;
  // A fixed size of 0 or less falls back to kDefaultThickness, so a vertical bar with no fixed
  // width is 12 pixels thick.
  return fixed > 0 ? fixed : kDefaultThickness;
}

void CScrollBarUI::SetScrollRange(int nRange) {
  // A negative range counts as 0. The position is clamped into the new range so the thumb never
  // points past the content.
  nRange = std::max(nRange, 0);
  // An unchanged range returns early, with no layout and no repaint.
  if (m_nRange == nRange) return;
  m_nRange = nRange;
  m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nRange);
  Layout();
  Invalidate();
}

void CScrollBarUI::SetScrollPos(int nPos) {
  // Out-of-range requests are clamped: with a range of 300, a request for 350 gives 300 and one
  // for -5 gives 0.
  nPos = std::clamp(nPos, 0, m_nRange);
  if (m_nScrollPos == nPos) return;
  m_nScrollPos = nPos;
  Layout();
  Invalidate();
}

void CScrollBarUI::SetLineSize(int nSize) {
  // Zero and negative sizes are ignored, so a button press always moves the position.
  if (nSize > 0) m_nLineSize = nSize;
}

void CScrollBarUI::SetShowButton1(bool bShow) {
  m_bShowButton1 = bShow;
  Layout();
  Invalidate();
}

void CScrollBarUI::SetShowButton2(bool bShow) {
  m_bShowButton2 = bShow;
  Layout();
  Invalidate();
}

void CScrollBarUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  // Layout reads m_rcItem, so it must run after the base class has stored the new rectangle.
  Layout();
}

void CScrollBarUI::Layout() {
  const RECT& rc = m_rcItem;
  int thickness = m_bHorizontal ? rc.bottom - rc.top : rc.right - rc.left;
  int start = m_bHorizontal ? rc.left : rc.top;
  int end = m_bHorizontal ? rc.right : rc.bottom;
  // Each button is as long as the bar is thick, but no longer than half the bar. For example, a
  // bar 20 long and 12 thick gives each button 10, which leaves an empty track.
  int button1 = m_bShowButton1 ? std::min(thickness, (end - start) / 2) : 0;
  int button2 = m_bShowButton2 ? std::min(thickness, (end - start) / 2) : 0;
  // Builds a rectangle running from..to along the bar and across its full thickness.
  auto along = [&](int from, int to) {
    return m_bHorizontal ? RECT{from, rc.top, to, rc.bottom} : RECT{rc.left, from, rc.right, to};
  };
  m_rcButton1 = along(start, start + button1);
  m_rcButton2 = along(end - button2, end);
  // The thumb's share of the track is the view's share of the content; the bar is as long as the view.
  int track = std::max(end - start - button1 - button2, 0);
  int view = end - start;
  // Worked example: a bar 140 long with 20-pixel buttons has a track of 100; with a range of 60
  // the thumb is 100*140/200 = 70. The product is taken in long long so that it cannot overflow,
  // and with range 0 the thumb fills the track.
  int thumb = m_nRange > 0 ? static_cast<int>(static_cast<long long>(track) * view / (view + m_nRange)) : track;
  // The thumb is at least kMinThumb long but never longer than the track: 5 becomes 12 on a 100
  // track, and an 8-pixel track gives an 8-pixel thumb.
  thumb = std::min(std::max(thumb, std::min(kMinThumb, track)), track);
  int travel = track - thumb;
  // The thumb moves in proportion to the position: with travel 30, position 30 and range 60, it
  // sits 15 pixels into the track.
  int offset = m_nRange > 0 ? static_cast<int>(static_cast<long long>(travel) * m_nScrollPos / m_nRange) : 0;
  int thumbStart = start + button1 + offset;
  m_rcThumb = along(thumbStart, thumbStart + thumb);
}

void CScrollBarUI::ScrollTo(int nPos) {
  // Only the coordinate along this bar's direction changes; the owner's other scroll coordinate is
  // passed back unchanged.
  if (m_pOwner) {
    SIZE pos = m_pOwner->GetScrollPos();
    if (m_bHorizontal) {
      pos.cx = nPos;
    } else {
      pos.cy = nPos;
    }
    m_pOwner->SetScrollPos(pos);
  } else {
    SetScrollPos(nPos);
  }
}

void CScrollBarUI::DoEvent(TEventUI& event) {
  POINT pt = event.ptMouse;
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK: {
      if (!IsEnabled()) return;
      // A page is the bar's length minus one line, but at least one line. A 200-pixel bar with
      // 20-pixel lines pages by 180; a 30-pixel bar pages by 20.
      int page = std::max((m_bHorizontal ? GetWidth() : GetHeight()) - m_nLineSize, m_nLineSize);
      int at = m_bHorizontal ? pt.x : pt.y;
      int thumbStart = m_bHorizontal ? m_rcThumb.left : m_rcThumb.top;
      // The buttons are tested before the thumb. A press on the rail pages toward the side of the
      // thumb it fell on.
      if (dui::RectContains(m_rcButton1, pt)) {
        ScrollTo(m_nScrollPos - m_nLineSize);
      } else if (dui::RectContains(m_rcButton2, pt)) {
        ScrollTo(m_nScrollPos + m_nLineSize);
      } else if (dui::RectContains(m_rcThumb, pt)) {
        // The drag remembers the press point and the starting position. Each move is measured from
        // these, not added up, so rounding does not drift.
        m_bDragging = true;
        m_ptDragStart = pt;
        m_nDragStartPos = m_nScrollPos;
      } else if (at < thumbStart) {
        ScrollTo(m_nScrollPos - page);
      } else {
        ScrollTo(m_nScrollPos + page);
      }
      return;
    }
    case UIEVENT_MOUSEMOVE: {
      if (m_bDragging) {
        int moved = m_bHorizontal ? pt.x - m_ptDragStart.x : pt.y - m_ptDragStart.y;
        // The track is the gap between the buttons' rectangles from the last Layout. With travel
        // 30 and range 60, moving the mouse 10 pixels moves the position by 20. With no travel,
        // the thumb fills the track and nothing scrolls.
        int track = m_bHorizontal ? m_rcButton2.left - m_rcButton1.right : m_rcButton2.top - m_rcButton1.bottom;
        int thumb = m_bHorizontal ? m_rcThumb.right - m_rcThumb.left : m_rcThumb.bottom - m_rcThumb.top;
        int travel = track - thumb;
        if (travel > 0) ScrollTo(m_nDragStartPos + static_cast<int>(static_cast<long long>(moved) * m_nRange / travel));
        return;
      }
      // Hover over the thumb is repainted only when it changes.
      bool hot = dui::RectContains(m_rcThumb, pt);
      if (hot != m_bThumbHot) {
        m_bThumbHot = hot;
        Invalidate();
      }
      return;
    }
    case UIEVENT_BUTTONUP:
      // Releasing the button ends a drag wherever the mouse is.
      m_bDragging = false;
      return;
    case UIEVENT_MOUSELEAVE:
      if (m_bThumbHot) {
        m_bThumbHot = false;
        Invalidate();
      }
      return;
    case UIEVENT_SCROLLWHEEL:
      // The owner scrolls for the wheel over its bar as over its content.
      if (m_pOwner) m_pOwner->DoEvent(event);
      return;
    default:
      CControlUI::DoEvent(event);
  }
}

void CScrollBarUI::PaintPart(HDC hDC, const RECT& rc, const CDuiString& image, COLORREF color) {
  // Empty rectangles, such as a hidden button of zero length, draw nothing.
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  // The image is tried first; the colour is used when there is no image or DrawImage fails.
  if (!image.IsEmpty() && DrawImage(hDC, image, rc)) return;
  CDC dc;
  // The caller's DC is only borrowed: it is attached for the fill and detached again.
  dc.Attach(hDC);
  dc.FillSolidRect(&rc, color);
  dc.Detach();
}

void CScrollBarUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  CRect visible;
  // Nothing is painted when the dirty region misses the bar.
  if (!visible.IntersectRect(&rcPaint, &m_rcItem)) return;
  PaintBkColor(hDC);
  PaintBkImage(hDC);
  // The rail between the buttons is drawn only when a rail colour or image was given; otherwise
  // the background shows through.
  if (m_bHasRailColor || !m_sRailImage.IsEmpty()) {
    RECT rail = m_bHorizontal ? RECT{m_rcButton1.right, m_rcItem.top, m_rcButton2.left, m_rcItem.bottom}
                              : RECT{m_rcItem.left, m_rcButton1.bottom, m_rcItem.right, m_rcButton2.top};
    PaintPart(hDC, rail, m_sRailImage, m_dwRailColor);
  }
  PaintPart(hDC, m_rcButton1, m_sButton1Image, m_dwButtonColor);
  PaintPart(hDC, m_rcButton2, m_sButton2Image, m_dwButtonColor);
  // The thumb stays hot while it is dragged, even with the mouse off it. Without a hot image, the
  // normal image is used, but the colour still switches.
  bool hot = m_bThumbHot || m_bDragging;
  PaintPart(hDC, m_rcThumb, hot && !m_sThumbHotImage.IsEmpty() ? m_sThumbHotImage : m_sThumbImage,
            hot ? m_dwThumbHotColor : m_dwThumbColor);
  PaintBorder(hDC);
}

bool CScrollBarUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CScrollBarUI;
  static const AttributeTable<C> table = {
      {"hor", &dui::BoolSetter<C, &C::SetHorizontal>},
      {"range", &dui::IntSetter<C, &C::SetScrollRange>},
      {"value", &dui::IntSetter<C, &C::SetScrollPos>},
      {"linesize", &dui::IntSetter<C, &C::SetLineSize>},
      {"showbutton1", &dui::BoolSetter<C, &C::SetShowButton1>},
      {"showbutton2", &dui::BoolSetter<C, &C::SetShowButton2>},
      {"thumbcolor", &dui::ColorSetter<C, &C::SetThumbColor>},
      {"thumbhotcolor", &dui::ColorSetter<C, &C::SetThumbHotColor>},
      {"railcolor", &dui::ColorSetter<C, &C::SetRailColor>},
      {"buttoncolor", &dui::ColorSetter<C, &C::SetButtonColor>},
      {"thumbnormalimage", &dui::TextSetter<C, &C::SetThumbImage>},
      {"thumbhotimage", &dui::TextSetter<C, &C::SetThumbHotImage>},
      {"railnormalimage", &dui::TextSetter<C, &C::SetRailImage>},
      {"button1normalimage", &dui::TextSetter<C, &C::SetButton1Image>},
      {"button2normalimage", &dui::TextSetter<C, &C::SetButton2Image>},
  };
  // A negative result means the name is not in the table, and it goes on to CControlUI. Otherwise
  // the answer is whether the value was applied.
  int applied = table.Apply(*this, pstrName, pstrValue);
  if (applied >= 0) return applied == 1;
  return CControlUI::SetAttribute(pstrName, pstrValue);
}
