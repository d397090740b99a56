#include "platform/dui/UIManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/dui/UIButton.h"
#include "platform/dui/UIRender.h"
#include "platform/dui/UIResource.h"
#include "platform/dui/UIWnd.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/gdi/AfxDC.h"
#include "platform/win/PlatformLog.h"
#include "platform/win/WinMessages.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinUser.h"

namespace {

// Rectangles remembered between two paints; past them every request goes to the window.
constexpr size_t kMaxPendingPaintRects = 64;

// Every manager with a window. Windows live on the UI thread only, so the list needs no lock.
std::vector<CPaintManagerUI*>& Managers() {
  static std::vector<CPaintManagerUI*> managers;
  return managers;
}

POINT PointFromLParam(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

// Listener lists hold each listener once: false for a null one or one that is there already.
template <typename T>
bool AddOnce(std::vector<T*>& list, T* item) {
  if (!item || std::find(list.begin(), list.end(), item) != list.end()) return false;
  list.push_back(item);
  return true;
}

// false when the listener is not in the list.
template <typename T>
bool RemoveFrom(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace

CPaintManagerUI::CPaintManagerUI() = default;

CPaintManagerUI::~CPaintManagerUI() {
  auto& managers = Managers();
  managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
  CControlUI* root = m_pRoot;
  m_pRoot = nullptr;
  delete root;
}

void CPaintManagerUI::Init(HWND hWnd, LPCTSTR pstrName) {
  m_hWndPaint = hWnd;
  m_pendingPaint.clear();
  m_sName = pstrName ? pstrName : "";
  auto& managers = Managers();
  if (hWnd && std::find(managers.begin(), managers.end(), this) == managers.end()) managers.push_back(this);
}

std::vector<CPaintManagerUI*> CPaintManagerUI::GetPaintManagers() { return Managers(); }

bool CPaintManagerUI::AttachDialog(CControlUI* pControl) {
  if (!pControl) return false;
  CControlUI* old = m_pRoot;
  m_pRoot = nullptr;
  delete old;
  m_pFocus = m_pEventHover = m_pEventClick = nullptr;
  m_asyncNotify.clear();
  m_pRoot = pControl;
  m_bUpdateNeeded = true;
  m_bFirstLayout = true;
  pControl->SetManager(this, nullptr, true);
  if (m_hWndPaint) ::InvalidateRect(m_hWndPaint, nullptr, FALSE);
  return true;
}

void CPaintManagerUI::InitControl(CControlUI* pControl) {
  if (!pControl->GetName().IsEmpty()) {
    // The first control of a name wins, as lookups by name expect.
    m_names.emplace(pControl->GetName().GetString(), pControl);
  }
}

void CPaintManagerUI::NameChanged(CControlUI* pControl, const CDuiString& oldName) {
  auto it = m_names.find(oldName.GetString());
  if (it != m_names.end() && it->second == pControl) m_names.erase(it);
  if (!pControl->GetName().IsEmpty()) m_names.emplace(pControl->GetName().GetString(), pControl);
}

void CPaintManagerUI::ReapObjects(CControlUI* pControl) {
  if (m_pFocus == pControl) m_pFocus = nullptr;
  if (m_pEventHover == pControl) m_pEventHover = nullptr;
  if (m_pEventClick == pControl) m_pEventClick = nullptr;
  if (m_pRoot == pControl) m_pRoot = nullptr;
  auto it = m_names.find(pControl->GetName().GetString());
  if (it != m_names.end() && it->second == pControl) m_names.erase(it);
  m_asyncNotify.erase(std::remove_if(m_asyncNotify.begin(), m_asyncNotify.end(),
                                     [pControl](const TNotifyUI& msg) { return msg.pSender == pControl; }),
                      m_asyncNotify.end());
}

void CPaintManagerUI::SetLayoutRect(const RECT& rc) {
  bool moved = std::memcmp(&rc, &m_rcLayout, sizeof rc) != 0;
  m_rcLayout = rc;
  if (moved) m_bUpdateNeeded = true;
  Layout();
}

void CPaintManagerUI::Layout() {
  if (!m_pRoot || !m_bUpdateNeeded) return;
  m_bUpdateNeeded = false;
  m_pRoot->SetPos(m_rcLayout, false);
  if (m_bFirstLayout) {
    m_bFirstLayout = false;
    SendNotify(m_pRoot, "windowinit");
  }
}

void CPaintManagerUI::Invalidate(const RECT& rc) {
  if (!m_hWndPaint) return;
  // Controls belong to the UI thread; a call from elsewhere is passed on as it is, unrecorded.
  if (IsUiThread()) {
    for (const RECT& pending : m_pendingPaint) {
      if (rc.left >= pending.left && rc.top >= pending.top && rc.right <= pending.right && rc.bottom <= pending.bottom)
        return;
    }
    if (m_pendingPaint.size() < kMaxPendingPaintRects) m_pendingPaint.push_back(rc);
  }
  ::InvalidateRect(m_hWndPaint, &rc, FALSE);
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR pstrName) const {
  if (!pstrName) return nullptr;
  auto it = m_names.find(pstrName);
  return it == m_names.end() ? nullptr : it->second;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const { return m_pRoot ? m_pRoot->FindControlAt(pt) : nullptr; }

void CPaintManagerUI::SetFocus(CControlUI* pControl) {
  if (pControl == m_pFocus) return;
  if (CControlUI* old = m_pFocus) {
    m_pFocus = nullptr;
    SendEvent(old, UIEVENT_KILLFOCUS, POINT{0, 0});
    SendNotify(old, "killfocus");
  }
  if (pControl && pControl->GetManager() == this && pControl->IsVisible() && pControl->IsEnabled()) {
    m_pFocus = pControl;
    SendEvent(pControl, UIEVENT_SETFOCUS, POINT{0, 0});
    SendNotify(pControl, "setfocus");
  }
}

namespace {

// Shown: the control and every container above it.
bool ShownInTree(const CControlUI* control) {
  for (const CControlUI* c = control; c; c = c->GetParent())
    if (!c->IsVisible()) return false;
  return true;
}

}  // namespace

bool CPaintManagerUI::SetNextTabControl(bool bForward) { return SetNextTabControlFrom(m_pFocus, bForward); }

bool CPaintManagerUI::SetNextTabControlFrom(CControlUI* pFrom, bool bForward) {
  if (!m_pRoot) return false;
  // The stops in layout order, and where the walk starts among all controls in that order: a focus
  // on a control that is no stop (a clicked button) still counts from its place.
  std::vector<CControlUI*> stops;
  int before = -1;  // stops lying before the control the walk starts from
  m_pRoot->ForEach([&](CControlUI* control) {
    if (control == pFrom) before = static_cast<int>(stops.size());
    if (control != pFrom && control->GetManager() == this && control->IsTabStop() && control->IsEnabled() &&
        ShownInTree(control))
      stops.push_back(control);
    return true;
  });
  if (stops.empty()) return false;
  const int count = static_cast<int>(stops.size());
  int next;
  if (before < 0) {
    next = bForward ? 0 : count - 1;
  } else {
    next = bForward ? before % count : (before - 1 + count) % count;
  }
  TakeKeyboard();
  SetFocus(stops[static_cast<size_t>(next)]);
  return true;
}

bool CPaintManagerUI::IsTabKey(UINT uMsg, WPARAM wParam) {
  return uMsg == WM_KEYDOWN && wParam == VK_TAB && ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_MENU) >= 0;
}

bool CPaintManagerUI::TabFromKey() { return SetNextTabControl(::GetKeyState(VK_SHIFT) >= 0); }

bool CPaintManagerUI::TabFromHostedWindow(HWND hWndKey) {
  if (!m_pRoot || !hWndKey) return false;
  // A hosted window keeps the keyboard where the page cannot see it: the host it lies in tells the
  // walk where the focus stands.
  CControlUI* host = nullptr;
  m_pRoot->ForEach([&](CControlUI* control) {
    auto* wnd = static_cast<CWndUI*>(control->GetInterface("Wnd"));
    HWND hosted = wnd ? wnd->GetHWND() : nullptr;
    if (hosted && (hosted == hWndKey || ::IsChild(hosted, hWndKey)) && control->GetManager() == this &&
        control->IsTabStop()) {
      host = control;
      return false;
    }
    return true;
  });
  return host && SetNextTabControlFrom(host, ::GetKeyState(VK_SHIFT) >= 0);
}

// The focused control gets its keys through this window's WM_KEYDOWN: a click on a control gives the
// window the keyboard first, so that the control clicked (a list row, an edit) receives the keys that
// follow. The control's own focus comes after, so that an edit can pass the keyboard on to its field.
void CPaintManagerUI::TakeKeyboard() {
  if (!m_hWndPaint || ::GetFocus() == m_hWndPaint) return;
  m_bTakingKeyboard = true;
  ::SetFocus(m_hWndPaint);
  m_bTakingKeyboard = false;
}

bool CPaintManagerUI::AddNotifier(INotifyUI* pNotifier) { return AddOnce(m_notifiers, pNotifier); }

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pNotifier) { return RemoveFrom(m_notifiers, pNotifier); }

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool bAsync) {
  msg.ptMouse = POINT{0, 0};
  if (bAsync) {
    m_asyncNotify.push_back(msg);
    if (m_hWndPaint) ::PostMessageA(m_hWndPaint, WM_UI_ASYNC_NOTIFY, 0, 0);
    return;
  }
  // A listener may remove itself or others while it is told; tell the ones registered at the start
  // that are still registered.
  std::vector<INotifyUI*> notifiers = m_notifiers;
  for (INotifyUI* notifier : notifiers) {
    if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end()) notifier->Notify(msg);
  }
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam, LPARAM lParam, bool bAsync) {
  TNotifyUI msg;
  msg.sType = pstrMessage;
  msg.pSender = pControl;
  msg.wParam = wParam;
  msg.lParam = lParam;
  SendNotify(msg, bAsync);
}

