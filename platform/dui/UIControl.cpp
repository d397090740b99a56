/*
 * Implements the base control: it stores geometry limits, colors, text and state flags, paints
 * itself in fixed layers, and reads skin attributes. Setters that change size or placement call
 * NeedParentUpdate so the parent lays out again; setters that change only looks call Invalidate.
 * Events a control does not handle climb to its parent. Attribute lists are parsed into name/value
 * pairs and passed to the virtual SetAttribute, which subclasses extend and chain back to.
 */
#include "platform/dui/UIControl.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIManager.h"
#include "platform/gdi/AfxDC.h"

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
  // Takes this control out of the manager's records, whatever the reason for its deletion.
  if (m_pManager) m_pManager->ReapObjects(this);
}

LPVOID CControlUI::GetInterface(LPCTSTR pstrName) {
  return std::strcmp(pstrName, "Control") == 0 ? this : nullptr;
}

void CControlUI::SetName(LPCTSTR pstrName) {
  // The old name is kept so the manager can drop the entry under it.
  CDuiString old = m_sName;
  m_sName = pstrName;
  if (m_pManager) m_pManager->NameChanged(this, old);
}

void CControlUI::SetText(LPCTSTR pstrText) {
  // Setting the same text does not repaint.
  if (m_sText == pstrText) return;
  m_sText = pstrText;
  Invalidate();
}

void CControlUI::SetVisible(bool bVisible) {
  if (m_bVisible == bVisible) return;
  // NeedParentUpdate runs only when IsVisible() itself changes, not whenever m_bVisible flips.
  bool wasShown = IsVisible();
  m_bVisible = bVisible;
  // A hidden control drops its own focus flag.
  if (m_bFocused && !bVisible) m_bFocused = false;
  if (wasShown != IsVisible()) NeedParentUpdate();
}

void CControlUI::SetInternVisible(bool bVisible) {
  m_bInternVisible = bVisible;
  // Hiding by a container clears the manager's focus when it rests on this control.
  if (!bVisible && m_pManager && m_pManager->GetFocus() == this) m_pManager->SetFocus(nullptr);
}

void CControlUI::SetEnabled(bool bEnable) {
  if (m_bEnabled == bEnable) return;
  m_bEnabled = bEnable;
  Invalidate();
}

void CControlUI::SetFocus() {
  if (m_pManager) m_pManager->SetFocus(this);
}

void CControlUI::SetFloat(bool bFloat) {
  if (m_bFloat == bFloat) return;
  m_bFloat = bFloat;
  NeedParentUpdate();
}

void CControlUI::SetPos(RECT rc, bool bNeedInvalidate) {
  // An inverted rect becomes zero-sized at its left/top corner.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  // Measured before m_rcItem is replaced, so resized compares the new size with the old.
  bool resized = rc.right - rc.left != GetWidth() || rc.bottom - rc.top != GetHeight();
  // Invalidating before and after the change repaints both the old and the new area.
  if (bNeedInvalidate) Invalidate();
  m_rcItem = rc;
  m_bUpdateNeeded = false;
  if (bNeedInvalidate) Invalidate();
  // OnSize runs only when the size changes, not on a pure move.
  if (resized) OnSize(this);
}

void CControlUI::SetFixedXY(SIZE szXY) {
  m_cXY = szXY;
  NeedParentUpdate();
}

void CControlUI::SetFixedWidth(int cx) {
  // A negative value is ignored, here and in the other size setters below.
  if (cx < 0) return;
  m_cxyFixed.cx = cx;
  NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
  if (cy < 0) return;
  m_cxyFixed.cy = cy;
  NeedParentUpdate();
}

void CControlUI::SetMinWidth(int cx) {
  if (cx < 0) return;
  m_cxyMin.cx = cx;
  NeedParentUpdate();
}

void CControlUI::SetMaxWidth(int cx) {
  if (cx < 0) return;
  m_cxyMax.cx = cx;
  NeedParentUpdate();
}

