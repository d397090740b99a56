/*
 * The combo box and its drop-down window. CComboUI keeps the items as its children, tracks the
 * chosen index in m_iCurSel and paints only the box with the chosen text. Activate makes a
 * CComboWnd, which in WM_CREATE moves the items into a vertical layout under its own paint manager
 * and in WM_DESTROY hands them back and clears m_pWindow. While m_pWindow is set, adding and
 * removing items is refused; keys, the wheel and clicks in the list all end in SelectItem, which
 * sends "itemselect". The window deletes itself in OnFinalMessage, and the combo's destructor,
 * CloseDropDown and RemoveAll destroy it so the items return before the combo changes them.
 */
#include "platform/dui/UICombo.h"

#include <algorithm>
#include <cstring>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIScrollBar.h"
#include "platform/dui/UIWindow.h"
#include "platform/gdi/AfxDC.h"
#include "platform/win/WinMessages.h"

// The drop-down: a borderless tool window under the combo holding a scrolling column of the combo's
// items. It lives from Activate until it loses the focus or an item is chosen; it deletes itself.
class CComboWnd : public CWindowWnd {
 public:
  explicit CComboWnd(CComboUI* pOwner) : m_pOwner(pOwner) {}
  ~CComboWnd() override {
    if (m_pDeleted) *m_pDeleted = true;
  }

  // false when no drop-down could be shown; the object is gone then either way: a window that was made
  // and refused has deleted it, and one that was never made leaves it to be deleted here.
  bool Open() {
    // The list opens just below the combo, converted from the owner window's client coordinates to
    // screen coordinates.
    HWND ownerWindow = m_pOwner->GetManager()->GetPaintWindow();
    RECT rc = m_pOwner->GetPos();
    POINT topLeft = {rc.left, rc.bottom};
    ::ClientToScreen(ownerWindow, &topLeft);
    SIZE box = m_pOwner->GetDropBoxSize();
    // Width is dropboxsize.cx, or the combo's width when that is not positive.
    int width = box.cx > 0 ? box.cx : rc.right - rc.left;
    int height = 2;
    // Height is 2 for the border plus every item's fixed height, capped by dropboxsize.cy: eight
    // items of 24 give 194, cut to 150 by the default size.
    for (int i = 0; i < m_pOwner->GetCount(); ++i) height += m_pOwner->GetItemAt(i)->GetFixedHeight();
    if (box.cy > 0) height = std::min(height, static_cast<int>(box.cy));
    // At least one pixel each way, so an empty combo still gives a valid rectangle.
    RECT place = {topLeft.x, topLeft.y, topLeft.x + std::max(width, 1), topLeft.y + std::max(height, 1)};
    bool deleted = false;
    // Lets Open learn whether a failed Create already ran the destructor through OnFinalMessage,
    // so the object is deleted exactly once.
    m_pDeleted = &deleted;
    if (!Create(ownerWindow, nullptr, WS_POPUP, WS_EX_TOOLWINDOW, place)) {
      if (!deleted) delete this;
      return false;
    }
    // Cleared after success because the local flag goes out of scope when Open returns.
    m_pDeleted = nullptr;
    ShowWindow(true, true);
    return true;
  }

 protected:
  LPCTSTR GetWindowClassName() const override { return "KrvComboDropDown"; }

  LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
    switch (uMsg) {
      case WM_CREATE:
        Build();
        return 0;
      case WM_KILLFOCUS:
        // A click elsewhere took the focus away: the choice is over.
        if (reinterpret_cast<HWND>(wParam) != m_hWnd) Close(IDCANCEL);
        break;
      case WM_ACTIVATE:
        // A zero low word means the window was deactivated.
        if (LOWORD(wParam) == 0) Close(IDCANCEL);
        break;
      case WM_KEYDOWN:
        if (wParam == VK_ESCAPE || wParam == VK_RETURN) {
          Close(IDCANCEL);
          return 0;
        }
        if (wParam == VK_UP || wParam == VK_DOWN) {
          m_pOwner->Step(wParam == VK_DOWN ? 1 : -1);
          return 0;
        }
        break;
      case WM_LBUTTONUP: {
        LRESULT result = 0;
        // The paint manager handles the release first, so the item under the pointer makes its
        // selection before the window closes.
        m_pm.MessageHandler(uMsg, wParam, lParam, result);
        // A release over an item (not the scroll bar) ends the choice the press made.
        POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        CControlUI* hit = m_pm.FindControl(pt);
        // Only a release over a list item closes; one over the scroll bar leaves the list open.
        if (hit && hit->GetInterface("ListItem")) Close(IDOK);
        return 0;
      }
      case WM_DESTROY:
        // Runs before the paint manager sees WM_DESTROY, so the items are detached from this
        // window's tree first.
        GiveItemsBack();
        break;
      default:
        break;
    }
    LRESULT result = 0;
    if (m_pm.MessageHandler(uMsg, wParam, lParam, result)) return result;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
  }

  void OnFinalMessage(HWND) override { delete this; }

 private:
  void Build() {
    m_pm.Init(m_hWnd, "combo");
    m_pLayout = new CVerticalLayoutUI();
    // The items are only lent to this layout: they stay the combo's children.
    m_pLayout->SetAutoDestroy(false);
    m_pLayout->EnableScrollBar(true, false);
    m_pLayout->SetBkColor(RGB(0xFF, 0xFF, 0xFF));
    m_pLayout->SetBorderSize(1);
    m_pLayout->SetBorderColor(RGB(0xAA, 0xAA, 0xAA));
    m_pLayout->SetInset(RECT{1, 1, 1, 1});
    if (!m_pOwner->GetDropBoxAttributeList().IsEmpty()) m_pLayout->ApplyAttributeList(m_pOwner->GetDropBoxAttributeList());
    // Adding an item here moves it under this window's manager; GiveItemsBack undoes that.
    for (int i = 0; i < m_pOwner->GetCount(); ++i) m_pLayout->Add(m_pOwner->GetItemAt(i));
    m_pm.AttachDialog(m_pLayout);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    m_pm.SetLayoutRect(client);
    // The chosen item is in view when the list opens.
    if (CControlUI* chosen = m_pOwner->GetItemAt(m_pOwner->GetCurSel())) {
      // Scrolls just far enough that the chosen item's bottom shows: with the client bottom at 150
      // and the item's bottom at 220, the position becomes 71.
      if (chosen->GetPos().bottom > client.bottom) m_pLayout->SetScrollPos(SIZE{0, chosen->GetPos().bottom - client.bottom + 1});
    }
  }

  // The items go back to the combo before the window's tree is deleted.
  void GiveItemsBack() {
    // The null owner set at the end makes a second call do nothing.
    if (!m_pOwner) return;
    // Empties the layout so the window's own cleanup does not reach the items.
    if (m_pLayout) m_pLayout->RemoveAll();
    for (int i = 0; i < m_pOwner->GetCount(); ++i) {
      CControlUI* item = m_pOwner->GetItemAt(i);
      // Puts each item back under the combo's manager and the combo as parent, without
      // initialising it again.
      item->SetManager(m_pOwner->GetManager(), m_pOwner, false);
      if (auto* row = static_cast<IListItemUI*>(item->GetInterface("ListItem"))) row->SetOwner(m_pOwner);
    }
    // Clearing m_pWindow lets the combo open a new drop-down and change its items again.
    m_pOwner->m_pWindow = nullptr;
    m_pOwner->Invalidate();
    m_pOwner = nullptr;
  }

  CComboUI* m_pOwner;
  CPaintManagerUI m_pm;
  CVerticalLayoutUI* m_pLayout = nullptr;
  bool* m_pDeleted = nullptr;  // set while Open waits on the window's creation
};

CComboUI::CComboUI() {
  // Rows of this list show a hot background under the mouse.
  m_ListInfo.bHasHotBkColor = true;
}

CComboUI::~CComboUI() {
  // The drop-down shows the items; it gives them back before they go.
  if (m_pWindow) ::DestroyWindow(m_pWindow->GetHWND());
}

LPVOID CComboUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "Combo") == 0) return static_cast<CComboUI*>(this);
  if (std::strcmp(pstrName, "IListOwner") == 0) return static_cast<IListOwnerUI*>(this);
  return CContainerUI::GetInterface(pstrName);
}

void CComboUI::Reindex() {
  for (int i = 0; i < GetCount(); ++i) {
    // Each row learns its position and its owner, which rows use when they are chosen.
    if (auto* row = static_cast<IListItemUI*>(GetItemAt(i)->GetInterface("ListItem"))) {
      row->SetIndex(i);
      row->SetOwner(this);
    }
  }
}

bool CComboUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CComboUI::AddAt(CControlUI* pControl, int iIndex) {
  // Items change only while the drop-down is closed.
  if (m_pWindow || !CContainerUI::AddAt(pControl, iIndex)) return false;
  // Keeps the same item chosen: with item 2 chosen, inserting at 1 makes it 3.
  if (m_iCurSel >= iIndex) ++m_iCurSel;
  Reindex();
  return true;
}

