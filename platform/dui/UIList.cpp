/*
 * A list control. CListUI is a vertical layout of a header, whose items give the columns, and a
 * body that holds and scrolls the rows. Rows are either controls added one by one, or text rows:
 * plain ListTextRow data with one shared look, for which controls are made on demand, mostly for
 * rows laid out in view plus the selected row and any row asked for by index. Made text-row
 * controls sit in the body's items in row order and in m_textRowControls by index. Ordinary rows
 * are renumbered lazily from m_iStaleFrom; adding a non-header control to a text-row list first
 * turns every text row into a control and leaves text-row mode. GetListInfo hands rows the column
 * rectangles of the header, which moves sideways with the body's scroll.
 */
#include "platform/dui/UIList.h"

#include <algorithm>
#include <cstring>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIScrollBar.h"
#include "platform/gdi/AfxDC.h"
#include "platform/win/WinMessages.h"

namespace {

// The header's height until the skin gives another one.
constexpr int kDefaultHeaderHeight = 24;

IListItemUI* AsListItem(CControlUI* control) {
  return control ? control->GetListItem() : nullptr;
}

// has receives the visibility flag that ParseColor reports; it is written only when parsing
// succeeds.
bool ReadColor(LPCTSTR value, COLORREF* color, bool* has = nullptr) {
  bool visible = false;
  if (!dui::ParseColor(value, color, &visible)) return false;
  if (has) *has = visible;
  return true;
}

bool ReadBool(LPCTSTR value, bool* out) { return dui::ParseBool(value, out); }

}  // namespace

// Only names starting with "item" are handled, e.g. "itembkcolor" is matched as "bkcolor". Returns
// -1 for a name that is not one of these, 0 for a value that does not parse and 1 when applied.
int ApplyListInfoAttribute(TListInfoUI& info, LPCTSTR pstrName, LPCTSTR pstrValue) {
  std::string_view name = pstrName;
  if (name.substr(0, 4) != "item") return -1;
  name.remove_prefix(4);
  bool ok = true;
  if (name == "font") {
    ok = dui::ParseInt(pstrValue, &info.nFont);
  } else if (name == "align") {
    ok = dui::ParseTextAlign(pstrValue, &info.uTextStyle);
  } else if (name == "endellipsis") {
    bool b = false;
    if ((ok = ReadBool(pstrValue, &b))) info.uTextStyle = b ? (info.uTextStyle | DT_END_ELLIPSIS) : (info.uTextStyle & ~DT_END_ELLIPSIS);
  } else if (name == "textpadding") {
    ok = dui::ParseRect(pstrValue, &info.rcTextPadding);
  } else if (name == "textcolor") {
    ok = ReadColor(pstrValue, &info.dwTextColor);
  } else if (name == "bkcolor") {
    ok = ReadColor(pstrValue, &info.dwBkColor, &info.bHasBkColor);
  } else if (name == "altbkcolor") {
    // An alternate colour also turns the alternate background on or off, following the colour's
    // visibility flag.
    ok = ReadColor(pstrValue, &info.dwAlternateBkColor, &info.bAlternateBk);
  } else if (name == "altbk") {
    ok = ReadBool(pstrValue, &info.bAlternateBk);
  } else if (name == "selectedtextcolor") {
    ok = ReadColor(pstrValue, &info.dwSelectedTextColor);
  } else if (name == "selectedbkcolor") {
    ok = ReadColor(pstrValue, &info.dwSelectedBkColor);
  } else if (name == "hottextcolor") {
    ok = ReadColor(pstrValue, &info.dwHotTextColor);
  } else if (name == "hotbkcolor") {
    ok = ReadColor(pstrValue, &info.dwHotBkColor, &info.bHasHotBkColor);
  } else if (name == "disabledtextcolor") {
    ok = ReadColor(pstrValue, &info.dwDisabledTextColor);
  } else if (name == "linecolor") {
    ok = ReadColor(pstrValue, &info.dwLineColor);
  } else if (name == "showrowline") {
    ok = ReadBool(pstrValue, &info.bShowRowLine);
  } else if (name == "showcolumnline") {
    ok = ReadBool(pstrValue, &info.bShowColumnLine);
  } else if (name == "riseeffectcolor") {
    ok = ReadColor(pstrValue, &info.dwRiseEffectColor);
  } else if (name == "falleffectcolor") {
    ok = ReadColor(pstrValue, &info.dwFallEffectColor);
  } else {
    return -1;
  }
  return ok ? 1 : 0;
}

// ---- header item ----

CListHeaderItemUI::CListHeaderItemUI() { m_uTextStyle = DT_VCENTER | DT_SINGLELINE | DT_CENTER; }

LPVOID CListHeaderItemUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "ListHeaderItem") == 0) return this;
  return CLabelUI::GetInterface(pstrName);
}

void CListHeaderItemUI::SetSortMode(int nMode) {
  // 1 and 2 draw the up and down arrows in PaintText; any other value means unsorted.
  m_nSortMode = (nMode == 1 || nMode == 2) ? nMode : 0;
  Invalidate();
}

void CListHeaderItemUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (!IsEnabled()) return;
      // A press is held as captured, so the click is decided on release.
      m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
      Invalidate();
      return;
    case UIEVENT_BUTTONUP: {
      // A click needs both the capture from the press and a release inside the item: pressing,
      // dragging out and releasing is no click.
      bool clicked = (m_uButtonState & UISTATE_CAPTURED) && dui::RectContains(m_rcItem, event.ptMouse);
      m_uButtonState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
      Invalidate();
      if (clicked && IsEnabled() && m_pManager) m_pManager->SendNotify(this, "listheaderclick");
      return;
    }
    case UIEVENT_MOUSEENTER:
      m_uButtonState |= UISTATE_HOT;
      Invalidate();
      return;
    case UIEVENT_MOUSELEAVE:
      m_uButtonState &= ~UISTATE_HOT;
      Invalidate();
      return;
    default:
      CLabelUI::DoEvent(event);
  }
}

