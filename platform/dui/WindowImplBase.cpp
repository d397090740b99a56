/*
 * Builds a borderless window's content from a skin page and routes its messages. WM_CREATE strips
 * the caption style, starts the paint manager on the handle, builds the control tree from the skin
 * path with this object as the builder callback, attaches it, applies the skin's size and opacity
 * and then calls InitWindow. HandleMessage tries the base's own handlers first, then
 * HandleCustomMessage, then the paint manager's key pre-filters (through which Esc reaches
 * MessageHandler), then the paint manager, and last the default window procedure. OnNcHitTest
 * turns the skin's size box and caption rectangle into resize and drag zones, and OnFinalMessage
 * unregisters this object from the paint manager.
 */
#include "platform/dui/WindowImplBase.h"

#include <cstring>
#include <strings.h>

#include "platform/dui/UIDlgBuilder.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PlatformLog.h"
#include "platform/win/WinMessages.h"

WindowImplBase::WindowImplBase() = default;

WindowImplBase::~WindowImplBase() = default;

void WindowImplBase::Notify(TNotifyUI& msg) {
  // Only "click" is dispatched; every other notification is dropped unless a subclass overrides
  // Notify.
  if (msg.sType == "click") OnClick(msg);
}

LRESULT WindowImplBase::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
  if (uMsg == WM_KEYDOWN && wParam == VK_ESCAPE) {
    LRESULT result = ResponseDefaultKeyEvent(wParam);
    // bHandled follows the result, so an override of ResponseDefaultKeyEvent that answers 0 lets
    // Esc go on to the controls.
    bHandled = result != 0;
    return result;
  }
  return 0;
}

LRESULT WindowImplBase::ResponseDefaultKeyEvent(WPARAM wParam) {
  if (wParam != VK_ESCAPE) return 0;
  Close(IDCANCEL);
  return 1;
}

