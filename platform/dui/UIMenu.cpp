/*
 * Pops up menus built from a skin. CMenuWnd is a topmost tool window; during its WM_CREATE it
 * builds the skin into its own paint manager and finds the tree's menu. Init then sizes the window
 * from the visible items and places it by alignment within the work area. Items select themselves
 * under the pointer. A button-up on an item, or Enter, copies the item's name, user data and text
 * into a heap MenuCmd, posts it to the owner window as WM_MENU_CLICK and closes the menu. Escape,
 * or losing focus or activation, closes the menu without a choice.
 */
#include "platform/dui/UIMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIDlgBuilder.h"
#include "platform/gdi/AfxDC.h"
#include "platform/win/PlatformLog.h"
#include "platform/win/PostedRecords.h"

namespace {

// A choice posted to an owner that is destroyed before it arrives is freed by the message queue.
void FreeMenuCmd(WPARAM wParam, LPARAM) { CPaintManagerUI::DeletePtr(reinterpret_cast<void*>(wParam)); }
// The comma expression runs the registration once during static initialisation and leaves a
// constant behind.
[[maybe_unused]] const bool kMenuCmdRelease = (SetPostedRecordRelease(WM_MENU_CLICK, &FreeMenuCmd), true);

// Items without a width of their own.
constexpr int kDefaultItemWidth = 100;

// snprintf always terminates the text and cuts it to size - 1 characters; NULL text gives an empty
// string.
void CopyText(char* target, size_t size, const char* text) { std::snprintf(target, size, "%s", text ? text : ""); }

CMenuUI* FindMenu(CControlUI* root) {
  CMenuUI* found = nullptr;
  if (root) {
    root->ForEach([&found](CControlUI* control) {
      found = static_cast<CMenuUI*>(control->GetInterface("Menu"));
      // The callback's result stays true until a control answers "Menu", so the walk can stop at
      // the first one it meets.
      return found == nullptr;
    });
  }
  return found;
}

}  // namespace

// ---- CMenuUI ----

CMenuUI::CMenuUI() {
  SetHeaderVisible(false);
  m_ListInfo.uTextStyle = DT_VCENTER | DT_SINGLELINE | DT_LEFT;
}

LPVOID CMenuUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "Menu") == 0) return this;
  return CListUI::GetInterface(pstrName);
}

// ---- CMenuElementUI ----

CMenuElementUI::CMenuElementUI() { m_cxyFixed.cy = 25; }

LPVOID CMenuElementUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "MenuElement") == 0) return this;
  return CListContainerElementUI::GetInterface(pstrName);
}

void CMenuElementUI::SetChildAlign(UINT uAlign) {
  // Only DT_CENTER and DT_RIGHT are taken from uAlign; left alignment is the absence of both. For
  // DT_RIGHT | DT_VCENTER, the style's other bits stay as they were and DT_RIGHT is set.
  m_uTextStyle = (m_uTextStyle & ~(DT_LEFT | DT_CENTER | DT_RIGHT)) | (uAlign & (DT_CENTER | DT_RIGHT));
  Invalidate();
}

void CMenuElementUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_BUTTONUP) {
    // A release outside the item (the pointer dragged off) or on a disabled item chooses nothing.
    // It is also not passed on to the base class.
    if (!IsEnabled() || !dui::RectContains(m_rcItem, event.ptMouse)) return;
    CMenuUI* menu = m_pOwner ? static_cast<CMenuUI*>(m_pOwner->GetOwnerControl()->GetInterface("Menu")) : nullptr;
    if (menu && menu->GetMenuWnd()) menu->GetMenuWnd()->ChooseItem(this);
    return;
  }
  if (event.Type == UIEVENT_MOUSEENTER && m_pOwner) {
    // The item under the pointer is the one Enter would choose.
    m_pOwner->SelectItem(GetIndex(), false, false);
  }
  CListContainerElementUI::DoEvent(event);
}