bool CComboUI::Remove(CControlUI* pControl) { return RemoveAt(GetItemIndex(pControl)); }

bool CComboUI::RemoveAt(int iIndex) {
  if (m_pWindow || !CContainerUI::RemoveAt(iIndex)) return false;
  // Removing the chosen item leaves nothing chosen; removing one before it shifts the index down
  // by one.
  if (m_iCurSel == iIndex) {
    m_iCurSel = -1;
  } else if (m_iCurSel > iIndex) {
    --m_iCurSel;
  }
  Reindex();
  return true;
}

void CComboUI::RemoveAll() {
  // Closing first returns the items to the combo before the container deletes them.
  CloseDropDown();
  m_iCurSel = -1;
  CContainerUI::RemoveAll();
}

bool CComboUI::SelectItem(int iIndex, bool bTakeFocus, bool bTriggerEvent) {
  // -1 is allowed and clears the choice; anything outside -1 to count-1 is refused.
  if (iIndex < -1 || iIndex >= GetCount()) return false;
  // The focus is taken even when the index is already chosen.
  if (bTakeFocus) SetFocus();
  if (iIndex == m_iCurSel) return true;
  int old = m_iCurSel;
  if (auto* row = static_cast<IListItemUI*>(old >= 0 ? GetItemAt(old)->GetInterface("ListItem") : nullptr)) row->Select(false);
  m_iCurSel = iIndex;
  if (iIndex >= 0) {
    CControlUI* item = GetItemAt(iIndex);
    if (auto* row = static_cast<IListItemUI*>(item->GetInterface("ListItem"))) row->Select(true);
    // Only a real item sets the box text; choosing -1 leaves the text as it was.
    m_sText = item->GetText();
  }
  Invalidate();
  // Sent with the new index as wParam and the old one as lParam.
  if (bTriggerEvent && m_pManager) m_pManager->SendNotify(this, "itemselect", iIndex, old);
  return true;
}

void CComboUI::Step(int step) {
  if (GetCount() == 0) return;
  // With nothing chosen either direction picks item 0; at the ends the index is clamped, so Down
  // on the last of five items asks for 4 again and SelectItem returns without a notification.
  int target = std::clamp(m_iCurSel < 0 ? 0 : m_iCurSel + step, 0, GetCount() - 1);
  SelectItem(target, false, true);
}

bool CComboUI::Activate() {
  // Opens only when enabled, not already open and placed in a window that has a handle.
  if (!CControlUI::Activate() || m_pWindow || !m_pManager || !m_pManager->GetPaintWindow()) return false;
  m_pWindow = new CComboWnd(this);
  // Kept in a local because m_pWindow may be cleared from inside Open while the window is torn
  // down.
  CComboWnd* window = m_pWindow;
  if (!window->Open()) {
    // The drop-down is gone (it gave the items back if its window got that far).
    m_pWindow = nullptr;
    return false;
  }
  return true;
}

void CComboUI::CloseDropDown() {
  if (m_pWindow) ::DestroyWindow(m_pWindow->GetHWND());
}

void CComboUI::SetPos(RECT rc, bool bNeedInvalidate) { CControlUI::SetPos(rc, bNeedInvalidate); }

CControlUI* CComboUI::FindControlAt(POINT pt) { return CControlUI::FindControlAt(pt); }

void CComboUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
      if (!IsEnabled()) return;
      m_uButtonState |= UISTATE_PUSHED;
      // A press opens the drop-down at once; the box stays drawn as pushed until the release.
      Activate();
      Invalidate();
      return;
    case UIEVENT_BUTTONUP:
      m_uButtonState &= ~UISTATE_PUSHED;
      Invalidate();
      return;
    case UIEVENT_KEYDOWN:
      if (event.wParam == VK_UP || event.wParam == VK_DOWN) {
        Step(event.wParam == VK_DOWN ? 1 : -1);
        return;
      }
      if (event.wParam == VK_F4) {
        Activate();
        return;
      }
      break;
    case UIEVENT_SCROLLWHEEL:
      if (m_bScrollSelect && IsEnabled()) {
        // Wheel toward the user (negative delta) moves to the next item, away moves to the
        // previous one.
        Step(GET_WHEEL_DELTA_WPARAM(event.wParam) < 0 ? 1 : -1);
        return;
      }
      break;
    case UIEVENT_MOUSEENTER:
      m_uButtonState |= UISTATE_HOT;
      Invalidate();
      return;
    case UIEVENT_MOUSELEAVE:
      m_uButtonState &= ~UISTATE_HOT;
      Invalidate();
      return;
    default:
      break;
  }
  // Events not handled above, and keys and wheel turns not used, go to the plain control handler.
  CControlUI::DoEvent(event);
}

