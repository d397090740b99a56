/*
 * Shows read-only, scrollable multi-line text on a label. The text is laid out with DrawText in
 * the padded box, and its height is measured once and cached until the width, font or style
 * changes. The scroll position stays within 0 and the text height minus the box height. The wheel
 * and navigation keys move it, and painting draws the whole text shifted up and clipped to the
 * box. SetText resets the measurement and the scroll, SetPos pulls the scroll back inside the
 * range, and the Windows rich edit attributes are accepted as booleans and ignored.
 */
#include "platform/dui/UIRichEdit.h"

#include <algorithm>
#include <cstring>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIManager.h"
#include "platform/gdi/AfxDC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinUser.h"

// Wraps words by default and lays the text from the top-left of the box.
CRichEditUI::CRichEditUI() { m_uTextStyle = DT_LEFT | DT_TOP | DT_WORDBREAK; }

LPVOID CRichEditUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "RichEdit") == 0) return this;
  return CLabelUI::GetInterface(pstrName);
}

void CRichEditUI::SetText(LPCTSTR pstrText) {
  CLabelUI::SetText(pstrText);
  // A height of -1 marks the cache stale so the next GetTextHeight measures again; new text also
  // starts scrolled to the top.
  m_measured.height = -1;
  m_nScrollPos = 0;
}

RECT CRichEditUI::TextBox() const {
  RECT rc = {m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
             m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
  // Padding wider than the control gives an empty box instead of an inverted one, so later widths
  // and heights are never negative.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

int CRichEditUI::Measure(const char* text, UINT extraFormat) const {
  RECT box = TextBox();
  if (box.right <= box.left) return 0;
  // Measures with the paint window's DC, or the screen DC without a manager, and the control's
  // font, so the height matches what PaintText draws.
  HDC hdc = ::GetDC(m_pManager ? m_pManager->GetPaintWindow() : nullptr);
  if (!hdc) return 0;
  CDC dc;
  dc.Attach(hdc);
  HFONT font = m_pManager ? m_pManager->GetFont(m_iFont) : nullptr;
  HGDIOBJ oldFont = font ? dc.SelectObject(static_cast<HGDIOBJ>(font)) : nullptr;
  // The width is fixed to the box; DT_CALCRECT grows only the bottom, which gives the laid-out
  // height.
  RECT rc = {0, 0, box.right - box.left, 0};
  dc.DrawText(text, static_cast<int>(std::strlen(text)), &rc, (m_uTextStyle & ~(DT_VCENTER | DT_BOTTOM)) | extraFormat | DT_CALCRECT | DT_NOPREFIX);
  if (font) dc.SelectObject(oldFont);
  dc.Detach();
  ::ReleaseDC(m_pManager ? m_pManager->GetPaintWindow() : nullptr, hdc);
  return rc.bottom - rc.top;
}

int CRichEditUI::GetTextHeight() const {
  RECT box = TextBox();
  const int width = box.right - box.left;
  // The cache is keyed by width, font and style; narrowing the box from 200 to 150 pixels, for
  // example, measures again.
  if (m_measured.height < 0 || m_measured.width != width || m_measured.font != m_iFont || m_measured.style != m_uTextStyle) {
    m_measured = Measured{m_sText.IsEmpty() ? 0 : Measure(m_sText, 0), width, m_iFont, m_uTextStyle};
  }
  return m_measured.height;
}

// The height of one line of "M", at least 1 so that a scroll step is never zero.
int CRichEditUI::LineHeight() const { return std::max(1, Measure("M", DT_SINGLELINE)); }

int CRichEditUI::GetScrollRange() const {
  RECT box = TextBox();
  // Text 300 high in a box 120 high gives a range of 180; shorter text gives 0, and nothing
  // scrolls.
  return std::max(0, GetTextHeight() - static_cast<int>(box.bottom - box.top));
}

void CRichEditUI::SetScrollPos(int nPos) {
  // Out-of-range requests stop at the ends; an unchanged position skips the repaint.
  nPos = std::clamp(nPos, 0, GetScrollRange());
  if (nPos == m_nScrollPos) return;
  m_nScrollPos = nPos;
  Invalidate();
}

void CRichEditUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CLabelUI::SetPos(rc, bNeedInvalidate);
  // A wider box may need less scrolling than before.
  int range = GetScrollRange();
  // Only clamps downwards; the position is otherwise kept across a resize.
  if (m_nScrollPos > range) m_nScrollPos = range;
}

void CRichEditUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_SETFOCUS || event.Type == UIEVENT_KILLFOCUS) {
    // Focus is only recorded and is not passed to the label.
    m_bFocused = event.Type == UIEVENT_SETFOCUS;
    return;
  }
  if (event.Type == UIEVENT_SCROLLWHEEL && GetScrollRange() > 0) {
    // Three lines a notch, as the containers scroll.
    int notches = GET_WHEEL_DELTA_WPARAM(event.wParam) / WHEEL_DELTA;
    // One standard notch of 120 is 1. A smaller delta such as 40 divides to 0 and counts as one
    // notch in its direction. With 16-pixel lines, one notch up moves the position back 48 pixels.
    if (notches == 0) notches = GET_WHEEL_DELTA_WPARAM(event.wParam) > 0 ? 1 : -1;
    SetScrollPos(m_nScrollPos - notches * 3 * LineHeight());
    return;
  }
  if (event.Type == UIEVENT_KEYDOWN) {
    // Any other key, and every other event, falls through to the label.
    switch (event.wParam) {
      case VK_UP: LineUp(); return;
      case VK_DOWN: LineDown(); return;
      case VK_PRIOR: PageUp(); return;
      case VK_NEXT: PageDown(); return;
      case VK_HOME: SetScrollPos(0); return;
      case VK_END: SetScrollPos(GetScrollRange()); return;
      default: break;
    }
  }
  CLabelUI::DoEvent(event);
}