void CListHeaderItemUI::PaintBkColor(HDC hDC) {
  // The hot colour replaces the normal background only while the mouse is over the item and a hot
  // colour was set.
  if ((m_uButtonState & UISTATE_HOT) && m_bHasHotBkColor) {
    CDC dc;
    dc.Attach(hDC);
    dc.FillSolidRect(&m_rcItem, m_dwHotBkColor);
    dc.Detach();
    return;
  }
  CLabelUI::PaintBkColor(hDC);
}

void CListHeaderItemUI::PaintStatusImage(HDC hDC) {
  const CDuiString* image = &m_sNormalImage;
  // Pushed beats hot and hot beats normal, each only when its image is set.
  if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedImage.IsEmpty()) {
    image = &m_sPushedImage;
  } else if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty()) {
    image = &m_sHotImage;
  }
  if (!image->IsEmpty()) DrawImage(hDC, *image, m_rcItem);
  if (m_nSepWidth <= 0) return;
  RECT sep = {m_rcItem.right - m_nSepWidth, m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
  // The separator image is tried first; the colour fills the strip when there is no image or it
  // cannot be drawn.
  if (!m_sSepImage.IsEmpty() && DrawImage(hDC, m_sSepImage, sep)) return;
  if (!m_bHasSepColor) return;
  CDC dc;
  dc.Attach(hDC);
  dc.FillSolidRect(&sep, m_dwSepColor);
  dc.Detach();
}

void CListHeaderItemUI::PaintText(HDC hDC) {
  CLabelUI::PaintText(hDC);
  if (m_nSortMode == 0) return;
  // The sort direction at the right edge of the title.
  RECT rc = {m_rcItem.right - 16 - m_nSepWidth, m_rcItem.top, m_rcItem.right - m_nSepWidth, m_rcItem.bottom};
  COLORREF color = m_bHasTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultTextColor() : RGB(0, 0, 0));
  CDC dc;
  dc.Attach(hDC);
  HFONT font = m_pManager ? m_pManager->GetFont(m_iFont) : nullptr;
  HGDIOBJ oldFont = font ? dc.SelectObject(static_cast<HGDIOBJ>(font)) : nullptr;
  int oldMode = dc.SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc.SetTextColor(color);
  dc.DrawText(m_nSortMode == 1 ? "▲" : "▼", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc.SetTextColor(oldColor);
  dc.SetBkMode(oldMode);
  if (font) dc.SelectObject(oldFont);
  dc.Detach();
}

bool CListHeaderItemUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CListHeaderItemUI;
  static const AttributeTable<C> table = {
      {"sortable", &dui::BoolSetter<C, &C::SetSortable>},
      {"sorttype", &dui::IntSetter<C, &C::SetSortType>},
      {"sortmode", &dui::IntSetter<C, &C::SetSortMode>},
      {"valuechangeeffect", &dui::BoolSetter<C, &C::SetValueChangeEffect>},
      {"sepwidth", &dui::IntSetter<C, &C::SetSepWidth>},
      {"sepcolor", &dui::ColorSetter<C, &C::SetSepColor>},
      {"hotbkcolor", &dui::ColorSetter<C, &C::SetHotBkColor>},
      {"normalimage", &dui::TextSetter<C, &C::SetNormalImage>},
      {"hotimage", &dui::TextSetter<C, &C::SetHotImage>},
      {"pushedimage", &dui::TextSetter<C, &C::SetPushedImage>},
      {"sepimage", &dui::TextSetter<C, &C::SetSepImage>},
  };
  int applied = table.Apply(*this, pstrName, pstrValue);
  if (applied >= 0) return applied == 1;
  if (std::strcmp(pstrName, "itemalign") == 0) {
    UINT style = DT_LEFT;
    if (!dui::ParseTextAlign(pstrValue, &style)) return false;
    // Only the horizontal bits are kept: DT_CENTER, DT_RIGHT, or 0 for left.
    SetItemAlign(static_cast<int>(style & (DT_CENTER | DT_RIGHT)));
    return true;
  }
  if (std::strcmp(pstrName, "dragable") == 0) {
    // Columns keep the widths the skin gives them; the flag is read and has no effect.
    bool b = false;
    // The value must still parse as a bool for the attribute to count as applied.
    return dui::ParseBool(pstrValue, &b);
  }
  return CLabelUI::SetAttribute(pstrName, pstrValue);
}

LPVOID CListContainerHeaderItemUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "ListContainerHeaderItem") == 0) return this;
  return CListHeaderItemUI::GetInterface(pstrName);
}

// ---- header ----

CListHeaderUI::CListHeaderUI() { m_cxyFixed.cy = kDefaultHeaderHeight; }

LPVOID CListHeaderUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "ListHeader") == 0) return this;
  return CHorizontalLayoutUI::GetInterface(pstrName);
}

// The available size is ignored: the width is what the columns need and the height the fixed one.
SIZE CListHeaderUI::EstimateSize(SIZE) { return SIZE{GetRequiredWidth(), m_cxyFixed.cy}; }

CListHeaderItemUI* CListHeaderUI::GetHeaderItem(int iColumn) const {
  CControlUI* item = CContainerUI::GetItemAt(iColumn);
  return item ? static_cast<CListHeaderItemUI*>(item->GetInterface("ListHeaderItem")) : nullptr;
}

