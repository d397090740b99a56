// Window classes, creation and destruction, relations, text and the default window procedure.
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/qt/QtWindowTable.h"
#include "platform/qt/QtWindowWidget.h"
#include "platform/win/Encoding.h"
#include "platform/win/ShellApi.h"
#include "platform/win/UiThread.h"

// Helpers used below for creation, destruction and focus; NoteWindowSize, NoteWindowMove,
// KillAllTimers and ReleaseCaptureOf are the ones defined in QtWindowOps.cpp, and
// CreateEditControl and CreateDatePickerControl are chosen by class key in CreateWindowExA.
void EndLoopsOfWindow(HWND hwnd);
void NoteWindowSize(const WindowPtr& rec, bool force);
void NoteWindowMove(const WindowPtr& rec);
void CreateEditControl(const WindowPtr& rec);
LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void CreateDatePickerControl(const WindowPtr& rec);
LRESULT DatePickerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void KillAllTimers(const WindowPtr& rec);
void ReleaseCaptureOf(HWND hwnd);

namespace {

// One registered window class. CreateWindowExA copies its name, style and procedure into each new
// WindowRecord; the background brush is only handed back by GetClassInfoExA.
struct ClassEntry {
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HBRUSH background = nullptr;
};

// Class names are matched without regard to ASCII case by lowering them, so "Edit", "EDIT" and
// "edit" all give the key "edit"; a null name gives the empty key.
std::string LowerName(LPCSTR name) {
  std::string s = name ? name : "";
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Procedure of the built-in "#32770" dialog class.
LRESULT DefDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A dialog closed from its frame cancels, as the dialog manager does.
  if (message == WM_CLOSE) {
    // The close request becomes a synchronous IDCANCEL command, and nothing is destroyed here,
    // unlike DefWindowProcA's WM_CLOSE. The dialog's own command handling decides whether the
    // window goes away.
    SendMessageA(hwnd, WM_COMMAND, IDCANCEL, 0);
    return 0;
  }
  // Every other message gets the ordinary default handling defined further down.
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The class registry is a function-local static built on first use with the three built-in
// classes. RegisterClassExA and UnregisterClassA change it, and the lookups below read it.
std::map<std::string, ClassEntry>& Classes() {
  static std::map<std::string, ClassEntry> classes = [] {
    std::map<std::string, ClassEntry> m;
    // Keys are lowercase, while the stored name keeps the case that GetClassNameA reports.
    m["#32770"] = ClassEntry{"#32770", CS_DBLCLKS | CS_SAVEBITS, DefDialogProc, nullptr};
    m["edit"] = ClassEntry{"Edit", CS_DBLCLKS, EditWindowProc, nullptr};
    m["sysdatetimepick32"] = ClassEntry{"SysDateTimePick32", CS_DBLCLKS, DatePickerWindowProc, nullptr};
    return m;
  }();
  return classes;
}

// The window that holds the keyboard in this layer, kept apart from the toolkit's focus. GetFocus
// checks it with IsWindow, so a handle left over from a destroyed window reads as null, and
// ForgetWindowState clears it when its window is destroyed.
HWND g_focus = nullptr;

// Maps Win32 styles to toolkit flags for top-level windows only; children always get Qt::Widget.
// WS_CAPTION is two bits (border and dialog frame), so the full-mask test needs both. For example,
// WS_CAPTION|WS_SYSMENU|WS_MINIMIZEBOX gives Window plus title, customize, system menu, close and
// minimize hints. CustomizeWindowHint makes only the listed buttons appear.
Qt::WindowFlags TopLevelFlags(DWORD style, DWORD exStyle) {
  Qt::WindowFlags flags = (exStyle & WS_EX_TOOLWINDOW) ? Qt::Tool : Qt::Window;
  if ((style & WS_CAPTION) == WS_CAPTION) {
    flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  } else {
    // Without the full caption there is no title bar, so a border-only style is frameless too.
    flags |= Qt::FramelessWindowHint;
  }
  if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
  // A window that never activates (an alert pop-up) takes no keyboard when clicked either: the keys
  // stay with the window the user types into.
  if (exStyle & WS_EX_NOACTIVATE) flags |= Qt::WindowDoesNotAcceptFocus;
  return flags;
}

// Linear scan of the whole record table, kept in AllWindowRecords order. GetWindow takes that
// order as sibling order and GetDlgItem as search order. With a null hwnd it returns every window
// that has no parent.
std::vector<WindowPtr> ChildrenOf(HWND hwnd) {
  std::vector<WindowPtr> children;
  for (const WindowPtr& r : AllWindowRecords())
    if (r->parent.load() == hwnd) children.push_back(r);
  return children;
}

// WM_DESTROY goes to the parent first and then down to each child, so a parent's handler still
// finds its children alive.
void SendDestroyDown(const WindowPtr& rec) {
  DispatchToWindow(rec, WM_DESTROY, 0, 0);
  for (const WindowPtr& child : ChildrenOf(rec->hwnd)) SendDestroyDown(child);
}

// The reverse pass finishes the children before the parent, so WM_NCDESTROY arrives child first.
// For each window it stops timers, drops focus and capture, sends WM_NCDESTROY, marks the record
// dead and removes it from the table.
void FinishDestroyUp(const WindowPtr& rec) {
  for (const WindowPtr& child : ChildrenOf(rec->hwnd)) FinishDestroyUp(child);
  KillAllTimers(rec);
  ForgetWindowState(rec->hwnd);
  // Sent while the record can still be found, so calls the procedure makes with its own hwnd
  // (reading user data, for one) still resolve.
  DispatchToWindow(rec, WM_NCDESTROY, 0, 0);
  rec->alive = false;
  rec->shown = false;
  // From here IsWindow(hwnd) is false. The record itself lives on as long as callers hold a
  // WindowPtr to it.
  RemoveWindowRecord(rec->hwnd);
  if (rec->widget) rec->widget->Detach();
  // Loops tied to this window end only after its record has left the table.
  EndLoopsOfWindow(rec->hwnd);
}

}  // namespace

// ---- table helpers ----

QWidget* WidgetOf(HWND hwnd) {
  // Null both for an unknown handle and once DestroyWindow has cleared the record's widget.
  WindowPtr rec = FindWindowRecord(hwnd);
  return rec ? rec->widget : nullptr;
}

// Walks up the toolkit parent chain to the nearest window widget. A toolkit child such as an
// edit's line editor therefore maps to the hwnd of the window that contains it; a null widget
// gives null.
HWND HwndOfWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (auto* k = dynamic_cast<const KrvWindowWidget*>(w)) return k->hwnd();
  return nullptr;
}

