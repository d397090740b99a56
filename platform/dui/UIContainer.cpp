#include "platform/dui/UIContainer.h"

#include <algorithm>
#include <cstring>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIManager.h"

CContainerUI::~CContainerUI() { RemoveAll(); }

LPVOID CContainerUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "Container") == 0) return this;
  return CControlUI::GetInterface(pstrName);
}

CControlUI* CContainerUI::GetItemAt(int iIndex) const {
  if (iIndex < 0 || iIndex >= GetCount()) return nullptr;
  return m_items[iIndex];
}

int CContainerUI::GetItemIndex(CControlUI* pControl) const {
  auto it = std::find(m_items.begin(), m_items.end(), pControl);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

bool CContainerUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CContainerUI::AddAt(CControlUI* pControl, int iIndex) {
  if (!pControl || iIndex < 0 || iIndex > GetCount() || GetItemIndex(pControl) >= 0) return false;
  m_items.insert(m_items.begin() + iIndex, pControl);
  pControl->SetManager(m_pManager, this, m_pManager != nullptr);
  if (!IsVisible()) pControl->SetInternVisible(false);
  NeedUpdate();
  return true;
}

void CContainerUI::ReleaseChild(CControlUI* pControl) {
  if (m_bAutoDestroy) {
    delete pControl;
  } else {
    if (m_pManager) m_pManager->ReapObjects(pControl);
    pControl->SetManager(nullptr, nullptr, false);
  }
}

bool CContainerUI::Remove(CControlUI* pControl) { return RemoveAt(GetItemIndex(pControl)); }

bool CContainerUI::RemoveAt(int iIndex) {
  CControlUI* child = GetItemAt(iIndex);
  if (!child) return false;
  m_items.erase(m_items.begin() + iIndex);
  ReleaseChild(child);
  NeedUpdate();
  return true;
}

void CContainerUI::RemoveAll() {
  std::vector<CControlUI*> items;
  items.swap(m_items);
  for (CControlUI* child : items) ReleaseChild(child);
  if (!items.empty()) NeedUpdate();
}

void CContainerUI::SetInset(RECT rcInset) {
  m_rcInset = rcInset;
  NeedUpdate();
}

void CContainerUI::SetChildPadding(int iPadding) {
  m_iChildPadding = iPadding;
  NeedUpdate();
}

void CContainerUI::SetVisible(bool bVisible) {
  if (m_bVisible == bVisible) return;
  CControlUI::SetVisible(bVisible);
  for (CControlUI* child : m_items) child->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool bVisible) {
  CControlUI::SetInternVisible(bVisible);
  for (CControlUI* child : m_items) child->SetInternVisible(IsVisible());
}

void CContainerUI::SetEnabled(bool bEnable) {
  CControlUI::SetEnabled(bEnable);
  // Children keep their own setting; a disabled container stops their mouse events in FindControlAt.
}

void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
  for (CControlUI* child : m_items) child->SetManager(pManager, this, bInit);
  CControlUI::SetManager(pManager, pParent, bInit);
}

RECT CContainerUI::ContentRect(const RECT& rc) const {
  RECT content = {rc.left + m_rcInset.left, rc.top + m_rcInset.top, rc.right - m_rcInset.right,
                  rc.bottom - m_rcInset.bottom};
  if (content.right < content.left) content.right = content.left;
  if (content.bottom < content.top) content.bottom = content.top;
  return content;
}

void CContainerUI::PlaceFloat(CControlUI* pControl) {
  SIZE xy = pControl->GetFixedXY();
  RECT rc = {m_rcItem.left + xy.cx, m_rcItem.top + xy.cy, 0, 0};
  rc.right = rc.left + pControl->GetFixedWidth();
  rc.bottom = rc.top + pControl->GetFixedHeight();
  pControl->SetPos(rc, false);
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  RECT content = ContentRect(m_rcItem);
  for (CControlUI* child : m_items) {
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) {
      PlaceFloat(child);
      continue;
    }
    const RECT& pad = child->GetPadding();
    child->SetPos(RECT{content.left + pad.left, content.top + pad.top, content.right - pad.right,
                       content.bottom - pad.bottom},
                  false);
  }
}