void CRichEditUI::PaintText(HDC hDC) {
  if (m_sText.IsEmpty()) return;
  RECT box = TextBox();
  // Uses the control's own colour, else the manager's default, else black; a disabled control
  // always uses its disabled colour.
  COLORREF color = m_bHasTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultTextColor() : RGB(0, 0, 0));
  if (!IsEnabled()) color = m_dwDisabledTextColor;
  CDC dc;
  dc.Attach(hDC);
  int saved = dc.SaveDC();
  dc.IntersectClipRect(&box);
  HFONT font = m_pManager ? m_pManager->GetFont(m_iFont) : nullptr;
  if (font) dc.SelectObject(static_cast<HGDIOBJ>(font));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(color);
  // The whole text is laid out from its first line, moved up by the scroll position; the clip keeps
  // it inside the box.
  RECT rc = {box.left, box.top - m_nScrollPos, box.right, box.top - m_nScrollPos + std::max(GetTextHeight(), 1)};
  dc.DrawText(m_sText, &rc, (m_uTextStyle & ~(DT_VCENTER | DT_BOTTOM | DT_SINGLELINE)) | DT_NOPREFIX);
  dc.RestoreDC(saved);
  dc.Detach();
}

namespace {

bool SetMultiLineAttribute(CRichEditUI& c, LPCTSTR v) {
  bool b = false;
  if (!dui::ParseBool(v, &b)) return false;
  // Both flags are cleared and then exactly one is set: true gives word wrap and false gives a
  // single line.
  UINT style = c.GetTextStyle() & ~(DT_SINGLELINE | DT_WORDBREAK);
  c.SetTextStyle(style | (b ? DT_WORDBREAK : DT_SINGLELINE));
  return true;
}

// Windows' rich edit options that change nothing for a read-only text box.
bool AcceptBool(CRichEditUI&, LPCTSTR v) {
  bool b = false;
  // Parses the value only so that a value that is not a boolean is still reported as unreadable.
  return dui::ParseBool(v, &b);
}

}  // namespace

bool CRichEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CRichEditUI;
  static const AttributeTable<C> table = {
      {"readonly", &AcceptBool},
      {"multiline", &SetMultiLineAttribute},
      {"wordbreak", &SetMultiLineAttribute},
      {"autovscroll", &AcceptBool},
      {"vscrollbar", &AcceptBool},
      {"hscrollbar", &AcceptBool},
      {"autohscroll", &AcceptBool},
      {"wantreturn", &AcceptBool},
      {"wantctrlreturn", &AcceptBool},
      {"rich", &AcceptBool},
  };
  // Uses the same protocol as the other controls: a result of zero or more means the table knows
  // the name, and only 1 counts as set.
  int applied = table.Apply(*this, pstrName, pstrValue);
  if (applied >= 0) return applied == 1;
  return CLabelUI::SetAttribute(pstrName, pstrValue);
}
