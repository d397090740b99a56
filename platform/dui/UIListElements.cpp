/*
 * Implements the list row controls. A shared base turns presses, right clicks, key downs and hover
 * into row behaviour, and picks background and text colours from the owner's TListInfoUI according
 * to state. Label rows draw one text. Text rows draw one text per owner column, asking the owner's
 * callbacks for missing texts and for colours. Extended rows add change markers and a column 0
 * check box. Container rows hold child controls. PaintText walks the columns and calls the virtual
 * PaintCell for each cell, so subclasses decorate cells there.
 */
#include "platform/dui/UIListElements.h"

#include <cstring>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIManager.h"
#include "platform/gdi/AfxDC.h"

namespace {

// Rows without a height of their own.
constexpr int kDefaultRowHeight = 24;

// The colour callback speaks ARGB; the painting speaks COLORREF.
DWORD ToArgb(COLORREF color) {
  // Alpha is forced opaque, and red moves from COLORREF's low byte to bits 16–23:
  // RGB(0x12,0x34,0x56) becomes 0xFF123456.
  return 0xFF000000u | (static_cast<DWORD>(GetRValue(color)) << 16) | (static_cast<DWORD>(GetGValue(color)) << 8) |
         GetBValue(color);
}

// Any alpha is dropped: 0x80123456 gives RGB(0x12,0x34,0x56).
COLORREF FromArgb(DWORD argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

void FillRect(HDC hDC, const RECT& rc, COLORREF color) {
  // The wrapper only borrows the caller's DC for this call; detaching leaves the handle with the
  // caller.
  CDC dc;
  dc.Attach(hDC);
  dc.FillSolidRect(&rc, color);
  dc.Detach();
}

void DrawCellText(HDC hDC, CPaintManagerUI* manager, int font, LPCTSTR text, RECT rc, UINT style, COLORREF color) {
  // A null or empty text draws nothing, not even font selection.
  if (!text || !*text) return;
  CDC dc;
  dc.Attach(hDC);
  HFONT hFont = manager ? manager->GetFont(font) : nullptr;
  HGDIOBJ oldFont = hFont ? dc.SelectObject(static_cast<HGDIOBJ>(hFont)) : nullptr;
  int oldMode = dc.SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc.SetTextColor(color);
  // DT_NOPREFIX keeps '&' literal. Font, mode and colour are restored afterwards, so the DC leaves
  // as it came.
  dc.DrawText(text, -1, &rc, style | DT_NOPREFIX);
  dc.SetTextColor(oldColor);
  dc.SetBkMode(oldMode);
  if (hFont) dc.SelectObject(oldFont);
  dc.Detach();
}

RECT Inset(const RECT& rc, const RECT& padding) {
  // For example, rc {0,0,100,24} with padding {4,2,4,2} gives {4,2,96,22}.
  return RECT{rc.left + padding.left, rc.top + padding.top, rc.right - padding.right, rc.bottom - padding.bottom};
}

}  // namespace

// ---- shared row behaviour ----

bool CListItemBase::HandleItemEvent(CControlUI& self, TEventUI& event) {
  // A row without an owner handles nothing, so its control's own DoEvent receives the event.
  if (!m_pOwner) return false;
  IListOwnerUI* owner = m_pOwner;
  // If the owner control is not a container, this is null, stillThere is always false, and no
  // notification follows a selection.
  auto* ownerControl = static_cast<CContainerUI*>(owner->GetOwnerControl()->GetInterface("Container"));
  CPaintManagerUI* manager = self.GetManager();
  // The index is read once, before selecting; GetIndex first has the owner renumber.
  int index = GetIndex();
  // A listener may rebuild the rows when told of a selection; the row is told nothing more then.
  auto stillThere = [&] { return ownerControl && ownerControl->GetItemAt(index) == &self; };
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      // Disabled rows swallow presses without selecting.
      if (!self.IsEnabled()) return true;
      owner->SelectItem(index, true);
      // The row index travels as wParam.
      if (manager && stillThere()) manager->SendNotify(&self, event.Type == UIEVENT_DBLCLICK ? "itemdbclick" : "itemlbclick", index);
      return true;
    case UIEVENT_RBUTTONDOWN:
      if (!self.IsEnabled()) return true;
      // Right click selects only when the owner asks for it. Each step may rebuild the rows, hence
      // the check after each.
      if (owner->IsRightClickSelect()) {
        owner->SelectItem(index, true);
        if (!stillThere()) return true;
        if (manager) manager->SendNotify(&self, "itemrselected", index);
        if (!stillThere()) return true;
      }
      // The menu notification is sent by the owner control, whether or not the row was selected.
      if (owner->IsMenuEnabled() && manager) manager->SendNotify(owner->GetOwnerControl(), "menu", index);
      return true;
    case UIEVENT_KEYDOWN:
      // Keys go to the owner, which moves the selection.
      owner->DoEvent(event);
      return true;
    case UIEVENT_MOUSEENTER:
      m_bHot = true;
      self.Invalidate();
      return true;
    case UIEVENT_MOUSELEAVE:
      m_bHot = false;
      self.Invalidate();
      return true;
    default:
      // Anything else falls through to the control's base handling.
      return false;
  }
}

