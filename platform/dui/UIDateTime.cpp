/*
 * Keeps a date with no time part behind a label, and while the control has the focus lays a native
 * date picker over it. EnsurePicker makes a hidden host window in the page window with the picker
 * as its child; BeginEdit fills and shows it, EndEdit hides it, and DestroyPicker destroys both.
 * The host's procedure finds its owner through GWLP_USERDATA and hands each picked date to
 * OnPickerChanged. Disabling, hiding or making the control read-only ends editing, matching the
 * states in which BeginEdit refuses to start.
 */
#include "platform/dui/UIDateTime.h"

#include <cstdio>
#include <cstring>

#include "platform/dui/UIAttributes.h"
#include "platform/dui/UIManager.h"
#include "platform/win/WinUser.h"

namespace {

constexpr char kHostClass[] = "KrvDateHost";
// The picker's child id, which lets WM_SIZE find it under the host with GetDlgItem.
constexpr int kPickerId = 1;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsValidDate(const SYSTEMTIME& st) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The range checks come first so that wMonth - 1 always indexes kDays within 0..11; for example
  // 2023-02-29 gets 28 days and fails, while 2024-02-29 gets 29 and passes.
  if (st.wYear < 1601 || st.wYear > 9999 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1) return false;
  int days = kDays[st.wMonth - 1] + (st.wMonth == 2 && IsLeap(st.wYear) ? 1 : 0);
  return st.wDay <= days;
}

// 0 Sunday, by Sakamoto's rule.
WORD DayOfWeek(int y, int m, int d) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as months of the previous year. Example: 2024-03-01 gives 2024 +
  // 506 - 20 + 5 + t[2] (2) + 1 = 2518, and 2518 % 7 = 5, a Friday.
  if (m < 3) y -= 1;
  return static_cast<WORD>((y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7);
}

SYSTEMTIME DateOnly(const SYSTEMTIME& st) {
  // The braces leave every time field 0; the weekday is recomputed, so it always matches the date.
  SYSTEMTIME date{};
  date.wYear = st.wYear;
  date.wMonth = st.wMonth;
  date.wDay = st.wDay;
  date.wDayOfWeek = DayOfWeek(st.wYear, st.wMonth, st.wDay);
  return date;
}

}  // namespace

// The host window of the native field: the picker's change notifications come to the control
// whatever the page window does with its own messages.
struct DateHostAccess {
  static LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message to carry the CREATESTRUCT; its lpCreateParams is the
    // CDateTimeUI that EnsurePicker passes to CreateWindowExA.
    if (message == WM_NCCREATE) {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* owner = reinterpret_cast<CDateTimeUI*>(::GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (message) {
      case WM_NOTIFY: {
        auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
        // Only a change that carries a date (GDT_VALID) is forwarded.
        if (owner && change && change->nmhdr.code == DTN_DATETIMECHANGE && change->dwFlags == GDT_VALID)
          owner->OnPickerChanged(change->st);
        return 0;
      }
      case WM_SIZE:
        // Keeps the picker filling the host, so moving the host also resizes the field.
        if (HWND picker = ::GetDlgItem(hwnd, kPickerId)) ::MoveWindow(picker, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
      case WM_NCDESTROY:
        // The host is being destroyed without DestroyPicker, for example together with the page
        // window, so the owner forgets its handles and EnsurePicker will build the windows again.
        if (owner) {
          owner->m_hWndHost = owner->m_hWndPicker = nullptr;
          owner->m_bEditing = false;
        }
        ::SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        break;
      default:
        break;
    }
    return ::DefWindowProcA(hwnd, message, wParam, lParam);
  }
};

CDateTimeUI::CDateTimeUI() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  m_sysTime = DateOnly(now);
  m_uTextStyle = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
  m_rcTextPadding = RECT{4, 0, 4, 0};
  UpdateText();
}

CDateTimeUI::~CDateTimeUI() { DestroyPicker(); }

LPVOID CDateTimeUI::GetInterface(LPCTSTR pstrName) {
  if (std::strcmp(pstrName, "DateTime") == 0) return this;
  return CLabelUI::GetInterface(pstrName);
}

void CDateTimeUI::UpdateText() {
  char text[32];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u", static_cast<unsigned>(m_sysTime.wYear),
                static_cast<unsigned>(m_sysTime.wMonth), static_cast<unsigned>(m_sysTime.wDay));
  CLabelUI::SetText(text);
}

bool CDateTimeUI::SetTime(const SYSTEMTIME* pst) {
  if (!pst || !IsValidDate(*pst)) return false;
  m_sysTime = DateOnly(*pst);
  UpdateText();
  // Keeps an open field in step with the new date, without sending any notification.
  if (m_hWndPicker) ::SendMessageA(m_hWndPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&m_sysTime));
  return true;
}

void CDateTimeUI::SetReadOnly(bool bReadOnly) {
  m_bReadOnly = bReadOnly;
  if (m_bReadOnly) EndEdit();
}

void CDateTimeUI::SetEnabled(bool bEnable) {
  CLabelUI::SetEnabled(bEnable);
  if (!bEnable) {
    // The manager's focus is let go here because a disabled control can no longer edit.
    if (m_pManager && m_pManager->GetFocus() == this) m_pManager->SetFocus(nullptr);
    EndEdit();
  }
}

void CDateTimeUI::SetVisible(bool bVisible) {
  CLabelUI::SetVisible(bVisible);
  if (!IsVisible()) {
    if (m_pManager && m_pManager->GetFocus() == this) m_pManager->SetFocus(nullptr);
    EndEdit();
  }
}

