/*
 * Buttons, options and check boxes for the UI tree. CButtonUI turns mouse events into bits in
 * m_uButtonState (hot, pushed, captured), which PaintText and PaintStatusImage map to colours and
 * images, and a press and release inside the control into Activate, which sends "click". COptionUI
 * adds a selected flag and a group name registered with the paint manager; Selected unselects the
 * group's other selected options. CCheckBoxUI sends "checkclick" after the option's Activate has
 * set the new state. Markup attributes go through a static table per class before falling back to
 * the base class.
 */
#include "platform/dui/UIButton.h"

#include <cstring>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIManager.h"
#include "platform/gdi/AfxDC.h"

// Buttons default to one centred line of text.
CButtonUI::CButtonUI() { m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_CENTER; }

LPVOID CButtonUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "Button") == 0) return this;
  return CLabelUI::GetInterface(pstrName);
}

// A false result from the base Activate means no "click" is sent, and derived classes stop there
// too.
bool CButtonUI::Activate() {
  if (!CControlUI::Activate()) return false;
  if (m_pManager) m_pManager->SendNotify(this, "click");
  return true;
}

void CButtonUI::SetEnabled(bool bEnable) {
  CControlUI::SetEnabled(bEnable);
  // Clears every state bit, so a button enabled again does not show a stale hot or pushed look.
  if (!bEnable) m_uButtonState = 0;
}

void CButtonUI::DoEvent(TEventUI& event) {
  // Without mouse input, the events above MOUSEMOVE up to DBLCLICK go to the parent instead, so a
  // container under the button still gets them.
  if (!IsMouseEnabled() && event.Type > UIEVENT_MOUSEMOVE && event.Type <= UIEVENT_DBLCLICK) {
    if (m_pParent) m_pParent->DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
      m_bFocused = true;
      Invalidate();
      return;
    case UIEVENT_KILLFOCUS:
      m_bFocused = false;
      Invalidate();
      return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      // A press counts only inside the control; CAPTURED records that the press began here, so
      // later moves and the release are tracked.
      if (IsEnabled() && dui::RectContains(m_rcItem, event.ptMouse)) {
        m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSEMOVE:
      // While captured, PUSHED follows whether the pointer is inside, and the control repaints
      // only when that bit changes.
      if (m_uButtonState & UISTATE_CAPTURED) {
        UINT state = m_uButtonState;
        if (dui::RectContains(m_rcItem, event.ptMouse)) {
          m_uButtonState |= UISTATE_PUSHED;
        } else {
          m_uButtonState &= ~UISTATE_PUSHED;
        }
        if (state != m_uButtonState) Invalidate();
      }
      return;
    case UIEVENT_BUTTONUP:
      if (m_uButtonState & UISTATE_CAPTURED) {
        // Pressed inside, dragged out and released there gives no click; dragged back in before
        // release, it does.
        bool inside = dui::RectContains(m_rcItem, event.ptMouse);
        m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
        Invalidate();
        // Activate last: its notification may delete this control.
        if (inside) Activate();
      }
      return;
    case UIEVENT_MOUSEENTER:
      // Only an enabled button turns hot, but leaving always clears the bit.
      if (IsEnabled()) {
        m_uButtonState |= UISTATE_HOT;
        Invalidate();
      }
      return;
    case UIEVENT_MOUSELEAVE:
      m_uButtonState &= ~UISTATE_HOT;
      Invalidate();
      return;
    default:
      CLabelUI::DoEvent(event);
  }
}

void CButtonUI::PaintText(HDC hDC) {
  // Priority: disabled, then pushed, hot, focused. A zero colour counts as not set for the last
  // three, so those fall back to the normal colour.
  COLORREF color = m_bHasTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultTextColor() : RGB(0, 0, 0));
  if (!IsEnabled()) {
    color = m_dwDisabledTextColor;
  } else if ((m_uButtonState & UISTATE_PUSHED) && m_dwPushedTextColor) {
    color = m_dwPushedTextColor;
  } else if ((m_uButtonState & UISTATE_HOT) && m_dwHotTextColor) {
    color = m_dwHotTextColor;
  } else if (m_bFocused && m_dwFocusedTextColor) {
    color = m_dwFocusedTextColor;
  }
  DrawTextIn(hDC, color);
}

