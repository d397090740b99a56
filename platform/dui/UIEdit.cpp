/*
 * A single-line text field that paints its own text while idle and puts a native EDIT window over
 * itself while it has the focus. Focus events drive BeginEdit and EndEdit. EnsureNativeEdit makes,
 * on first need, a host window as a child of the paint window with the EDIT field inside it. The
 * host's user data points back to the control, so EditHostAccess can route change notices, colors,
 * keys and destruction to it. m_sText holds the text between edits and is refreshed from the field
 * on each change, at the end of an edit and when the field is destroyed; m_bSettingText keeps the
 * control's own writes from raising "textchanged". Text is GBK and is counted in characters, with
 * a double-byte character counting once.
 */
#include "platform/dui/UIEdit.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIManager.h"
#include "platform/gdi/AfxDC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/Encoding.h"
#include "platform/win/WinUser.h"

namespace {

// The window class of the host, registered by EnsureNativeEdit.
constexpr char kHostClass[] = "KrvEditHost";
// Control id of the native field inside its host.
constexpr int kEditId = 1;

// Number of characters of a GBK text (a double-byte character counts once).
int CountChars(const char* text) {
  int count = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++count)
    p += (IsGbkLeadByte(*p) && p[1]) ? 2 : 1;
  return count;
}

// The first nMax characters of a GBK text, never splitting a double-byte character.
CDuiString LeadingChars(LPCTSTR text, UINT nMax) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  // With nMax 2, "a" followed by a double-byte character and "b" keeps 3 bytes, the first two
  // characters. An nMax of 0 gives an empty string.
  for (UINT n = 0; *p && n < nMax; ++n) p += (IsGbkLeadByte(*p) && p[1]) ? 2 : 1;
  return CDuiString(text, static_cast<int>(reinterpret_cast<const char*>(p) - text));
}

CDuiString WindowText(HWND hwnd) {
  // A length of 0 or less gives an empty string. The buffer has one extra byte for the terminator,
  // and "got" is the number of bytes actually copied.
  int length = ::GetWindowTextLengthA(hwnd);
  if (length <= 0) return CDuiString();
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  int got = ::GetWindowTextA(hwnd, buffer.data(), length + 1);
  return CDuiString(buffer.c_str(), got < 0 ? 0 : got);
}

// Set only by the first field that is subclassed; every later field calls through this saved
// procedure.
WNDPROC g_editProc = nullptr;  // the "EDIT" class procedure that the native fields are subclassed from

}  // namespace

// The host window and the subclassed field call back into the control through this.
struct EditHostAccess {
  static CEditUI* Owner(HWND host) {
    // GWLP_USERDATA holds the owning control. It is 0 after DestroyNativeEdit or WM_NCDESTROY, and
    // then every callback finds no owner.
    return host ? reinterpret_cast<CEditUI*>(::GetWindowLongPtrA(host, GWLP_USERDATA)) : nullptr;
  }