bool CListItemBase::StateBkColor(const CControlUI& self, COLORREF* color) const {
  TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : nullptr;
  if (!info) {
    *color = self.GetBkColor();
    return self.HasBkColor();
  }
  // Precedence: selected, then hot (only if the owner has a hot colour), then the row's own
  // colour, then the alternate colour on odd rows, then the owner's colour. For example,
  // unselected row 3 with no own colour and alternation on gets dwAlternateBkColor.
  if (m_bSelected) {
    *color = info->dwSelectedBkColor;
  } else if (m_bHot && info->bHasHotBkColor) {
    *color = info->dwHotBkColor;
  } else if (self.HasBkColor()) {
    *color = self.GetBkColor();
  } else if (info->bAlternateBk && (GetIndex() % 2) == 1) {
    *color = info->dwAlternateBkColor;
  } else if (info->bHasBkColor) {
    *color = info->dwBkColor;
  } else {
    // false means no fill at all, so the parent shows through.
    return false;
  }
  return true;
}

COLORREF CListItemBase::StateTextColor(const CControlUI& self) const {
  TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : nullptr;
  // Without list info, the row's own colour or black.
  if (!info) return self.HasTextColor() ? self.GetTextColor() : RGB(0, 0, 0);
  // Disabled beats selected, which beats hot; the owner's text colour applies only when the row
  // has none.
  if (!self.IsEnabled()) return info->dwDisabledTextColor;
  if (m_bSelected) return info->dwSelectedTextColor;
  if (m_bHot) return info->dwHotTextColor;
  return self.HasTextColor() ? self.GetTextColor() : info->dwTextColor;
}

// ---- CListElementUI ----

LPVOID CListElementUI::GetInterface(LPCTSTR pstrName) {
  // The cast yields the IListItemUI base's address, which differs from this under multiple
  // inheritance.
  if (std::strcmp(pstrName, "ListItem") == 0) return static_cast<IListItemUI*>(this);
  if (std::strcmp(pstrName, "ListElement") == 0) return this;
  return CControlUI::GetInterface(pstrName);
}

void CListElementUI::Select(bool bSelect) {
  // Unchanged state costs no repaint.
  if (m_bSelected == bSelect) return;
  m_bSelected = bSelect;
  Invalidate();
}

void CListElementUI::DoEvent(TEventUI& event) {
  if (!HandleItemEvent(*this, event)) CControlUI::DoEvent(event);
}

void CListElementUI::PaintBkColor(HDC hDC) {
  COLORREF color = 0;
  if (StateBkColor(*this, &color)) FillRect(hDC, m_rcItem, color);
  TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : nullptr;
  // The row line is a one-pixel strip along the bottom edge, drawn over the background.
  if (info && info->bShowRowLine) FillRect(hDC, RECT{m_rcItem.left, m_rcItem.bottom - 1, m_rcItem.right, m_rcItem.bottom}, info->dwLineColor);
}

// ---- CListLabelElementUI ----

LPVOID CListLabelElementUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "ListLabelElement") == 0) return this;
  return CListElementUI::GetInterface(pstrName);
}

