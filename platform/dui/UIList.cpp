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

constexpr int kDefaultHeaderHeight = 24;

IListItemUI* AsListItem(CControlUI* control) {
  return control ? control->GetListItem() : nullptr;
}

bool ReadColor(LPCTSTR value, COLORREF* color, bool* has = nullptr) {
  bool visible = false;
  if (!dui::ParseColor(value, color, &visible)) return false;
  if (has) *has = visible;
  return true;
}

bool ReadBool(LPCTSTR value, bool* out) { return dui::ParseBool(value, out); }

}  // namespace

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
  m_nSortMode = (nMode == 1 || nMode == 2) ? nMode : 0;
  Invalidate();
}

void CListHeaderItemUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      if (!IsEnabled()) return;
      m_uButtonState |= UISTATE_PUSHED | UISTATE_CAPTURED;
      Invalidate();
      return;
    case UIEVENT_BUTTONUP: {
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
  if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedImage.IsEmpty()) {
    image = &m_sPushedImage;
  } else if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty()) {
    image = &m_sHotImage;
  }
  if (!image->IsEmpty()) DrawImage(hDC, *image, m_rcItem);
  if (m_nSepWidth <= 0) return;
  RECT sep = {m_rcItem.right - m_nSepWidth, m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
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
    SetItemAlign(static_cast<int>(style & (DT_CENTER | DT_RIGHT)));
    return true;
  }
  if (std::strcmp(pstrName, "dragable") == 0) {
    // Columns keep the widths the skin gives them; the flag is read and has no effect.
    bool b = false;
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

SIZE CListHeaderUI::EstimateSize(SIZE) { return SIZE{GetRequiredWidth(), m_cxyFixed.cy}; }

CListHeaderItemUI* CListHeaderUI::GetHeaderItem(int iColumn) const {
  CControlUI* item = CContainerUI::GetItemAt(iColumn);
  return item ? static_cast<CListHeaderItemUI*>(item->GetInterface("ListHeaderItem")) : nullptr;
}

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
    m_pOwner->DoEvent(event);
  } else {
    CVerticalLayoutUI::DoEvent(event);
  }
}

void CListBodyUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  CRect visible;
  if (!visible.IntersectRect(&rcPaint, &m_rcItem)) return;
  CControlUI::DoPaint(hDC, rcPaint);
  RECT view = ViewRect();
  if (!visible.IntersectRect(&visible, &view)) visible.SetRectEmpty();
  CDC dc;
  dc.Attach(hDC);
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
  std::stable_sort(m_items.begin(), m_items.end(), less);
  NeedUpdate();
}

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

void CListBodyUI::NotifyScrollEnd() {
  if (m_pManager) m_pManager->SendNotify(m_pOwner ? static_cast<CControlUI*>(m_pOwner) : this, "scrollend");
}

// ---- list ----

CListUI::CListUI() {
  m_pHeader = new CListHeaderUI();
  m_pBody = new CListBodyUI(this);
  m_pBody->EnableScrollBar(true, false);
  CVerticalLayoutUI::Add(m_pHeader);
  CVerticalLayoutUI::Add(m_pBody);
}

LPVOID CListUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "List") == 0) return static_cast<CListUI*>(this);
  if (std::strcmp(pstrName, "IListOwner") == 0) return static_cast<IListOwnerUI*>(this);
  return CVerticalLayoutUI::GetInterface(pstrName);
}

bool CListUI::IsHeaderVisible() const { return !m_bHeaderHidden; }

void CListUI::SetHeaderVisible(bool bVisible) {
  m_bHeaderHidden = !bVisible;
  NeedUpdate();
}

CControlUI* CListUI::GetItemAt(int iIndex) const { return m_pBody->GetItemAt(iIndex); }
int CListUI::GetItemIndex(CControlUI* pControl) const { return m_pBody->GetItemIndex(pControl); }
int CListUI::GetCount() const { return m_pBody->GetCount(); }

bool CListUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CListUI::AddAt(CControlUI* pControl, int iIndex) {
  if (!pControl) return false;
  if (auto* header = static_cast<CListHeaderUI*>(pControl->GetInterface("ListHeader"))) {
    // The skin's own header replaces the empty one the list starts with.
    if (header == m_pHeader) return false;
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
  if (pControl->GetInterface("ListHeaderItem")) return m_pHeader->Add(pControl);
  if (!m_pBody->AddAt(pControl, iIndex)) return false;
  if (IListItemUI* item = AsListItem(pControl)) item->SetOwner(this);
  if (m_iCurSel >= iIndex) ++m_iCurSel;
  Reindex(iIndex);
  return true;
}

bool CListUI::Remove(CControlUI* pControl) { return RemoveAt(GetItemIndex(pControl)); }

bool CListUI::RemoveAt(int iIndex) {
  if (!m_pBody->RemoveAt(iIndex)) return false;
  if (m_iCurSel == iIndex) {
    m_iCurSel = -1;
  } else if (m_iCurSel > iIndex) {
    --m_iCurSel;
  }
  Reindex(iIndex);
  return true;
}

void CListUI::RemoveAll() {
  // The scroll position stays: a page that refills its rows keeps the user where they were (the
  // next layout pulls it in when fewer rows come back).
  m_iCurSel = -1;
  m_pBody->RemoveAll();
  m_iStaleFrom = 0;
}

void CListUI::Reindex(int iFrom) { m_iStaleFrom = std::min(m_iStaleFrom, std::max(iFrom, 0)); }

void CListUI::UpdateItemIndices() {
  const int count = GetCount();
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
    if (!item->IsVisible()) rc = RECT{lastRight, rc.top, lastRight, rc.bottom};
    m_ListInfo.rcColumn[i] = rc;
    lastRight = rc.right;
    CListHeaderItemUI* header = m_pHeader->GetHeaderItem(i);
    m_ListInfo.bValueChangeEffect[i] = header && header->IsValueChangeEffect();
    m_ListInfo.nColumnAlign[i] = header ? header->GetItemAlign() : -1;
  }
  return &m_ListInfo;
}