  static LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // lpCreateParams is the control passed to CreateWindowExA in EnsureNativeEdit. Storing it at
    // WM_NCCREATE makes it available to every later message.
    if (message == WM_NCCREATE) {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    CEditUI* owner = Owner(hwnd);
    switch (message) {
      case WM_COMMAND:
        if (owner && HIWORD(wParam) == EN_CHANGE) owner->OnNativeTextChanged();
        return 0;
      case WM_CTLCOLOREDIT:
      case WM_CTLCOLORSTATIC:
        // The text color is the control's own, else the manager's default, else black. The
        // returned brush belongs to the control, which caches it by color.
        if (!owner) break;
        ::SetTextColor(reinterpret_cast<HDC>(wParam), owner->m_bHasTextColor ? owner->m_dwTextColor
                                                      : owner->m_pManager ? owner->m_pManager->GetDefaultTextColor()
                                                                          : RGB(0, 0, 0));
        ::SetBkColor(reinterpret_cast<HDC>(wParam), owner->GetNativeEditBkColor());
        return reinterpret_cast<LRESULT>(owner->NativeBkBrush());
      case WM_SIZE:
        // Keeps the field filling the whole host whenever the host is moved by PlaceNativeEdit.
        if (HWND edit = ::GetDlgItem(hwnd, kEditId)) ::MoveWindow(edit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
      case WM_NCDESTROY:
        // The page window went first and took its children along.
        if (owner) {
          owner->m_hWndHost = owner->m_hWndEdit = nullptr;
          owner->m_bEditing = false;
        }
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        break;
      default:
        break;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
  }

  static LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The field's parent is the host, whose user data names the control.
    CEditUI* owner = Owner(::GetParent(hwnd));
    // A key pressed in the field is a key of the window: it passes the window's key filter first, as
    // a key to the window itself does (Esc closes a dialog from inside its edit too). A key the
    // filter leaves alone still reaches the field.
    if (owner && owner->m_pManager && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)) {
      LRESULT filtered = 0;
      if (owner->m_pManager->PreMessageHandler(message, wParam, lParam, filtered)) return filtered;
      owner = Owner(::GetParent(hwnd));  // the filter may have let the control go
      // If the filter detached the control, a field that still exists gets the key from its
      // original procedure, and one that is gone returns 0.
      if (!owner) return ::IsWindow(hwnd) ? ::CallWindowProcA(g_editProc, hwnd, message, wParam, lParam) : 0;
    }
    // Return raises a "return" notice and is not passed on to the field.
    if (owner && message == WM_KEYDOWN && wParam == VK_RETURN) {
      owner->OnNativeReturn();
      return 0;
    }
    // A Tab that the windows above let through is the page's: it moves the focus to the next field
    // of the skin, never to whatever the toolkit would pick. A single-line field takes no tab character.
    if (owner && CPaintManagerUI::IsTabKey(message, wParam)) {
      if (owner->m_pManager) owner->m_pManager->TabFromKey();
      return 0;
    }
    // The tab character that follows a Tab key is dropped as well.
    if (owner && message == WM_CHAR && wParam == '\t') return 0;
    LRESULT result = ::CallWindowProcA(g_editProc, hwnd, message, wParam, lParam);
    // The focus loss is reported only after the field's own procedure has handled it.
    if (owner && message == WM_KILLFOCUS) owner->OnNativeKillFocus(reinterpret_cast<HWND>(wParam));
    return result;
  }
};

// The padding places both EditRect and GetIconRect inside the item.
CEditUI::CEditUI() { m_rcTextPadding = RECT{4, 3, 4, 3}; }

CEditUI::~CEditUI() {
  // The native windows go first, which also saves their text into m_sText, and only then the brush
  // they were painted with.
  DestroyNativeEdit();
  if (m_hEditBrush) ::DeleteObject(m_hEditBrush);
}

LPVOID CEditUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "Edit") == 0) return this;
  return CLabelUI::GetInterface(pstrName);
}

CDuiString CEditUI::GetText() const {
  // While editing, the field holds the live text and m_sText can be behind it.
  if (m_bEditing && m_hWndEdit) return WindowText(m_hWndEdit);
  return m_sText;
}

void CEditUI::SetText(LPCTSTR pstrText) {
  // A null text counts as empty, and the text is cut to m_uMaxChar characters.
  m_sText = LeadingChars(pstrText ? pstrText : "", m_uMaxChar);
  if (m_hWndEdit) {
    // The guard keeps the EN_CHANGE this write causes from raising "textchanged". While editing,
    // the caret is then put after the last byte.
    m_bSettingText = true;
    ::SetWindowTextA(m_hWndEdit, m_sText);
    m_bSettingText = false;
    if (m_bEditing) ::SendMessageA(m_hWndEdit, EM_SETSEL, static_cast<WPARAM>(m_sText.GetLength()), m_sText.GetLength());
  }
  Invalidate();
}

void CEditUI::SetMaxChar(UINT uMax) {
  m_uMaxChar = uMax;
  if (m_hWndEdit) ::SendMessageA(m_hWndEdit, EM_SETLIMITTEXT, m_uMaxChar, 0);
  // What is already there is cut as well, as a typed text could not have been longer.
  CDuiString text = GetText();
  // For example, with a limit of 3 and a 5-character text, SetText keeps the first 3 characters.
  if (CountChars(text) > static_cast<int>(m_uMaxChar)) SetText(text);
}

void CEditUI::SetReadOnly(bool bReadOnly) {
  m_bReadOnly = bReadOnly;
  if (m_hWndEdit) ::SendMessageA(m_hWndEdit, EM_SETREADONLY, bReadOnly, 0);
  Invalidate();
}

void CEditUI::SetNumberOnly(bool bNumberOnly) {
  if (m_bNumberOnly == bNumberOnly) return;
  m_bNumberOnly = bNumberOnly;
  // The field's character class is fixed when it is made: make it again.
  bool editing = m_bEditing;
  // Destroying the field saves its text. A new field is made right away only if an edit was under
  // way; otherwise it is made at the next focus.
  DestroyNativeEdit();
  if (editing) BeginEdit();
}

