// Showing, placing and measuring windows; enabling, capture, timers, mouse tracking, painting and
// capture to PNG.
#include <QDateTime>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <array>
#include <optional>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "platform/qt/QtGdiBridge.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/qt/QtWindowWidget.h"
#include "platform/win/UiThread.h"

// Queues a function for the UI thread without waiting; InvalidateRect uses it from other threads.
void PostToUiThread(std::function<void()> fn);

namespace {

// The window holding the mouse capture, changed only on the UI thread; GetCapture checks that it
// is still alive.
HWND g_capture = nullptr;
// Down state for each of the 256 virtual keys, written by NoteKeyState and read by GetKeyState
// from any thread, so each entry is atomic.
std::array<std::atomic<bool>, 256> g_keyDown{};

// Runs fn directly on the UI thread; otherwise it runs there through RunOnUiThread and its result
// is passed back. The result starts value-initialised, so a caller gets FALSE, null or 0 unless fn
// assigns it.
template <typename F>
auto OnUi(F fn) -> decltype(fn()) {
  if (IsUiThread()) return fn();
  decltype(fn()) result{};
  RunOnUiThread([&] { result = fn(); });
  return result;
}

// RECT's right and bottom are exclusive, so {10, 20, 110, 70} becomes QRect(10, 20, 100, 50).
// ToRect adds the width rather than using QRect::right(), which is inclusive.
QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The offscreen platform of the tests can neither raise windows nor grab the mouse; it says so on
// every call.
bool CanRaiseAndGrab() {
  // Read once on first call; the platform doesn't change while the application runs.
  static const bool can = QGuiApplication::platformName() != QLatin1String("offscreen");
  return can;
}

// A top-level window gives its frame rectangle, decorations included, in screen coordinates; a
// child gives its own area moved to screen coordinates.
QRect ScreenRectOf(QWidget* w) {
  if (w->isWindow()) return w->frameGeometry();
  return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

}  // namespace

void NoteKeyState(UINT vk, bool down) {
  // Keys outside 0–255 are ignored.
  if (vk < g_keyDown.size()) g_keyDown[vk] = down;
}

// WM_SIZE goes out only when the size changed, unless forced; a minimized window reports 0×0 with
// SIZE_MINIMIZED. Example: a restored 640×480 window sends SIZE_RESTORED with lParam 0x01E00280,
// width in the low word and height in the high word.
void NoteWindowSize(const WindowPtr& rec, bool force) {
  if (!rec->widget) return;
  QSize size = rec->iconic ? QSize(0, 0) : rec->widget->size();
  if (!force && size == rec->sentSize) return;
  rec->sentSize = size;
  WPARAM type = rec->iconic ? SIZE_MINIMIZED : rec->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED;
  DispatchToWindow(rec, WM_SIZE, type, MAKELPARAM(size.width(), size.height()));
}

void NoteWindowMove(const WindowPtr& rec) {
  if (!rec->widget) return;
  // Top-level windows report their client area's screen position, children their position in the
  // parent. Coordinates are cast to short so negative positions survive as signed 16-bit values.
  QPoint pos = rec->widget->isWindow() ? rec->widget->geometry().topLeft() : rec->widget->pos();
  if (pos == rec->sentPos) return;
  rec->sentPos = pos;
  DispatchToWindow(rec, WM_MOVE, 0, MAKELPARAM(static_cast<short>(pos.x()), static_cast<short>(pos.y())));
}

// ---- showing and placing ----

BOOL ShowWindow(HWND hwnd, int command) {
  // Returns the previous visibility. Hiding a modal window first re-enables and reactivates its
  // owner. WM_SHOWWINDOW goes out only when visibility changes, and if the handler destroyed the
  // window nothing more is done.
  return OnUi([&]() -> BOOL {
    WindowPtr rec = FindWindowRecord(hwnd);
    if (!rec || !rec->widget) return FALSE;
    QWidget* w = rec->widget;
    BOOL wasShown = rec->shown ? TRUE : FALSE;
    bool show = command != SW_HIDE;
    if (!show) GiveBackModalOwner(hwnd);
    if (show != static_cast<bool>(wasShown)) DispatchToWindow(rec, WM_SHOWWINDOW, show, 0);
    if (!IsWindow(hwnd)) return wasShown;
    rec->shown = show;
    const bool top = w->isWindow();
    HWND ownerHeir = nullptr;
    if (!show) {
      // A hidden window keeps no keys: the keyboard goes to its parent, so that a page put away
      // (the stock page left with Esc) never answers keys meant for the page shown in its place; a
      // pop-up's go back into its owner (a modal window's owner has had them back already, above).
      HWND focus = GetFocus();
      HWND parent = rec->parent.load();
      if (parent && focus && (focus == hwnd || IsChild(hwnd, focus)))
        SetFocusWindow(parent);
      else
        ownerHeir = OwnerHeirOfLeavingWindow(hwnd);
    }
    switch (command) {
      case SW_HIDE:
        w->hide();
        // Once the pop-up is gone, so that the owner's activation comes after the pop-up's end.
        if (ownerHeir) SetFocusWindow(ownerHeir);
        break;
      // Minimizing and maximizing take effect only on top-level windows; a child just shows but
      // still records the state, which NoteWindowSize then reports.
      case SW_SHOWMINIMIZED: case SW_MINIMIZE: case SW_SHOWMINNOACTIVE:
        rec->iconic = true;
        rec->zoomed = false;
        top ? w->showMinimized() : w->show();
        break;
      case SW_SHOWMAXIMIZED:
        rec->iconic = false;
        rec->zoomed = true;
        top ? w->showMaximized() : w->show();
        break;
      case SW_RESTORE: case SW_SHOWNORMAL:
        rec->iconic = false;
        rec->zoomed = false;
        top ? w->showNormal() : w->show();
        break;
      case SW_SHOWNA: case SW_SHOWNOACTIVATE:
        // Set only for this one show and then cleared, so later shows activate as usual.
        w->setAttribute(Qt::WA_ShowWithoutActivating, true);
        w->show();
        w->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
      default: w->show(); break;
    }
    // No raise or activation for hiding, for the no-activate commands, for minimized windows
    // (SW_SHOWMINNOACTIVE included) or for WS_EX_NOACTIVATE windows.
    if (top && show && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && !rec->iconic &&
        !(rec->exStyle & WS_EX_NOACTIVATE)) {
      if (CanRaiseAndGrab()) w->raise();
      w->activateWindow();
    }
    NoteWindowSize(rec, false);
    return wasShown;
  });
}

// Top-level windows are placed by their client area's screen position, children relative to their
// parent. HWND_BOTTOM lowers the window and HWND_TOP or HWND_TOPMOST raise it, outside the
// offscreen platform. HWND_TOPMOST adds no stays-on-top flag, and any other insertAfter leaves the
// stacking order alone.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  return OnUi([&]() -> BOOL {
    WindowPtr rec = FindWindowRecord(hwnd);
    if (!rec || !rec->widget) return FALSE;
    QWidget* w = rec->widget;
    QRect geometry = w->isWindow() ? w->geometry() : QRect(w->pos(), w->size());
    if (!(flags & SWP_NOMOVE)) geometry.moveTopLeft(QPoint(x, y));
    // Negative sizes are clamped to 0.
    if (!(flags & SWP_NOSIZE)) geometry.setSize(QSize(std::max(width, 0), std::max(height, 0)));
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) w->setGeometry(geometry);
    if (!(flags & SWP_NOZORDER)) {
      if (insertAfter == HWND_BOTTOM)
        w->lower();
      else if ((insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST) && CanRaiseAndGrab())
        w->raise();
    }
    NoteWindowSize(rec, false);
    NoteWindowMove(rec);
    // Showing comes after the new geometry, so the window appears in its new place. With both
    // flags set it is shown and then hidden.
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    return TRUE;
  });
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  BOOL ok = SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // repaint queues an invalidation of the whole window rather than painting now.
  if (ok && repaint) InvalidateRect(hwnd, nullptr, TRUE);
  return ok;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  return OnUi([&]() -> BOOL {
    QWidget* w = WidgetOf(hwnd);
    if (!w) return FALSE;
    *rect = ToRect(ScreenRectOf(w));
    return TRUE;
  });
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  if (!rect) return FALSE;
  return OnUi([&]() -> BOOL {
    QWidget* w = WidgetOf(hwnd);
    if (!w) return FALSE;
    *rect = RECT{0, 0, w->width(), w->height()};
    return TRUE;
  });
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  if (!point) return FALSE;
  return OnUi([&]() -> BOOL {
    QWidget* w = WidgetOf(hwnd);
    if (!w) return FALSE;
    QPoint p = w->mapToGlobal(QPoint(point->x, point->y));
    *point = POINT{p.x(), p.y()};
    return TRUE;
  });
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  if (!point) return FALSE;
  return OnUi([&]() -> BOOL {
    QWidget* w = WidgetOf(hwnd);
    if (!w) return FALSE;
    QPoint p = w->mapFromGlobal(QPoint(point->x, point->y));
    *point = POINT{p.x(), p.y()};
    return TRUE;
  });
}