bool CListUI::SelectItem(int iIndex, bool bTakeFocus, bool bTriggerEvent) {
  if (iIndex < -1 || iIndex >= GetCount()) return false;
  if (iIndex == m_iCurSel) {
    if (bTakeFocus && iIndex >= 0) GetItemAt(iIndex)->SetFocus();
    return true;
  }
  int old = m_iCurSel;
  if (IListItemUI* item = AsListItem(GetItemAt(old))) item->Select(false);
  m_iCurSel = iIndex;
  if (iIndex >= 0) {
    CControlUI* control = GetItemAt(iIndex);
    if (IListItemUI* item = AsListItem(control)) item->Select(true);
    EnsureVisible(iIndex);
    if (bTakeFocus) control->SetFocus();
  }
  if (bTriggerEvent && m_pManager) m_pManager->SendNotify(this, "itemselect", iIndex, old);
  return true;
}

void CListUI::EnsureVisible(int iIndex) {
  CControlUI* row = GetItemAt(iIndex);
  if (!row) return;
  // Rows added since the last layout are placed now; a list not laid out yet has nothing to scroll.
  if (m_pBody->IsUpdateNeeded() && m_pBody->GetWidth() > 0) m_pBody->SetPos(m_pBody->GetPos(), false);
  RECT view = m_pBody->GetViewRect();
  RECT rc = row->GetPos();
  SIZE pos = m_pBody->GetScrollPos();
  if (rc.top < view.top) {
    pos.cy -= view.top - rc.top;
  } else if (rc.bottom > view.bottom) {
    pos.cy += std::min(rc.bottom - view.bottom, rc.top - view.top);
  } else {
    return;
  }
  m_pBody->SetScrollPos(pos);
}

int CListUI::RowsPerPage() const {
  RECT view = m_pBody->GetViewRect();
  CControlUI* first = GetItemAt(0);
  int rowHeight = first ? first->GetHeight() : 0;
  if (rowHeight <= 0) return 1;
  return std::max(1, static_cast<int>((view.bottom - view.top) / rowHeight));
}

bool CListUI::SortItems(PULVCompareFunc pfnCompare, int column, int sortType, bool ascending) {
  if (!pfnCompare) return false;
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
  m_pBody->SortRowsByPosition(less);
  FinishSort(selected);
  return true;
}

void CListUI::FinishSort(CControlUI* selected) {
  Reindex(0);
  m_iCurSel = selected ? GetItemIndex(selected) : -1;
  Invalidate();
  if (m_pManager) m_pManager->SendNotify(this, "sortcomplete");
}

void CListUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  RECT content = ContentRect(m_rcItem);
  int headerHeight = m_bHeaderHidden ? 0 : m_pHeader->GetFixedHeight();
  // The body scrolls across when the columns are wider than the view.
  m_pBody->SetMinContentWidth(m_pHeader->GetRequiredWidth());
  m_pBody->SetPos(RECT{content.left, content.top + headerHeight, content.right, content.bottom}, false);
  RECT view = m_pBody->GetViewRect();
  int shift = m_pBody->GetScrollPos().cx;
  int width = std::max(static_cast<int>(view.right - view.left), m_pHeader->GetRequiredWidth());
  m_pHeader->SetPos(RECT{view.left - shift, content.top, view.left - shift + width, content.top + headerHeight}, false);
}

void CListUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_SCROLLWHEEL) {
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
    case VK_UP: target = m_iCurSel < 0 ? 0 : m_iCurSel - 1; break;
    case VK_DOWN: target = m_iCurSel + 1; break;
    case VK_PRIOR: target = m_iCurSel - RowsPerPage(); break;
    case VK_NEXT: target = m_iCurSel + RowsPerPage(); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default:
      CVerticalLayoutUI::DoEvent(event);
      return;
  }
  SelectItem(std::clamp(target, 0, count - 1), true);
}

bool CListUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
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
  if (!m_pBody->GetVerticalScrollBar()) m_pBody->EnableScrollBar(true, m_pBody->GetHorizontalScrollBar() != nullptr);
}