// Columns with inset 0, widths 100 and 80 and child padding 4 need 184 px; an item without a fixed
// width counts its minimum width, and hidden or floating items count nothing.
int CListHeaderUI::GetRequiredWidth() const {
  int width = m_rcInset.left + m_rcInset.right;
  int shown = 0;
  for (CControlUI* item : m_items) {
    if (!item->IsVisible() || item->IsFloat()) continue;
    const RECT& pad = item->GetPadding();
    width += pad.left + pad.right + (item->GetFixedWidth() > 0 ? item->GetFixedWidth() : item->GetMinWidth());
    ++shown;
  }
  if (shown > 1) width += m_iChildPadding * (shown - 1);
  return width;
}

// ---- body ----

void CListBodyUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_SCROLLWHEEL) {
    // The body scrolls the wheel itself only when it has a vertical range to scroll.
    CScrollBarUI* bar = GetVerticalScrollBar();
    if (bar && bar->GetScrollRange() > 0) {
      CVerticalLayoutUI::DoEvent(event);
      return;
    }
    // Nothing to scroll here: past the list to whatever holds it.
    if (m_pOwner && m_pOwner->GetParent()) m_pOwner->GetParent()->DoEvent(event);
    return;
  }
  if (m_pOwner) {
    // Keys, clicks and the rest go to the list, which handles selection for the whole body.
    m_pOwner->DoEvent(event);
  } else {
    CVerticalLayoutUI::DoEvent(event);
  }
}

void CListBodyUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  CRect visible;
  // Nothing of the body lies in the painted area.
  if (!visible.IntersectRect(&rcPaint, &m_rcItem)) return;
  CControlUI::DoPaint(hDC, rcPaint);
  RECT view = ViewRect();
  // Rows are painted only where the view and the painted area overlap; background and border above
  // were painted for the whole area.
  if (!visible.IntersectRect(&visible, &view)) visible.SetRectEmpty();
  CDC dc;
  dc.Attach(hDC);
  // The clip to the view is undone before the scroll bars, which lie outside the view and would
  // otherwise be cut away.
  int saved = dc.SaveDC();
  dc.IntersectClipRect(&view);
  if (!visible.IsRectEmpty()) {
    // Rows lie top to bottom: start at the first one that reaches into the painted band and stop
    // at the first one below it, so that a long list paints in the time of the rows in view.
    auto first = std::lower_bound(m_items.begin(), m_items.end(), visible.top,
                                  [](CControlUI* row, int top) { return row->GetPos().bottom <= top; });
    for (auto it = first; it != m_items.end(); ++it) {
      CControlUI* row = *it;
      if (!row->IsVisible()) continue;
      if (row->GetPos().top >= visible.bottom) break;
      row->DoPaint(hDC, visible);
    }
  }
  dc.RestoreDC(saved);
  dc.Detach();
  for (CScrollBarUI* bar : {GetVerticalScrollBar(), GetHorizontalScrollBar()}) {
    if (bar && bar->IsVisible()) bar->DoPaint(hDC, rcPaint);
  }
}

void CListBodyUI::SortRows(const std::function<bool(CControlUI*, CControlUI*)>& less) {
  // Stable, so rows that compare equal keep their order; NeedUpdate moves them to their new places
  // at the next layout.
  std::stable_sort(m_items.begin(), m_items.end(), less);
  NeedUpdate();
}

// The comparator is given the rows' positions before the sort, not the controls; e.g. with order
// {0,1,2} and a less that ranks 2 first, the rows come out as 2, 0, 1.
void CListBodyUI::SortRowsByPosition(const std::function<bool(int, int)>& less) {
  std::vector<int> order(m_items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), less);
  std::vector<CControlUI*> sorted;
  sorted.reserve(order.size());
  for (int at : order) sorted.push_back(m_items[static_cast<size_t>(at)]);
  m_items.swap(sorted);
  NeedUpdate();
}

void CListBodyUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // Ordinary rows are laid out by the vertical layout; the flag is cleared so TextRowRect gives
  // empty rectangles for them.
  if (!m_pOwner || !m_pOwner->m_bTextRows) {
    m_bTextRowsPlaced = false;
    CVerticalLayoutUI::SetPos(rc, bNeedInvalidate);
    return;
  }
  CControlUI::SetPos(rc, bNeedInvalidate);
  LayoutTextRows();
}

// Text rows have fixed places: row i is at m_nTextRowTop + i * (height + child padding). With
// height 20, padding 0, content top 100 and scroll 150, the rows start at -50; a view of 100 to
// 300 covers rows (100+50)/20 = 7 to (299+50)/20 = 17, and only those get controls made.
void CListBodyUI::LayoutTextRows() {
  const int count = static_cast<int>(m_pOwner->m_textRows.size());
  const int height = std::max(m_pOwner->m_textRowLook.height, 1);
  const int pitch = height + m_iChildPadding;
  const RECT content = ContentRect(m_rcItem);
  // The content height the scroll bars are sized for, e.g. 1000 rows of 20 with padding 1 need
  // 20999 px.
  const int needMain = count > 0 ? count * height + (count - 1) * m_iChildPadding : 0;
  const FlowRoom room = PlaceFlowBars(true, content, needMain, m_nMinContentCross);
  const SIZE scroll = GetScrollPos();
  m_nTextRowTop = content.top - scroll.cy;
  m_nTextRowLeft = content.left - scroll.cx;
  // When the columns are wider than the view, the rows take the columns' width and scroll
  // sideways.
  m_nTextRowRight = m_nTextRowLeft + (room.showCross ? m_nMinContentCross : room.crossRoom);
  m_bTextRowsPlaced = true;
  const RECT view = ViewRect();
  if (count > 0 && view.bottom > view.top) {
    // Clamped so that a view scrolled past the rows still makes no row outside 0 to count - 1.
    const int first = std::clamp((view.top - m_nTextRowTop) / pitch, 0, count - 1);
    const int last = std::clamp((view.bottom - 1 - m_nTextRowTop) / pitch, 0, count - 1);
    for (int i = first; i <= last; ++i) m_pOwner->MakeTextRow(i);
  }
  for (CControlUI* row : m_items) {
    IListItemUI* item = AsListItem(row);
    // Every made control is placed, in view or not; a control that is no list item gets an empty
    // rectangle.
    row->SetPos(item ? TextRowRect(item->GetIndex()) : RECT{0, 0, 0, 0}, false);
  }
}

