#pragma once
// The window table of the Qt backend: one record per HWND. The table itself is guarded by a mutex so
// that IsWindow, IsWindowVisible, PostMessage and the other any-thread calls can read it; everything
// else in a record is touched on the UI thread only.
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/win/WinUser.h"

class QApplication;
class QFont;
class QTimer;
class QLineEdit;
class KrvWindowWidget;

struct WindowRecord {
  HWND hwnd = nullptr;
  std::string className;
  UINT classStyle = 0;
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  std::atomic<DWORD> style{0};
  std::atomic<DWORD> exStyle{0};
  int id = 0;
  std::atomic<HWND> parent{nullptr};  // WS_CHILD windows
  std::atomic<HWND> owner{nullptr};   // top-level windows
  std::string text;                   // GBK
  KrvWindowWidget* widget = nullptr;  // owned by the toolkit's parent chain or deleted on destroy
  QLineEdit* edit = nullptr;          // "EDIT" windows

  std::atomic<bool> shown{false};
  std::atomic<bool> enabled{true};
  std::atomic<bool> iconic{false};
  std::atomic<bool> zoomed{false};
  std::atomic<bool> alive{true};
  bool destroying = false;
  // The window at or inside this one that last had the keyboard (UI thread only): where the keyboard
  // goes back to when a modal loop over it ends, a pop-up over it hides or it is shown again.
  HWND lastFocus = nullptr;
  QSize sentSize{-1, -1};  // the size and place that WM_SIZE and WM_MOVE last reported
  QPoint sentPos{-1000000, -1000000};

  std::map<UINT_PTR, QTimer*> timers;

  // The paint in progress: BeginPaint hands out this DC.
  HDC paintDC = nullptr;
  QRect paintRect;
  bool eraseDue = false;

  // TrackMouseEvent.
  DWORD trackFlags = 0;
  DWORD hoverTime = 400;
  QTimer* hoverTimer = nullptr;
  bool mouseInside = false;

  HICON icons[2] = {nullptr, nullptr};  // WM_SETICON: ICON_SMALL, ICON_BIG

  std::string imeResult;   // GBK result of the last composition
  bool passToToolkit = false;  // set by the built-in EDIT procedure: let the toolkit have the input
  int formatTop = 0;           // EM_SETRECTNP top margin of an EDIT window
};

using WindowPtr = std::shared_ptr<WindowRecord>;

// Table access (any thread).
WindowPtr FindWindowRecord(HWND hwnd);
HWND AddWindowRecord(const WindowPtr& record);
void RemoveWindowRecord(HWND hwnd);
std::vector<WindowPtr> AllWindowRecords();

// UI-thread helpers shared by the backend's files.
LRESULT DispatchToWindow(const WindowPtr& rec, UINT message, WPARAM wParam, LPARAM lParam);
// Whether a queued message goes on past the message filter (false: the filter ate it).
bool PassesMessageFilter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Passes a queued message through the message filter, then to the window. false: the filter ate it
// (or the window is gone).
bool FilterAndDispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);
void SetFocusWindow(HWND hwnd);
// Answers the requests for the keyboard (posted WM_SETFOCUS) still waiting in the queue, as handling
// them in order would: the keyboard goes to the last of them that may take it. That window, or null
// when nothing moved.
HWND GrantPendingFocusRequest();
// The window inside hwnd that last had the keyboard, while it is still shown and enabled; else hwnd.
HWND RememberedFocusIn(HWND hwnd);
// Where the keyboard goes when the top-level window hwnd leaves the screen (hidden or destroyed) while
// it or a window inside it has it: the window inside its owner that had it before, when the owner can
// take it; null otherwise (a modal window's owner is still disabled and gets it when the loop ends).
HWND OwnerHeirOfLeavingWindow(HWND hwnd);
// The modal window that runs over a disabled top-level window (through the windows it owns, the
// innermost one); null when none does.
HWND ModalWindowOver(HWND hwnd);
void ForgetWindowState(HWND hwnd);  // focus, capture, modal loops of a destroyed window
QWidget* WidgetOf(HWND hwnd);
// An owned window's widget is a Qt child of its owner's, and Qt hands a widget's disabled state down to
// every widget below it. A window's enabled state is its own: after the owner's state changes, each
// window it owns is given back its own (so a modal window stays usable while its owner is disabled).
void KeepOwnedWindowsOwnState(HWND owner);
// Keys that reach a disabled window (typed while a modal window was opening) go on to the window
// with the focus. Installed once by InitUi.
void InstallKeyRedirect(QApplication* app);
// The Qt font of a GDI font (for WM_SETFONT of the built-in edit); false when the GDI layer has none.
bool KrvFontToQt(HFONT font, QFont* out);
HWND HwndOfWidget(const QWidget* widget);