void CDateTimeUI::SetInternVisible(bool bVisible) {
  CLabelUI::SetInternVisible(bVisible);
  if (!IsVisible()) EndEdit();
}

void CDateTimeUI::SetPos(RECT rc, bool bNeedInvalidate) {
  CLabelUI::SetPos(rc, bNeedInvalidate);
  // The host sits in the page window at the control's rectangle, so it has to follow every layout
  // pass while it is shown.
  if (m_bEditing && m_hWndHost)
    ::MoveWindow(m_hWndHost, m_rcItem.left, m_rcItem.top, GetWidth(), GetHeight(), TRUE);
}

bool CDateTimeUI::EnsurePicker() {
  if (m_hWndPicker && ::IsWindow(m_hWndPicker)) return true;
  HWND parent = m_pManager ? m_pManager->GetPaintWindow() : nullptr;
  if (!parent || !::IsWindow(parent)) return false;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &DateHostAccess::HostProc;
  wc.lpszClassName = kHostClass;
  ::RegisterClassExA(&wc);  // 0 after the first time: the class is there already
  // The host starts hidden; passing this as the creation parameter is what HostProc stores at
  // WM_NCCREATE.
  m_hWndHost = ::CreateWindowExA(0, kHostClass, "", WS_CHILD | WS_CLIPCHILDREN, m_rcItem.left, m_rcItem.top,
                                 GetWidth(), GetHeight(), parent, nullptr, nullptr, this);
  if (!m_hWndHost) return false;
  m_hWndPicker = ::CreateWindowExA(0, DATETIMEPICK_CLASS, "", WS_CHILD | WS_VISIBLE | DTS_SHORTDATEFORMAT, 0, 0,
                                   GetWidth(), GetHeight(), m_hWndHost,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kPickerId)), nullptr, nullptr);
  if (!m_hWndPicker) {
    DestroyPicker();
    return false;
  }
  // The field uses the same paint-manager font as the label.
  if (m_pManager) ::SendMessageA(m_hWndPicker, WM_SETFONT, reinterpret_cast<WPARAM>(m_pManager->GetFont(m_iFont)), TRUE);
  return true;
}

void CDateTimeUI::BeginEdit() {
  // If any check fails, the label stays as it is; DoEvent has set m_bFocused either way.
  if (m_bEditing || m_bReadOnly || !IsEnabled() || !IsVisible() || !EnsurePicker()) return;
  ::SendMessageA(m_hWndPicker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&m_sysTime));
  ::MoveWindow(m_hWndHost, m_rcItem.left, m_rcItem.top, GetWidth(), GetHeight(), TRUE);
  m_bEditing = true;
  ::ShowWindow(m_hWndHost, SW_SHOW);
  ::SetFocus(m_hWndPicker);
  Invalidate();
}

void CDateTimeUI::EndEdit() {
  if (!m_bEditing) return;
  // Cleared first so that the repaint below draws the label text again, which PaintText skips
  // while editing.
  m_bEditing = false;
  if (!m_hWndHost) return;
  HWND page = m_pManager ? m_pManager->GetPaintWindow() : nullptr;
  // If the picker or the host has the focus, it goes back to the page window before the host is
  // hidden, so keystrokes still reach the paint manager.
  if (page && (::GetFocus() == m_hWndPicker || ::GetFocus() == m_hWndHost)) ::SetFocus(page);
  ::ShowWindow(m_hWndHost, SW_HIDE);
  Invalidate();
}

void CDateTimeUI::DestroyPicker() {
  m_bEditing = false;
  HWND host = m_hWndHost;
  // The handles and the user data are cleared before DestroyWindow, so the WM_NCDESTROY that
  // follows finds no owner and does not write into this object, which may be in its destructor.
  m_hWndHost = m_hWndPicker = nullptr;
  if (host && ::IsWindow(host)) {
    ::SetWindowLongPtrA(host, GWLP_USERDATA, 0);
    ::DestroyWindow(host);
  }
}

void CDateTimeUI::OnPickerChanged(const SYSTEMTIME& st) {
  if (!IsValidDate(st)) return;
  m_sysTime = DateOnly(st);
  UpdateText();
  if (!m_pManager) return;
  m_pManager->SendNotify(this, "datetimechanged");
  m_pManager->SendNotify(this, "textchanged");
}

void CDateTimeUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    // Taking the focus opens the native field and losing it closes it.
    case UIEVENT_SETFOCUS:
      m_bFocused = true;
      BeginEdit();
      return;
    case UIEVENT_KILLFOCUS:
      m_bFocused = false;
      EndEdit();
      return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_BUTTONUP:
    case UIEVENT_DBLCLICK:
      return;
    default:
      CLabelUI::DoEvent(event);
  }
}

void CDateTimeUI::PaintText(HDC hDC) {
  if (m_bEditing) return;  // the native field shows the date
  CLabelUI::PaintText(hDC);
}

namespace {

bool SetReadOnlyAttribute(CDateTimeUI& c, LPCTSTR v) {
  bool b = false;
  if (!dui::ParseBool(v, &b)) return false;
  c.SetReadOnly(b);
  return true;
}

}  // namespace

bool CDateTimeUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
  // The date comes from the program, not from the skin's text.
  if (std::strcmp(pstrName, "text") == 0) return true;
  if (std::strcmp(pstrName, "readonly") == 0) return SetReadOnlyAttribute(*this, pstrValue);
  return CLabelUI::SetAttribute(pstrName, pstrValue);
}
