/*
 * Paints and configures text controls. PaintText picks the colour (the label's own text colour,
 * else the manager's default, else black, with the disabled colour taking over whenever the
 * control is disabled), and DrawTextIn draws the text inside the rectangle less the text padding
 * with the manager's font, putting the DC's font, background mode and colour back afterwards.
 * Attributes go through a table whose helpers edit single bits of the text style, so an alignment,
 * an ellipsis and a multiline setting can be combined in any order.
 */
#include "platform/dui/UILabel.h"

#include <cstring>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIManager.h"
#include "platform/gdi/AfxDC.h"

// By default one line, vertically centred, left aligned.
CLabelUI::CLabelUI() : m_uTextStyle(DT_VCENTER | DT_SINGLELINE | DT_LEFT) {}

LPVOID CLabelUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "Label") == 0) return this;
  return CControlUI::GetInterface(pstrName);
}

void CLabelUI::SetTextStyle(UINT uStyle) {
  m_uTextStyle = uStyle;
  Invalidate();
}

void CLabelUI::SetTextPadding(RECT rc) {
  m_rcTextPadding = rc;
  Invalidate();
}

void CLabelUI::PaintText(HDC hDC) {
  if (m_sText.IsEmpty()) return;
  COLORREF color = m_bHasTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultTextColor() : RGB(0, 0, 0));
  // The disabled colour wins even over a text colour the label set itself.
  if (!IsEnabled()) color = m_dwDisabledTextColor;
  DrawTextIn(hDC, color);
}

void CLabelUI::DrawTextIn(HDC hDC, COLORREF color) {
  if (m_sText.IsEmpty()) return;
  // With padding {4, 2, 4, 2} on a control at (0,0)-(100,24), the text goes into (4,2)-(96,22).
  RECT rc = {m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
             m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
  CDC dc;
  dc.Attach(hDC);
  HFONT font = m_pManager ? m_pManager->GetFont(m_iFont) : nullptr;
  // Without a manager or font the DC's current font is used and nothing is selected back.
  HGDIOBJ oldFont = font ? dc.SelectObject(static_cast<HGDIOBJ>(font)) : nullptr;
  int oldMode = dc.SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc.SetTextColor(color);
  // DT_NOPREFIX shows an ampersand as itself rather than as an underline marker.
  dc.DrawText(m_sText, &rc, m_uTextStyle | DT_NOPREFIX);
  dc.SetTextColor(oldColor);
  dc.SetBkMode(oldMode);
  if (font) dc.SelectObject(oldFont);
  dc.Detach();
}

namespace {

bool SetAlignAttribute(CLabelUI& c, LPCTSTR v) {
  UINT style = c.GetTextStyle();
  // Parsing starts from the current style and the result is stored only when it succeeds, so a bad
  // value leaves the style as it was.
  if (!dui::ParseTextAlign(v, &style)) return false;
  c.SetTextStyle(style);
  return true;
}

bool SetEndEllipsisAttribute(CLabelUI& c, LPCTSTR v) {
  bool b = false;
  if (!dui::ParseBool(v, &b)) return false;
  // Only the ellipsis bit changes; every other style bit is kept.
  c.SetTextStyle(b ? (c.GetTextStyle() | DT_END_ELLIPSIS) : (c.GetTextStyle() & ~DT_END_ELLIPSIS));
  return true;
}

bool SetMultiLineAttribute(CLabelUI& c, LPCTSTR v) {
  bool b = false;
  if (!dui::ParseBool(v, &b)) return false;
  // Both bits are cleared first so that exactly one of them ends up set: true gives word breaking,
  // false a single line.
  UINT style = c.GetTextStyle() & ~(DT_SINGLELINE | DT_WORDBREAK);
  c.SetTextStyle(style | (b ? DT_WORDBREAK : DT_SINGLELINE));
  return true;
}

}  // namespace

bool CLabelUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CLabelUI;
  static const AttributeTable<C> table = {
      {"align", &SetAlignAttribute},
      {"valign", &SetAlignAttribute},
      {"endellipsis", &SetEndEllipsisAttribute},
      {"multiline", &SetMultiLineAttribute},
      {"textpadding", &dui::RectSetter<C, &C::SetTextPadding>},
      {"showhtml", &dui::BoolSetter<C, &C::SetShowHtml>},
  };
  int applied = table.Apply(*this, pstrName, pstrValue);
  if (applied >= 0) return applied == 1;
  return CControlUI::SetAttribute(pstrName, pstrValue);
}

// Word breaking without DT_VCENTER or DT_SINGLELINE, so the text starts at the top and wraps.
CTextUI::CTextUI() { m_uTextStyle = DT_WORDBREAK | DT_LEFT; }

LPVOID CTextUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "Text") == 0) return this;
  return CLabelUI::GetInterface(pstrName);
}