void CControlUI::SetMinHeight(int cy) {
  if (cy < 0) return;
  m_cxyMin.cy = cy;
  NeedParentUpdate();
}

void CControlUI::SetMaxHeight(int cy) {
  if (cy < 0) return;
  m_cxyMax.cy = cy;
  NeedParentUpdate();
}

void CControlUI::SetPadding(RECT rcPadding) {
  m_rcPadding = rcPadding;
  NeedParentUpdate();
}

SIZE CControlUI::EstimateSize(SIZE) { return m_cxyFixed; }

void CControlUI::SetBkColor(COLORREF color, bool hasColor) {
  m_dwBackColor = color;
  m_bHasBackColor = hasColor;
  Invalidate();
}

void CControlUI::SetBkImage(LPCTSTR pstrImage) {
  m_sBkImage = pstrImage;
  Invalidate();
}

void CControlUI::SetBorderColor(COLORREF color) {
  m_dwBorderColor = color;
  Invalidate();
}

void CControlUI::SetBorderSize(int size) {
  // A negative border size is stored as 0, so no border paints.
  m_nBorderSize = size < 0 ? 0 : size;
  Invalidate();
}

void CControlUI::SetBorderRound(SIZE cxyRound) {
  m_cxyBorderRound = cxyRound;
  Invalidate();
}

void CControlUI::SetTextColor(COLORREF color) {
  m_dwTextColor = color;
  m_bHasTextColor = true;
  Invalidate();
}

void CControlUI::SetDisabledTextColor(COLORREF color) {
  m_dwDisabledTextColor = color;
  Invalidate();
}

void CControlUI::SetFont(int index) {
  m_iFont = index;
  Invalidate();
}

void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
  m_pManager = pManager;
  m_pParent = pParent;
  // The manager's InitControl runs only when bInit is true and a manager is present.
  if (bInit && m_pManager) m_pManager->InitControl(this);
}

CControlUI* CControlUI::FindControlAt(POINT pt) {
  // A hidden control, or one that does not take the mouse, is never hit.
  if (!IsVisible() || !IsMouseEnabled()) return nullptr;
  return dui::RectContains(m_rcItem, pt) ? this : nullptr;
}

bool CControlUI::ForEach(const std::function<bool(CControlUI*)>& fn) { return fn(this); }

void CControlUI::Invalidate() {
  // Nothing is invalidated without a manager or while the control is hidden.
  if (m_pManager && IsVisible()) m_pManager->Invalidate(m_rcItem);
}

void CControlUI::NeedUpdate() {
  m_bUpdateNeeded = true;
  if (m_pManager) m_pManager->NeedUpdate();
  Invalidate();
}

void CControlUI::NeedParentUpdate() {
  // Changes to size or placement are laid out by the parent; a control with no parent updates
  // itself.
  if (m_pParent) {
    m_pParent->NeedUpdate();
  } else {
    NeedUpdate();
  }
}

void CControlUI::DoEvent(TEventUI& event) {
  // Events a control does not use go up to its parent, so that a container sees the wheel and keys
  // over its children.
  if (m_pParent) m_pParent->DoEvent(event);
}

void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  CRect visible;
  if (!visible.IntersectRect(&rcPaint, &m_rcItem)) return;
  // Layers in order: background color, background image, status image, text, border. Each later
  // layer paints over the earlier ones.
  PaintBkColor(hDC);
  PaintBkImage(hDC);
  PaintStatusImage(hDC);
  PaintText(hDC);
  PaintBorder(hDC);
}

void CControlUI::PaintBkColor(HDC hDC) {
  if (!m_bHasBackColor) return;
  CDC dc;
  dc.Attach(hDC);
  dc.FillSolidRect(&m_rcItem, m_dwBackColor);
  dc.Detach();
}