SIZE CListLabelElementUI::EstimateSize(SIZE) {
  // The height falls back to 24 when the fixed height is zero or negative.
  return SIZE{m_cxyFixed.cx, m_cxyFixed.cy > 0 ? m_cxyFixed.cy : kDefaultRowHeight};
}

void CListLabelElementUI::PaintText(HDC hDC) {
  TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : nullptr;
  // Style comes from the row's own align, else the owner's, else left, vertically centred, single
  // line.
  UINT style = m_bOwnTextStyle ? m_uTextStyle : (info ? info->uTextStyle : DT_VCENTER | DT_SINGLELINE | DT_LEFT);
  RECT rc = info ? Inset(m_rcItem, info->rcTextPadding) : m_rcItem;
  // The row's font wins when set. Without info a negative id finds nothing, and GetFont returns
  // the manager's default.
  int font = m_iFont >= 0 || !info ? m_iFont : info->nFont;
  DrawCellText(hDC, m_pManager, font, m_sText, rc, style, StateTextColor(*this));
}

bool CListLabelElementUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (std::strcmp(pstrName, "align") == 0) {
    // Align starts from the row's current style or the plain default, never the owner's. A parse
    // failure changes nothing and returns false.
    UINT style = m_bOwnTextStyle ? m_uTextStyle : DT_VCENTER | DT_SINGLELINE | DT_LEFT;
    if (!dui::ParseTextAlign(pstrValue, &style)) return false;
    m_uTextStyle = style;
    m_bOwnTextStyle = true;
    Invalidate();
    return true;
  }
  return CListElementUI::SetAttribute(pstrName, pstrValue);
}

// ---- CListTextElementUI ----

LPVOID CListTextElementUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "ListTextElement") == 0) return this;
  return CListLabelElementUI::GetInterface(pstrName);
}

LPCTSTR CListTextElementUI::GetText(int iIndex) const {
  // Out of range yields "", so callers can always dereference.
  if (iIndex < 0 || iIndex >= static_cast<int>(m_texts.size())) return "";
  return m_texts[iIndex].GetString();
}

void CListTextElementUI::SetText(int iIndex, LPCTSTR pstrText) {
  // Columns beyond a sane count are a caller's mistake, not a reason to grow without bound.
  if (iIndex < 0 || iIndex >= 256) return;
  // Growth pads with empty texts: SetText(3,"x") on an empty row leaves columns 0–2 as "".
  if (iIndex >= static_cast<int>(m_texts.size())) m_texts.resize(iIndex + 1);
  m_texts[iIndex] = pstrText ? pstrText : "";
  Invalidate();
}

void CListTextElementUI::PaintText(HDC hDC) {
  TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : nullptr;
  // With no columns the row draws as a label, using its single text.
  if (!info || info->rcColumn.empty()) {
    CListLabelElementUI::PaintText(hDC);
    return;
  }
  COLORREF base = StateTextColor(*this);
  const int row = GetIndex();
  IListCallbackUI* textCallback = m_pOwner->GetTextCallback();
  IListTextColorCallbackUI* colorCallback = m_pOwner->GetTextColorCallback();
  for (int i = 0; i < static_cast<int>(info->rcColumn.size()); ++i) {
    const RECT& column = info->rcColumn[i];
    // Zero-width or inverted columns are skipped, column line included.
    if (column.right <= column.left) continue;
    RECT cell = {column.left, m_rcItem.top, column.right, m_rcItem.bottom};
    LPCTSTR text = GetText(i);
    // The callback is asked only for columns past the stored texts. A stored "" stays blank: with
    // two texts, column 3 asks and column 1 does not.
    if (!*text && i >= static_cast<int>(m_texts.size()) && textCallback) {
      text = textCallback->GetItemText(m_pOwner->GetOwnerControl(), row, i);
      if (!text) text = "";
    }
    COLORREF color = base;
    // The callback's alpha is discarded on the way back.
    if (colorCallback) color = FromArgb(colorCallback->GetItemTextColor(this, row, i, ToArgb(base)));
    PaintCell(hDC, i, cell, text, color);
    if (info->bShowColumnLine) FillRect(hDC, RECT{cell.right - 1, cell.top, cell.right, cell.bottom}, info->dwLineColor);
  }
}

