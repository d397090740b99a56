/*
 * Holds child controls in order, lays them out, paints them and finds which one lies under a
 * point, with optional vertical and horizontal scroll bars. Adding ties each child to this
 * container's manager with this container as its parent. Removing either deletes the child or only
 * detaches it, depending on m_bAutoDestroy. The flow layouts run LayoutFlow from SetPos: it
 * collects the sizes of the visible non-float children, PlaceFlowBars decides which bars show and
 * sets their ranges, ShareAxis splits the length, and each child is placed shifted by the scroll
 * position. SetScrollPos runs SetPos again so the layout follows the bars, and the tab layout
 * keeps m_iCurSel in step with adds, removes and selection.
 */
#include "platform/dui/UIContainer.h"

#include <algorithm>
#include <cstring>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIScrollBar.h"
#include "platform/gdi/AfxDC.h"
#include "platform/win/WinMessages.h"

namespace {

// A line of the wheel or the arrow buttons when the skin gives no step.
constexpr int kDefaultScrollStep = 20;
// Lines moved by one notch of the wheel.
constexpr int kWheelLines = 3;

}  // namespace

// Children are released first, so each is deleted or detached as m_bAutoDestroy says. The two bars
// are then deleted here whatever that flag says.
CContainerUI::~CContainerUI() {
  RemoveAll();
  delete m_pVerticalScrollBar;
  delete m_pHorizontalScrollBar;
}

LPVOID CContainerUI::GetInterface(LPCTSTR pstrName) {
  // Any name a base class answers is passed on, so a container also answers "Control".
  if (std::strcmp(pstrName, "Container") == 0) return this;
  return CControlUI::GetInterface(pstrName);
}

CControlUI* CContainerUI::GetItemAt(int iIndex) const {
  // GetCount is virtual, so a subclass's own count sets the bound. An index outside [0,
  // GetCount()) gives nullptr.
  if (iIndex < 0 || iIndex >= GetCount()) return nullptr;
  return m_items[iIndex];
}

int CContainerUI::GetItemIndex(CControlUI* pControl) const {
  // A linear search over the direct children only; a grandchild gives -1.
  auto it = std::find(m_items.begin(), m_items.end(), pControl);
  return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

// The qualified call always reaches this class's AddAt rather than an override, appending after
// the last child.
bool CContainerUI::Add(CControlUI* pControl) { return CContainerUI::AddAt(pControl, static_cast<int>(m_items.size())); }

bool CContainerUI::AddAt(CControlUI* pControl, int iIndex) {
  // A child of this container has it as its parent: only such a control is looked for among the
  // children (a long list takes a new row without a walk over all its rows).
  if (!pControl || iIndex < 0 || iIndex > static_cast<int>(m_items.size()) ||
      (pControl->GetParent() == this && std::find(m_items.begin(), m_items.end(), pControl) != m_items.end()))
    return false;
  // SetManager runs only after the insert, with this container as parent. bInit is true only when
  // a manager is present, so a control added to a tree with no window yet is initialized when
  // SetManager later reaches it with a manager.
  m_items.insert(m_items.begin() + iIndex, pControl);
  pControl->SetManager(m_pManager, this, m_pManager != nullptr);
  // A child added to a hidden container is hidden at once, as SetVisible and SetInternVisible do
  // for the children already present.
  if (!IsVisible()) pControl->SetInternVisible(false);
  NeedUpdate();
  return true;
}

void CContainerUI::ReleaseChild(CControlUI* pControl) {
  // A deleted child leaves the manager through its own destructor's ReapObjects. A kept child is
  // reaped here and loses both manager and parent, so it can be added somewhere else.
  if (m_bAutoDestroy) {
    delete pControl;
  } else {
    if (m_pManager) m_pManager->ReapObjects(pControl);
    pControl->SetManager(nullptr, nullptr, false);
  }
}

bool CContainerUI::Remove(CControlUI* pControl) {
  auto it = std::find(m_items.begin(), m_items.end(), pControl);
  // A control that is not a direct child gives false and nothing changes.
  return it != m_items.end() && CContainerUI::RemoveAt(static_cast<int>(it - m_items.begin()));
}

bool CContainerUI::RemoveAt(int iIndex) {
  if (iIndex < 0 || iIndex >= static_cast<int>(m_items.size())) return false;
  CControlUI* child = m_items[iIndex];
  // The pointer is erased before it is released, so m_items never holds a deleted child.
  m_items.erase(m_items.begin() + iIndex);
  ReleaseChild(child);
  NeedUpdate();
  return true;
}

void CContainerUI::RemoveAll() {
  std::vector<CControlUI*> items;
  // Swapped out first, so m_items is already empty while each child is released. NeedUpdate runs
  // only when something was removed.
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
  // Only a real change goes on. Each child gets IsVisible() as it stands after the change, not
  // bVisible itself.
  if (m_bVisible == bVisible) return;
  CControlUI::SetVisible(bVisible);
  for (CControlUI* child : m_items) child->SetInternVisible(IsVisible());
}

void CContainerUI::SetInternVisible(bool bVisible) {
  // Unlike SetVisible there is no early return here, so the state is always pushed down to every
  // child.
  CControlUI::SetInternVisible(bVisible);
  for (CControlUI* child : m_items) child->SetInternVisible(IsVisible());
}

void CContainerUI::SetEnabled(bool bEnable) {
  CControlUI::SetEnabled(bEnable);
  // Children keep their own setting; a disabled container stops their mouse events in FindControlAt.
}

void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
  // Children and both bars get this container as parent. The bars never pass bInit to the manager.
  // The base call comes last.
  for (CControlUI* child : m_items) child->SetManager(pManager, this, bInit);
  if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetManager(pManager, this, false);
  if (m_pHorizontalScrollBar) m_pHorizontalScrollBar->SetManager(pManager, this, false);
  CControlUI::SetManager(pManager, pParent, bInit);
}