RECT CListBodyUI::TextRowRect(int iIndex) const {
  // Before the first text-row layout, or for a negative index, the rectangle is empty.
  if (!m_bTextRowsPlaced || iIndex < 0) return RECT{0, 0, 0, 0};
  const int height = std::max(m_pOwner->m_textRowLook.height, 1);
  const int top = m_nTextRowTop + iIndex * (height + m_iChildPadding);
  return RECT{m_nTextRowLeft, top, m_nTextRowRight, top + height};
}

void CListBodyUI::AdoptTextRow(CControlUI* row, int iIndex) {
  // Inserted by index, which keeps the body's items in row order as DoPaint and the layout expect.
  auto at = std::lower_bound(m_items.begin(), m_items.end(), iIndex, [](CControlUI* made, int index) {
    IListItemUI* item = AsListItem(made);
    return item && item->GetIndex() < index;
  });
  m_items.insert(at, row);
  row->SetManager(m_pManager, this, m_pManager != nullptr);
  if (!IsVisible()) row->SetInternVisible(false);
  // Placed at once when the layout has run, so a row made between layouts has a position already.
  if (m_bTextRowsPlaced) row->SetPos(TextRowRect(iIndex), false);
}

void CListBodyUI::NotifyScrollEnd() {
  // Reported as coming from the list when the body has one.
  if (m_pManager) m_pManager->SendNotify(m_pOwner ? static_cast<CControlUI*>(m_pOwner) : this, "scrollend");
}

// ---- list ----

CListUI::CListUI() {
  m_pHeader = new CListHeaderUI();
  m_pBody = new CListBodyUI(this);
  // Only the vertical scroll bar at first; the horizontal one is left to the skin.
  m_pBody->EnableScrollBar(true, false);
  // The header is item 0 and the body item 1; AddAt relies on the header being at 0 when it swaps
  // it.
  CVerticalLayoutUI::Add(m_pHeader);
  CVerticalLayoutUI::Add(m_pBody);
}

LPVOID CListUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "List") == 0) return static_cast<CListUI*>(this);
  // The same object is handed out as the list or as the owner interface the rows call back into.
  if (std::strcmp(pstrName, "IListOwner") == 0) return static_cast<IListOwnerUI*>(this);
  return CVerticalLayoutUI::GetInterface(pstrName);
}

bool CListUI::IsHeaderVisible() const { return !m_bHeaderHidden; }

void CListUI::SetHeaderVisible(bool bVisible) {
  m_bHeaderHidden = !bVisible;
  NeedUpdate();
}

CControlUI* CListUI::GetItemAt(int iIndex) const {
  // Making a text row's control changes nothing the list shows: the row is the same row.
  if (m_bTextRows) return const_cast<CListUI*>(this)->MakeTextRow(iIndex);
  return m_pBody->GetItemAt(iIndex);
}

int CListUI::GetItemIndex(CControlUI* pControl) const {
  if (!m_bTextRows) return m_pBody->GetItemIndex(pControl);
  IListItemUI* item = pControl && pControl->GetParent() == m_pBody ? AsListItem(pControl) : nullptr;
  const int index = item ? item->GetIndex() : -1;
  // A made control counts only when it is the one recorded for its index; any other control,
  // including one of another list, gives -1.
  return index >= 0 && index < GetCount() && m_textRowControls[static_cast<size_t>(index)] == pControl ? index : -1;
}

int CListUI::GetCount() const { return m_bTextRows ? static_cast<int>(m_textRows.size()) : m_pBody->GetCount(); }

bool CListUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CListUI::AddAt(CControlUI* pControl, int iIndex) {
  if (!pControl) return false;
  // Header controls can be added in either mode; any other control needs real controls for every
  // row, so the text rows are turned into controls first.
  if (m_bTextRows && !pControl->GetInterface("ListHeader") && !pControl->GetInterface("ListHeaderItem")) {
    if (iIndex < 0 || iIndex > GetCount()) return false;
    MakeEveryTextRow();
  }
  if (auto* header = static_cast<CListHeaderUI*>(pControl->GetInterface("ListHeader"))) {
    // The skin's own header replaces the empty one the list starts with.
    if (header == m_pHeader) return false;
    // The previous header is item 0 of the list.
    CContainerUI::RemoveAt(0);
    m_pHeader = header;
    CContainerUI::AddAt(header, 0);
    // A header the skin hides still gives the columns: it is laid out with no height instead, so
    // that its items keep their widths.
    if (!header->IsVisible()) {
      m_bHeaderHidden = true;
      header->SetVisible(true);
    }
    return true;
  }
  // A header item added to the list becomes a column of the header.
  if (pControl->GetInterface("ListHeaderItem")) return m_pHeader->Add(pControl);
  if (!m_pBody->AddAt(pControl, iIndex)) return false;
  if (IListItemUI* item = AsListItem(pControl)) item->SetOwner(this);
  // A selection at or after the insert point moves down one: selected 3 and an insert at 2 make it
  // 4.
  if (m_iCurSel >= iIndex) ++m_iCurSel;
  // Rows from iIndex on get new indices at the next UpdateItemIndices.
  Reindex(iIndex);
  return true;
}