void CMenuElementUI::PaintText(HDC hDC) {
  if (m_sText.IsEmpty()) return;
  TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : nullptr;
  COLORREF color = StateTextColor(*this);
  RECT rc = {m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
             m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
  CDC dc;
  dc.Attach(hDC);
  // The item's own font is used unless its index is negative, in which case the list's font is
  // used. With no owner, the item's index is used as it stands.
  int fontIndex = m_iFont >= 0 || !info ? m_iFont : info->nFont;
  HFONT font = m_pManager ? m_pManager->GetFont(fontIndex) : nullptr;
  HGDIOBJ oldFont = font ? dc.SelectObject(static_cast<HGDIOBJ>(font)) : nullptr;
  int oldMode = dc.SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc.SetTextColor(color);
  // DT_NOPREFIX draws '&' literally instead of underlining the next character.
  dc.DrawText(m_sText, &rc, m_uTextStyle | DT_NOPREFIX);
  dc.SetTextColor(oldColor);
  dc.SetBkMode(oldMode);
  if (font) dc.SelectObject(oldFont);
  dc.Detach();
}

bool CMenuElementUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  if (std::strcmp(pstrName, "align") == 0) {
    UINT style = m_uTextStyle;
    // The value is parsed into a copy, so a bad value leaves the current alignment untouched.
    if (!dui::ParseTextAlign(pstrValue, &style)) return false;
    m_uTextStyle = style;
    Invalidate();
    return true;
  }
  if (std::strcmp(pstrName, "textpadding") == 0) return dui::ParseRect(pstrValue, &m_rcTextPadding);
  return CListContainerElementUI::SetAttribute(pstrName, pstrValue);
}

// ---- CMenuWnd ----

CMenuWnd::~CMenuWnd() {
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    HWND hwnd = m_hWnd;
    ::DestroyWindow(hwnd);
  }
  m_pMenu = nullptr;
}

bool CMenuWnd::Init(LPCTSTR pstrXml, POINT point, CPaintManagerUI* pMainPaintManager, DWORD dwAlignment) {
  // Each object opens a single menu; a second Init while a window exists fails.
  if (m_hWnd || !pstrXml) return false;
  m_sXml = pstrXml;
  m_ptBase = point;
  m_dwAlignment = dwAlignment;
  m_hOwner = pMainPaintManager ? pMainPaintManager->GetPaintWindow() : nullptr;
  m_bChosen = false;
  // Create sends WM_CREATE, and that is where Build runs. The window starts at 1x1 until
  // ResizeMenu knows the real size.
  if (!Create(m_hOwner, nullptr, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, point.x, point.y, 1, 1)) return false;
  // A NULL m_pMenu here means Build found no menu.
  if (!m_pMenu) {
    ::DestroyWindow(m_hWnd);
    return false;
  }
  ResizeMenu();
  ShowWindow(true, true);
  return true;
}

bool CMenuWnd::Build() {
  m_pm.Init(m_hWnd, "menu");
  CDialogBuilder builder;
  CControlUI* root = builder.Create(m_sXml, nullptr, nullptr, &m_pm);
  m_pMenu = FindMenu(root);
  if (!m_pMenu) {
    PlatformLog(PLATFORM_LOG_ERROR, "menu skin %s holds no <Menu>", m_sXml.GetString());
    // The tree was never attached to m_pm, so it is freed here.
    delete root;
    return false;
  }
  m_pMenu->m_pWindow = this;
  m_pm.AttachDialog(root);
  return true;
}

void CMenuWnd::ResizeMenu() {
  if (!m_pMenu || !m_hWnd) return;
  int width = 0;
  int height = 0;
  // Width is the widest visible item (its fixed width, or 100 when it has none) plus its
  // horizontal padding. Height is the sum of the items' fixed heights and vertical padding. Four
  // visible 25-pixel items with no padding give 100 x 100.
  for (int i = 0; i < m_pMenu->GetCount(); ++i) {
    CControlUI* item = m_pMenu->GetItemAt(i);
    if (!item->IsVisible()) continue;
    const RECT& pad = item->GetPadding();
    width = std::max(width, static_cast<int>((item->GetFixedWidth() > 0 ? item->GetFixedWidth() : kDefaultItemWidth) + pad.left + pad.right));
    height += item->GetFixedHeight() + pad.top + pad.bottom;
  }
  // The menu's own inset and border, and those of any layout around it.
  for (CControlUI* c = m_pMenu; c; c = c->GetParent()) {
    if (auto* container = static_cast<CContainerUI*>(c->GetInterface("Container"))) {
      const RECT& inset = container->GetInset();
      width += inset.left + inset.right;
      height += inset.top + inset.bottom;
    }
  }
  // An empty menu still gets a 1x1 window.
  Place(SIZE{std::max(width, 1), std::max(height, 1)});
}