void CControlUI::PaintBkImage(HDC hDC) {
  if (!m_sBkImage.IsEmpty()) DrawImage(hDC, m_sBkImage, m_rcItem);
}

void CControlUI::PaintBorder(HDC hDC) {
  if (m_nBorderSize <= 0) return;
  CDC dc;
  dc.Attach(hDC);
  const RECT& rc = m_rcItem;
  int n = m_nBorderSize;
  // Four strips n pixels thick, drawn inside m_rcItem along its top, bottom, left and right edges.
  dc.FillSolidRect(rc.left, rc.top, rc.right - rc.left, n, m_dwBorderColor);
  dc.FillSolidRect(rc.left, rc.bottom - n, rc.right - rc.left, n, m_dwBorderColor);
  dc.FillSolidRect(rc.left, rc.top, n, rc.bottom - rc.top, m_dwBorderColor);
  dc.FillSolidRect(rc.right - n, rc.top, n, rc.bottom - rc.top, m_dwBorderColor);
  dc.Detach();
}

bool CControlUI::DrawImage(HDC hDC, const CDuiString& image, const RECT& rc) {
  // Without a manager there is nothing to draw with, so the result is false.
  return m_pManager && m_pManager->DrawImage(hDC, image, rc);
}

bool CControlUI::Activate() { return IsVisible() && IsEnabled(); }

namespace {

bool SetPosAttribute(CControlUI& c, LPCTSTR v) {
  RECT rc;
  if (!dui::ParseRect(v, &rc)) return false;
  // The parsed rect's left and top become the float offset, and its extents become the fixed size.
  // For example, {10, 20, 110, 50} gives offset 10,20, width 100 and height 30; an inverted extent
  // gives 0.
  c.SetFixedXY(SIZE{rc.left, rc.top});
  c.SetFixedWidth(rc.right - rc.left < 0 ? 0 : rc.right - rc.left);
  c.SetFixedHeight(rc.bottom - rc.top < 0 ? 0 : rc.bottom - rc.top);
  return true;
}

bool SetBkColorAttribute(CControlUI& c, LPCTSTR v) {
  COLORREF color = 0;
  bool has = false;
  if (!dui::ParseColor(v, &color, &has)) return false;
  c.SetBkColor(color, has);
  return true;
}

bool SetNameAttribute(CControlUI& c, LPCTSTR v) {
  c.SetName(v);
  return true;
}

bool SetTextAttribute(CControlUI& c, LPCTSTR v) {
  c.SetText(v);
  return true;
}

bool SetToolTipAttribute(CControlUI& c, LPCTSTR v) {
  c.SetToolTip(v);
  return true;
}

bool SetUserDataAttribute(CControlUI& c, LPCTSTR v) {
  c.SetUserData(v);
  return true;
}

bool SetVisibleAttribute(CControlUI& c, LPCTSTR v) {
  bool b = false;
  if (!dui::ParseBool(v, &b)) return false;
  c.SetVisible(b);
  return true;
}

bool SetEnabledAttribute(CControlUI& c, LPCTSTR v) {
  bool b = false;
  if (!dui::ParseBool(v, &b)) return false;
  c.SetEnabled(b);
  return true;
}

bool SetMouseAttribute(CControlUI& c, LPCTSTR v) {
  bool b = false;
  if (!dui::ParseBool(v, &b)) return false;
  c.SetMouseEnabled(b);
  return true;
}

// A named <Style> of the window applied in code, as pages style the rows they make. A style may name
// another; one that comes back to a style being applied is refused rather than applied without end.
bool SetStyleAttribute(CControlUI& c, LPCTSTR v) {
  LPCTSTR list = c.GetManager() ? c.GetManager()->GetStyle(v) : nullptr;
  if (!list) return false;
  // thread_local, so each thread has its own stack of style names being applied. Nested "style"
  // attributes push onto the same stack.
  thread_local std::vector<std::string> applying;
  if (std::find(applying.begin(), applying.end(), v) != applying.end()) return false;
  applying.emplace_back(v);
  // The name is popped whatever ApplyAttributeList returns, so a failed style does not block the
  // next use of that name.
  bool ok = c.ApplyAttributeList(list);
  applying.pop_back();
  return ok;
}

bool SetFloatAttribute(CControlUI& c, LPCTSTR v) {
  bool b = false;
  if (!dui::ParseBool(v, &b)) return false;
  c.SetFloat(b);
  return true;
}

}  // namespace