// A null window stands for the screen. Example: from's client origin at screen (100, 50) and to's
// at (40, 20) give an offset of (60, 30), so point (5, 5) becomes (65, 35). The offset is returned
// with dx in the low word and dy in the high word.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT origin{0, 0};
  if (from && !ClientToScreen(from, &origin)) return 0;
  POINT target{0, 0};
  if (to && !ClientToScreen(to, &target)) return 0;
  int dx = origin.x - target.x, dy = origin.y - target.y;
  for (UINT i = 0; i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  return MAKELONG(dx, dy);
}

HWND WindowFromPoint(POINT screenPoint) {
  // The widget under the point maps to the window containing it; null when no application widget
  // is there.
  return OnUi([&]() -> HWND { return HwndOfWidget(QApplication::widgetAt(screenPoint.x, screenPoint.y)); });
}

// Centres over the reference window's rectangle when it is alive, not minimized and visible,
// otherwise over the primary screen's work area, and then keeps the result inside the work area.
// Example: a 600×300 window over a reference at 0,0,400,300 gives x = -100 and y = 0, and x is
// then pulled to the work area's left edge.
BOOL CenterWindowOver(HWND hwnd, HWND reference) {
  RECT area{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  RECT centre = area;
  if (reference && IsWindow(reference) && !IsIconic(reference) && IsWindowVisible(reference)) GetWindowRect(reference, &centre);
  RECT self{};
  if (!GetWindowRect(hwnd, &self)) return FALSE;
  int width = self.right - self.left, height = self.bottom - self.top;
  int x = (centre.left + centre.right) / 2 - width / 2;
  int y = (centre.top + centre.bottom) / 2 - height / 2;
  // Keep the window inside the work area.
  x = std::max<int>(area.left, std::min<int>(x, area.right - width));
  y = std::max<int>(area.top, std::min<int>(y, area.bottom - height));
  // Children are placed relative to their parent, so the screen point is converted first.
  if (GetParent(hwnd) && (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD)) {
    POINT p{x, y};
    ScreenToClient(GetParent(hwnd), &p);
    x = p.x;
    y = p.y;
  }
  return SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Owned top-level windows are toolkit children of their owner's widget, so enabling or disabling
// the owner would carry over to them. Each directly owned window is set back to its own flag.
void KeepOwnedWindowsOwnState(HWND owner) {
  for (const WindowPtr& r : AllWindowRecords()) {
    if (r->owner.load() != owner || !r->widget) continue;
    // setEnabled on a window also reaches the windows it owns in turn, unless one was disabled itself.
    r->widget->setEnabled(r->enabled.load());
  }
}

// Returns the previous disabled state. An unchanged state returns at once without WM_ENABLE, and
// any nonzero enable counts as enabling. Disabling the focus holder itself, not a descendant,
// clears the focus before WM_ENABLE goes out.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  return OnUi([&]() -> BOOL {
    WindowPtr rec = FindWindowRecord(hwnd);
    if (!rec) return FALSE;
    BOOL wasDisabled = rec->enabled ? FALSE : TRUE;
    if (static_cast<bool>(enable) == rec->enabled) return wasDisabled;
    rec->enabled = enable != FALSE;
    if (rec->widget) {
      rec->widget->setEnabled(enable != FALSE);
      KeepOwnedWindowsOwnState(hwnd);
    }
    if (!enable && (GetFocus() == hwnd)) SetFocusWindow(nullptr);
    DispatchToWindow(rec, WM_ENABLE, enable, 0);
    return wasDisabled;
  });
}