// Called while a window is destroyed. Focus is cleared without sending WM_KILLFOCUS, while
// releasing the capture does send WM_CAPTURECHANGED.
void ForgetWindowState(HWND hwnd) {
  if (g_focus == hwnd) g_focus = nullptr;
  ReleaseCaptureOf(hwnd);
}

// Moves this layer's keyboard focus. It records the new holder in its ancestors, sends
// WM_KILLFOCUS to the old holder and WM_SETFOCUS to the new one, then gives the toolkit focus.
// Either handler may move the focus again, which is checked after each message.
void SetFocusWindow(HWND hwnd) {
  HWND old = g_focus;
  if (old == hwnd) return;
  g_focus = hwnd;
  // The window and each ancestor up to its top-level record hwnd as lastFocus, so
  // RememberedFocusIn on any of them can bring it back. The walk stops at the first window without
  // a parent and never follows owners.
  for (WindowPtr at = FindWindowRecord(hwnd); at; at = FindWindowRecord(at->parent)) {
    at->lastFocus = hwnd;
    if (!at->parent.load()) break;
  }
  if (old) DispatchToWindow(FindWindowRecord(old), WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (g_focus != hwnd) return;  // the old window moved the focus elsewhere
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec) return;
  DispatchToWindow(rec, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  if (g_focus != hwnd) return;  // the window passed the keyboard on (to the field drawn focused)
  if (rec->widget) {
    // An edit window's keys must reach its embedded editor, so the editor takes the toolkit focus
    // rather than the outer widget.
    QWidget* target = rec->edit ? static_cast<QWidget*>(rec->edit) : rec->widget;
    target->setFocus(Qt::OtherFocusReason);
    // A hidden window is given focus without being activated.
    if (rec->widget->isVisible() && !rec->widget->isActiveWindow()) rec->widget->activateWindow();
  }
}

// Picks where the keyboard should go inside hwnd. It returns lastFocus only if that is a visible
// descendant whose chain of windows up to hwnd, hwnd itself excluded, is all enabled; otherwise it
// returns hwnd. Example: a dialog whose lastFocus is a list inside a disabled page gets the dialog
// itself.
HWND RememberedFocusIn(HWND hwnd) {
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec) return nullptr;
  HWND last = rec->lastFocus;
  if (!last || last == hwnd || !IsChild(hwnd, last) || !IsWindowVisible(last)) return hwnd;
  for (HWND at = last; at && at != hwnd; at = GetParent(at))
    if (!IsWindowEnabled(at)) return hwnd;
  return last;
}

// For a top-level window that holds the keyboard, itself or through a descendant, this names where
// the keys go in its owner once it leaves. It is null for a child, a window without focus, or a
// window whose owner is missing, hidden or disabled. It must run before hiding or destroying,
// because those change what GetFocus reports.
HWND OwnerHeirOfLeavingWindow(HWND hwnd) {
  WindowPtr rec = FindWindowRecord(hwnd);
  HWND focus = GetFocus();
  if (!rec || rec->parent.load() || !focus || (focus != hwnd && !IsChild(hwnd, focus))) return nullptr;
  HWND owner = rec->owner.load();
  if (!owner || !IsWindowVisible(owner) || !IsWindowEnabled(owner)) return nullptr;
  return RememberedFocusIn(owner);
}

