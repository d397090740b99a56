#include "platform/mfc/Wnd.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/gdi/AfxDC.h"
#include "platform/win/UiThread.h"

// Outside the anonymous namespace so CWnd can name it as a friend; CreateHook reaches the private
// BindTo through it.
void AfxBindCreated(CWnd* wnd, HWND hwnd);

namespace {

std::mutex g_mapMutex;
// Does not own its objects; Detach removes an entry only while it still points to the detaching
// object.
std::map<HWND, CWnd*> g_permanent;
std::map<HWND, std::unique_ptr<CWnd>> g_temporary;
CWnd* g_creating = nullptr;  // the object whose window CreateWindowExA is making now

void CreateHook(HWND hwnd);

void InstallHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  SetWindowCreateHook(CreateHook);
  SetMessageFilter(AfxPreTranslateMessage);
}

void CreateHook(HWND hwnd) {
  CWnd* wnd = g_creating;
  if (!wnd) return;
  g_creating = nullptr;
  // Bound before the first message, so that WM_NCCREATE and WM_CREATE reach the object.
  AfxBindCreated(wnd, hwnd);
}

}  // namespace

void AfxBindCreated(CWnd* wnd, HWND hwnd) { wnd->BindTo(hwnd); }

// The procedure found on the window is kept for DefWindowProc, except AfxWndProc itself (a class
// procedure or an earlier binding), since Default calling it would loop straight back into
// AfxWndProc.
void CWnd::BindTo(HWND hwnd) {
  m_hWnd = hwnd;
  {
    std::lock_guard<std::mutex> lock(g_mapMutex);
    g_permanent[hwnd] = this;
    g_temporary.erase(hwnd);
  }
  m_pfnSuper = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
  if (m_pfnSuper == AfxWndProc) m_pfnSuper = nullptr;
  ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc));
}

CWnd::CWnd() { InstallHooks(); }

CWnd::~CWnd() {
  if (m_hWnd && ::IsWindow(m_hWnd)) {
    HWND hwnd = m_hWnd;
    // The object is going: the window must not call into it any more.
    Detach();
    ::DestroyWindow(hwnd);
  }
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::lock_guard<std::mutex> lock(g_mapMutex);
  auto it = g_permanent.find(hwnd);
  return it == g_permanent.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd || !::IsWindow(hwnd)) return nullptr;
  std::lock_guard<std::mutex> lock(g_mapMutex);
  auto it = g_permanent.find(hwnd);
  if (it != g_permanent.end()) return it->second;
  // Stand-ins of windows that are gone are dropped here, since nothing else tells us.
  for (auto t = g_temporary.begin(); t != g_temporary.end();)
    t = ::IsWindow(t->first) ? std::next(t) : g_temporary.erase(t);
  auto& temp = g_temporary[hwnd];
  if (!temp) {
    temp = std::make_unique<CWnd>();
    temp->m_hWnd = hwnd;
  }
  return temp.get();
}

// Maps the handle without installing AfxWndProc, so the handlers see none of its messages; refused
// for a null handle, an object that has a window, or a handle bound elsewhere.
BOOL CWnd::Attach(HWND hwnd) {
  if (!hwnd || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
  m_hWnd = hwnd;
  std::lock_guard<std::mutex> lock(g_mapMutex);
  g_permanent[hwnd] = this;
  return TRUE;
}

// The old procedure is put back only while AfxWndProc is still installed and m_pfnSuper is set;
// otherwise AfxWndProc stays and, finding no object, calls DefWindowProcA.
HWND CWnd::Detach() {
  HWND hwnd = m_hWnd;
  if (!hwnd) return nullptr;
  if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) == AfxWndProc && m_pfnSuper)
    ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  {
    std::lock_guard<std::mutex> lock(g_mapMutex);
    auto it = g_permanent.find(hwnd);
    if (it != g_permanent.end() && it->second == this) g_permanent.erase(it);
  }
  m_hWnd = nullptr;
  m_pfnSuper = nullptr;
  return hwnd;
}