// ---- modal owners ----

namespace {
struct ModalOwner {
  HWND modal;
  HWND owner;
};
std::vector<ModalOwner> g_modalOwners;  // UI thread; innermost last
}  // namespace

// Recorded only on the UI thread with both windows alive. Repeats become separate entries, and
// GiveBackModalOwner removes the newest match.
void SetModalOwner(HWND modal, HWND owner) {
  if (!IsUiThread() || !IsWindow(modal) || !IsWindow(owner)) return;
  g_modalOwners.push_back({modal, owner});
}

// Searches from the newest entry. std::next(it).base() turns the reverse iterator into one for the
// same element. A second call for the same modal window finds nothing and returns, so both hiding
// and destroying can call it.
void GiveBackModalOwner(HWND modal) {
  if (!IsUiThread()) return;
  auto it = std::find_if(g_modalOwners.rbegin(), g_modalOwners.rend(), [modal](const ModalOwner& m) { return m.modal == modal; });
  if (it == g_modalOwners.rend()) return;
  const HWND owner = it->owner;
  g_modalOwners.erase(std::next(it).base());
  EnableWindow(owner, TRUE);
  // An owner going away with its modal window takes no keyboard.
  WindowPtr rec = FindWindowRecord(owner);
  // Reactivation uses SetActiveWindow, which also brings the remembered focus back inside the
  // owner.
  if (rec && !rec->destroying && IsWindowVisible(owner)) SetActiveWindow(owner);
}