RECT CContainerUI::ContentRect(const RECT& rc) const {
  // The inset is taken off each side. An inset wider than the rect gives zero width, not an
  // inverted rect: with a width of 10 and insets of 8 on both sides, right would sit 6 left of
  // left, so it is set equal to left.
  RECT content = {rc.left + m_rcInset.left, rc.top + m_rcInset.top, rc.right - m_rcInset.right,
                  rc.bottom - m_rcInset.bottom};
  if (content.right < content.left) content.right = content.left;
  if (content.bottom < content.top) content.bottom = content.top;
  return content;
}

void CContainerUI::PlaceFloat(CControlUI* pControl) {
  SIZE xy = pControl->GetFixedXY();
  // The offset is from the container's own top-left corner: it ignores the inset and the scroll
  // position. The size is the fixed width and height, so a float with neither gets an empty rect.
  RECT rc = {m_rcItem.left + xy.cx, m_rcItem.top + xy.cy, 0, 0};
  rc.right = rc.left + pControl->GetFixedWidth();
  rc.bottom = rc.top + pControl->GetFixedHeight();
  pControl->SetPos(rc, false);
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // In a plain container each visible non-float child fills the content rect less its own padding,
  // so the children overlap. Scroll positions are not applied here.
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
  // A disabled container takes points over its children for itself (when mouse-enabled), so no
  // child below it gets mouse events.
  if (!IsVisible() || !dui::RectContains(m_rcItem, pt)) return nullptr;
  if (!IsEnabled()) return IsMouseEnabled() ? this : nullptr;
  for (CScrollBarUI* bar : {m_pVerticalScrollBar, m_pHorizontalScrollBar}) {
    // The bars are tested before the children because they lie over the content's right and bottom
    // edges.
    if (bar && bar->IsVisible() && dui::RectContains(bar->GetPos(), pt)) return bar;
  }
  // Children scrolled out of the view cannot be hit through the bars' corner or the inset.
  if ((m_pVerticalScrollBar || m_pHorizontalScrollBar) && !dui::RectContains(ViewRect(), pt))
    return IsMouseEnabled() ? this : nullptr;
  // The later child lies on top: floats over the flow, and the last added over the first.
  for (int pass = 0; pass < 2; ++pass) {
    // Pass 0 walks the floats and pass 1 the flow children, each from the last added to the first,
    // which is the reverse of the paint order.
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
      if ((*it)->IsFloat() != (pass == 0)) continue;
      if (CControlUI* hit = (*it)->FindControlAt(pt)) return hit;
    }
  }
  // A point that hits no child but is inside the container falls to the container itself when it
  // takes the mouse.
  return IsMouseEnabled() ? this : nullptr;
}