// Unlike Attach it installs AfxWndProc, so the handlers see the window's messages from now on.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!::IsWindow(hwnd) || m_hWnd || FromHandlePermanent(hwnd)) return FALSE;
  BindTo(hwnd);
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND item = ::GetDlgItem(HwndOf(parent), static_cast<int>(id));
  return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

// g_creating is saved and set around CreateWindowExA so that the create hook binds this object
// before the window's first message.
BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU idOrMenu, LPVOID param) {
  if (m_hWnd) return FALSE;
  InitUi();
  CWnd* outer = g_creating;
  g_creating = this;
  HWND hwnd = ::CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, idOrMenu,
                                nullptr, param);
  if (g_creating == this) g_creating = outer;  // the window was refused before the hook ran
  // m_hWnd set with a null handle means the window was bound and then refused, as when OnCreate
  // answers -1; Detach clears a binding that WM_NCDESTROY left.
  if (!hwnd) {
    if (m_hWnd) Detach();
    return FALSE;
  }
  return m_hWnd == hwnd;
}

// E.g. rect {10, 20, 110, 70} gives x 10, y 20, width 100, height 50; the id travels as the HMENU
// argument.
BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, HwndOf(parent), reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), param);
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

// m_currentMsg is saved and restored because a handler may send another message to the same
// window; otherwise Default() in the outer handler would pass on the inner message.
LRESULT AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd) return ::DefWindowProcA(hwnd, message, wParam, lParam);
  MSG saved = wnd->m_currentMsg;
  wnd->m_currentMsg = MSG{hwnd, message, wParam, lParam, 0, {0, 0}};
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  // Detach is skipped when a handler already unbound the object; m_currentMsg is not restored
  // because PostNcDestroy may have deleted it.
  if (message == WM_NCDESTROY) {
    // The window is gone: unbind, then let the object finish (it may delete itself).
    if (wnd->m_hWnd == hwnd) wnd->Detach();
    wnd->PostNcDestroy();
    return result;
  }
  wnd->m_currentMsg = saved;
  return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Sends the message's original wParam and lParam, whatever arguments a handler got; outside a
// handler m_currentMsg holds the zeroed MSG.
LRESULT CWnd::Default() {
  return DefWindowProc(m_currentMsg.message, m_currentMsg.wParam, m_currentMsg.lParam);
}