// ---- capture ----

HWND SetCapture(HWND hwnd) {
  // Returns the previous holder, and a dead window leaves the capture unchanged. The old holder
  // gets WM_CAPTURECHANGED with the new hwnd in lParam. The toolkit grab happens only for a
  // visible widget outside the offscreen platform, and setting the same window again just grabs
  // again.
  return OnUi([&]() -> HWND {
    HWND old = g_capture;
    if (!IsWindow(hwnd)) return old;
    g_capture = hwnd;
    if (old && old != hwnd) {
      if (QWidget* w = WidgetOf(old); w && CanRaiseAndGrab()) w->releaseMouse();
      DispatchToWindow(FindWindowRecord(old), WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    if (QWidget* w = WidgetOf(hwnd); w && w->isVisible() && CanRaiseAndGrab()) w->grabMouse();
    return old;
  });
}

void ReleaseCaptureOf(HWND hwnd) {
  // Only the current holder can release. g_capture is cleared before WM_CAPTURECHANGED, with
  // lParam 0, so the handler sees no capture.
  if (g_capture != hwnd) return;
  if (QWidget* w = WidgetOf(hwnd); w && CanRaiseAndGrab()) w->releaseMouse();
  g_capture = nullptr;
  DispatchToWindow(FindWindowRecord(hwnd), WM_CAPTURECHANGED, 0, 0);
}

BOOL ReleaseCapture() {
  return OnUi([&]() -> BOOL {
    // Succeeds whether or not anything held the capture.
    if (g_capture) ReleaseCaptureOf(g_capture);
    return TRUE;
  });
}

HWND GetCapture() { return IsWindow(g_capture) ? g_capture : nullptr; }

// ---- timers ----

namespace {
// Ids come from g_nextThreadTimer, starting at 1 and never reused. The timers are children of the
// application object.
std::map<UINT_PTR, QTimer*> g_threadTimers;  // timers without a window
UINT_PTR g_nextThreadTimer = 1;

QTimer* MakeTimer(QObject* owner, UINT elapseMs) {
  auto* timer = new QTimer(owner);
  timer->setTimerType(Qt::PreciseTimer);
  // Intervals under 10 ms are raised to 10, so SetTimer with 0 ticks every 10 ms; the precise
  // timer type keeps the period close to what was asked.
  timer->setInterval(static_cast<int>(std::max<UINT>(elapseMs, 10)));
  return timer;
}
}  // namespace

// Without a window, a procedure is required, the id argument is ignored and a fresh id is
// returned. With a window, an existing id keeps its timer and gets a new interval and callback; a
// new id gets a timer owned by the widget. The window form returns id, or 1 when id is 0.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  return OnUi([&]() -> UINT_PTR {
    if (!hwnd) {
      if (!proc) return 0;
      UINT_PTR threadId = g_nextThreadTimer++;
      QTimer* timer = MakeTimer(QApplication::instance(), elapseMs);
      QObject::connect(timer, &QTimer::timeout, [threadId, proc] {
        proc(nullptr, WM_TIMER, threadId, static_cast<DWORD>(QDateTime::currentMSecsSinceEpoch()));
      });
      g_threadTimers[threadId] = timer;
      timer->start();
      return threadId;
    }
    WindowPtr rec = FindWindowRecord(hwnd);
    if (!rec || !rec->widget) return 0;
    auto it = rec->timers.find(id);
    QTimer* timer = it != rec->timers.end() ? it->second : nullptr;
    if (timer) {
      // The old callback is cut before reconnecting, so a timer reset with the same id ticks only
      // once per period.
      QObject::disconnect(timer, nullptr, nullptr, nullptr);
      timer->setInterval(static_cast<int>(std::max<UINT>(elapseMs, 10)));
    } else {
      timer = MakeTimer(rec->widget, elapseMs);
      rec->timers[id] = timer;
    }
    QObject::connect(timer, &QTimer::timeout, [hwnd, id, proc] {
      if (!proc) {
        // Without a procedure the tick is WM_TIMER with lParam 0, through the message filter and
        // the window's procedure.
        FilterAndDispatch(hwnd, WM_TIMER, id, 0);
        return;
      }
      // A tick with a procedure is WM_TIMER carrying it as the message filter sees it; dispatching it
      // calls the procedure, and the window's own procedure never sees it.
      WindowPtr rec = FindWindowRecord(hwnd);
      // A dead window or a filter refusal drops the tick; the time passed is the low 32 bits of
      // milliseconds since the epoch.
      if (!rec || !rec->alive || !PassesMessageFilter(hwnd, WM_TIMER, id, reinterpret_cast<LPARAM>(proc))) return;
      proc(hwnd, WM_TIMER, id, static_cast<DWORD>(QDateTime::currentMSecsSinceEpoch()));
    });
    timer->start();
    return id == 0 ? 1 : id;
  });
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  // An unknown id gives FALSE; thread timers and window timers are looked up in separate tables.
  return OnUi([&]() -> BOOL {
    QTimer* timer = nullptr;
    if (!hwnd) {
      auto it = g_threadTimers.find(id);
      if (it == g_threadTimers.end()) return FALSE;
      timer = it->second;
      g_threadTimers.erase(it);
    } else {
      WindowPtr rec = FindWindowRecord(hwnd);
      if (!rec) return FALSE;
      auto it = rec->timers.find(id);
      if (it == rec->timers.end()) return FALSE;
      timer = it->second;
      rec->timers.erase(it);
    }
    timer->stop();
    QObject::disconnect(timer, nullptr, nullptr, nullptr);
    timer->deleteLater();  // KillTimer may run inside this timer's own tick
    return TRUE;
  });
}