bool CContainerUI::ForEach(const std::function<bool(CControlUI*)>& fn) {
  // Pre-order: this control first, then each child's own ForEach, so a nested container walks its
  // whole subtree. The first false stops the walk and is returned all the way up.
  if (!fn(this)) return false;
  for (CControlUI* child : m_items) {
    if (!child->ForEach(fn)) return false;
  }
  return true;
}

void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  CRect visible;
  // visible starts as the overlap of the paint rect and this control. With no overlap, nothing is
  // painted, bars included.
  if (!visible.IntersectRect(&rcPaint, &m_rcItem)) return;
  CControlUI::DoPaint(hDC, rcPaint);
  bool scrolling = m_pVerticalScrollBar || m_pHorizontalScrollBar;
  if (scrolling) {
    // Children scrolled partly out of view paint only their part inside it.
    RECT view = ViewRect();
    // An empty intersection leaves visible empty, so no child paints, but the bars still do.
    if (!visible.IntersectRect(&visible, &view)) visible.SetRectEmpty();
  }
  if (!visible.IsRectEmpty()) {
    // Children paint only inside their container, as in the skin library: a text longer than its
    // label (a server's message of any length) never paints over the controls beside it.
    CDC dc;
    dc.Attach(hDC);
    // SaveDC and RestoreDC bring the clip region back after the children, so the bars and anything
    // painted after this container are not cut to the view.
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&visible);
    for (int pass = 0; pass < 2; ++pass) {
      for (CControlUI* child : m_items) {
        // Flow children paint first and floats second, so floats end up on top, matching
        // FindControlAt. Each child receives the clipped rect as its paint rect.
        if (child->IsVisible() && child->IsFloat() == (pass == 1)) child->DoPaint(hDC, visible);
      }
    }
    dc.RestoreDC(saved);
    dc.Detach();
  }
  if (scrolling) {
    for (CScrollBarUI* bar : {m_pVerticalScrollBar, m_pHorizontalScrollBar}) {
      // The bars paint after the clip is restored, using the full rcPaint, because they lie
      // outside the view rect they border.
      if (bar && bar->IsVisible()) bar->DoPaint(hDC, rcPaint);
    }
  }
}

namespace {

bool SetVScrollBarAttribute(CContainerUI& c, LPCTSTR v) {
  bool b = false;
  if (!dui::ParseBool(v, &b)) return false;
  // Only the vertical bar changes; the horizontal one stays enabled exactly when it already
  // exists.
  c.EnableScrollBar(b, c.GetHorizontalScrollBar() != nullptr);
  return true;
}

bool SetHScrollBarAttribute(CContainerUI& c, LPCTSTR v) {
  bool b = false;
  if (!dui::ParseBool(v, &b)) return false;
  // Mirrors the vertical setter, keeping the vertical bar's present state.
  c.EnableScrollBar(c.GetVerticalScrollBar() != nullptr, b);
  return true;
}

// The bool passed picks the bar: true for vertical, false for horizontal.
bool SetVScrollBarStyleAttribute(CContainerUI& c, LPCTSTR v) { return c.SetScrollBarStyle(true, v); }
bool SetHScrollBarStyleAttribute(CContainerUI& c, LPCTSTR v) { return c.SetScrollBarStyle(false, v); }

}  // namespace

bool CContainerUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CContainerUI;
  // A function-local static, built on the first call and shared by every container.
  static const AttributeTable<C> table = {
      {"inset", &dui::RectSetter<C, &C::SetInset>},
      {"childpadding", &dui::IntSetter<C, &C::SetChildPadding>},
      {"vscrollbar", &SetVScrollBarAttribute},
      {"hscrollbar", &SetHScrollBarAttribute},
      {"vscrollbarstyle", &SetVScrollBarStyleAttribute},
      {"hscrollbarstyle", &SetHScrollBarStyleAttribute},
      {"scrollstepsize", &dui::IntSetter<C, &C::SetScrollStepSize>},
  };
  int applied = table.Apply(*this, pstrName, pstrValue);
  // A negative result means the name is not in this table, so it goes on to CControlUI. A
  // non-negative result other than 1 means the name was found but its value was not applied.
  if (applied >= 0) return applied == 1;
  return CControlUI::SetAttribute(pstrName, pstrValue);
}