bool CControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CControlUI;
  // A function-local static built on the first call. Subclasses handle their own names first and
  // then call this.
  static const AttributeTable<C> table = {
      {"name", &SetNameAttribute},
      {"text", &SetTextAttribute},
      {"tooltip", &SetToolTipAttribute},
      {"userdata", &SetUserDataAttribute},
      {"visible", &SetVisibleAttribute},
      {"enabled", &SetEnabledAttribute},
      {"mouse", &SetMouseAttribute},
      {"float", &SetFloatAttribute},
      {"style", &SetStyleAttribute},
      {"pos", &SetPosAttribute},
      {"width", &dui::IntSetter<C, &C::SetFixedWidth>},
      {"height", &dui::IntSetter<C, &C::SetFixedHeight>},
      {"minwidth", &dui::IntSetter<C, &C::SetMinWidth>},
      {"maxwidth", &dui::IntSetter<C, &C::SetMaxWidth>},
      {"minheight", &dui::IntSetter<C, &C::SetMinHeight>},
      {"maxheight", &dui::IntSetter<C, &C::SetMaxHeight>},
      {"padding", &dui::RectSetter<C, &C::SetPadding>},
      {"bkcolor", &SetBkColorAttribute},
      {"bkimage", &dui::TextSetter<C, &C::SetBkImage>},
      {"bordercolor", &dui::ColorSetter<C, &C::SetBorderColor>},
      {"bordersize", &dui::IntSetter<C, &C::SetBorderSize>},
      {"borderround", &dui::SizeSetter<C, &C::SetBorderRound>},
      {"textcolor", &dui::ColorSetter<C, &C::SetTextColor>},
      {"disabledtextcolor", &dui::ColorSetter<C, &C::SetDisabledTextColor>},
      {"font", &dui::IntSetter<C, &C::SetFont>},
  };
  // An unknown name, or a value that fails to parse, gives false.
  return table.Apply(*this, pstrName, pstrValue) == 1;
}

bool CControlUI::ApplyAttributeList(LPCTSTR pstrList) {
  // name="value" pairs; the value may be quoted with " or '.
  std::string_view list = pstrList ? pstrList : "";
  bool ok = true;
  while (true) {
    while (!list.empty() && (list.front() == ' ' || list.front() == '\t' || list.front() == '\r' || list.front() == '\n'))
      list.remove_prefix(1);
    if (list.empty()) break;
    size_t eq = list.find('=');
    // A pair with no '=', or with nothing after it, stops the parse with false. The pairs before
    // it stay applied.
    if (eq == std::string_view::npos || eq + 1 >= list.size()) return false;
    std::string name(list.substr(0, eq));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // The quote must follow '=' directly; a space between them fails the parse.
    char quote = list[eq + 1];
    if (quote != '"' && quote != '\'') return false;
    // The value runs to the next copy of its own quote character, with no escape, so a value
    // cannot contain that character.
    size_t end = list.find(quote, eq + 2);
    if (end == std::string_view::npos) return false;
    std::string value(list.substr(eq + 2, end - eq - 2));
    // A rejected attribute does not stop the rest of the list; only the final result turns false.
    // For example, width="20" text='a b' sets both attributes.
    if (!SetAttribute(name.c_str(), value.c_str())) ok = false;
    list.remove_prefix(end + 1);
  }
  return ok;
}