void CButtonUI::PaintStatusImage(HDC hDC) {
  CDC dc;
  dc.Attach(hDC);
  // The state colour is painted under the image; pushed wins over hot and neither applies while
  // disabled.
  if (IsEnabled() && (m_uButtonState & UISTATE_PUSHED) && m_bHasPushedBkColor) {
    dc.FillSolidRect(&m_rcItem, m_dwPushedBkColor);
  } else if (IsEnabled() && (m_uButtonState & UISTATE_HOT) && m_bHasHotBkColor) {
    dc.FillSolidRect(&m_rcItem, m_dwHotBkColor);
  }
  dc.Detach();
  const CDuiString* image = &m_sNormalImage;
  // The disabled image is picked even when empty; the check after this chain then falls back to
  // the normal image.
  if (!IsEnabled()) {
    image = &m_sDisabledImage;
  } else if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedImage.IsEmpty()) {
    image = &m_sPushedImage;
  } else if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty()) {
    image = &m_sHotImage;
  } else if (m_bFocused && !m_sFocusedImage.IsEmpty()) {
    image = &m_sFocusedImage;
  }
  if (image->IsEmpty()) image = &m_sNormalImage;
  if (!image->IsEmpty()) DrawImage(hDC, *image, m_rcItem);
}

bool CButtonUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CButtonUI;
  static const AttributeTable<C> table = {
      {"normalimage", &dui::TextSetter<C, &C::SetNormalImage>},
      {"hotimage", &dui::TextSetter<C, &C::SetHotImage>},
      {"pushedimage", &dui::TextSetter<C, &C::SetPushedImage>},
      {"focusedimage", &dui::TextSetter<C, &C::SetFocusedImage>},
      {"disabledimage", &dui::TextSetter<C, &C::SetDisabledImage>},
      {"hottextcolor", &dui::ColorSetter<C, &C::SetHotTextColor>},
      {"pushedtextcolor", &dui::ColorSetter<C, &C::SetPushedTextColor>},
      {"focusedtextcolor", &dui::ColorSetter<C, &C::SetFocusedTextColor>},
      {"hotbkcolor", &dui::ColorSetter<C, &C::SetHotBkColor>},
      {"pushedbkcolor", &dui::ColorSetter<C, &C::SetPushedBkColor>},
  };
  // A negative result means the name is not in the table; otherwise it tells whether the value was
  // taken.
  int applied = table.Apply(*this, pstrName, pstrValue);
  if (applied >= 0) return applied == 1;
  return CLabelUI::SetAttribute(pstrName, pstrValue);
}

COptionUI::~COptionUI() {
  // Unregisters from the group so the manager keeps no pointer to a deleted option.
  if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
}

LPVOID COptionUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "Option") == 0) return this;
  return CButtonUI::GetInterface(pstrName);
}

void COptionUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
  // Moving to another manager leaves the old manager's group first; the option joins the new one
  // only on bInit.
  if (m_pManager && m_pManager != pManager && !m_sGroupName.IsEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
  CButtonUI::SetManager(pManager, pParent, bInit);
  if (bInit && m_pManager && !m_sGroupName.IsEmpty()) m_pManager->AddOptionGroup(m_sGroupName, this);
}

void COptionUI::SetGroup(LPCTSTR pstrGroupName) {
  // The same name again changes nothing and sends nothing.
  if (m_sGroupName == pstrGroupName) return;
  if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->RemoveOptionGroup(m_sGroupName, this);
  m_sGroupName = pstrGroupName ? pstrGroupName : "";
  if (m_pManager && !m_sGroupName.IsEmpty()) m_pManager->AddOptionGroup(m_sGroupName, this);
  // Re-applies the current state quietly: a selected option joining a group unselects the group's
  // other selected options.
  Selected(m_bSelected, false);
}