void CEditUI::SetPasswordMode(bool bPasswordMode) {
  m_bPasswordMode = bPasswordMode;
  // Password character 0 shows the text as typed.
  if (m_hWndEdit) ::SendMessageA(m_hWndEdit, EM_SETPASSWORDCHAR, bPasswordMode ? static_cast<unsigned char>(m_cPasswordChar) : 0, 0);
  Invalidate();
}

void CEditUI::SetPasswordChar(char cPasswordChar) {
  // A 0 becomes '*', and the new character is sent to the field at once when password mode is on.
  m_cPasswordChar = cPasswordChar ? cPasswordChar : '*';
  if (m_bPasswordMode) SetPasswordMode(true);
}

void CEditUI::SetTipValue(LPCTSTR pstrTip) {
  m_sTipValue = pstrTip ? pstrTip : "";
  Invalidate();
}

void CEditUI::SetTipValueColor(COLORREF color) {
  m_dwTipValueColor = color;
  Invalidate();
}

COLORREF CEditUI::GetNativeEditBkColor() const {
  // The nativebkcolor attribute comes first, then the control's back color, then white.
  if (m_bHasEditBkColor) return m_dwEditBkColor;
  return m_bHasBackColor ? m_dwBackColor : RGB(0xFF, 0xFF, 0xFF);
}

void CEditUI::SetNativeEditBkColor(COLORREF color) {
  m_dwEditBkColor = color;
  m_bHasEditBkColor = true;
  // Repainting the field makes it ask the host for its colors again.
  if (m_hWndEdit) ::InvalidateRect(m_hWndEdit, nullptr, TRUE);
}

void CEditUI::SetSel(long nStartChar, long nEndChar) {
  if (m_hWndEdit) ::SendMessageA(m_hWndEdit, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
}

// Both must hold, since WM_NCDESTROY can remove the field while m_bEditing was set.
bool CEditUI::IsEditing() const { return m_bEditing && m_hWndEdit; }

void CEditUI::SetFocus() {
  CLabelUI::SetFocus();
  // Focusing the control that has the manager's focus already brings the keyboard back to its field.
  if (m_bEditing && m_hWndEdit && ::GetFocus() != m_hWndEdit) ::SetFocus(m_hWndEdit);
}

void CEditUI::SetEnabled(bool bEnable) {
  CLabelUI::SetEnabled(bEnable);
  if (!bEnable) {
    // The manager's focus is dropped first, so it does not stay on a control that can no longer
    // edit, and then the edit is ended.
    if (m_pManager && m_pManager->GetFocus() == this) m_pManager->SetFocus(nullptr);
    EndEdit();
  }
}

void CEditUI::SetVisible(bool bVisible) {
  CLabelUI::SetVisible(bVisible);
  if (!IsVisible()) {
    if (m_pManager && m_pManager->GetFocus() == this) m_pManager->SetFocus(nullptr);
    EndEdit();
  }
}

void CEditUI::SetInternVisible(bool bVisible) {
  CLabelUI::SetInternVisible(bVisible);
  // Hidden through an ancestor: the edit ends, but the manager's focus is left as it is.
  if (!IsVisible()) EndEdit();
}

void CEditUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CLabelUI::SetPos(rc, bNeedInvalidate);
  // Keeps the host over the text area as the control moves.
  if (m_bEditing) PlaceNativeEdit();
}

void CEditUI::SetIconImage(LPCTSTR v) {
  m_sIconImage = v ? v : "";
  if (m_bEditing) PlaceNativeEdit();
  Invalidate();
}

void CEditUI::SetIconSize(SIZE szIcon) {
  // Negative sizes are clamped to 0.
  m_szIcon = SIZE{szIcon.cx < 0 ? 0 : szIcon.cx, szIcon.cy < 0 ? 0 : szIcon.cy};
  if (m_bEditing) PlaceNativeEdit();
  Invalidate();
}