// Finds the window in a modal loop over hwnd among its alive, shown, owned windows. A disabled
// owned window is itself blocked, so the search goes on inside it. Example: main window M owns
// dialog A, and A is disabled because it owns B in a modal loop; the call for M returns B.
HWND ModalWindowOver(HWND hwnd) {
  for (const WindowPtr& r : AllWindowRecords()) {
    if (r->owner.load() != hwnd || !r->alive || !r->shown) continue;
    if (!r->enabled) {
      if (HWND inner = ModalWindowOver(r->hwnd)) return inner;
    } else if (IsInModalLoop(r->hwnd)) {
      return r->hwnd;
    }
  }
  return nullptr;
}

// ---- classes ----

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  // Null structures, names or procedures are refused. A name already registered, in any case, also
  // returns 0.
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  std::string key = LowerName(wc->lpszClassName);
  auto& classes = Classes();
  if (classes.count(key)) return 0;
  classes[key] = ClassEntry{wc->lpszClassName, wc->style, wc->lpfnWndProc, wc->hbrBackground};
  // The atom is 0xC000 plus the registry size after insertion; with only the three built-ins
  // present, the first class registered gets 0xC004.
  return static_cast<ATOM>(0xC000 + classes.size());
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  std::string key = LowerName(className);
  // The built-in classes can't be removed; an unknown name also gives FALSE.
  if (key == "#32770" || key == "edit" || key == "sysdatetimepick32") return FALSE;
  return Classes().erase(key) ? TRUE : FALSE;
}

// lpszClassName points into the registry's own string, valid while the class stays registered.
// Fields other than these four are left as the caller set them.
BOOL GetClassInfoExA(HINSTANCE, LPCSTR className, WNDCLASSEXA* wc) {
  auto it = Classes().find(LowerName(className));
  if (it == Classes().end() || !wc) return FALSE;
  wc->style = it->second.style;
  wc->lpfnWndProc = it->second.proc;
  wc->hbrBackground = it->second.background;
  wc->lpszClassName = it->second.name.c_str();
  return TRUE;
}

// Copies at most size-1 bytes and always adds a terminator, returning the count without it.
// Example: size 4 with "Edit" writes "Edi" and returns 3.
int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec || !buffer || size <= 0) return 0;
  int n = std::min<int>(size - 1, static_cast<int>(rec->className.size()));
  std::memcpy(buffer, rec->className.data(), n);
  buffer[n] = 0;
  return n;
}

// ---- creation ----

namespace {
// One global hook, called with each new window's handle after its widget exists and before
// WM_NCCREATE.
WINDOWCREATEHOOK g_createHook = nullptr;
}

// Returns the previous hook, so a caller can chain to it or put it back.
WINDOWCREATEHOOK SetWindowCreateHook(WINDOWCREATEHOOK hook) {
  WINDOWCREATEHOOK old = g_createHook;
  g_createHook = hook;
  return old;
}