void CPaintManagerUI::FlushAsyncNotifications() {
  // Taken from the queue one at a time: a listener may delete controls (their notifications leave
  // the queue with them) or replace the whole tree while an earlier one is told. At most as many as
  // were queued at the start are told now; each later one has posted a message of its own.
  for (size_t count = m_asyncNotify.size(); count > 0 && !m_asyncNotify.empty(); --count) {
    TNotifyUI msg = m_asyncNotify.front();
    m_asyncNotify.erase(m_asyncNotify.begin());
    SendNotify(msg, false);
  }
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* pFilter) { return AddOnce(m_preMessageFilters, pFilter); }

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* pFilter) {
  return RemoveFrom(m_preMessageFilters, pFilter);
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter) { return AddOnce(m_messageFilters, pFilter); }

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter) { return RemoveFrom(m_messageFilters, pFilter); }

HFONT CPaintManagerUI::AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                               bool bDefault) {
  auto font = std::make_unique<CFont>();
  // The skin gives sizes in pixels of the character height.
  if (!font->CreateFont(-nSize, 0, 0, 0, bBold ? FW_BOLD : FW_NORMAL, bItalic, bUnderline, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, pStrFontName)) {
    PlatformLog(PLATFORM_LOG_WARN, "skin font %d (%s, %d) could not be made", id, pStrFontName ? pStrFontName : "", nSize);
    return nullptr;
  }
  HFONT handle = *font;
  m_fonts[id] = std::move(font);
  if (bDefault || m_defaultFontId < 0) m_defaultFontId = bDefault ? id : m_defaultFontId;
  return handle;
}