bool CListUI::Remove(CControlUI* pControl) { return RemoveAt(GetItemIndex(pControl)); }

bool CListUI::RowHoldsKeyboard() const {
  if (!m_pManager) return false;
  // True when the focused control is the body or anything inside it, such as a row or a control in
  // a row.
  for (const CControlUI* control = m_pManager->GetFocus(); control; control = control->GetParent()) {
    if (control == m_pBody) return true;
  }
  return false;
}

void CListUI::KeepKeyboardAfterRowsWent(bool rowHeldIt) {
  // Only when a row held the focus and the removal left the manager with no focus at all does the
  // list take it.
  if (rowHeldIt && m_pManager && !m_pManager->GetFocus()) SetFocus();
}

bool CListUI::RemoveAt(int iIndex) {
  // Asked before removing, since after it the focused row may be gone from the chain.
  const bool rowHeldKeyboard = RowHoldsKeyboard();
  if (m_bTextRows) {
    if (iIndex < 0 || iIndex >= GetCount()) return false;
    CListTextExtElementUI* made = m_textRowControls[static_cast<size_t>(iIndex)];
    m_textRows.erase(m_textRows.begin() + iIndex);
    m_textRowControls.erase(m_textRowControls.begin() + iIndex);
    // Made controls after the removed row move up one index so that each still matches its slot.
    for (size_t i = static_cast<size_t>(iIndex); i < m_textRowControls.size(); ++i) {
      if (m_textRowControls[i]) m_textRowControls[i]->SetIndex(static_cast<int>(i));
    }
    if (made) m_pBody->CContainerUI::Remove(made);
    m_pBody->NeedUpdate();
  } else if (!m_pBody->RemoveAt(iIndex)) {
    return false;
  }
  // Removing the selected row clears the selection; removing one above it moves the selection up:
  // selected 5, removed 2 gives 4.
  if (m_iCurSel == iIndex) {
    m_iCurSel = -1;
  } else if (m_iCurSel > iIndex) {
    --m_iCurSel;
  }
  Reindex(iIndex);
  KeepKeyboardAfterRowsWent(rowHeldKeyboard);
  return true;
}

void CListUI::RemoveAll() {
  // The scroll position stays: a page that refills its rows keeps the user where they were (the
  // next layout pulls it in when fewer rows come back).
  const bool rowHeldKeyboard = RowHoldsKeyboard();
  m_iCurSel = -1;
  m_bTextRows = false;
  m_textRows.clear();
  m_textRowControls.clear();
  // Text-row mode is left as well, so later adds are ordinary rows.
  m_pBody->RemoveAll();
  m_iStaleFrom = 0;
  KeepKeyboardAfterRowsWent(rowHeldKeyboard);
}

void CListUI::SetTextRows(std::vector<ListTextRow> rows, const ListTextRowLook& look) {
  const bool rowHeldKeyboard = RowHoldsKeyboard();
  // Ordinary rows are removed before switching, so the body holds only made text-row controls.
  if (!m_bTextRows) {
    RemoveAll();
    m_bTextRows = true;
  }
  const int count = static_cast<int>(rows.size());
  if (m_iCurSel >= count) m_iCurSel = -1;
  // A changed look means every made control is dropped, since its height and style came from the
  // old look.
  const bool sameLook = look == m_textRowLook;
  m_textRowLook = look;
  // The made controls that stay: rows in view by the last layout and the selected row, when they
  // are still rows and look the same.
  const RECT view = m_pBody->GetViewRect();
  std::vector<CControlUI*> made;
  // The body's items are taken out and only the controls that stay are put back, in the same
  // order.
  made.swap(m_pBody->m_items);
  m_pBody->m_items.reserve(made.size());
  for (CControlUI* control : made) {
    IListItemUI* item = AsListItem(control);
    const int index = item ? item->GetIndex() : -1;
    const RECT rc = m_pBody->TextRowRect(index);
    const bool inView = rc.bottom > view.top && rc.top < view.bottom;
    // A control stays when the look is unchanged, its row still exists, and it was in view at the
    // last layout or is the selected row.
    if (sameLook && index >= 0 && index < count && (inView || index == m_iCurSel)) {
      m_pBody->m_items.push_back(control);
      continue;
    }
    // The slot is cleared so that MakeTextRow makes a fresh control for this row later.
    if (index >= 0 && index < static_cast<int>(m_textRowControls.size()))
      m_textRowControls[static_cast<size_t>(index)] = nullptr;
    m_pBody->ReleaseChild(control);
  }
  m_textRows = std::move(rows);
  m_textRowControls.resize(static_cast<size_t>(count), nullptr);
  // The kept controls show the new texts of their rows.
  for (CControlUI* control : m_pBody->m_items) {
    auto* row = static_cast<CListTextExtElementUI*>(control);
    FillTextRow(row, m_textRows[static_cast<size_t>(row->GetIndex())]);
  }
  // Nothing is stale: text rows carry their indices themselves.
  m_iStaleFrom = count;
  m_pBody->NeedUpdate();
  Invalidate();
  KeepKeyboardAfterRowsWent(rowHeldKeyboard);
}