// A call from another thread runs the whole creation on the UI thread and returns its result. The
// order matters: the record first, so the handle exists, then the widget, any built-in control,
// the hook, WM_NCCREATE and WM_CREATE, the first size and move notices, and finally disabling and
// showing.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  if (!IsUiThread()) {
    HWND made = nullptr;
    RunOnUiThread([&] {
      made = CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, menuOrId, instance,
                             param);
    });
    return made;
  }
  auto cls = Classes().find(LowerName(className));
  if (cls == Classes().end()) return nullptr;
  const bool child = style & WS_CHILD;
  // A child needs a live parent; a top-level window with a dead parent simply gets no owner.
  if (child && !IsWindow(parent)) return nullptr;
  // CW_USEDEFAULT in x resets both x and y to 0, and in width both width and height, whatever y or
  // height held.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (width == CW_USEDEFAULT) width = height = 0;
  width = std::max(width, 0);
  height = std::max(height, 0);

  auto rec = std::make_shared<WindowRecord>();
  rec->className = cls->second.name;
  rec->classStyle = cls->second.style;
  rec->proc = cls->second.proc;
  // The window starts hidden; WS_VISIBLE is applied through ShowWindow only after WM_CREATE has
  // succeeded. Visibility is then kept in rec->shown, and GetWindowLongPtrA adds the bit back from
  // it.
  rec->style = style & ~WS_VISIBLE;
  rec->exStyle = exStyle;
  rec->text = windowName ? windowName : "";
  // For a child, menuOrId is the control id, cut to int; for a top-level window the id keeps its
  // default.
  if (child) {
    rec->parent = parent;
    rec->id = static_cast<int>(reinterpret_cast<intptr_t>(menuOrId));
  } else if (parent) {
    // A top-level window given a parent is owned by that parent's top-level window, never by a
    // child: a dialog created over a button is owned by the button's window.
    rec->owner = GetAncestor(parent, GA_ROOT);
  }
  // From here the handle can be found, so messages sent during creation reach the record.
  HWND hwnd = AddWindowRecord(rec);

  // An owned window takes its owner's widget as toolkit parent. Its window flags keep it a
  // separate window, and a null owner leaves it parentless.
  QWidget* parentWidget = child ? WidgetOf(parent) : WidgetOf(rec->owner);
  rec->widget = new KrvWindowWidget(hwnd, parentWidget, child ? Qt::Widget : TopLevelFlags(style, exStyle));
  rec->widget->setGeometry(x, y, width, height);
  // Only top-level windows show a title; the stored bytes pass through GbkToUtf8 before the
  // toolkit sees them.
  if (!child) rec->widget->setWindowTitle(QString::fromUtf8(GbkToUtf8(rec->text).c_str()));
  // Compared against the lowercase key, so any spelling of the class name gets the built-in
  // control.
  if (cls->first == "edit") CreateEditControl(rec);
  if (cls->first == "sysdatetimepick32") CreateDatePickerControl(rec);
  if (g_createHook) g_createHook(hwnd);

  // CREATESTRUCTA in field order: create param, instance, menu, parent, cy, cx, y, x, style, name,
  // class, exStyle. It carries the adjusted position and size and the caller's style, WS_VISIBLE
  // included.
  CREATESTRUCTA cs{param, instance, menuOrId, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                   className, exStyle};
  // A zero reply to WM_NCCREATE aborts: the window gets the full destroy sequence and null is
  // returned. DefWindowProcA replies TRUE.
  if (!DispatchToWindow(rec, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // Only -1 from WM_CREATE aborts; any other reply lets creation go on.
  if (DispatchToWindow(rec, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  // The procedure may have destroyed its own window while handling creation.
  if (!IsWindow(hwnd)) return nullptr;
  // Forced so the first WM_SIZE goes out even when the size equals the last one noted. WM_MOVE
  // follows only if the position differs from the noted one.
  NoteWindowSize(rec, true);
  NoteWindowMove(rec);
  // WS_DISABLED goes through EnableWindow, so the widget, owned windows and WM_ENABLE follow it.
  if (style & WS_DISABLED) EnableWindow(hwnd, FALSE);
  // WS_MAXIMIZE shows the window maximized even without WS_VISIBLE, and it takes precedence over a
  // plain show.
  if (style & WS_MAXIMIZE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  else if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

// Runs on the UI thread. The destroying flag makes a second call for the same window, from a
// handler or from the owned-window pass, return FALSE instead of tearing it down twice.
BOOL DestroyWindow(HWND hwnd) {
  if (!IsUiThread()) {
    BOOL ok = FALSE;
    RunOnUiThread([&] { ok = DestroyWindow(hwnd); });
    return ok;
  }
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec || rec->destroying) return FALSE;
  rec->destroying = true;
  // Windows owned by this one are destroyed completely before this window gets any message.
  for (const WindowPtr& r : AllWindowRecords())
    if (r->owner.load() == hwnd) DestroyWindow(r->hwnd);
  // A modal window's owner comes back first, so that a click on it the moment this one has gone is
  // its own; a pop-up closed (a menu after its choice) hands the keys back as a hidden one does.
  GiveBackModalOwner(hwnd);
  // Worked out before hiding, while GetFocus still points into this window; ForgetWindowState
  // clears it later.
  HWND ownerHeir = OwnerHeirOfLeavingWindow(hwnd);
  // The window is hidden and marked not shown before WM_DESTROY, so handlers see IsWindowVisible
  // as FALSE.
  if (rec->widget) rec->widget->hide();
  rec->shown = false;
  SendDestroyDown(rec);
  FinishDestroyUp(rec);
  if (rec->widget) {
    rec->widget->deleteLater();  // the widget may be inside its own event handler now
    rec->widget = nullptr;
  }
  // The owner's window gets the keys only if nothing has taken the focus meanwhile, such as the
  // modal owner's reactivation.
  if (ownerHeir && IsWindow(ownerHeir) && !GetFocus()) SetFocusWindow(ownerHeir);
  return TRUE;
}

// ---- state queries (any thread) ----

BOOL IsWindow(HWND hwnd) { return FindWindowRecord(hwnd) ? TRUE : FALSE; }

// Every window from hwnd up to its top-level window must be shown; owners play no part. An unknown
// handle, or a parent link to a removed window, gives FALSE.
BOOL IsWindowVisible(HWND hwnd) {
  for (WindowPtr rec = FindWindowRecord(hwnd); rec; rec = FindWindowRecord(rec->parent)) {
    if (!rec->shown) return FALSE;
    if (!rec->parent.load()) return TRUE;
  }
  return FALSE;
}

// Reads only this window's own flag, so a child of a disabled parent still reports enabled.
BOOL IsWindowEnabled(HWND hwnd) {
  WindowPtr rec = FindWindowRecord(hwnd);
  return rec && rec->enabled ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  WindowPtr rec = FindWindowRecord(hwnd);
  return rec && rec->iconic ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  WindowPtr rec = FindWindowRecord(hwnd);
  return rec && rec->zoomed ? TRUE : FALSE;
}

// True for any descendant reached through parents, never through owners. IsChild(x, x) and a null
// parent give FALSE.
BOOL IsChild(HWND parent, HWND hwnd) {
  for (WindowPtr rec = FindWindowRecord(hwnd); rec && rec->parent.load(); rec = FindWindowRecord(rec->parent))
    if (rec->parent.load() == parent) return TRUE;
  return FALSE;
}

// ---- relations ----

HWND GetParent(HWND hwnd) {
  // Children report their parent, and top-level windows their owner.
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec) return nullptr;
  return rec->parent.load() ? rec->parent.load() : rec->owner.load();
}

// Runs on the UI thread. It refuses a dead new parent and self-parenting, and returns the previous
// parent, which is null both on failure and for a window that was top-level.
HWND SetParent(HWND hwnd, HWND newParent) {
  if (!IsUiThread()) {
    HWND old = nullptr;
    RunOnUiThread([&] { old = SetParent(hwnd, newParent); });
    return old;
  }
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec || (newParent && !IsWindow(newParent)) || hwnd == newParent) return nullptr;
  HWND old = rec->parent.load();
  // Visibility and geometry are read before reparenting because QWidget::setParent hides the
  // widget; the geometry is then kept as numbers in the new parent's coordinates.
  bool visible = rec->widget->isVisibleTo(rec->widget->parentWidget());
  QRect geometry = rec->widget->geometry();
  if (newParent) {
    rec->parent = newParent;
    rec->widget->setParent(WidgetOf(newParent), Qt::Widget);
  } else {
    rec->parent = nullptr;
    // A window detached to top level gets window flags from its stored styles, and its owner is
    // unchanged.
    rec->widget->setParent(nullptr, TopLevelFlags(rec->style, rec->exStyle));
  }
  rec->widget->setGeometry(geometry);
  if (visible) rec->widget->show();
  return old;
}

// GW_OWNER and GW_CHILD work for any window. The sibling relations only work for children, in
// table order, so a top-level window has no siblings here, and relations not listed give null.
HWND GetWindow(HWND hwnd, UINT relation) {
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec) return nullptr;
  if (relation == GW_OWNER) return rec->owner;
  if (relation == GW_CHILD) {
    auto children = ChildrenOf(hwnd);
    return children.empty() ? nullptr : children.front()->hwnd;
  }
  auto siblings = ChildrenOf(rec->parent);
  if (!rec->parent.load()) return nullptr;
  auto it = std::find(siblings.begin(), siblings.end(), rec);
  switch (relation) {
    case GW_HWNDFIRST: return siblings.front()->hwnd;
    case GW_HWNDLAST: return siblings.back()->hwnd;
    // Example: with children [A, B, C], B's next is C and its previous is A, while C's next is
    // null.
    case GW_HWNDNEXT: return (it + 1) != siblings.end() ? (*(it + 1))->hwnd : nullptr;
    case GW_HWNDPREV: return it != siblings.begin() ? (*(it - 1))->hwnd : nullptr;
    default: return nullptr;
  }
}

// GA_PARENT gives only a real parent, null for a top-level window, unlike GetParent. GA_ROOT
// climbs parents, GA_ROOTOWNER goes on through owners from there, and any other flag acts as
// GA_ROOT.
HWND GetAncestor(HWND hwnd, UINT flags) {
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec) return nullptr;
  if (flags == GA_PARENT) return rec->parent;
  while (rec->parent.load()) rec = FindWindowRecord(rec->parent);
  if (flags == GA_ROOTOWNER)
    while (rec->owner.load()) rec = FindWindowRecord(rec->owner);
  return rec ? rec->hwnd : nullptr;
}

