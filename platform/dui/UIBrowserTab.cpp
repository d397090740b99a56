/*
 * A tab option with a close button at its right edge. GetCloseRect places the button. DoEvent
 * tracks its hot, pushed and captured states and sends "tabclose" on a release over it.
 * PaintStatusImage draws the button after the option's own status image. SetAttribute maps six
 * close-button attributes and passes every other name to COptionUI.
 */
#include "platform/dui/UIBrowserTab.h"

#include <cstring>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIManager.h"
#include "platform/gdi/AfxDC.h"
#include "platform/gdi/AfxGdi.h"

LPVOID CBrowserTabUI::GetInterface(LPCTSTR pstrName) {
  // "BrowserTab" answers with this control; every other name is left to the option.
  if (std::strcmp(pstrName, "BrowserTab") == 0) return this;
  return COptionUI::GetInterface(pstrName);
}

void CBrowserTabUI::SetClosable(bool bClosable) {
  m_bClosable = bClosable;
  Invalidate();
}

void CBrowserTabUI::SetCloseSize(SIZE szClose) {
  // Negative sizes become 0, and a 0 side makes GetCloseRect return an empty rectangle, which
  // hides the button.
  m_szClose = SIZE{szClose.cx < 0 ? 0 : szClose.cx, szClose.cy < 0 ? 0 : szClose.cy};
  Invalidate();
}

void CBrowserTabUI::SetClosePadding(int nPadding) {
  m_nClosePadding = nPadding < 0 ? 0 : nPadding;
  Invalidate();
}

RECT CBrowserTabUI::GetCloseRect() const {
  // PaintCloseButton draws nothing for this all-zero rectangle.
  if (!m_bClosable || m_szClose.cx <= 0 || m_szClose.cy <= 0) return RECT{0, 0, 0, 0};
  RECT rc;
  rc.right = m_rcItem.right - m_nClosePadding;
  rc.left = rc.right - m_szClose.cx;
  // Centred vertically: an item from 0 to 30 with a close height of 16 gives top 7 and bottom 23.
  rc.top = m_rcItem.top + (m_rcItem.bottom - m_rcItem.top - m_szClose.cy) / 2;
  rc.bottom = rc.top + m_szClose.cy;
  // Only the left edge is clamped, so a button wider than the item is cut on the left.
  if (rc.left < m_rcItem.left) rc.left = m_rcItem.left;
  return rc;
}

void CBrowserTabUI::DoEvent(TEventUI& event) {
  RECT close = GetCloseRect();
  bool onClose = dui::RectContains(close, event.ptMouse);
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      // Returning here keeps the press from COptionUI, so pressing the button does not select the
      // tab.
      if (onClose && IsEnabled()) {
        m_bCloseCaptured = m_bClosePushed = true;
        Invalidate();
        return;
      }
      break;
    case UIEVENT_MOUSEMOVE:
      // While captured, only the pushed look follows the pointer; the hot state is not updated
      // until release.
      if (m_bCloseCaptured) {
        m_bClosePushed = onClose;
        Invalidate();
        return;
      }
      if (onClose != m_bCloseHot) {
        m_bCloseHot = onClose;
        Invalidate();
      }
      break;
    case UIEVENT_MOUSELEAVE:
      // No Invalidate here; the leave event still goes on to COptionUI.
      m_bCloseHot = false;
      break;
    case UIEVENT_BUTTONUP:
      if (m_bCloseCaptured) {
        // Capture ends on any release, but only a release over the button notifies. The notify's
        // parameter is 1 when the tab was selected.
        m_bCloseCaptured = m_bClosePushed = false;
        Invalidate();
        // Last: the page may take this tab out of its strip while it is told.
        if (onClose && m_pManager) m_pManager->SendNotify(this, "tabclose", IsSelected() ? 1 : 0);
        return;
      }
      break;
    default:
      break;
  }
  COptionUI::DoEvent(event);
}

void CBrowserTabUI::PaintStatusImage(HDC hDC) {
  COptionUI::PaintStatusImage(hDC);
  PaintCloseButton(hDC);
}

void CBrowserTabUI::PaintCloseButton(HDC hDC) {
  RECT rc = GetCloseRect();
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  // The pushed image wins over the hot one, and the hot one over the normal one. An empty pushed
  // or hot image falls back to the next.
  const CDuiString& image = m_bClosePushed && !m_sClosePushedImage.IsEmpty() ? m_sClosePushedImage
                            : m_bCloseHot && !m_sCloseHotImage.IsEmpty()     ? m_sCloseHotImage
                                                                              : m_sCloseImage;
  // A failed DrawImage also falls through to the drawn cross.
  if (!image.IsEmpty() && DrawImage(hDC, image, rc)) return;
  // Without a drawable image the button is a cross in the text colour.
  COLORREF color = m_bHasTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultTextColor() : RGB(0, 0, 0));
  // The selected text colour overrides the others when the tab is selected and has one.
  if (m_bSelected && m_bHasSelectedTextColor) color = m_dwSelectedTextColor;
  CDC dc;
  // hDC is only attached for the drawing and is detached before dc goes out of scope.
  dc.Attach(hDC);
  CPen pen(PS_SOLID, m_bCloseHot ? 2 : 1, color);
  CPen* old = dc.SelectObject(&pen);
  // The cross is inset by a quarter of the width: a 16-pixel button leaves 4 pixels on each side.
  int inset = m_szClose.cx / 4;
  dc.MoveTo(rc.left + inset, rc.top + inset);
  dc.LineTo(rc.right - inset, rc.bottom - inset);
  dc.MoveTo(rc.right - inset - 1, rc.top + inset);
  dc.LineTo(rc.left + inset - 1, rc.bottom - inset);
  // The old pen goes back into the DC before pen is destroyed.
  dc.SelectObject(old);
  dc.Detach();
}

bool CBrowserTabUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CBrowserTabUI;
  // The table is built once, on the first call, and is shared by every tab.
  static const AttributeTable<C> table = {
      {"closable", &dui::BoolSetter<C, &C::SetClosable>},
      {"closesize", &dui::SizeSetter<C, &C::SetCloseSize>},
      {"closepadding", &dui::IntSetter<C, &C::SetClosePadding>},
      {"closeimage", &dui::TextSetter<C, &C::SetCloseImage>},
      {"closehotimage", &dui::TextSetter<C, &C::SetCloseHotImage>},
      {"closepushedimage", &dui::TextSetter<C, &C::SetClosePushedImage>},
  };
  int applied = table.Apply(*this, pstrName, pstrValue);
  // A known name with a bad value returns false without trying the base class; only an unknown
  // name (-1) reaches COptionUI.
  if (applied >= 0) return applied == 1;
  return COptionUI::SetAttribute(pstrName, pstrValue);
}