void CListTextElementUI::PaintCell(HDC hDC, int iColumn, const RECT& rcCell, LPCTSTR text, COLORREF color) {
  // This relies on owner and info being present, which PaintText checked before calling.
  TListInfoUI* info = m_pOwner->GetListInfo();
  UINT style = m_bOwnTextStyle ? m_uTextStyle : info->uTextStyle;
  // A non-negative column alignment replaces only the horizontal bits. For example,
  // VCENTER|SINGLELINE|LEFT with DT_RIGHT becomes VCENTER|SINGLELINE|RIGHT.
  if (iColumn >= 0 && iColumn < static_cast<int>(info->nColumnAlign.size()) && info->nColumnAlign[iColumn] >= 0)
    style = (style & ~static_cast<UINT>(DT_CENTER | DT_RIGHT)) | static_cast<UINT>(info->nColumnAlign[iColumn]);
  int font = m_iFont >= 0 ? m_iFont : info->nFont;
  DrawCellText(hDC, m_pManager, font, text, Inset(rcCell, info->rcTextPadding), style, color);
}

// ---- CListTextExtElementUI ----

LPVOID CListTextExtElementUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "ListTextExElement") == 0) return this;
  return CListTextElementUI::GetInterface(pstrName);
}

void CListTextExtElementUI::SetText(int iIndex, LPCTSTR pstrText, int nChange) {
  CListTextElementUI::SetText(iIndex, pstrText);
  // The base rejects indices outside 0..255. This check then keeps a rejected index from recording
  // a change.
  if (iIndex < 0 || iIndex >= static_cast<int>(m_texts.size())) return;
  if (iIndex >= static_cast<int>(m_changes.size())) m_changes.resize(iIndex + 1, 0);
  // Only the sign is kept: +37 becomes 1.
  m_changes[iIndex] = nChange > 0 ? 1 : (nChange < 0 ? -1 : 0);
}

void CListTextExtElementUI::SetTextQuiet(int iIndex, LPCTSTR pstrText, int nChange) {
  // Same bounds and storage as SetText, with no Invalidate.
  if (iIndex < 0 || iIndex >= 256) return;
  if (iIndex >= static_cast<int>(m_texts.size())) m_texts.resize(iIndex + 1);
  m_texts[iIndex] = pstrText ? pstrText : "";
  if (iIndex >= static_cast<int>(m_changes.size())) m_changes.resize(iIndex + 1, 0);
  m_changes[iIndex] = nChange > 0 ? 1 : (nChange < 0 ? -1 : 0);
}

int CListTextExtElementUI::GetChange(int iIndex) const {
  // Columns never given a change report 0.
  return iIndex >= 0 && iIndex < static_cast<int>(m_changes.size()) ? m_changes[iIndex] : 0;
}

void CListTextExtElementUI::SetCheck(bool bCheck) {
  if (m_bChecked == bCheck) return;
  m_bChecked = bCheck;
  Invalidate();
}

RECT CListTextExtElementUI::GetCheckBoxRect() const {
  TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : nullptr;
  // An empty rect is returned for rows that cannot show a box.
  if (!m_bCheckable || !info || info->rcColumn.empty() || info->rcColumn[0].right <= info->rcColumn[0].left)
    return RECT{0, 0, 0, 0};
  const RECT& column = info->rcColumn[0];
  int size = m_nCheckBoxSize;
  // The box is centred in column 0 and the row: column 10..50 and row 0..24 with size 13 give
  // {23,5,36,18}.
  int left = (column.left + column.right - size) / 2;
  int top = (m_rcItem.top + m_rcItem.bottom - size) / 2;
  return RECT{left, top, left + size, top + size};
}

void CListTextExtElementUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_BUTTONDOWN && IsEnabled() && m_bCheckable) {
    RECT box = GetCheckBoxRect();
    if (dui::RectContains(box, event.ptMouse)) {
      // The box takes the click for itself: the row's check changes, the selection does not.
      m_bChecked = !m_bChecked;
      Invalidate();
      // wParam carries the new state (1 or 0) and lParam the row index. Returning here skips
      // selection and itemlbclick.
      if (m_pManager) m_pManager->SendNotify(this, "listitemchecked", m_bChecked ? 1 : 0, GetIndex());
      return;
    }
  }
  CListTextElementUI::DoEvent(event);
}

void CListTextExtElementUI::PaintCell(HDC hDC, int iColumn, const RECT& rcCell, LPCTSTR text, COLORREF color) {
  TListInfoUI* info = m_pOwner->GetListInfo();
  // Column 0 of a checkable row shows only the box, never text.
  if (iColumn == 0 && m_bCheckable) {
    RECT box = GetCheckBoxRect();
    const CDuiString& image = m_bChecked ? m_sCheckedImage : m_sUncheckedImage;
    // The image is tried first. If it is empty or fails to draw, four one-pixel edges are drawn in
    // the box colour.
    if (image.IsEmpty() || !DrawImage(hDC, image, box)) {
      CDC dc;
      dc.Attach(hDC);
      dc.FillSolidRect(box.left, box.top, box.right - box.left, 1, m_dwCheckBoxColor);
      dc.FillSolidRect(box.left, box.bottom - 1, box.right - box.left, 1, m_dwCheckBoxColor);
      dc.FillSolidRect(box.left, box.top, 1, box.bottom - box.top, m_dwCheckBoxColor);
      dc.FillSolidRect(box.right - 1, box.top, 1, box.bottom - box.top, m_dwCheckBoxColor);
      // The check mark is the box inset by 3 pixels, in the cell's text colour.
      if (m_bChecked) dc.FillSolidRect(box.left + 3, box.top + 3, box.right - box.left - 6, box.bottom - box.top - 6, color);
      dc.Detach();
    }
    return;
  }
  int change = GetChange(iColumn);
  // The rise or fall background needs both a recorded change and the column's effect flag.
  if (change != 0 && iColumn < static_cast<int>(info->bValueChangeEffect.size()) && info->bValueChangeEffect[iColumn])
    FillRect(hDC, rcCell, change > 0 ? info->dwRiseEffectColor : info->dwFallEffectColor);
  CListTextElementUI::PaintCell(hDC, iColumn, rcCell, text, color);
}

bool CListTextExtElementUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CListTextExtElementUI;
  // The table is built once for all rows.
  static const AttributeTable<C> table = {
      {"checkable", &dui::BoolSetter<C, &C::SetCheckable>},
      {"checkboxsize", &dui::IntSetter<C, &C::SetCheckBoxSize>},
      {"checkboxcolor", &dui::ColorSetter<C, &C::SetCheckBoxColor>},
      {"checkedimage", &dui::TextSetter<C, &C::SetCheckedImage>},
      {"uncheckedimage", &dui::TextSetter<C, &C::SetUncheckedImage>},
  };
  int applied = table.Apply(*this, pstrName, pstrValue);
  // A negative result means the name is not in the table, so it passes to the base. Otherwise 1
  // means applied.
  if (applied >= 0) return applied == 1;
  return CListTextElementUI::SetAttribute(pstrName, pstrValue);
}

// ---- CListContainerElementUI ----

LPVOID CListContainerElementUI::GetInterface(LPCTSTR pstrName) {
  // The same base-pointer cast as in CListElementUI.
  if (std::strcmp(pstrName, "ListItem") == 0) return static_cast<IListItemUI*>(this);
  if (std::strcmp(pstrName, "ListContainerElement") == 0) return this;
  return CHorizontalLayoutUI::GetInterface(pstrName);
}

void CListContainerElementUI::Select(bool bSelect) {
  if (m_bSelected == bSelect) return;
  m_bSelected = bSelect;
  Invalidate();
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
  if (!HandleItemEvent(*this, event)) CHorizontalLayoutUI::DoEvent(event);
}

void CListContainerElementUI::PaintBkColor(HDC hDC) {
  COLORREF color = 0;
  // Unlike CListElementUI, no row line is drawn here.
  if (StateBkColor(*this, &color)) FillRect(hDC, m_rcItem, color);
}