CListTextExtElementUI* CListUI::MakeTextRow(int iIndex) {
  if (!m_bTextRows || iIndex < 0 || iIndex >= GetCount()) return nullptr;
  // A reference to the slot, so the new control is recorded under its index.
  CListTextExtElementUI*& made = m_textRowControls[static_cast<size_t>(iIndex)];
  if (made) return made;
  auto* row = new CListTextExtElementUI;
  // The look's height may be 0; layout treats such a row as 1 px high.
  row->SetFixedHeight(m_textRowLook.height);
  row->SetOwner(this);
  row->SetIndex(iIndex);
  made = row;
  m_pBody->AdoptTextRow(row, iIndex);
  // The style is applied after the row is adopted so the control already has its manager and
  // parent.
  if (!m_textRowLook.style.empty()) row->SetAttribute("style", m_textRowLook.style.c_str());
  if (m_textRowLook.checkable) row->SetCheckable(true);
  FillTextRow(row, m_textRows[static_cast<size_t>(iIndex)]);
  // A row made after it was selected shows the selection too.
  if (iIndex == m_iCurSel) row->Select(true);
  return row;
}

void CListUI::FillTextRow(CListTextExtElementUI* row, const ListTextRow& texts) const {
  // Columns the control already has beyond the new texts are set to empty, e.g. a 4-column row
  // filled from 2 texts blanks columns 2 and 3.
  const int columns = std::max(row->GetColumnCount(), static_cast<int>(texts.texts.size()));
  for (int c = 0; c < columns; ++c) {
    const size_t at = static_cast<size_t>(c);
    row->SetTextQuiet(c, at < texts.texts.size() ? texts.texts[at].c_str() : "",
                      at < texts.changes.size() ? texts.changes[at] : 0);
  }
  row->SetCheck(texts.checked);
  row->Invalidate();
}

// Every row gets a control; the text data is then dropped and the list carries on as ordinary
// rows, renumbered from 0.
void CListUI::MakeEveryTextRow() {
  if (!m_bTextRows) return;
  for (int i = 0; i < GetCount(); ++i) MakeTextRow(i);
  m_bTextRows = false;
  m_textRows.clear();
  m_textRowControls.clear();
  m_iStaleFrom = 0;
  m_pBody->NeedUpdate();
}

LPCTSTR CListUI::GetRowText(int iRow, int iColumn) const {
  if (iRow < 0 || iRow >= GetCount() || iColumn < 0) return nullptr;
  if (m_bTextRows) {
    // A made control may have been given a text of its own: it is what the row shows.
    if (const CListTextExtElementUI* made = m_textRowControls[static_cast<size_t>(iRow)]) return made->GetText(iColumn);
    const auto& texts = m_textRows[static_cast<size_t>(iRow)].texts;
    return static_cast<size_t>(iColumn) < texts.size() ? texts[static_cast<size_t>(iColumn)].c_str() : "";
  }
  CControlUI* control = m_pBody->GetItemAt(iRow);
  auto* row = control ? static_cast<const CListTextElementUI*>(control->GetInterface("ListTextElement")) : nullptr;
  return row ? row->GetText(iColumn) : nullptr;
}

bool CListUI::SetRowText(int iRow, int iColumn, LPCTSTR pstrText, int nChange) {
  // As the rows themselves: columns beyond a sane count are a caller's mistake.
  if (iRow < 0 || iRow >= GetCount() || iColumn < 0 || iColumn >= 256) return false;
  if (m_bTextRows) {
    ListTextRow& row = m_textRows[static_cast<size_t>(iRow)];
    const size_t at = static_cast<size_t>(iColumn);
    // The row's text and change arrays grow to the column, filling new entries with empty text and
    // no change.
    if (at >= row.texts.size()) row.texts.resize(at + 1);
    row.texts[at] = pstrText ? pstrText : "";
    if (at >= row.changes.size()) row.changes.resize(at + 1, 0);
    // Only the sign of the change is kept: 7 is stored as 1 and -3 as -1.
    row.changes[at] = static_cast<int8_t>(nChange > 0 ? 1 : (nChange < 0 ? -1 : 0));
    CListTextExtElementUI* made = m_textRowControls[static_cast<size_t>(iRow)];
    if (made) made->SetText(iColumn, pstrText, nChange);
    return true;
  }
  CControlUI* control = m_pBody->GetItemAt(iRow);
  if (!control) return false;
  // The extended element is tried first, as it takes a change value as well.
  if (auto* ext = static_cast<CListTextExtElementUI*>(control->GetInterface("ListTextExElement"))) {
    ext->SetText(iColumn, pstrText, nChange);
    return true;
  }
  auto* row = static_cast<CListTextElementUI*>(control->GetInterface("ListTextElement"));
  if (!row) return false;
  row->SetText(iColumn, pstrText);
  return true;
}

// The lowest stale index wins: stale from 5, then Reindex(2), leaves 2; a negative start counts as
// 0.
void CListUI::Reindex(int iFrom) { m_iStaleFrom = std::min(m_iStaleFrom, std::max(iFrom, 0)); }

void CListUI::UpdateItemIndices() {
  // Text rows are numbered as they are made, moved or removed.
  if (m_bTextRows) return;
  const int count = GetCount();
  // Nothing is stale when m_iStaleFrom is at or past the count.
  if (m_iStaleFrom >= count) return;
  // Cleared first: a row asked for its index while it is renumbered must not start over.
  const int from = m_iStaleFrom;
  m_iStaleFrom = count;
  for (int i = from; i < count; ++i) {
    if (IListItemUI* item = AsListItem(m_pBody->CContainerUI::GetItemAt(i))) item->SetIndex(i);
  }
}