HFONT CPaintManagerUI::GetFont(int id) const {
  auto it = m_fonts.find(id);
  if (it != m_fonts.end()) return *it->second;
  return GetDefaultFont();
}

HFONT CPaintManagerUI::GetDefaultFont() const {
  auto it = m_fonts.find(m_defaultFontId);
  if (it != m_fonts.end()) return *it->second;
  if (!m_systemFont) {
    m_systemFont = std::make_unique<CFont>();
    m_systemFont->CreateFont(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
  }
  return *m_systemFont;
}

void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR pStrControlName, LPCTSTR pStrControlAttrList) {
  m_defaultAttributes[pStrControlName] = pStrControlAttrList ? pStrControlAttrList : "";
}

LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR pStrControlName) const {
  auto it = m_defaultAttributes.find(pStrControlName);
  return it == m_defaultAttributes.end() ? nullptr : it->second.c_str();
}

void CPaintManagerUI::AddStyle(LPCTSTR pStrName, LPCTSTR pStrAttrList) {
  m_styles[pStrName] = pStrAttrList ? pStrAttrList : "";
}

LPCTSTR CPaintManagerUI::GetStyle(LPCTSTR pStrName) const {
  auto it = m_styles.find(pStrName);
  return it == m_styles.end() ? nullptr : it->second.c_str();
}