RECT CEditUI::GetIconRect() const {
  if (m_sIconImage.IsEmpty()) return RECT{0, 0, 0, 0};
  RECT rc;
  rc.right = m_rcItem.right - m_rcTextPadding.right;
  // The icon sits at the right, inside the padding, and is centered vertically; its left edge
  // never goes past the item's left. For example, an item 0 to 100 with right padding 4 and a
  // 16-wide icon gives 80 to 96.
  rc.left = std::max(static_cast<LONG>(m_rcItem.left), static_cast<LONG>(rc.right - m_szIcon.cx));
  rc.top = m_rcItem.top + (m_rcItem.bottom - m_rcItem.top - m_szIcon.cy) / 2;
  rc.bottom = rc.top + m_szIcon.cy;
  return rc;
}

RECT CEditUI::EditRect() const {
  RECT rc = {m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
             m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
  // The text area ends where the icon begins. The two checks below keep its width and height from
  // going negative.
  if (!m_sIconImage.IsEmpty()) rc.right = GetIconRect().left;
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

bool CEditUI::EnsureNativeEdit() {
  // An existing field is reused, and the host is made only when there is a live paint window to
  // hold it.
  if (m_hWndEdit && ::IsWindow(m_hWndEdit)) return true;
  HWND parent = m_pManager ? m_pManager->GetPaintWindow() : nullptr;
  if (!parent || !::IsWindow(parent)) return false;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &EditHostAccess::HostProc;
  wc.lpszClassName = kHostClass;
  ::RegisterClassExA(&wc);  // 0 after the first time: the class is there already
  RECT rc = EditRect();
  // The host is created without WS_VISIBLE, so it stays hidden until BeginEdit shows it. Passing
  // "this" lets HostProc store the control.
  m_hWndHost = ::CreateWindowExA(0, kHostClass, "", WS_CHILD | WS_CLIPCHILDREN, rc.left, rc.top, rc.right - rc.left,
                                 rc.bottom - rc.top, parent, nullptr, nullptr, this);
  if (!m_hWndHost) return false;
  // Alignment follows the label's text style. Number-only is fixed when the field is made, which
  // is why SetNumberOnly rebuilds the field.
  DWORD style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
  if (m_uTextStyle & DT_CENTER) style |= ES_CENTER;
  if (m_uTextStyle & DT_RIGHT) style |= ES_RIGHT;
  if (m_bNumberOnly) style |= ES_NUMBER;
  if (m_bReadOnly) style |= ES_READONLY;
  m_hWndEdit = ::CreateWindowExA(0, "EDIT", "", style, 0, 0, rc.right - rc.left, rc.bottom - rc.top, m_hWndHost,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), nullptr, nullptr);
  if (!m_hWndEdit) {
    // Removes the host that was made for the field.
    DestroyNativeEdit();
    return false;
  }
  // Subclasses the field so that keys and focus loss pass through EditProc first.
  WNDPROC old = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(m_hWndEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditHostAccess::EditProc)));
  if (!g_editProc) g_editProc = old;
  ApplyNativeStyle();
  return true;
}

void CEditUI::ApplyNativeStyle() {
  ::SendMessageA(m_hWndEdit, EM_SETLIMITTEXT, m_uMaxChar, 0);
  ::SendMessageA(m_hWndEdit, EM_SETREADONLY, m_bReadOnly, 0);
  ::SendMessageA(m_hWndEdit, EM_SETPASSWORDCHAR, m_bPasswordMode ? static_cast<unsigned char>(m_cPasswordChar) : 0, 0);
  // Also applied at each BeginEdit, so settings changed while the field was hidden take effect
  // then.
  if (m_pManager) ::SendMessageA(m_hWndEdit, WM_SETFONT, reinterpret_cast<WPARAM>(m_pManager->GetFont(m_iFont)), TRUE);
}