// Null stands for the screen: GetDC(nullptr) gives a screen-sized context, and MapWindowPoints
// takes null as screen coordinates.
HWND GetDesktopWindow() { return nullptr; }

HWND GetDlgItem(HWND dialog, int id) {
  // Only direct children are searched; when ids repeat, the first in table order wins.
  for (const WindowPtr& child : ChildrenOf(dialog))
    if (child->id == id) return child->hwnd;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  WindowPtr rec = FindWindowRecord(hwnd);
  // 0 for an unknown window; a top-level window keeps its default id.
  return rec ? rec->id : 0;
}

// ---- focus, capture, activation ----

HWND SetFocus(HWND hwnd) {
  if (!IsUiThread()) {
    HWND old = nullptr;
    RunOnUiThread([&] { old = SetFocus(hwnd); });
    return old;
  }
  // A dead non-null handle changes nothing and returns null; null takes the focus from every
  // window.
  if (hwnd && !IsWindow(hwnd)) return nullptr;
  HWND old = g_focus;
  SetFocusWindow(hwnd);
  return old;
}

// A focus holder that has since been destroyed reads as null.
HWND GetFocus() { return IsWindow(g_focus) ? g_focus : nullptr; }

HWND RestoreFocusWithin(HWND hwnd) {
  if (!IsUiThread()) {
    HWND given = nullptr;
    RunOnUiThread([&] { given = RestoreFocusWithin(hwnd); });
    return given;
  }
  // Hidden or disabled windows are refused with null. Otherwise the remembered descendant, or the
  // window itself, gets the keys and is returned.
  if (!IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return nullptr;
  HWND heir = RememberedFocusIn(hwnd);
  SetFocusWindow(heir);
  return heir;
}

HWND RestoreFocusWithinUnlessElsewhere(HWND container, HWND page) {
  if (!IsUiThread()) {
    HWND given = nullptr;
    RunOnUiThread([&] { given = RestoreFocusWithinUnlessElsewhere(container, page); });
    return given;
  }
  HWND focus = GetFocus();
  // Leaves the keys alone when they are held outside container. Example: with focus in a field of
  // another top-level window, nothing moves and null is returned; with focus nowhere or inside
  // container, the page gets it back.
  if (!page || (focus && focus != container && !IsChild(container, focus))) return nullptr;
  return RestoreFocusWithin(page);
}

// Maps the toolkit's active window back to its hwnd; null when none of the application's windows
// is active.
HWND GetActiveWindow() { return HwndOfWidget(QApplication::activeWindow()); }

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  HWND root = GetAncestor(hwnd, GA_ROOT);
  if (QWidget* w = WidgetOf(root)) w->activateWindow();
  // The toolkit activates the window later; the keyboard goes back inside it now, as the activation's
  // WM_ACTIVATE would give it, so that the keys typed next are the window's.
  HWND focus = GetFocus();
  // Only on the UI thread, and only when the root is visible, enabled and doesn't already hold the
  // keys.
  if (IsUiThread() && root && IsWindowVisible(root) && IsWindowEnabled(root) && focus != root && !IsChild(root, focus))
    SetFocusWindow(RememberedFocusIn(root));
  return old;
}