namespace {

// One axis of the flow layouts: sizes along the axis for the visible non-float children.
// fixed[i] > 0 is kept; 0 stretches within [min, max].
std::vector<int> ShareAxis(const std::vector<int>& fixed, const std::vector<int>& minSize,
                           const std::vector<int>& maxSize, int available) {
  // sizes, stretching and the three inputs are indexed alike, one entry per visible non-float
  // child, in layout order.
  size_t count = fixed.size();
  std::vector<int> sizes(count, 0);
  std::vector<bool> stretching(count, false);
  int remaining = available;
  int stretchCount = 0;
  for (size_t i = 0; i < count; ++i) {
    if (fixed[i] > 0) {
      sizes[i] = fixed[i];
      // Fixed sizes are taken off first and can drive remaining below zero when they alone
      // overflow the room.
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
    // Integer share of what is left; a negative remainder gives 0, so every stretching child falls
    // to its minimum.
    int share = remaining > 0 ? remaining / stretchCount : 0;
    for (size_t i = 0; i < count; ++i) {
      if (!stretching[i]) continue;
      // The upper bound is never below the minimum, which std::clamp requires. For example, with
      // 100 available and three stretching children, one capped at 20: the first pass gives a
      // share of 33, the capped child is held at 20 and 80 remains; the next pass gives 40 each to
      // the other two, within their limits, and the loop settles.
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
    // The remainder of the division goes to the last stretching child. With 100 over three, the
    // children get 33, 33 and 34.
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

namespace {

// One flow direction: "main" runs along the layout (down for vertical), "cross" across it.
struct FlowAxis {
  // True maps the main axis to heights and top/bottom, false to widths and left/right.
  bool vertical;
  int Fixed(const CControlUI* c) const { return vertical ? c->GetFixedHeight() : c->GetFixedWidth(); }
  int Min(const CControlUI* c) const { return vertical ? c->GetMinHeight() : c->GetMinWidth(); }
  int Max(const CControlUI* c) const { return vertical ? c->GetMaxHeight() : c->GetMaxWidth(); }
  int CrossFixed(const CControlUI* c) const { return vertical ? c->GetFixedWidth() : c->GetFixedHeight(); }
  int CrossMin(const CControlUI* c) const { return vertical ? c->GetMinWidth() : c->GetMinHeight(); }
  int CrossMax(const CControlUI* c) const { return vertical ? c->GetMaxWidth() : c->GetMaxHeight(); }
  int Before(const RECT& r) const { return vertical ? r.top : r.left; }
  int After(const RECT& r) const { return vertical ? r.bottom : r.right; }
  int CrossBefore(const RECT& r) const { return vertical ? r.left : r.top; }
  int CrossAfter(const RECT& r) const { return vertical ? r.right : r.bottom; }
  int Length(const RECT& r) const { return After(r) - Before(r); }
  int CrossLength(const RECT& r) const { return CrossAfter(r) - CrossBefore(r); }
  // Builds a rect from main and cross extents. For a vertical axis, Make(10, 40, 0, 200) gives {0,
  // 10, 200, 40}.
  RECT Make(int mainFrom, int mainTo, int crossFrom, int crossTo) const {
    return vertical ? RECT{crossFrom, mainFrom, crossTo, mainTo} : RECT{mainFrom, crossFrom, mainTo, crossTo};
  }
};

}  // namespace

void CContainerUI::LayoutFlow(bool vertical) {
  const FlowAxis axis{vertical};
  // Floats are placed at once by their fixed position; only visible non-float children join the
  // flow.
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
  // What the children need along the flow (fixed sizes, else their least size) and across it.
  std::vector<int> fixed, minSize, maxSize;
  // gaps ends up as the childpadding between neighbours plus every child's padding along the flow.
  // For example, three children, childpadding 5 and 2 above and below each gives 10 + 12 = 22.
  // needMain adds each child's fixed size, or else its minimum.
  int gaps = flow.empty() ? 0 : m_iChildPadding * static_cast<int>(flow.size() - 1);
  int needMain = gaps;
  // The least cross extent counts only fixed cross sizes plus padding, floored by
  // m_nMinContentCross; a stretching child's minimum across is not counted.
  int needCross = m_nMinContentCross;
  for (CControlUI* child : flow) {
    const RECT& pad = child->GetPadding();
    int padMain = axis.Before(pad) + axis.After(pad);
    gaps += padMain;
    fixed.push_back(axis.Fixed(child));
    minSize.push_back(axis.Min(child));
    maxSize.push_back(axis.Max(child));
    needMain += padMain + (fixed.back() > 0 ? fixed.back() : minSize.back());
    needCross = std::max(needCross, axis.CrossFixed(child) + axis.CrossBefore(pad) + axis.CrossAfter(pad));
  }
  const FlowRoom room = PlaceFlowBars(vertical, content, needMain, needCross);
  const int mainRoom = room.mainRoom, crossRoom = room.crossRoom;
  const bool showMain = room.showMain, showCross = room.showCross;
  SIZE scroll = GetScrollPos();
  // Both offsets are subtracted from the content origin, so scrolling moves the children up or
  // left.
  int mainOffset = vertical ? scroll.cy : scroll.cx;
  int crossOffset = vertical ? scroll.cx : scroll.cy;

  // With the main bar shown, the children are laid over needMain, so stretching children share
  // only what their fixed and least sizes add up to. Otherwise they share the room the bars leave.
  int laidMain = showMain ? needMain : mainRoom;
  int crossFrom = axis.CrossBefore(content) - crossOffset;
  int crossTo = crossFrom + (showCross ? needCross : crossRoom);
  // gaps is subtracted so ShareAxis splits only the children's own lengths.
  std::vector<int> sizes = ShareAxis(fixed, minSize, maxSize, laidMain - gaps);
  int at = axis.Before(content) - mainOffset;
  for (size_t i = 0; i < flow.size(); ++i) {
    CControlUI* child = flow[i];
    const RECT& pad = child->GetPadding();
    int from = crossFrom + axis.CrossBefore(pad);
    int across = axis.CrossFixed(child);
    // Across, a fixed size runs from the child's padded start. Otherwise the child stretches to
    // crossTo less its padding, then is held within its min and max.
    int to = across > 0 ? from + across : crossTo - axis.CrossAfter(pad);
    if (across == 0) {
      int least = axis.CrossMin(child);
      to = from + std::clamp(to - from, least, std::max(least, axis.CrossMax(child)));
    }
    at += axis.Before(pad);
    child->SetPos(axis.Make(at, at + sizes[i], from, to), false);
    // Advances past the child, its trailing padding and the gap to the next child.
    at += sizes[i] + axis.After(pad) + m_iChildPadding;
  }
}

CContainerUI::FlowRoom CContainerUI::PlaceFlowBars(bool vertical, const RECT& content, int needMain, int needCross) {
  const FlowAxis axis{vertical};
  // Which bars are needed: the one along the flow when the children do not fit it, the one across
  // when a child is wider than the view; each bar takes room from the other direction.
  CScrollBarUI* mainBar = vertical ? m_pVerticalScrollBar : m_pHorizontalScrollBar;
  CScrollBarUI* crossBar = vertical ? m_pHorizontalScrollBar : m_pVerticalScrollBar;
  FlowRoom room;
  // For example, vertical content 200 wide and 100 high, needMain 150 and bars 10 thick: the
  // vertical bar shows, the width left is 190, and the vertical range is 150 - 100 = 50.
  room.mainRoom = axis.Length(content);
  room.crossRoom = axis.CrossLength(content);
  room.showMain = mainBar && needMain > room.mainRoom;
  // The cross bar is tested against the room left after the main bar, if that bar shows.
  room.showCross = crossBar && needCross > room.crossRoom - (room.showMain ? mainBar->GetThickness() : 0);
  if (room.showCross && mainBar && !room.showMain)
    room.showMain = needMain > room.mainRoom - crossBar->GetThickness();
  if (room.showMain) room.crossRoom -= mainBar->GetThickness();
  if (room.showCross) room.mainRoom -= crossBar->GetThickness();
  // Thick bars in a small content rect would make the room negative; it stops at 0.
  room.mainRoom = std::max(room.mainRoom, 0);
  room.crossRoom = std::max(room.crossRoom, 0);
  const int mainRange = room.showMain ? needMain - room.mainRoom : 0;
  const int crossRange = room.showCross ? needCross - room.crossRoom : 0;
  // SIZE holds horizontal in cx and vertical in cy, so the ranges are swapped for a vertical flow.
  PlaceScrollBars(content, vertical ? SIZE{crossRange, mainRange} : SIZE{mainRange, crossRange});
  return room;
}

void CContainerUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal) {
  auto enable = [this](CScrollBarUI*& bar, bool enabled, bool horizontal, const CDuiString& style) {
    // A new bar gets its owner, this container as parent and the stored style. A removed bar is
    // reaped from the manager before it is deleted.
    if (enabled && !bar) {
      bar = new CScrollBarUI();
      bar->SetHorizontal(horizontal);
      bar->SetOwner(this);
      bar->SetManager(m_pManager, this, false);
      if (!style.IsEmpty()) bar->ApplyAttributeList(style);
    } else if (!enabled && bar) {
      if (m_pManager) m_pManager->ReapObjects(bar);
      delete bar;
      bar = nullptr;
    }
  };
  // The vertical bar is made with SetHorizontal(false) and the horizontal one with true.
  enable(m_pVerticalScrollBar, bEnableVertical, false, m_sVerticalScrollStyle);
  enable(m_pHorizontalScrollBar, bEnableHorizontal, true, m_sHorizontalScrollStyle);
  // Requests a layout so the next SetPos shows, hides and places the bars.
  NeedUpdate();
}

bool CContainerUI::SetScrollBarStyle(bool bVertical, LPCTSTR pstrList) {
  (bVertical ? m_sVerticalScrollStyle : m_sHorizontalScrollStyle) = pstrList;
  CScrollBarUI* bar = bVertical ? m_pVerticalScrollBar : m_pHorizontalScrollBar;
  return !bar || bar->ApplyAttributeList(pstrList);
}

void CContainerUI::PlaceScrollBars(const RECT& content, SIZE range) {
  CScrollBarUI* vbar = m_pVerticalScrollBar;
  CScrollBarUI* hbar = m_pHorizontalScrollBar;
  bool showV = vbar && range.cy > 0;
  bool showH = hbar && range.cx > 0;
  if (vbar) {
    // m_bVisible is set directly rather than through SetVisible, so CControlUI::SetVisible's
    // NeedParentUpdate is not reached from inside a layout. A hidden bar keeps its old pos, and
    // ViewRect ignores it.
    vbar->m_bVisible = showV;
    vbar->SetScrollRange(range.cy);
    // Where both bars show, the vertical bar stops above the horizontal one and the horizontal one
    // stops left of the vertical, leaving the corner to neither.
    int bottom = content.bottom - (showH ? hbar->GetThickness() : 0);
    if (showV) vbar->SetPos(RECT{content.right - vbar->GetThickness(), content.top, content.right, bottom}, false);
  }
  if (hbar) {
    hbar->m_bVisible = showH;
    hbar->SetScrollRange(range.cx);
    int right = content.right - (showV ? vbar->GetThickness() : 0);
    if (showH) hbar->SetPos(RECT{content.left, content.bottom - hbar->GetThickness(), right, content.bottom}, false);
  }
  // The content may have shrunk under a position at the end: being there again is news only after
  // the position has left the end.
  if (!showV || vbar->GetScrollPos() < range.cy) m_bAtScrollEnd = false;
}

RECT CContainerUI::ViewRect() const {
  RECT view = ContentRect(m_rcItem);
  // Only bars that are shown narrow the view.
  if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) view.right -= m_pVerticalScrollBar->GetThickness();
  if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) view.bottom -= m_pHorizontalScrollBar->GetThickness();
  if (view.right < view.left) view.right = view.left;
  if (view.bottom < view.top) view.bottom = view.top;
  return view;
}

SIZE CContainerUI::GetScrollPos() const {
  // cx is the horizontal position and cy the vertical; a missing bar counts as 0.
  return SIZE{m_pHorizontalScrollBar ? m_pHorizontalScrollBar->GetScrollPos() : 0,
              m_pVerticalScrollBar ? m_pVerticalScrollBar->GetScrollPos() : 0};
}

SIZE CContainerUI::GetScrollRange() const {
  return SIZE{m_pHorizontalScrollBar ? m_pHorizontalScrollBar->GetScrollRange() : 0,
              m_pVerticalScrollBar ? m_pVerticalScrollBar->GetScrollRange() : 0};
}

void CContainerUI::SetScrollPos(SIZE szPos) {
  // The positions are read back after setting, so a request that leaves both bars where they were
  // returns without a layout.
  SIZE old = GetScrollPos();
  if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetScrollPos(szPos.cy);
  if (m_pHorizontalScrollBar) m_pHorizontalScrollBar->SetScrollPos(szPos.cx);
  SIZE now = GetScrollPos();
  if (now.cx == old.cx && now.cy == old.cy) return;
  // Lay the children out again at the new offset (the size is unchanged, so nothing else moves).
  SetPos(m_rcItem, false);
  Invalidate();
  int range = GetScrollRange().cy;
  // Only the vertical bar counts for the end. For example, with a range of 500, reaching 500 sends
  // "scrollend" once; moving to 480 clears the flag.
  bool atEnd = range > 0 && now.cy >= range;
  if (atEnd && !m_bAtScrollEnd) {
    m_bAtScrollEnd = true;
    NotifyScrollEnd();
  } else if (!atEnd) {
    m_bAtScrollEnd = false;
  }
}

void CContainerUI::NotifyScrollEnd() {
  // With no manager nothing is sent, but m_bAtScrollEnd is still set by the caller.
  if (m_pManager) m_pManager->SendNotify(this, "scrollend");
}

void CContainerUI::SetScrollStepSize(int nSize) {
  // A negative size is ignored; 0 falls back to kDefaultScrollStep through StepOf.
  if (nSize >= 0) m_nScrollStepSize = nSize;
}

namespace {

// StepOf(0) is 20, and any positive value is used as given.
int StepOf(int configured) { return configured > 0 ? configured : kDefaultScrollStep; }

}  // namespace

void CContainerUI::LineUp() {
  SIZE pos = GetScrollPos();
  SetScrollPos(SIZE{pos.cx, pos.cy - StepOf(m_nScrollStepSize)});
}

void CContainerUI::LineDown() {
  SIZE pos = GetScrollPos();
  SetScrollPos(SIZE{pos.cx, pos.cy + StepOf(m_nScrollStepSize)});
}

void CContainerUI::PageUp() {
  SIZE pos = GetScrollPos();
  RECT view = ViewRect();
  // A page is the view height less one step, but at least 1. For example, a 300-high view with a
  // step of 20 moves 280.
  SetScrollPos(SIZE{pos.cx, pos.cy - std::max(view.bottom - view.top - StepOf(m_nScrollStepSize), 1)});
}

void CContainerUI::PageDown() {
  SIZE pos = GetScrollPos();
  RECT view = ViewRect();
  SetScrollPos(SIZE{pos.cx, pos.cy + std::max(view.bottom - view.top - StepOf(m_nScrollStepSize), 1)});
}

void CContainerUI::HomeUp() { SetScrollPos(SIZE{GetScrollPos().cx, 0}); }

// Moving to the full vertical range can send "scrollend".
void CContainerUI::EndDown() { SetScrollPos(SIZE{GetScrollPos().cx, GetScrollRange().cy}); }

void CContainerUI::LineLeft() {
  SIZE pos = GetScrollPos();
  SetScrollPos(SIZE{pos.cx - StepOf(m_nScrollStepSize), pos.cy});
}

void CContainerUI::LineRight() {
  SIZE pos = GetScrollPos();
  SetScrollPos(SIZE{pos.cx + StepOf(m_nScrollStepSize), pos.cy});
}

void CContainerUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_SCROLLWHEEL) {
    // The wheel drives the vertical bar when there is one, otherwise the horizontal. With no
    // range, or when disabled, the event falls to CControlUI::DoEvent, which passes it to the
    // parent.
    CScrollBarUI* bar = m_pVerticalScrollBar ? m_pVerticalScrollBar : m_pHorizontalScrollBar;
    if (bar && bar->GetScrollRange() > 0 && IsEnabled()) {
      // With WHEEL_DELTA at 120, a delta of 240 gives 2 notches. A smaller delta such as 60
      // divides to 0 and still counts as one notch in its direction.
      int notches = GET_WHEEL_DELTA_WPARAM(event.wParam) / WHEEL_DELTA;
      if (notches == 0) notches = GET_WHEEL_DELTA_WPARAM(event.wParam) > 0 ? 1 : -1;
      // A positive delta moves toward position 0. For example, 2 notches at the default step give
      // -2 * 3 * 20 = -120.
      int lines = -notches * kWheelLines * StepOf(m_nScrollStepSize);
      SIZE pos = GetScrollPos();
      if (bar == m_pVerticalScrollBar) {
        SetScrollPos(SIZE{pos.cx, pos.cy + lines});
      } else {
        SetScrollPos(SIZE{pos.cx + lines, pos.cy});
      }
      return;
    }
  }
  CControlUI::DoEvent(event);
}

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "VerticalLayout") == 0) return this;
  return CContainerUI::GetInterface(pstrName);
}

void CVerticalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // This calls CControlUI::SetPos rather than CContainerUI's, so the children are placed only
  // once, by LayoutFlow.
  CControlUI::SetPos(rc, bNeedInvalidate);
  LayoutFlow(true);
}

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "HorizontalLayout") == 0) return this;
  return CContainerUI::GetInterface(pstrName);
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CControlUI::SetPos(rc, bNeedInvalidate);
  LayoutFlow(false);
}

LPVOID CTabLayoutUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "TabLayout") == 0) return this;
  return CContainerUI::GetInterface(pstrName);
}

void CTabLayoutUI::ShowOnly(int iIndex) {
  // Each child goes through SetVisible. An index of -1 hides every page.
  for (int i = 0; i < GetCount(); ++i) m_items[i]->SetVisible(i == iIndex);
}

// Routed through this class's AddAt so the selection is kept in step.
bool CTabLayoutUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CTabLayoutUI::AddAt(CControlUI* pControl, int iIndex) {
  if (!CContainerUI::AddAt(pControl, iIndex)) return false;
  // The first page added becomes the selection. An insert at or before the selection shifts it:
  // with m_iCurSel at 1, adding at 0 makes it 2, so the same page stays shown. No "tabselect" is
  // sent.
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
  // For example, with three pages and the last selected, removing it leaves a count of 2 and the
  // selection moves to 1. Removing the selected middle page keeps index 1, which is now the page
  // that followed it. Removing the only page gives -1.
  if (m_iCurSel > index || m_iCurSel >= GetCount()) --m_iCurSel;
  if (m_iCurSel < 0 && GetCount() > 0) m_iCurSel = 0;
  ShowOnly(m_iCurSel);
  return true;
}

void CTabLayoutUI::RemoveAll() {
  // Reset first, so the selection never names a released page.
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
}

bool CTabLayoutUI::SelectItem(int iIndex) {
  if (iIndex < 0 || iIndex >= GetCount()) return false;
  // Reselecting the current page succeeds without a notification or a layout.
  if (iIndex == m_iCurSel) return true;
  int old = m_iCurSel;
  m_iCurSel = iIndex;
  ShowOnly(iIndex);
  NeedUpdate();
  // The new index goes in wParam and the old one, possibly -1, in lParam.
  if (m_pManager) m_pManager->SendNotify(this, "tabselect", iIndex, old);
  return true;
}

void CTabLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // Hidden pages are skipped, so only the shown page and any visible floats are placed, each over
  // the content rect less its padding.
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
    // A value that does not parse gives false; an index out of range also gives false, through
    // SelectItem.
    if (!dui::ParseInt(pstrValue, &index)) return false;
    // The builder sets attributes after it has added the pages.
    return SelectItem(index);
  }
  return CContainerUI::SetAttribute(pstrName, pstrValue);
}