// GET_X_LPARAM and GET_Y_LPARAM sign-extend, so points left of or above the origin stay negative;
// pt is in screen coordinates for WM_NCHITTEST and WM_MOUSEWHEEL.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  UINT keys = static_cast<UINT>(wParam);
  switch (message) {
    case WM_CREATE: r = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); break;
    case WM_DESTROY: OnDestroy(); break;
    case WM_NCDESTROY: OnNcDestroy(); break;
    case WM_PAINT: OnPaint(); break;
    case WM_SIZE: OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    // The short casts keep negative positions: x -200 arrives as 0xFF38 in the low word and
    // reaches OnMove as -200.
    case WM_MOVE: OnMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))); break;
    case WM_TIMER: OnTimer(wParam); break;
    case WM_CLOSE: OnClose(); break;
    case WM_SHOWWINDOW: OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); break;
    case WM_SETFOCUS: OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam))); break;
    case WM_KILLFOCUS: OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam))); break;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)), HIWORD(wParam));
      break;
    case WM_KEYDOWN: OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_KEYUP: OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_CHAR: OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_SYSKEYDOWN: OnSysKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)); break;
    case WM_NCHITTEST: r = OnNcHitTest(pt); break;
    case WM_CAPTURECHANGED: OnCaptureChanged(FromHandle(reinterpret_cast<HWND>(lParam))); break;
    case WM_MOUSEMOVE: OnMouseMove(keys, pt); break;
    case WM_LBUTTONDOWN: OnLButtonDown(keys, pt); break;
    case WM_LBUTTONUP: OnLButtonUp(keys, pt); break;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(keys, pt); break;
    case WM_RBUTTONDOWN: OnRButtonDown(keys, pt); break;
    case WM_RBUTTONUP: OnRButtonUp(keys, pt); break;
    case WM_MOUSEWHEEL:
      r = OnMouseWheel(GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam), pt);
      break;
    case WM_MOUSELEAVE: OnMouseLeave(); break;
    case WM_MOUSEHOVER: OnMouseHover(keys, pt); break;
    case WM_ERASEBKGND: r = OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam))); break;
    case WM_GETMINMAXINFO: OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); break;
    // A bound child other than this window answers first through CtlColor; a null brush falls back
    // to this window's OnCtlColor, whose default passes the message on.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORDLG: {
      CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
      CWnd* child = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
      UINT type = message == WM_CTLCOLOREDIT ? 1 : message == WM_CTLCOLORSTATIC ? 6 : 4;  // CTLCOLOR_*
      HBRUSH brush = child && child != this ? child->CtlColor(dc, type) : nullptr;
      r = reinterpret_cast<LRESULT>(brush ? brush : OnCtlColor(dc, child, type));
      break;
    }
    // A command OnCommand declines makes OnWndMsg answer FALSE, so WindowProc hands it to
    // DefWindowProc.
    case WM_COMMAND:
      if (!OnCommand(wParam, lParam)) return FALSE;
      break;
    default: return FALSE;
  }
  if (result) *result = r;
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM, LPARAM) { return FALSE; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

namespace {
// Set by EndPreTranslateWalk during one window's PreTranslateMessage; read right after it returns.
thread_local bool t_walkEnded = false;
}  // namespace

void CWnd::EndPreTranslateWalk() { t_walkEnded = true; }

// Unbound windows are skipped without ending the walk, and the eaten test precedes the stop test,
// so hwndStop itself is asked. The flag is cleared around each call so one window's end is neither
// read for the next nor left for a later walk.
BOOL CWnd::WalkPreTranslateTree(HWND hwndStop, MSG* msg) {
  for (HWND hwnd = msg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
    CWnd* wnd = FromHandlePermanent(hwnd);
    t_walkEnded = false;
    const BOOL eaten = wnd && wnd->PreTranslateMessage(msg);
    const bool ended = t_walkEnded;
    t_walkEnded = false;
    if (eaten) return TRUE;
    if (ended || hwnd == hwndStop) break;
  }
  return FALSE;
}

// An override that calls its base passes the message on as it arrived.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

int CWnd::ReleaseDC(CDC* dc) { return dc ? ::ReleaseDC(m_hWnd, dc->GetSafeHdc()) : 0; }

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  if (rect) ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, HwndOf(insertAfter), x, y, cx, cy, flags);
}

// The RECT is read as two POINTs, left-top and right-bottom; a client rect {0, 0, 100, 50} with
// the client origin at screen 300, 200 becomes {300, 200, 400, 250}.
void CWnd::ClientToScreen(LPRECT rect) const {
  POINT* corners = reinterpret_cast<POINT*>(rect);
  ::ClientToScreen(m_hWnd, &corners[0]);
  ::ClientToScreen(m_hWnd, &corners[1]);
}

void CWnd::ScreenToClient(LPRECT rect) const {
  POINT* corners = reinterpret_cast<POINT*>(rect);
  ::ScreenToClient(m_hWnd, &corners[0]);
  ::ScreenToClient(m_hWnd, &corners[1]);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  HWND reference = HwndOf(alternateOwner);
  if (!reference) reference = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
  ::CenterWindowOver(m_hWnd, reference);
}

void CWnd::GetWindowText(CString& text) const {
  int length = ::GetWindowTextLengthA(m_hWnd);
  char* buffer = text.GetBuffer(length);
  ::GetWindowTextA(m_hWnd, buffer, length + 1);
  text.ReleaseBuffer();
}

// FALSE and no write when the bits are unchanged; e.g. 0x50000000 with WS_VISIBLE removed becomes
// 0x40000000. The flags argument is unused, so no SetWindowPos follows.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  DWORD style = GetStyle();
  DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongPtrA(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  DWORD style = GetExStyle();
  DWORD changed = (style & ~remove) | add;
  if (changed == style) return FALSE;
  ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(changed));
  return TRUE;
}

BOOL CWnd::FlashWindowEx(DWORD flags, UINT count, DWORD timeoutMs) {
  FLASHWINFO info{sizeof(FLASHWINFO), m_hWnd, flags, count, timeoutMs};
  return ::FlashWindowEx(&info);
}