// Called while a window is destroyed. Its timers are stopped and disconnected but not deleted
// here, since the widget owns them. Clearing the tracking flags keeps hover and leave notices from
// following.
void KillAllTimers(const WindowPtr& rec) {
  for (auto& [id, timer] : rec->timers) {
    timer->stop();
    QObject::disconnect(timer, nullptr, nullptr, nullptr);
  }
  rec->timers.clear();
  if (rec->hoverTimer) rec->hoverTimer->stop();
  rec->trackFlags = 0;
}

// ---- mouse tracking, cursor, keys ----

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track) {
  if (!track) return FALSE;
  return OnUi([&]() -> BOOL {
    WindowPtr rec = FindWindowRecord(track->hwndTrack);
    if (!rec || !rec->widget) return FALSE;
    // Cancelling clears only the kinds named, and the hover timer stops once hover is no longer
    // asked for.
    if (track->dwFlags & TME_CANCEL) {
      rec->trackFlags &= ~(track->dwFlags & (TME_HOVER | TME_LEAVE));
      if (!(rec->trackFlags & TME_HOVER) && rec->hoverTimer) rec->hoverTimer->stop();
      return TRUE;
    }
    HWND hwnd = rec->hwnd;
    rec->trackFlags |= track->dwFlags & (TME_HOVER | TME_LEAVE);
    if (track->dwFlags & TME_HOVER) {
      // HOVER_DEFAULT means 400 ms.
      rec->hoverTime = track->dwHoverTime == HOVER_DEFAULT ? 400 : track->dwHoverTime;
      // One single-shot hover timer per window, made on first request and restarted by each later
      // one. Its callback finds the record by handle again, so a destroyed window or a cancelled
      // request does nothing. The hover flag is cleared before posting, so each WM_MOUSEHOVER
      // needs a new request.
      if (!rec->hoverTimer) {
        rec->hoverTimer = new QTimer(rec->widget);
        rec->hoverTimer->setSingleShot(true);
        QObject::connect(rec->hoverTimer, &QTimer::timeout, [hwnd] {
          WindowPtr r = FindWindowRecord(hwnd);
          if (!r || !(r->trackFlags & TME_HOVER)) return;
          r->trackFlags &= ~TME_HOVER;
          QPoint p = r->widget->mapFromGlobal(QCursor::pos());
          PostMessageA(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(static_cast<short>(p.x()), static_cast<short>(p.y())));
        });
      }
      rec->hoverTimer->start(static_cast<int>(rec->hoverTime));
    }
    // When leave tracking is asked for while the cursor is already outside, WM_MOUSELEAVE is
    // posted at once and leave tracking ends; otherwise the flag stays set.
    bool inside = rec->mouseInside || rec->widget->rect().contains(rec->widget->mapFromGlobal(QCursor::pos()));
    if ((track->dwFlags & TME_LEAVE) && !inside) {
      rec->trackFlags &= ~TME_LEAVE;
      PostMessageA(hwnd, WM_MOUSELEAVE, 0, 0);
    }
    return TRUE;
  });
}