TListInfoUI* CListUI::GetListInfo() {
  // Columns follow the header's items as they are laid out now (a hidden item keeps its index).
  int columns = m_pHeader->GetCount();
  m_ListInfo.rcColumn.resize(columns);
  m_ListInfo.bValueChangeEffect.resize(columns);
  m_ListInfo.nColumnAlign.resize(columns);
  int lastRight = m_pHeader->GetPos().left;
  for (int i = 0; i < columns; ++i) {
    CControlUI* item = m_pHeader->CContainerUI::GetItemAt(i);
    RECT rc = item->GetPos();
    // A hidden column gets a zero-width rectangle at the right edge of the one before it.
    if (!item->IsVisible()) rc = RECT{lastRight, rc.top, lastRight, rc.bottom};
    m_ListInfo.rcColumn[i] = rc;
    lastRight = rc.right;
    CListHeaderItemUI* header = m_pHeader->GetHeaderItem(i);
    m_ListInfo.bValueChangeEffect[i] = header && header->IsValueChangeEffect();
    // -1 when the item is no header item and so has no alignment.
    m_ListInfo.nColumnAlign[i] = header ? header->GetItemAlign() : -1;
  }
  return &m_ListInfo;
}

bool CListUI::SelectItem(int iIndex, bool bTakeFocus, bool bTriggerEvent) {
  // -1 clears the selection; anything else must be a row.
  if (iIndex < -1 || iIndex >= GetCount()) return false;
  if (iIndex == m_iCurSel) {
    // Selecting the selected row again sends no notification; it only moves the focus when asked.
    if (bTakeFocus && iIndex >= 0) GetItemAt(iIndex)->SetFocus();
    return true;
  }
  int old = m_iCurSel;
  // With no previous selection the index is -1 and there is no control; AsListItem takes a null
  // control.
  if (IListItemUI* item = AsListItem(GetItemAt(old))) item->Select(false);
  m_iCurSel = iIndex;
  if (iIndex >= 0) {
    CControlUI* control = GetItemAt(iIndex);
    if (IListItemUI* item = AsListItem(control)) item->Select(true);
    EnsureVisible(iIndex);
    if (bTakeFocus) control->SetFocus();
  }
  // The notification carries the new index and the previous one, -1 for none.
  if (bTriggerEvent && m_pManager) m_pManager->SendNotify(this, "itemselect", iIndex, old);
  return true;
}

void CListUI::EnsureVisible(int iIndex) {
  if (iIndex < 0 || iIndex >= GetCount()) return;
  // Rows added since the last layout are placed now; a list not laid out yet has nothing to scroll.
  if (m_pBody->IsUpdateNeeded() && m_pBody->GetWidth() > 0) m_pBody->SetPos(m_pBody->GetPos(), false);
  RECT view = m_pBody->GetViewRect();
  RECT rc = m_bTextRows ? m_pBody->TextRowRect(iIndex) : GetItemAt(iIndex)->GetPos();
  SIZE pos = m_pBody->GetScrollPos();
  // A row above the view scrolls to the view's top; a row below scrolls until its bottom meets the
  // view's bottom, but never past its top: view 100 to 300 and row 280 to 320 scroll by min(20,
  // 180) = 20; a row 120 to 420 scrolls by min(120, 20) = 20.
  if (rc.top < view.top) {
    pos.cy -= view.top - rc.top;
  } else if (rc.bottom > view.bottom) {
    pos.cy += std::min(rc.bottom - view.bottom, rc.top - view.top);
  } else {
    return;
  }
  m_pBody->SetScrollPos(pos);
}

bool CListUI::IsRowInView(int iIndex) const {
  if (iIndex < 0 || iIndex >= GetCount()) return false;
  // The text-row rectangle is used in text-row mode; ordinary rows use the control's position.
  RECT rc = m_pBody->TextRowRect(iIndex);
  if (!m_bTextRows) {
    const CControlUI* row = GetItemAt(iIndex);
    if (!row) return false;
    rc = row->GetPos();
  }
  const RECT view = m_pBody->GetViewRect();
  // A row with no height, such as an unplaced one, is never in view.
  return rc.bottom > rc.top && rc.bottom > view.top && rc.top < view.bottom;
}

// The row height comes from the look for text rows and from the first row otherwise: a 200 px view
// with 20 px rows gives 10; an unknown or zero height gives 1.
int CListUI::RowsPerPage() const {
  RECT view = m_pBody->GetViewRect();
  CControlUI* first = m_bTextRows ? nullptr : GetItemAt(0);
  int rowHeight = m_bTextRows ? m_textRowLook.height : (first ? first->GetHeight() : 0);
  if (rowHeight <= 0) return 1;
  return std::max(1, static_cast<int>((view.bottom - view.top) / rowHeight));
}

bool CListUI::SortItems(PULVCompareFunc pfnCompare, int column, int sortType, bool ascending) {
  if (!pfnCompare) return false;
  // The comparator works on text controls, so text rows are turned into controls first.
  MakeEveryTextRow();
  // The selected control is kept so that the selection follows its row after the sort.
  CControlUI* selected = GetItemAt(m_iCurSel);
  m_pBody->SortRows([&](CControlUI* a, CControlUI* b) {
    auto* rowA = static_cast<const CListTextElementUI*>(a->GetInterface("ListTextElement"));
    auto* rowB = static_cast<const CListTextElementUI*>(b->GetInterface("ListTextElement"));
    // Rows without texts (container rows) have nothing to compare: they go after the text rows in
    // their own order, which keeps the order strict for the sort whatever the comparator says.
    if (!rowA || !rowB) return rowA != nullptr && rowB == nullptr;
    return pfnCompare(rowA, rowB, column, sortType, ascending) < 0;
  });
  FinishSort(selected);
  return true;
}