// Raises and activates the top-level window containing hwnd; FALSE when it has no widget.
BOOL SetForegroundWindow(HWND hwnd) {
  QWidget* w = WidgetOf(GetAncestor(hwnd, GA_ROOT));
  if (!w) return FALSE;
  BringWindowToTop(hwnd);
  w->activateWindow();
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

BOOL BringWindowToTop(HWND hwnd) {
  QWidget* w = WidgetOf(hwnd);
  if (!w) return FALSE;
  // Under the offscreen platform raising is skipped, but the call still succeeds.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
  return TRUE;
}

// Returns whether the window was active before the call. The alert lasts uCount times dwTimeout
// milliseconds, for example 3 × 500 = 1500, and with 0 QApplication::alert keeps going until the
// window is activated. FLASHW_STOP sends no alert.
BOOL FlashWindowEx(const FLASHWINFO* info) {
  if (!info) return FALSE;
  QWidget* w = WidgetOf(GetAncestor(info->hwnd, GA_ROOT));
  if (!w) return FALSE;
  bool active = w->isActiveWindow();
  if (info->dwFlags != FLASHW_STOP) {
    int ms = info->uCount && info->dwTimeout ? static_cast<int>(info->uCount * info->dwTimeout) : 0;
    QApplication::alert(w, ms);
  }
  return active ? TRUE : FALSE;
}

BOOL FlashWindow(HWND hwnd, BOOL invert) {
  // invert TRUE becomes FLASHW_ALL with timeout 0, so the alert runs until activation; FALSE
  // becomes FLASHW_STOP, which only reports the active state.
  FLASHWINFO info{sizeof(FLASHWINFO), hwnd, invert ? static_cast<DWORD>(FLASHW_ALL) : static_cast<DWORD>(FLASHW_STOP), 1, 0};
  return FlashWindowEx(&info);
}

// ---- text and long values ----

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) return FALSE;
  // The text goes through WM_SETTEXT so the window's procedure can act on it; a null text is sent
  // as "".
  return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // The buffer is emptied first, so a dead window leaves the caller an empty string.
  buffer[0] = 0;
  if (!IsWindow(hwnd)) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Unknown windows and unknown indexes both give 0.
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(rec->proc);
    case GWLP_USERDATA: return rec->userData;
    case GWLP_ID: return rec->id;
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    case GWL_STYLE: {
      // The style is rebuilt from the stored bits plus the live shown and enabled state, which are
      // kept apart. Example: stored WS_CHILD on a shown, enabled window reads WS_CHILD|WS_VISIBLE.
      DWORD style = rec->style;
      if (rec->shown) style |= WS_VISIBLE;
      if (!rec->enabled) style |= WS_DISABLED;
      return static_cast<LONG_PTR>(style);
    }
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(rec->exStyle.load());
    default: return 0;
  }
}