CControlUI* CContainerUI::FindControlAt(POINT pt) {
  if (!IsVisible() || !dui::RectContains(m_rcItem, pt)) return nullptr;
  if (!IsEnabled()) return IsMouseEnabled() ? this : nullptr;
  // The later child lies on top: floats over the flow, and the last added over the first.
  for (int pass = 0; pass < 2; ++pass) {
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
      if ((*it)->IsFloat() != (pass == 0)) continue;
      if (CControlUI* hit = (*it)->FindControlAt(pt)) return hit;
    }
  }
  return IsMouseEnabled() ? this : nullptr;
}

bool CContainerUI::ForEach(const std::function<bool(CControlUI*)>& fn) {
  if (!fn(this)) return false;
  for (CControlUI* child : m_items) {
    if (!child->ForEach(fn)) return false;
  }
  return true;
}

void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  CRect visible;
  if (!visible.IntersectRect(&rcPaint, &m_rcItem)) return;
  CControlUI::DoPaint(hDC, rcPaint);
  for (int pass = 0; pass < 2; ++pass) {
    for (CControlUI* child : m_items) {
      if (child->IsVisible() && child->IsFloat() == (pass == 1)) child->DoPaint(hDC, visible);
    }
  }
}

bool CContainerUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CContainerUI;
  static const AttributeTable<C> table = {
      {"inset", &dui::RectSetter<C, &C::SetInset>},
      {"childpadding", &dui::IntSetter<C, &C::SetChildPadding>},
  };
  int applied = table.Apply(*this, pstrName, pstrValue);
  if (applied >= 0) return applied == 1;
  return CControlUI::SetAttribute(pstrName, pstrValue);
}

namespace {

// One axis of the flow layouts: sizes along the axis for the visible non-float children.
// fixed[i] > 0 is kept; 0 stretches within [min, max].
std::vector<int> ShareAxis(const std::vector<int>& fixed, const std::vector<int>& minSize,
                           const std::vector<int>& maxSize, int available) {
  size_t count = fixed.size();
  std::vector<int> sizes(count, 0);
  std::vector<bool> stretching(count, false);
  int remaining = available;
  int stretchCount = 0;
  for (size_t i = 0; i < count; ++i) {
    if (fixed[i] > 0) {
      sizes[i] = fixed[i];
      remaining -= fixed[i];
    } else {
      stretching[i] = true;
      ++stretchCount;
    }
  }
  // A stretching child held at its min or max leaves the others to share what is then left; repeat
  // until no share crosses a limit.
  bool settled = false;
  while (!settled && stretchCount > 0) {
    settled = true;
    int share = remaining > 0 ? remaining / stretchCount : 0;
    for (size_t i = 0; i < count; ++i) {
      if (!stretching[i]) continue;
      int limited = std::clamp(share, minSize[i], std::max(minSize[i], maxSize[i]));
      if (limited != share) {
        sizes[i] = limited;
        stretching[i] = false;
        remaining -= limited;
        --stretchCount;
        settled = false;
      }
    }
  }
  if (stretchCount > 0) {
    int share = remaining > 0 ? remaining / stretchCount : 0;
    int rest = remaining > 0 ? remaining - share * stretchCount : 0;
    for (size_t i = count; i-- > 0;) {
      if (!stretching[i]) continue;
      sizes[i] = share + rest;  // the last stretching child takes the rounding
      rest = 0;
    }
  }
  return sizes;
}

}  // namespace

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "VerticalLayout") == 0) return this;
  return CContainerUI::GetInterface(pstrName);
}

void CVerticalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  RECT content = ContentRect(m_rcItem);
  std::vector<CControlUI*> flow;
  for (CControlUI* child : m_items) {
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) {
      PlaceFloat(child);
    } else {
      flow.push_back(child);
    }
  }
  int available = content.bottom - content.top;
  std::vector<int> fixed, minSize, maxSize;
  for (CControlUI* child : flow) {
    const RECT& pad = child->GetPadding();
    available -= pad.top + pad.bottom;
    fixed.push_back(child->GetFixedHeight());
    minSize.push_back(child->GetMinHeight());
    maxSize.push_back(child->GetMaxHeight());
  }
  if (!flow.empty()) available -= m_iChildPadding * static_cast<int>(flow.size() - 1);
  std::vector<int> heights = ShareAxis(fixed, minSize, maxSize, available);
  int y = content.top;
  for (size_t i = 0; i < flow.size(); ++i) {
    CControlUI* child = flow[i];
    const RECT& pad = child->GetPadding();
    int left = content.left + pad.left;
    int width = child->GetFixedWidth();
    int right = width > 0 ? left + width : content.right - pad.right;
    if (width == 0) right = left + std::clamp(right - left, child->GetMinWidth(), std::max(child->GetMinWidth(), child->GetMaxWidth()));
    y += pad.top;
    child->SetPos(RECT{left, y, right, y + heights[i]}, false);
    y += heights[i] + pad.bottom + m_iChildPadding;
  }
}

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "HorizontalLayout") == 0) return this;
  return CContainerUI::GetInterface(pstrName);
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  RECT content = ContentRect(m_rcItem);
  std::vector<CControlUI*> flow;
  for (CControlUI* child : m_items) {
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) {
      PlaceFloat(child);
    } else {
      flow.push_back(child);
    }
  }
  int available = content.right - content.left;
  std::vector<int> fixed, minSize, maxSize;
  for (CControlUI* child : flow) {
    const RECT& pad = child->GetPadding();
    available -= pad.left + pad.right;
    fixed.push_back(child->GetFixedWidth());
    minSize.push_back(child->GetMinWidth());
    maxSize.push_back(child->GetMaxWidth());
  }
  if (!flow.empty()) available -= m_iChildPadding * static_cast<int>(flow.size() - 1);
  std::vector<int> widths = ShareAxis(fixed, minSize, maxSize, available);
  int x = content.left;
  for (size_t i = 0; i < flow.size(); ++i) {
    CControlUI* child = flow[i];
    const RECT& pad = child->GetPadding();
    int top = content.top + pad.top;
    int height = child->GetFixedHeight();
    int bottom = height > 0 ? top + height : content.bottom - pad.bottom;
    if (height == 0) bottom = top + std::clamp(bottom - top, child->GetMinHeight(), std::max(child->GetMinHeight(), child->GetMaxHeight()));
    x += pad.left;
    child->SetPos(RECT{x, top, x + widths[i], bottom}, false);
    x += widths[i] + pad.right + m_iChildPadding;
  }
}

LPVOID CTabLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "TabLayout") == 0) return this;
  return CContainerUI::GetInterface(pstrName);
}

void CTabLayoutUI::ShowOnly(int iIndex) {
  for (int i = 0; i < GetCount(); ++i) m_items[i]->SetVisible(i == iIndex);
}

bool CTabLayoutUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CTabLayoutUI::AddAt(CControlUI* pControl, int iIndex) {
  if (!CContainerUI::AddAt(pControl, iIndex)) return false;
  if (m_iCurSel < 0) {
    m_iCurSel = iIndex;
  } else if (iIndex <= m_iCurSel) {
    ++m_iCurSel;
  }
  ShowOnly(m_iCurSel);
  return true;
}

bool CTabLayoutUI::Remove(CControlUI* pControl) {
  int index = GetItemIndex(pControl);
  if (index < 0) return false;
  if (!CContainerUI::RemoveAt(index)) return false;
  if (m_iCurSel > index || m_iCurSel >= GetCount()) --m_iCurSel;
  if (m_iCurSel < 0 && GetCount() > 0) m_iCurSel = 0;
  ShowOnly(m_iCurSel);
  return true;
}

void CTabLayoutUI::RemoveAll() {
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
}

bool CTabLayoutUI::SelectItem(int iIndex) {
  if (iIndex < 0 || iIndex >= GetCount()) return false;
  if (iIndex == m_iCurSel) return true;
  int old = m_iCurSel;
  m_iCurSel = iIndex;
  ShowOnly(iIndex);
  NeedUpdate();
  if (m_pManager) m_pManager->SendNotify(this, "tabselect", iIndex, old);
  return true;
}

void CTabLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  RECT content = ContentRect(m_rcItem);
  for (CControlUI* child : m_items) {
    if (!child->IsVisible()) continue;
    if (child->IsFloat()) {
      PlaceFloat(child);
      continue;
    }
    const RECT& pad = child->GetPadding();
    child->SetPos(RECT{content.left + pad.left, content.top + pad.top, content.right - pad.right,
                       content.bottom - pad.bottom},
                  false);
  }
}

bool CTabLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (std::strcmp(pstrName, "selectedid") == 0) {
    int index = 0;
    if (!dui::ParseInt(pstrValue, &index)) return false;
    // The builder sets attributes after it has added the pages.
    return SelectItem(index);
  }
  return CContainerUI::SetAttribute(pstrName, pstrValue);
}