void CEditUI::PlaceNativeEdit() {
  if (!m_hWndHost) return;
  RECT rc = EditRect();
  ::MoveWindow(m_hWndHost, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

void CEditUI::BeginEdit() {
  // Returns quietly when an edit is already under way, when the control is disabled or hidden, or
  // when no field can be made; the control then keeps painting its text itself.
  if (m_bEditing || !IsEnabled() || !IsVisible() || !EnsureNativeEdit()) return;
  ApplyNativeStyle();
  m_bSettingText = true;
  ::SetWindowTextA(m_hWndEdit, m_sText);
  m_bSettingText = false;
  PlaceNativeEdit();
  m_bEditing = true;
  ::ShowWindow(m_hWndHost, SW_SHOW);
  ::SetFocus(m_hWndEdit);
  // Puts the caret at the end of the text.
  SetSel(m_sText.GetLength(), m_sText.GetLength());
  Invalidate();
}

void CEditUI::EndEdit() {
  if (!m_bEditing) return;
  // Cleared first, so that a call made while the edit is ending returns at once.
  m_bEditing = false;
  if (!m_hWndEdit) return;
  // The text is saved before the field is hidden. The field is kept for the next edit.
  m_sText = WindowText(m_hWndEdit);
  // The keyboard goes back to the page before the field disappears, so that it does not wander off
  // to some other window of the program.
  HWND page = m_pManager ? m_pManager->GetPaintWindow() : nullptr;
  if (::GetFocus() == m_hWndEdit && page) ::SetFocus(page);
  ::ShowWindow(m_hWndHost, SW_HIDE);
  Invalidate();
}

void CEditUI::DestroyNativeEdit() {
  m_bEditing = false;
  HWND host = m_hWndHost;
  // Keeps what was typed, so it survives the rebuild done by SetNumberOnly.
  if (m_hWndEdit && ::IsWindow(m_hWndEdit)) m_sText = WindowText(m_hWndEdit);
  m_hWndHost = m_hWndEdit = nullptr;
  if (host && ::IsWindow(host)) {
    // No more calls into this control while the windows go away.
    ::SetWindowLongPtrA(host, GWLP_USERDATA, 0);
    ::DestroyWindow(host);
  }
}

HBRUSH CEditUI::NativeBkBrush() {
  COLORREF color = GetNativeEditBkColor();
  // A new brush is made only when the color has changed; the last one is deleted in the
  // destructor.
  if (!m_hEditBrush || m_brushColor != color) {
    if (m_hEditBrush) ::DeleteObject(m_hEditBrush);
    m_hEditBrush = ::CreateSolidBrush(color);
    m_brushColor = color;
  }
  return m_hEditBrush;
}

void CEditUI::OnNativeTextChanged() {
  // Ignores the control's own writes and any change after the field is gone.
  if (m_bSettingText || !m_hWndEdit) return;
  m_sText = WindowText(m_hWndEdit);
  if (m_pManager) m_pManager->SendNotify(this, "textchanged");
}

void CEditUI::OnNativeReturn() {
  if (m_pManager) m_pManager->SendNotify(this, "return");
}

void CEditUI::OnNativeKillFocus(HWND hWndNewFocus) {
  // A focus move between the field and its host is not a loss of focus.
  if (hWndNewFocus == m_hWndEdit || hWndNewFocus == m_hWndHost || !m_pManager) return;
  HWND page = m_pManager->GetPaintWindow();
  // A modal window over this one (a message box) has the keyboard: the field stays the focused
  // control, and the keyboard comes back to it when that window goes.
  if (page && !::IsWindowEnabled(::GetAncestor(page, GA_ROOT))) return;
  // Posted: the page's answer (often a focus change of its own) must not run inside this change.
  m_pManager->SendNotify(this, "killfocusEX", 0, 0, true);
}

// Gaining and losing the focus start and end native editing. Button-down and double-click are
// swallowed before they reach the label. A button-up inside the item sends "clickicon" over the
// icon and "clickex" anywhere else.
void CEditUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_SETFOCUS:
      m_bFocused = true;
      BeginEdit();
      Invalidate();
      return;
    case UIEVENT_KILLFOCUS:
      m_bFocused = false;
      EndEdit();
      Invalidate();
      return;
    case UIEVENT_MOUSEENTER:
      m_uButtonState |= UISTATE_HOT;
      Invalidate();
      return;
    case UIEVENT_MOUSELEAVE:
      m_uButtonState &= ~UISTATE_HOT;
      Invalidate();
      return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      return;
    case UIEVENT_BUTTONUP:
      if (!m_pManager || !dui::RectContains(m_rcItem, event.ptMouse)) return;
      m_pManager->SendNotify(this, dui::RectContains(GetIconRect(), event.ptMouse) ? "clickicon" : "clickex");
      return;
    default:
      CLabelUI::DoEvent(event);
  }
}

void CEditUI::PaintStatusImage(HDC hDC) {
  // Uses the first non-empty image of: disabled when disabled, then focused, then hot, then
  // normal.
  const CDuiString* image = &m_sNormalImage;
  if (!IsEnabled() && !m_sDisabledImage.IsEmpty()) {
    image = &m_sDisabledImage;
  } else if (m_bFocused && !m_sFocusedImage.IsEmpty()) {
    image = &m_sFocusedImage;
  } else if ((m_uButtonState & UISTATE_HOT) && !m_sHotImage.IsEmpty()) {
    image = &m_sHotImage;
  }
  if (!image->IsEmpty()) DrawImage(hDC, *image, m_rcItem);
  if (!m_sIconImage.IsEmpty()) DrawImage(hDC, m_sIconImage, GetIconRect());
}