namespace {
// The last cursor position the UI thread saw, for other threads when the UI thread is busy.
std::atomic<int64_t> g_cursor{0};
// Both coordinates are packed into one atomic 64-bit value so they are read together: x in the
// high half, y in the low half. y goes through uint32_t so a negative y doesn't spill into x;
// (-10, 20) stores 0xFFFFFFF6 above 0x14.
void RememberCursor(QPoint p) { g_cursor = (static_cast<int64_t>(p.x()) << 32) | static_cast<uint32_t>(p.y()); }
POINT RememberedCursor() {
  int64_t v = g_cursor;
  // The shift gives x back with its sign, and the low half is read as int32_t to bring back a
  // negative y.
  return POINT{static_cast<LONG>(v >> 32), static_cast<LONG>(static_cast<int32_t>(v & 0xFFFFFFFF))};
}
}  // namespace

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  // The toolkit's cursor belongs to the UI thread. A watcher thread asks it briefly and otherwise
  // takes the last known position, so it never hangs on a busy or waiting UI thread.
  if (IsUiThread())
    RememberCursor(QCursor::pos());
  else if (IsUiReady())
    RunOnUiThreadFor([] { RememberCursor(QCursor::pos()); }, 200);
  *point = RememberedCursor();
  // Before any position has been seen, this reports (0, 0).
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  return OnUi([&]() -> BOOL {
    QCursor::setPos(x, y);
    // Stored too, so other threads see the new position at once.
    RememberCursor(QPoint(x, y));
    return TRUE;
  });
}