void CPaintManagerUI::AddOptionGroup(const CDuiString& group, COptionUI* pOption) {
  auto& members = m_optionGroups[group.GetString()];
  if (std::find(members.begin(), members.end(), pOption) == members.end()) members.push_back(pOption);
}

void CPaintManagerUI::RemoveOptionGroup(const CDuiString& group, COptionUI* pOption) {
  auto it = m_optionGroups.find(group.GetString());
  if (it == m_optionGroups.end()) return;
  auto& members = it->second;
  members.erase(std::remove(members.begin(), members.end(), pOption), members.end());
  if (members.empty()) m_optionGroups.erase(it);
}

std::vector<COptionUI*> CPaintManagerUI::GetOptionGroup(const CDuiString& group) const {
  auto it = m_optionGroups.find(group.GetString());
  return it == m_optionGroups.end() ? std::vector<COptionUI*>() : it->second;
}

bool CPaintManagerUI::DrawImage(HDC hDC, const CDuiString& image, const RECT& rc) {
  if (image.IsEmpty()) return false;
  TImageDescription description;
  std::string error;
  if (!dui::ParseImageDescription(image.GetString(), &description, &error)) {
    if (m_reportedImages.insert(image.GetString()).second) PlatformLog(PLATFORM_LOG_WARN, "skin image: %s\n", error.c_str());
    return false;
  }
  Gdiplus::Bitmap* bitmap = GetImage(description.file, description.mask, description.hasMask, description.fade);
  return bitmap && dui::DrawSkinImage(hDC, bitmap, description, rc);
}