void CEditUI::PaintText(HDC hDC) {
  if (m_bEditing) return;  // the native field shows the text
  CDuiString shown;
  COLORREF color = m_bHasTextColor ? m_dwTextColor : (m_pManager ? m_pManager->GetDefaultTextColor() : RGB(0, 0, 0));
  // An empty text shows the tip in the tip color, and nothing at all when there is no tip.
  if (m_sText.IsEmpty()) {
    if (m_sTipValue.IsEmpty()) return;
    shown = m_sTipValue;
    color = m_dwTipValueColor;
  } else if (m_bPasswordMode) {
    // One mask character is drawn for each character, so a double-byte character shows a single
    // mask.
    shown = CDuiString(m_cPasswordChar, CountChars(m_sText));
  } else {
    shown = m_sText;
  }
  // The disabled color overrides every other color, the tip color included.
  if (!IsEnabled()) color = m_dwDisabledTextColor;
  RECT rc = EditRect();
  CDC dc;
  dc.Attach(hDC);
  HFONT font = m_pManager ? m_pManager->GetFont(m_iFont) : nullptr;
  HGDIOBJ oldFont = font ? dc.SelectObject(static_cast<HGDIOBJ>(font)) : nullptr;
  int oldMode = dc.SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc.SetTextColor(color);
  // Always drawn on a single line, with word breaks removed and no prefix handling.
  dc.DrawText(shown, &rc, (m_uTextStyle & ~DT_WORDBREAK) | DT_SINGLELINE | DT_NOPREFIX);
  dc.SetTextColor(oldColor);
  dc.SetBkMode(oldMode);
  if (font) dc.SelectObject(oldFont);
  dc.Detach();
}

namespace {

bool SetPasswordCharAttribute(CEditUI& c, LPCTSTR v) {
  // Only the first character is used, and it must be ASCII: "#x" gives '#', while an empty value
  // is refused.
  if (!v || !*v || static_cast<unsigned char>(*v) >= 0x80) return false;
  c.SetPasswordChar(*v);
  return true;
}

bool SetMaxCharAttribute(CEditUI& c, LPCTSTR v) {
  int n = 0;
  // Negative limits are refused; 0 is accepted.
  if (!dui::ParseInt(v, &n) || n < 0) return false;
  c.SetMaxChar(static_cast<UINT>(n));
  return true;
}

}  // namespace

bool CEditUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  using C = CEditUI;
  static const AttributeTable<C> table = {
      {"readonly", &dui::BoolSetter<C, &C::SetReadOnly>},
      {"numberonly", &dui::BoolSetter<C, &C::SetNumberOnly>},
      {"password", &dui::BoolSetter<C, &C::SetPasswordMode>},
      {"passwordchar", &SetPasswordCharAttribute},
      {"maxchar", &SetMaxCharAttribute},
      {"tipvalue", &dui::TextSetter<C, &C::SetTipValue>},
      {"prompttext", &dui::TextSetter<C, &C::SetTipValue>},
      {"tipvaluecolor", &dui::ColorSetter<C, &C::SetTipValueColor>},
      {"prompttextcolor", &dui::ColorSetter<C, &C::SetTipValueColor>},
      {"nativebkcolor", &dui::ColorSetter<C, &C::SetNativeEditBkColor>},
      {"normalimage", &dui::TextSetter<C, &C::SetNormalImage>},
      {"hotimage", &dui::TextSetter<C, &C::SetHotImage>},
      {"focusedimage", &dui::TextSetter<C, &C::SetFocusedImage>},
      {"disabledimage", &dui::TextSetter<C, &C::SetDisabledImage>},
      {"iconimage", &dui::TextSetter<C, &C::SetIconImage>},
      {"iconsize", &dui::SizeSetter<C, &C::SetIconSize>},
  };
  // Apply returns -1 for a name the table lacks, which then passes to the label. Otherwise 1 means
  // the value was applied and 0 means it could not be read.
  int applied = table.Apply(*this, pstrName, pstrValue);
  if (applied >= 0) return applied == 1;
  return CLabelUI::SetAttribute(pstrName, pstrValue);
}