// Called when a new style is set on a window with an embedded editor.
void ApplyEditStyle(const WindowPtr& rec);

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec) return 0;
  // The old value comes from the getter, so for GWL_STYLE it includes the live visible and
  // disabled bits.
  LONG_PTR old = GetWindowLongPtrA(hwnd, index);
  switch (index) {
    case GWLP_WNDPROC: rec->proc = reinterpret_cast<WNDPROC>(value); break;
    case GWLP_USERDATA: rec->userData = value; break;
    case GWLP_ID: rec->id = static_cast<int>(value); break;
    case GWL_STYLE:
      // WS_VISIBLE and WS_DISABLED in the new value are dropped: showing and enabling go only
      // through ShowWindow and EnableWindow.
      rec->style = static_cast<DWORD>(value) & ~(WS_VISIBLE | WS_DISABLED);
      if (rec->edit) ApplyEditStyle(rec);
      break;
    // The extended style is only stored here; the toolkit flags follow it the next time
    // TopLevelFlags runs, when SetParent detaches a window.
    case GWL_EXSTYLE: rec->exStyle = static_cast<DWORD>(value); break;
    default: return 0;
  }
  return old;
}

// ---- procedures ----

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null procedure gives 0.
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

namespace {

// Writes at most size-1 bytes plus a terminator and returns the count without it. Example: size 1
// writes only the terminator and returns 0.
int CopyText(const std::string& text, WPARAM size, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  int n = std::min<int>(static_cast<int>(size) - 1, static_cast<int>(text.size()));
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  return n;
}

// Both icons go to the toolkit's one window icon, which picks the size it needs.
LRESULT SetWindowIcon(const WindowPtr& rec, WPARAM which, HICON icon) {
  // Any value other than ICON_BIG goes to the small slot.
  const int slot = which == ICON_BIG ? ICON_BIG : ICON_SMALL;
  HICON old = rec->icons[slot];
  rec->icons[slot] = icon;
  if (rec->widget && rec->widget->isWindow()) {
    QIcon windowIcon;
    // Both slots are rebuilt into one QIcon each time, and icons whose bytes can't be read or
    // decoded are left out. Child windows keep their icons, but nothing shows them.
    for (HICON each : rec->icons) {
      const void* data = nullptr;
      size_t size = 0;
      QPixmap pixmap;
      if (each && GetIconBytes(each, &data, &size) &&
          pixmap.loadFromData(static_cast<const uchar*>(data), static_cast<uint>(size)))
        windowIcon.addPixmap(pixmap);
    }
    rec->widget->setWindowIcon(windowIcon);
  }
  return reinterpret_cast<LRESULT>(old);
}

// Turns a hit-test code into a system move for the caption or a resize on the matching edges;
// corners set two edges, so HTTOPLEFT resizes left and top. It acts on the top-level window
// containing the widget, so HTCAPTION on a child drags its whole window. Other codes, such as
// HTCLIENT, do nothing.
void StartSystemMoveOrSize(const WindowPtr& rec, LRESULT hit) {
  QWidget* top = rec->widget ? rec->widget->window() : nullptr;
  QWindow* window = top ? top->windowHandle() : nullptr;
  if (!window) return;
  if (hit == HTCAPTION) {
    window->startSystemMove();
    return;
  }
  Qt::Edges edges;
  if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) edges |= Qt::LeftEdge;
  if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) edges |= Qt::RightEdge;
  if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) edges |= Qt::TopEdge;
  if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) edges |= Qt::BottomEdge;
  if (edges) window->startSystemResize(edges);
}

}  // namespace