// Only the down bit 0x8000 is ever reported, never the toggle bit. For Shift, Ctrl and Alt
// (VK_MENU), either the toolkit's modifiers or the recorded state counts as down, and codes
// outside 0–255 read as up.
SHORT GetKeyState(int virtualKey) {
  bool down = false;
  if (virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU) {
    Qt::KeyboardModifiers mods = QGuiApplication::keyboardModifiers();
    Qt::KeyboardModifier want = virtualKey == VK_SHIFT ? Qt::ShiftModifier
                                : virtualKey == VK_CONTROL ? Qt::ControlModifier : Qt::AltModifier;
    down = (mods & want) || g_keyDown[virtualKey];
  } else if (virtualKey >= 0 && virtualKey < 256) {
    down = g_keyDown[virtualKey];
  }
  return down ? static_cast<SHORT>(0x8000) : 0;
}

// The asynchronous query gives the same answer as GetKeyState.
SHORT GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

BOOL SystemParametersInfoA(UINT action, UINT, PVOID value, UINT) {
  // Only SPI_GETWORKAREA is answered, with the primary screen's available geometry.
  if (action != SPI_GETWORKAREA || !value) return FALSE;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return FALSE;
  *static_cast<RECT*>(value) = ToRect(screen->availableGeometry());
  return TRUE;
}

int GetSystemMetrics(int index) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 0;
  // Only the primary screen's width and height are known; other indexes give 0.
  if (index == SM_CXSCREEN) return screen->geometry().width();
  if (index == SM_CYSCREEN) return screen->geometry().height();
  return 0;
}

// ---- shape and painting ----

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  return OnUi([&]() -> int {
    QWidget* w = WidgetOf(hwnd);
    if (!w) return 0;
    // A null or empty region removes the mask, so the whole window shows again; success returns 1.
    QRegion shape = region ? KrvRegionToQt(region) : QRegion();
    if (shape.isEmpty())
      w->clearMask();
    else
      w->setMask(shape);
    if (redraw) w->update();
    return 1;
  });
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL) {
  if (!IsWindow(hwnd)) return FALSE;
  // Reply callbacks invalidate from the network thread: the repaint is queued for the UI thread.
  std::optional<RECT> area;
  // The rectangle is copied, so the queued repaint doesn't depend on the caller's RECT. The erase
  // flag is ignored, and update() only schedules the repaint.
  if (rect) area = *rect;
  auto invalidate = [hwnd, area] {
    // Looked up again when it runs, so a window destroyed before the queued repaint is skipped.
    if (QWidget* w = WidgetOf(hwnd)) area ? w->update(ToQRect(*area)) : w->update();
  };
  if (IsUiThread())
    invalidate();
  else
    PostToUiThread(invalidate);
  return TRUE;
}

// Nothing is validated; it only reports whether the window exists.
BOOL ValidateRect(HWND hwnd, const RECT*) { return IsWindow(hwnd); }

BOOL UpdateWindow(HWND hwnd) {
  return OnUi([&]() -> BOOL {
    QWidget* w = WidgetOf(hwnd);
    if (!w) return FALSE;
    // Paints at once, but only for a visible widget.
    if (w->isVisible()) w->repaint();
    return TRUE;
  });
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
  // The region argument is ignored and the erase flag goes to InvalidateRect, which ignores it
  // too.
  if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, rect, flags & RDW_ERASE);
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return IsWindow(hwnd);
}