void CComboUI::DoPaint(HDC hDC, const RECT& rcPaint) {
  CRect visible;
  // Nothing is painted when the dirty rectangle misses the combo.
  if (!visible.IntersectRect(&rcPaint, &m_rcItem)) return;
  PaintBkColor(hDC);
  PaintBkImage(hDC);
  const CDuiString* image = &m_sNormalImage;
  // The first state whose image is set wins, in the order disabled, pushed, hot, focused; with
  // none set the normal image is used.
  if (!IsEnabled() && !m_sDisabledImage.IsEmpty()) {
    image = &m_sDisabledImage;
  } else if ((m_uButtonState & UISTATE_PUSHED) && !m_sPushedImage.IsEmpty()) {
    image = &m_sPushedImage;
  } else if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty()) {
    image = &m_sHotImage;
  } else if (IsFocused() && !m_sFocusedImage.IsEmpty()) {
    image = &m_sFocusedImage;
  }
  if (!image->IsEmpty()) DrawImage(hDC, *image, m_rcItem);
  CDC dc;
  dc.Attach(hDC);
  // Disabled text uses its own colour; otherwise the combo's text colour or the manager's default.
  COLORREF color = !IsEnabled() ? m_dwDisabledTextColor
                   : m_bHasTextColor ? m_dwTextColor
                                     : (m_pManager ? m_pManager->GetDefaultTextColor() : RGB(0, 0, 0));
  HFONT font = m_pManager ? m_pManager->GetFont(m_iFont) : nullptr;
  HGDIOBJ oldFont = font ? dc.SelectObject(static_cast<HGDIOBJ>(font)) : nullptr;
  int oldMode = dc.SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc.SetTextColor(color);
  // The text is drawn inside the combo less the padding, 4 pixels left and right by default.
  RECT rc = {m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
             m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
  if (!m_sText.IsEmpty()) dc.DrawText(m_sText, &rc, m_uTextStyle | DT_NOPREFIX);
  dc.SetTextColor(oldColor);
  dc.SetBkMode(oldMode);
  // The font, colour and background mode are restored before the DC is handed back.
  if (font) dc.SelectObject(oldFont);
  dc.Detach();
  PaintBorder(hDC);
}

namespace {

bool SetComboAlign(CComboUI& c, LPCTSTR v) {
  // Starts from the current style, which ParseTextAlign receives to adjust; a value it cannot
  // parse leaves the style unchanged.
  UINT style = c.GetTextStyle();
  if (!dui::ParseTextAlign(v, &style)) return false;
  c.SetTextStyle(style);
  return true;
}

}  // namespace

bool CComboUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CComboUI;
  static const AttributeTable<C> table = {
      {"dropboxattr", &dui::TextSetter<C, &C::SetDropBoxAttributeList>},
      {"dropbox", &dui::TextSetter<C, &C::SetDropBoxAttributeList>},
      {"dropboxsize", &dui::SizeSetter<C, &C::SetDropBoxSize>},
      {"scrollselect", &dui::BoolSetter<C, &C::SetScrollSelect>},
      {"textpadding", &dui::RectSetter<C, &C::SetTextPadding>},
      {"align", &SetComboAlign},
  };
  // A negative result means the name is not in the table; otherwise it tells whether the value was
  // taken.
  int applied = table.Apply(*this, pstrName, pstrValue);
  if (applied >= 0) return applied == 1;
  // List attributes go into m_ListInfo, which the rows read through GetListInfo.
  applied = ApplyListInfoAttribute(m_ListInfo, pstrName, pstrValue);
  if (applied >= 0) return applied == 1;
  std::string_view name = pstrName;
  // The state image names are handled here because the combo keeps its own image fields.
  CDuiString* image = name == "normalimage"     ? &m_sNormalImage
                      : name == "hotimage"      ? &m_sHotImage
                      : name == "pushedimage"   ? &m_sPushedImage
                      : name == "focusedimage"  ? &m_sFocusedImage
                      : name == "disabledimage" ? &m_sDisabledImage
                                                : nullptr;
  if (image) {
    *image = pstrValue;
    Invalidate();
    return true;
  }
  return CContainerUI::SetAttribute(pstrName, pstrValue);
}