// A null control counts as not clickable, so that spot can drag the window; class names are
// compared without regard to case.
bool WindowImplBase::IsClickableControl(CControlUI* pControl) {
  if (!pControl) return false;
  if (pControl->GetInterface("Button")) return true;  // buttons, options, check boxes
  static const char* const kClasses[] = {"EditUI", "RichEditUI", "ComboUI", "SliderUI", "ProgressUI", "TextUI"};
  for (const char* name : kClasses)
    if (strcasecmp(pControl->GetClass(), name) == 0) return true;
  return false;
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = TRUE;
  // Clearing WS_CAPTION leaves no system frame, so OnNcHitTest alone decides where the window
  // drags and sizes; the clip styles keep child windows out of the page's painting.
  LONG_PTR style = ::GetWindowLongPtrA(m_hWnd, GWL_STYLE);
  ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, (style & ~WS_CAPTION) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  // The paint manager must know the window before the builder, which is handed it, creates any
  // control.
  m_PaintManager.Init(m_hWnd);
  m_PaintManager.AddPreMessageFilter(this);

  CDuiString skin = GetSkinFolder();
  // A separator is added only when the folder lacks one: folder "skin" and file "msgTip.xml" give
  // "skin/msgTip.xml", and an empty folder leaves the bare file name.
  if (!skin.IsEmpty() && skin[skin.GetLength() - 1] != '/' && skin[skin.GetLength() - 1] != '\\') skin += "/";
  skin += GetSkinFile();
  CDialogBuilder builder;
  CControlUI* root = builder.Create(skin, nullptr, this, &m_PaintManager);
  if (!root) {
    PlatformLog(PLATFORM_LOG_ERROR, "window %s: skin %s cannot be built\n", GetWindowClassName(), skin.GetString());
    // Returning -1 from WM_CREATE makes the window's creation fail.
    return -1;
  }
  m_PaintManager.AttachDialog(root);
  m_PaintManager.AddNotifier(this);

  SIZE size = m_PaintManager.GetInitSize();
  // The skin's size is applied only when both sides are positive; otherwise the window keeps the
  // size it was created with.
  if (size.cx > 0 && size.cy > 0) ResizeClient(size.cx, size.cy);
  if (m_PaintManager.GetOpacity() < 255)
    ::SetLayeredWindowAttributes(m_hWnd, 0, m_PaintManager.GetOpacity(), LWA_ALPHA);
  InitWindow();
  return 0;
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
  bHandled = TRUE;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ::ScreenToClient(m_hWnd, &pt);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);

  // The size box is ignored while maximised. Example: in a 400 by 300 client with a 4-pixel box,
  // (2, 2) gives HTTOPLEFT and (200, 2) gives HTTOP; corners are tested before edges, and all of
  // these before the caption.
  if (!::IsZoomed(m_hWnd)) {
    const RECT& box = m_PaintManager.GetSizeBox();
    bool top = pt.y < client.top + box.top;
    bool bottom = pt.y >= client.bottom - box.bottom;
    bool left = pt.x < client.left + box.left;
    bool right = pt.x >= client.right - box.right;
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
  }

  // The caption's left and right are insets from the client's sides, while its top and bottom are
  // plain y values: a caption of {0, 0, 0, 30} covers every x for y from 0 to 29. A point there
  // drags the window unless it lies on a clickable control.
  const RECT& caption = m_PaintManager.GetCaptionRect();
  if (pt.x >= client.left + caption.left && pt.x < client.right - caption.right && pt.y >= caption.top &&
      pt.y < caption.bottom) {
    if (!IsClickableControl(m_PaintManager.FindControl(pt))) return HTCAPTION;
  }
  return HTCLIENT;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  // The paint manager lays the page out on WM_SIZE as well.
  bHandled = FALSE;
  SIZE corner = m_PaintManager.GetRoundCorner();
  // Only a skin with round corners touches the region. In the normal state the region is rebuilt
  // from the current window size plus one pixel each way (a 400 by 300 window gives 0, 0, 401,
  // 301); maximised or minimised, the region is cleared so the whole rectangle shows.
  if ((corner.cx != 0 || corner.cy != 0) && !::IsZoomed(m_hWnd) && !::IsIconic(m_hWnd)) {
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    HRGN region = ::CreateRoundRectRgn(0, 0, rc.right - rc.left + 1, rc.bottom - rc.top + 1, corner.cx, corner.cy);
    ::SetWindowRgn(m_hWnd, region, TRUE);
    ::DeleteObject(region);
  } else if (corner.cx != 0 || corner.cy != 0) {
    ::SetWindowRgn(m_hWnd, nullptr, TRUE);
  }
  return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
  bHandled = FALSE;
  return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  BOOL handled = FALSE;
  switch (uMsg) {
    case WM_CREATE: result = OnCreate(uMsg, wParam, lParam, handled); break;
    case WM_NCHITTEST: result = OnNcHitTest(uMsg, wParam, lParam, handled); break;
    case WM_SIZE: result = OnSize(uMsg, wParam, lParam, handled); break;
    case WM_SYSCOMMAND: result = OnSysCommand(uMsg, wParam, lParam, handled); break;
    // Answering 1 here skips the custom handler and the paint manager alike.
    case WM_ERASEBKGND: return 1;  // the page paints every pixel
    default: break;
  }
  if (handled) return result;
  result = HandleCustomMessage(uMsg, wParam, lParam, handled);
  if (handled) return result;
  // Only keyboard messages pass through the pre-filters.
  bool key = uMsg >= WM_KEYFIRST && uMsg <= WM_KEYLAST;
  if (key && m_PaintManager.PreMessageHandler(uMsg, wParam, lParam, result)) return result;
  if (m_PaintManager.MessageHandler(uMsg, wParam, lParam, result)) return result;
  return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

void WindowImplBase::OnFinalMessage(HWND hWnd) {
  // Once the window is gone, the paint manager must no longer call back into this object as a
  // filter or a notifier.
  m_PaintManager.RemovePreMessageFilter(this);
  m_PaintManager.RemoveNotifier(this);
}