bool CListUI::SortItemsByPosition(const std::function<bool(int, int)>& less) {
  if (!less) return false;
  CControlUI* selected = GetItemAt(m_iCurSel);
  // Ordinary rows are reordered in the body; text rows are reordered as data below.
  if (!m_bTextRows) {
    m_pBody->SortRowsByPosition(less);
    FinishSort(selected);
    return true;
  }
  std::vector<int> order(m_textRows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), less);
  std::vector<ListTextRow> rows;
  std::vector<CListTextExtElementUI*> controls;
  rows.reserve(order.size());
  controls.reserve(order.size());
  for (int at : order) {
    rows.push_back(std::move(m_textRows[static_cast<size_t>(at)]));
    controls.push_back(m_textRowControls[static_cast<size_t>(at)]);
    // Each made control takes its new index; unmade rows get theirs when they are made.
    if (controls.back()) controls.back()->SetIndex(static_cast<int>(controls.size() - 1));
  }
  m_textRows.swap(rows);
  m_textRowControls.swap(controls);
  // The made controls stay in row order among themselves.
  std::sort(m_pBody->m_items.begin(), m_pBody->m_items.end(), [](CControlUI* a, CControlUI* b) {
    return static_cast<CListTextExtElementUI*>(a)->GetIndex() < static_cast<CListTextExtElementUI*>(b)->GetIndex();
  });
  m_pBody->NeedUpdate();
  FinishSort(selected);
  return true;
}

void CListUI::FinishSort(CControlUI* selected) {
  // Every ordinary row is renumbered at the next UpdateItemIndices.
  Reindex(0);
  // The selected row is found again at its new index, or -1 when there was none.
  m_iCurSel = selected ? GetItemIndex(selected) : -1;
  Invalidate();
  if (m_pManager) m_pManager->SendNotify(this, "sortcomplete");
}

void CListUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  RECT content = ContentRect(m_rcItem);
  // A hidden header takes no height but is still laid out, so its items keep their column widths.
  int headerHeight = m_bHeaderHidden ? 0 : m_pHeader->GetFixedHeight();
  // The body scrolls across when the columns are wider than the view.
  m_pBody->SetMinContentWidth(m_pHeader->GetRequiredWidth());
  m_pBody->SetPos(RECT{content.left, content.top + headerHeight, content.right, content.bottom}, false);
  RECT view = m_pBody->GetViewRect();
  int shift = m_pBody->GetScrollPos().cx;
  // The header starts at the view's left less the horizontal scroll and is at least as wide as its
  // columns: scroll 50, view left 10 and columns of 600 place it at -40 to 560.
  int width = std::max(static_cast<int>(view.right - view.left), m_pHeader->GetRequiredWidth());
  m_pHeader->SetPos(RECT{view.left - shift, content.top, view.left - shift + width, content.top + headerHeight}, false);
}

void CListUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_SCROLLWHEEL) {
    // The body decides whether to scroll or to pass the wheel on.
    m_pBody->DoEvent(event);
    return;
  }
  if (event.Type != UIEVENT_KEYDOWN || !IsEnabled()) {
    CVerticalLayoutUI::DoEvent(event);
    return;
  }
  int count = GetCount();
  if (count == 0) return;
  int target = m_iCurSel;
  switch (event.wParam) {
    // Up with no selection goes to the first row; Down with none goes to row 0, as -1 + 1.
    case VK_UP: target = m_iCurSel < 0 ? 0 : m_iCurSel - 1; break;
    case VK_DOWN: target = m_iCurSel + 1; break;
    // Page keys move by the rows that fit in the view, e.g. 10 rows.
    case VK_PRIOR: target = m_iCurSel - RowsPerPage(); break;
    case VK_NEXT: target = m_iCurSel + RowsPerPage(); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default:
      CVerticalLayoutUI::DoEvent(event);
      return;
  }
  // Clamped so every key lands on a row: Page Down from row 95 of 100 with 10 rows per page
  // selects row 99.
  SelectItem(std::clamp(target, 0, count - 1), true);
}

bool CListUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  // Item appearance attributes change how rows are painted, hence the invalidate.
  int applied = ApplyListInfoAttribute(m_ListInfo, pstrName, pstrValue);
  if (applied >= 0) {
    Invalidate();
    return applied == 1;
  }
  std::string_view name = pstrName;
  bool b = false;
  if (name == "header") {
    // "hidden" hides the header; anything else shows it.
    SetHeaderVisible(std::strcmp(pstrValue, "hidden") != 0);
    return true;
  }
  if (name == "itemrselected" || name == "menu") {
    if (!dui::ParseBool(pstrValue, &b)) return false;
    (name == "menu" ? m_bMenu : m_bRightClickSelect) = b;
    return true;
  }
  // The scroll bars are the body's.
  if (name == "vscrollbar" || name == "hscrollbar" || name == "vscrollbarstyle" || name == "hscrollbarstyle" ||
      name == "scrollstepsize")
    return m_pBody->SetAttribute(pstrName, pstrValue);
  return CVerticalLayoutUI::SetAttribute(pstrName, pstrValue);
}

LPVOID CListExUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "ListEx") == 0) return this;
  return CListUI::GetInterface(pstrName);
}

void CListExUI::InitListCtrl() {
  // A vertical scroll bar is added when the body has none, keeping a horizontal one if it already
  // exists.
  if (!m_pBody->GetVerticalScrollBar()) m_pBody->EnableScrollBar(true, m_pBody->GetHorizontalScrollBar() != nullptr);
}