void COptionUI::Selected(bool bSelected, bool bTriggerEvent) {
  // Taken before the assignment so that notifications and repaint happen only on a real change.
  bool changed = m_bSelected != bSelected;
  m_bSelected = bSelected;
  if (bSelected) {
    m_uButtonState |= UISTATE_SELECTED;
  } else {
    m_uButtonState &= ~UISTATE_SELECTED;
  }
  // Only selecting touches the group; unselecting one option leaves the others as they are.
  if (m_pManager && bSelected && !m_sGroupName.IsEmpty()) {
    // Copy: a notification handler may change the group.
    std::vector<COptionUI*> group = m_pManager->GetOptionGroup(m_sGroupName);
    for (COptionUI* other : group) {
      // The others are unselected with the same bTriggerEvent, so a quiet selection keeps them
      // quiet too.
      if (other != this && other->IsSelected()) other->Selected(false, bTriggerEvent);
    }
  }
  if (changed) Invalidate();
  // Without a manager there is nowhere to send, so the state changes silently.
  if (!bTriggerEvent || !m_pManager) return;
  if (changed) m_pManager->SendNotify(this, "selectchanged");
  // A radio of a group also says that it is now the chosen one: pages read their settings from the radio
  // that was chosen. With repeattrig it says so again when it was chosen already, so that setting the
  // same radio again reloads what it stands for.
  if (bSelected && !m_sGroupName.IsEmpty() && (changed || m_bRepeatTrig)) {
    m_pManager->SendNotify(this, "audioselectchanged");
  }
}

bool COptionUI::Activate() {
  if (!CButtonUI::Activate()) return false;
  // In a group a click never unselects: clicking the selected radio keeps it selected, and with
  // repeattrig sends "selectchanged" first, as Selected itself sends none when nothing changed.
  if (!m_sGroupName.IsEmpty()) {
    if (m_bSelected && m_bRepeatTrig && m_pManager) m_pManager->SendNotify(this, "selectchanged");
    Selected(true);
  } else {
    // Without a group each click toggles.
    Selected(!m_bSelected);
  }
  return true;
}

void COptionUI::PaintText(HDC hDC) {
  // The selected colour applies only while enabled; otherwise the button's colour rules decide.
  if (m_bSelected && m_bHasSelectedTextColor && IsEnabled()) {
    DrawTextIn(hDC, m_dwSelectedTextColor);
    return;
  }
  CButtonUI::PaintText(hDC);
}

void COptionUI::PaintBkColor(HDC hDC) {
  if (m_bSelected && m_bHasSelectedBkColor) {
    CDC dc;
    dc.Attach(hDC);
    dc.FillSolidRect(&m_rcItem, m_dwSelectedBkColor);
    dc.Detach();
    return;
  }
  CButtonUI::PaintBkColor(hDC);
}

void COptionUI::PaintStatusImage(HDC hDC) {
  // Selected and hot uses the selected-hot image when set; with no selected image at all the
  // button's state images are used.
  if (m_bSelected) {
    const CDuiString& image =
        (m_uButtonState & UISTATE_HOT) && !m_sSelectedHotImage.IsEmpty() ? m_sSelectedHotImage : m_sSelectedImage;
    if (!image.IsEmpty()) {
      DrawImage(hDC, image, m_rcItem);
      return;
    }
  }
  CButtonUI::PaintStatusImage(hDC);
}

namespace {

bool SetSelectedAttribute(COptionUI& c, LPCTSTR v) {
  bool b = false;
  // A value that does not parse leaves the state as it is and reports failure; a parsed one is
  // applied without notifications.
  if (!dui::ParseBool(v, &b)) return false;
  c.Selected(b, false);
  return true;
}

}  // namespace

bool COptionUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = COptionUI;
  static const AttributeTable<C> table = {
      {"group", &dui::TextSetter<C, &C::SetGroup>},
      {"selected", &SetSelectedAttribute},
      {"repeattrig", &dui::BoolSetter<C, &C::SetRepeatTrig>},
      {"selectedimage", &dui::TextSetter<C, &C::SetSelectedImage>},
      {"selectedhotimage", &dui::TextSetter<C, &C::SetSelectedHotImage>},
      {"selectedtextcolor", &dui::ColorSetter<C, &C::SetSelectedTextColor>},
      {"selectedbkcolor", &dui::ColorSetter<C, &C::SetSelectedBkColor>},
  };
  int applied = table.Apply(*this, pstrName, pstrValue);
  if (applied >= 0) return applied == 1;
  return CButtonUI::SetAttribute(pstrName, pstrValue);
}

bool CCheckBoxUI::Activate() {
  // A failed base Activate means the state did not change, so "checkclick" is not sent.
  if (!COptionUI::Activate()) return false;
  // Sent for the user's clicks only, after the new state is set: pages act on the box being ticked by
  // hand, not on their own SetCheck.
  if (m_pManager) m_pManager->SendNotify(this, "checkclick");
  return true;
}

LPVOID CCheckBoxUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "CheckBox") == 0) return this;
  return COptionUI::GetInterface(pstrName);
}