// Default handling for messages a procedure passes on; an unknown window and any message not
// listed give 0.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec) return 0;
  switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETTEXT: {
      // The text is stored as raw bytes and only a top-level window's title is updated;
      // WM_GETTEXTLENGTH then counts bytes.
      rec->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (rec->widget && rec->widget->isWindow())
        rec->widget->setWindowTitle(QString::fromUtf8(GbkToUtf8(rec->text).c_str()));
      return TRUE;
    }
    case WM_GETTEXT: return CopyText(rec->text, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(rec->text.size());
    case WM_SETICON: return SetWindowIcon(rec, wParam, reinterpret_cast<HICON>(lParam));
    case WM_GETICON: return reinterpret_cast<LRESULT>(rec->icons[wParam == ICON_BIG ? ICON_BIG : ICON_SMALL]);
    // Everything counts as client area, so only a procedure that returns other hit codes can make
    // WM_NCLBUTTONDOWN move or size a window.
    case WM_NCHITTEST: return HTCLIENT;
    // Claims the background is erased, so BeginPaint reports fErase as FALSE.
    case WM_ERASEBKGND: return 1;
    case WM_ACTIVATE:
      // The keyboard goes back to the window inside that had it when the window lost it (the page
      // and the list that had it before a dialog over them); a disabled window takes none.
      if (LOWORD(wParam) && rec->enabled && !(GetFocus() == hwnd || IsChild(hwnd, GetFocus())))
        SetFocusWindow(RememberedFocusIn(hwnd));
      return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_MOUSEWHEEL:
      // The wheel is handed up through the parents until a procedure handles it; a top-level
      // window drops it.
      if (rec->parent.load()) return SendMessageA(rec->parent, message, wParam, lParam);
      return 0;
    case WM_NCLBUTTONDOWN:
      StartSystemMoveOrSize(rec, static_cast<LRESULT>(wParam));
      return 0;
    case WM_NCLBUTTONDBLCLK:
      // A double-click on the caption toggles maximized only when the style offers a maximize box.
      if (wParam == HTCAPTION && (rec->style & WS_MAXIMIZEBOX)) ShowWindow(hwnd, IsZoomed(hwnd) ? SW_RESTORE : SW_MAXIMIZE);
      return 0;
    case WM_IME_COMPOSITION:
      // Unhandled result text arrives as characters, the two bytes of a Chinese character one by one.
      if (lParam & GCS_RESULTSTR)
        for (unsigned char c : rec->imeResult) PostMessageA(hwnd, WM_CHAR, c, 1);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved by the system and masked off.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam, the context code, is set while Alt is down, so Alt+F4 becomes SC_CLOSE,
      // then WM_CLOSE, and by default DestroyWindow.
      if (wParam == VK_F4 && (lParam & (1 << 29))) SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    default: return 0;
  }
}

// ---- input method ----

HIMC ImmGetContext(HWND hwnd) { return IsWindow(hwnd) ? reinterpret_cast<HIMC>(hwnd) : nullptr; }

LONG ImmGetCompositionStringA(HIMC context, DWORD index, LPVOID buffer, DWORD bufferBytes) {
  // The context handle is the window handle itself, and only the result string is served.
  WindowPtr rec = FindWindowRecord(reinterpret_cast<HWND>(context));
  if (!rec || index != GCS_RESULTSTR) return 0;
  const std::string& text = rec->imeResult;
  // With no buffer, the byte length is returned for sizing. Otherwise up to bufferBytes bytes are
  // copied with no terminator: a 5-byte result into a 3-byte buffer copies and returns 3.
  if (!buffer || bufferBytes == 0) return static_cast<LONG>(text.size());
  DWORD n = std::min<DWORD>(bufferBytes, static_cast<DWORD>(text.size()));
  std::memcpy(buffer, text.data(), n);
  return static_cast<LONG>(n);
}

BOOL ImmReleaseContext(HWND, HIMC) { return TRUE; }

// ---- message box ----

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  // Always runs on the UI thread as a modal QMessageBox parented to the owner's widget. Bits 0xF0
  // of type pick the icon and bits 0x0F the buttons; button sets not listed show only OK.
  int answer = IDCANCEL;
  RunOnUiThread([&] {
    QMessageBox box(WidgetOf(owner));
    box.setWindowTitle(QString::fromUtf8(GbkToUtf8(caption ? caption : "").c_str()));
    box.setText(QString::fromUtf8(GbkToUtf8(text ? text : "").c_str()));
    switch (type & 0xF0) {
      case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
      case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
      case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
      case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
      default: break;
    }
    struct Choice { QMessageBox::StandardButton button; int id; };
    std::vector<Choice> choices;
    switch (type & 0x0F) {
      case MB_OKCANCEL: choices = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
      case MB_YESNOCANCEL: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}; break;
      case MB_YESNO: choices = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
      default: choices = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& c : choices) buttons |= c.button;
    box.setStandardButtons(buttons);
    int pressed = box.exec();
    // When the box closes without one of the choices, the answer is IDOK for a plain OK box and
    // IDCANCEL otherwise.
    answer = (type & 0x0F) == MB_OK ? IDOK : IDCANCEL;
    for (const Choice& c : choices)
      if (pressed == c.button) answer = c.id;
  });
  return answer;
}