void CMenuWnd::Place(SIZE size) {
  // With eMenuAlignment_Right the menu ends at the point: at x = 500 and a width of 120 it starts
  // at 380.
  int x = (m_dwAlignment & eMenuAlignment_Right) ? m_ptBase.x - size.cx : m_ptBase.x;
  int y = (m_dwAlignment & eMenuAlignment_Bottom) ? m_ptBase.y - size.cy : m_ptBase.y;
  RECT work = {0, 0, 0, 0};
  if (::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) && work.right > work.left && work.bottom > work.top) {
    // A menu that would leave the work area opens to the other side of its point.
    if (x + size.cx > work.right) x = m_ptBase.x - size.cx;
    if (y + size.cy > work.bottom) y = m_ptBase.y - size.cy;
    // The upper bound never drops below work.left, so a menu wider than the work area is pinned to
    // its left edge instead of giving std::clamp bounds in the wrong order. Flipping at x = 1850
    // with width 120 on a 1920-wide area gives 1730.
    x = std::clamp(x, static_cast<int>(work.left), std::max(static_cast<int>(work.left), static_cast<int>(work.right - size.cx)));
    y = std::clamp(y, static_cast<int>(work.top), std::max(static_cast<int>(work.top), static_cast<int>(work.bottom - size.cy)));
  }
  ::MoveWindow(m_hWnd, x, y, size.cx, size.cy, TRUE);
}

void CMenuWnd::ChooseItem(CMenuElementUI* pItem) {
  // m_bChosen lets each menu post at most one choice, even if a click and Enter both arrive.
  if (!pItem || m_bChosen) return;
  m_bChosen = true;
  auto* cmd = new MenuCmd();
  CopyText(cmd->szName, sizeof cmd->szName, pItem->GetName());
  CopyText(cmd->szUserData, sizeof cmd->szUserData, pItem->GetUserData());
  CopyText(cmd->szText, sizeof cmd->szText, pItem->GetText());
  // Nobody to tell, or the owner is gone: the record is freed here instead.
  if (!m_hOwner || !::PostMessageA(m_hOwner, WM_MENU_CLICK, reinterpret_cast<WPARAM>(cmd), 0))
    CPaintManagerUI::DeletePtr(cmd);
  Close(IDOK);
}

LRESULT CMenuWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  switch (uMsg) {
    case WM_CREATE:
      // A skin without a menu leaves the window empty; Init closes it.
      Build();
      return 0;
    case WM_KILLFOCUS:
      // For WM_KILLFOCUS, wParam is the window taking the focus; the menu stays open only when
      // that window is itself.
      if (reinterpret_cast<HWND>(wParam) != m_hWnd) Close(IDCANCEL);
      break;
    case WM_ACTIVATE:
      // LOWORD 0 is WA_INACTIVE.
      if (LOWORD(wParam) == 0) Close(IDCANCEL);
      break;
    case WM_KEYDOWN:
      if (!m_pMenu) break;
      if (wParam == VK_ESCAPE) {
        Close(IDCANCEL);
        return 0;
      }
      if (wParam == VK_RETURN) {
        // The item is checked for NULL before use, which covers the case where there is no
        // selection.
        CControlUI* item = m_pMenu->GetItemAt(m_pMenu->GetCurSel());
        if (auto* element = item ? static_cast<CMenuElementUI*>(item->GetInterface("MenuElement")) : nullptr) ChooseItem(element);
        return 0;
      }
      if (wParam == VK_UP || wParam == VK_DOWN) {
        int count = m_pMenu->GetCount();
        if (count > 0) {
          int cur = m_pMenu->GetCurSel();
          // With no selection, Down goes to the first item and Up to the last. Otherwise the
          // selection steps without wrapping: with 5 items, Down from index 4 stays at 4.
          int next = cur < 0 ? (wParam == VK_DOWN ? 0 : count - 1) : std::clamp(cur + (wParam == VK_DOWN ? 1 : -1), 0, count - 1);
          m_pMenu->SelectItem(next, false, false);
        }
        return 0;
      }
      break;
    default:
      break;
  }
  LRESULT result = 0;
  // Messages not answered above go to the paint manager first and then to default window handling.
  if (m_pm.MessageHandler(uMsg, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}