namespace {

// A device context outside WM_PAINT: it draws into an image of the client size that nothing shows.
struct ScratchDC {
  // Each scratch context owns its image, the painter drawing into it and the handle made for that
  // painter. g_scratch maps handles to these records and is used only on the UI thread, through
  // GetDC and ReleaseDC.
  QImage image;
  QPainter painter;
  HDC hdc = nullptr;
};
std::map<HDC, ScratchDC*> g_scratch;

HDC MakeScratchDC(QSize size) {
  auto* dc = new ScratchDC;
  // At least 1×1, so the painter has a device even for a 0×0 window; the image starts white.
  dc->image = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
  dc->image.fill(Qt::white);
  dc->painter.begin(&dc->image);
  dc->hdc = KrvCreatePainterDC(&dc->painter, &dc->image);
  if (!dc->hdc) {
    delete dc;
    return nullptr;
  }
  g_scratch[dc->hdc] = dc;
  return dc->hdc;
}

// Only handles made by MakeScratchDC are freed: the handle goes first, then the painter is ended
// and the record deleted.
bool FreeScratchDC(HDC hdc) {
  auto it = g_scratch.find(hdc);
  if (it == g_scratch.end()) return false;
  KrvDeletePainterDC(hdc);
  it->second->painter.end();
  delete it->second;
  g_scratch.erase(it);
  return true;
}

// BeginPaint puts this in rgbReserved[0] to mark a scratch context that EndPaint must release; a
// zeroed paint structure never carries it.
const BYTE kScratchMark = 0x5A;

}  // namespace

// A null window gets a screen-sized scratch image and an unknown one gets null. Each call makes a
// new context, which ReleaseDC must free.
HDC GetDC(HWND hwnd) {
  return OnUi([&]() -> HDC {
    if (!hwnd) {
      QScreen* screen = QGuiApplication::primaryScreen();
      return MakeScratchDC(screen ? screen->geometry().size() : QSize(1, 1));
    }
    QWidget* w = WidgetOf(hwnd);
    return w ? MakeScratchDC(w->size()) : nullptr;
  });
}

int ReleaseDC(HWND, HDC hdc) {
  // Returns 1 only for a context made by GetDC.
  return OnUi([&]() -> int { return FreeScratchDC(hdc) ? 1 : 0; });
}

// During a paint event the window's paint context and dirty rectangle are used. A pending erase
// sends WM_ERASEBKGND once, and fErase is TRUE only when that reply is 0; the default reply of 1
// gives FALSE.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
  if (!paint) return nullptr;
  *paint = PAINTSTRUCT{};
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec || !rec->widget) return nullptr;
  // The scratch path reports the whole client area as the area to paint.
  if (!rec->paintDC) {
    // Outside a paint event there is nothing on screen to draw into.
    paint->hdc = GetDC(hwnd);
    paint->rgbReserved[0] = kScratchMark;
    paint->rcPaint = RECT{0, 0, rec->widget->width(), rec->widget->height()};
    return paint->hdc;
  }
  paint->hdc = rec->paintDC;
  paint->rcPaint = ToRect(rec->paintRect);
  if (rec->eraseDue) {
    rec->eraseDue = false;
    paint->fErase = DispatchToWindow(rec, WM_ERASEBKGND, reinterpret_cast<WPARAM>(rec->paintDC), 0) ? FALSE : TRUE;
  }
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  // Only scratch contexts are released; a real paint context is left alone.
  if (paint && paint->rgbReserved[0] == kScratchMark) ReleaseDC(hwnd, paint->hdc);
  return TRUE;
}

// Renders the widget and its children into a pixmap and saves it as PNG; the path is read as
// UTF-8. An unknown window or a failed save gives FALSE.
BOOL CaptureWindowToPng(HWND hwnd, const char* path) {
  if (!path) return FALSE;
  return OnUi([&]() -> BOOL {
    QWidget* w = WidgetOf(hwnd);
    if (!w) return FALSE;
    QPixmap pixmap = w->grab();
    return pixmap.save(QString::fromUtf8(path), "PNG") ? TRUE : FALSE;
  });
}