namespace {

// A copy of the image with the mask colour left out and every pixel's alpha scaled by fade.
std::unique_ptr<Gdiplus::Bitmap> MaskAndFade(Gdiplus::Bitmap& source, DWORD mask, bool hasMask, BYTE fade) {
  const INT width = static_cast<INT>(source.GetWidth()), height = static_cast<INT>(source.GetHeight());
  auto copy = std::make_unique<Gdiplus::Bitmap>(width, height);
  if (copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
  for (INT y = 0; y < height; ++y) {
    for (INT x = 0; x < width; ++x) {
      Gdiplus::Color pixel;
      source.GetPixel(x, y, &pixel);
      if (hasMask && (pixel.GetValue() | 0xFF000000u) == mask) continue;  // stays transparent
      BYTE alpha = static_cast<BYTE>((pixel.GetA() * fade + 127) / 255);
      copy->SetPixel(x, y, Gdiplus::Color(alpha, pixel.GetR(), pixel.GetG(), pixel.GetB()));
    }
  }
  return copy;
}

}  // namespace

Gdiplus::Bitmap* CPaintManagerUI::GetImage(const std::string& file, DWORD mask, bool hasMask, BYTE fade) {
  std::string name = file;
  for (char& c : name) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  char key[64];
  std::snprintf(key, sizeof key, "|%08X|%d|%u", static_cast<unsigned>(mask), hasMask ? 1 : 0, static_cast<unsigned>(fade));
  std::string cacheKey = name + key;
  auto found = m_images.find(cacheKey);
  if (found != m_images.end()) return found->second.get();

  std::unique_ptr<Gdiplus::Bitmap> bitmap;
  std::string bytes;
  if (!LoadSkinFile(file, bytes)) {
    PlatformLog(PLATFORM_LOG_WARN, "skin image %s not found\n", file.c_str());
  } else {
    bitmap = std::make_unique<Gdiplus::Bitmap>(bytes.data(), bytes.size());
    if (bitmap->GetLastStatus() != Gdiplus::Ok) {
      PlatformLog(PLATFORM_LOG_WARN, "skin image %s cannot be decoded\n", file.c_str());
      bitmap.reset();
    } else if (hasMask || fade != 255) {
      bitmap = MaskAndFade(*bitmap, mask, hasMask, fade);
    }
  }
  Gdiplus::Bitmap* result = bitmap.get();
  m_images.emplace(std::move(cacheKey), std::move(bitmap));  // a failure is remembered too
  return result;
}

void CPaintManagerUI::Paint(HDC hDC, const RECT& rcPaint) {
  Layout();
  if (m_pRoot) m_pRoot->DoPaint(hDC, rcPaint);
}

void CPaintManagerUI::SendEvent(CControlUI* pControl, int type, POINT pt, WPARAM wParam, LPARAM lParam) {
  if (!pControl) return;
  TEventUI event;
  event.Type = type;
  event.pSender = pControl;
  event.ptMouse = pt;
  event.wParam = wParam;
  event.lParam = lParam;
  pControl->DoEvent(event);
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  std::vector<IMessageFilterUI*> filters = m_preMessageFilters;
  for (IMessageFilterUI* filter : filters) {
    bool handled = false;
    LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, handled);
    if (handled) {
      lRes = result;
      return true;
    }
  }
  return false;
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
  // The paint takes every area asked for so far, whoever handles it.
  if (uMsg == WM_PAINT) m_pendingPaint.clear();
  std::vector<IMessageFilterUI*> filters = m_messageFilters;
  for (IMessageFilterUI* filter : filters) {
    bool handled = false;
    LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, handled);
    if (handled) {
      lRes = result;
      return true;
    }
  }
  switch (uMsg) {
    case WM_UI_ASYNC_NOTIFY:
      FlushAsyncNotifications();
      return true;
    case WM_SIZE:
      if (m_hWndPaint) {
        RECT rc;
        ::GetClientRect(m_hWndPaint, &rc);
        SetLayoutRect(rc);
      } else {
        SetLayoutRect(RECT{0, 0, LOWORD(lParam), HIWORD(lParam)});
      }
      if (m_pRoot) SendNotify(m_pRoot, "windowsize", wParam, lParam);
      return false;
    case WM_PAINT: {
      if (!m_hWndPaint) return false;
      PAINTSTRUCT ps;
      HDC hdc = ::BeginPaint(m_hWndPaint, &ps);
      if (hdc) {
        if (!m_rcLayout.right && !m_rcLayout.bottom) {
          RECT rc;
          ::GetClientRect(m_hWndPaint, &rc);
          m_rcLayout = rc;
        }
        Paint(hdc, ps.rcPaint);
      }
      ::EndPaint(m_hWndPaint, &ps);
      lRes = 0;
      return true;
    }
    case WM_MOUSEMOVE: {
      POINT pt = PointFromLParam(lParam);
      if (m_hWndPaint && !m_bMouseTracking) {
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, m_hWndPaint, HOVER_DEFAULT};
        m_bMouseTracking = ::TrackMouseEvent(&track) != FALSE;
      }
      CControlUI* hover = FindControl(pt);
      if (hover != m_pEventHover) {
        CControlUI* old = m_pEventHover;
        m_pEventHover = hover;
        SendEvent(old, UIEVENT_MOUSELEAVE, pt);
        if (m_pEventHover == hover) SendEvent(hover, UIEVENT_MOUSEENTER, pt);
      }
      if (m_pEventClick) {
        SendEvent(m_pEventClick, UIEVENT_MOUSEMOVE, pt, wParam, lParam);
      } else if (m_pEventHover) {
        SendEvent(m_pEventHover, UIEVENT_MOUSEMOVE, pt, wParam, lParam);
      }
      return false;
    }
    case WM_MOUSELEAVE:
      m_bMouseTracking = false;
      if (CControlUI* old = m_pEventHover) {
        m_pEventHover = nullptr;
        SendEvent(old, UIEVENT_MOUSELEAVE, POINT{-1, -1});
      }
      return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      POINT pt = PointFromLParam(lParam);
      CControlUI* control = FindControl(pt);
      if (!control || control->GetManager() != this) return false;
      m_pEventClick = control;
      if (m_hWndPaint) ::SetCapture(m_hWndPaint);
      TakeKeyboard();
      control->SetFocus();
      // Setting the focus may have removed the control.
      if (m_pEventClick == control) SendEvent(control, uMsg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, pt, wParam, lParam);
      return false;
    }
    case WM_LBUTTONUP: {
      POINT pt = PointFromLParam(lParam);
      CControlUI* control = m_pEventClick;
      m_pEventClick = nullptr;
      if (m_hWndPaint) ::ReleaseCapture();
      SendEvent(control, UIEVENT_BUTTONUP, pt, wParam, lParam);
      return false;
    }
    case WM_RBUTTONDOWN: {
      POINT pt = PointFromLParam(lParam);
      CControlUI* control = FindControl(pt);
      if (control) {
        TakeKeyboard();
        control->SetFocus();
        SendEvent(control, UIEVENT_RBUTTONDOWN, pt, wParam, lParam);
      }
      return false;
    }
    case WM_MOUSEWHEEL: {
      // The wheel gives the pointer in screen coordinates; the control under it scrolls, or the
      // nearest container above it that can.
      POINT pt = PointFromLParam(lParam);
      if (m_hWndPaint) ::ScreenToClient(m_hWndPaint, &pt);
      SendEvent(FindControl(pt), UIEVENT_SCROLLWHEEL, pt, wParam, lParam);
      return false;
    }
    case WM_KEYDOWN:
      // A Tab that the window let through moves the focus along the page's tab stops.
      if (IsTabKey(uMsg, wParam) && TabFromKey()) {
        lRes = 0;
        return true;
      }
      if (m_pFocus) SendEvent(m_pFocus, UIEVENT_KEYDOWN, POINT{0, 0}, wParam, lParam);
      return false;
    case WM_SETFOCUS:
      // The window got the keyboard (shown, activated, given it back after a box): the control drawn
      // focused takes it on, as an edit's field does, so that the keys typed go where the caret is.
      // Not on a click, whose control takes the focus itself next.
      if (m_pFocus && !m_bTakingKeyboard) m_pFocus->SetFocus();
      return false;
    case WM_CAPTURECHANGED:
      // Another window took the mouse: the press in progress ends without a click.
      if (CControlUI* control = m_pEventClick) {
        m_pEventClick = nullptr;
        SendEvent(control, UIEVENT_BUTTONUP, POINT{-1, -1});
      }
      return false;
    default:
      return false;
  }
}

void CPaintManagerUI::DeletePtr(void* ptr) { ::operator delete(ptr); }
