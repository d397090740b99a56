#pragma once
// The window functions of the program, with Windows' names, signatures and results. Every window is
// backed by a widget of the UI toolkit (platform/qt) and belongs to the UI thread; the functions that
// other threads may call are marked. Handles are never reused, so a stale handle is simply not a
// window any more (IsWindow FALSE) and every function refuses it.
#include "platform/win/WinMessages.h"
#include "platform/win/WinTypes.h"

// Handle types shared with the GDI layer (platform/gdi/GdiTypes.h declares the same ones).
struct HDC__;
struct HBRUSH__;
struct HFONT__;
struct HBITMAP__;
struct HRGN__;
typedef HDC__* HDC;
typedef HBRUSH__* HBRUSH;
typedef HFONT__* HFONT;
typedef HBITMAP__* HBITMAP;
typedef HRGN__* HRGN;
struct HMENU__;
struct HICON__;
struct HIMC__;
typedef HMENU__* HMENU;
typedef HICON__* HICON;
typedef HICON HCURSOR;
typedef HIMC__* HIMC;
typedef unsigned short ATOM;
typedef short SHORT;
typedef void* PVOID;

typedef LRESULT (*WNDPROC)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
typedef void (*TIMERPROC)(HWND hwnd, UINT message, UINT_PTR idEvent, DWORD time);

struct WNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};
typedef WNDCLASSEXA WNDCLASSEX;

struct CREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};
typedef CREATESTRUCTA CREATESTRUCT;
typedef CREATESTRUCTA* LPCREATESTRUCT;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
typedef MSG* LPMSG;

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
typedef TRACKMOUSEEVENT* LPTRACKMOUSEEVENT;

struct FLASHWINFO {
  UINT cbSize;
  HWND hwnd;
  DWORD dwFlags;
  UINT uCount;
  DWORD dwTimeout;
};

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};

#define MAKEINTRESOURCEA(i) ((LPCSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEA
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)

// Window classes. A class registered twice keeps its first registration (and answers 0 the second
// time, as Windows does). Built in: "EDIT" (a single-line text edit) and "#32770" (dialogs).
ATOM RegisterClassExA(const WNDCLASSEXA* wc);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, WNDCLASSEXA* wc);
int GetClassNameA(HWND hwnd, LPSTR buffer, int size);

// Creation and destruction. Sends WM_NCCREATE and WM_CREATE (lParam: the CREATESTRUCTA), then WM_SIZE
// and WM_MOVE; a FALSE from WM_NCCREATE or -1 from WM_CREATE destroys the window and gives NULL.
// WS_CHILD windows live inside their parent; other windows are top-level, above their owner.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
// Destroys owned windows and children too: WM_DESTROY parent first, WM_NCDESTROY children first.
// From another thread the call is carried to the UI thread.
BOOL DestroyWindow(HWND hwnd);

// Called for every new window right after its handle exists and before WM_NCCREATE (MFC attaches its
// window objects here). One hook for the process; the result is the previous one.
typedef void (*WINDOWCREATEHOOK)(HWND hwnd);
WINDOWCREATEHOOK SetWindowCreateHook(WINDOWCREATEHOOK hook);

// Any thread.
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);  // the window and all its parents are shown
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);

BOOL ShowWindow(HWND hwnd, int command);  // result: whether it was visible before
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen coordinates
BOOL GetClientRect(HWND hwnd, LPRECT rect);  // (0, 0, width, height)
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
HWND WindowFromPoint(POINT screenPoint);
BOOL CenterWindowOver(HWND hwnd, HWND reference);  // MFC's CWnd::CenterWindow rule; NULL: the work area

// Relations. GetParent gives the parent of a child window and the owner of a top-level one.
HWND GetParent(HWND hwnd);
HWND SetParent(HWND hwnd, HWND newParent);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetAncestor(HWND hwnd, UINT flags);
HWND GetDesktopWindow();
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);

// State.
BOOL EnableWindow(HWND hwnd, BOOL enable);  // result: whether it was disabled before
HWND SetFocus(HWND hwnd);                  // sends WM_KILLFOCUS to the old, WM_SETFOCUS to the new
HWND GetFocus();
// The keyboard back into hwnd: to the window inside it that had it last, while that one is shown and
// enabled, or else to hwnd. For a page shown again in place of another one. Result: the window given it.
HWND RestoreFocusWithin(HWND hwnd);
// RestoreFocusWithin(page) for a page that container shows again (Esc back to it), unless the keyboard
// is in another window by now: only when it is in container, inside it, or nowhere. Result: the window
// given it, or null.
HWND RestoreFocusWithinUnlessElsewhere(HWND container, HWND page);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL BringWindowToTop(HWND hwnd);
BOOL FlashWindowEx(const FLASHWINFO* info);
BOOL FlashWindow(HWND hwnd, BOOL invert);

// Window text is GBK in the program.
BOOL SetWindowTextA(HWND hwnd, LPCSTR text);
int GetWindowTextA(HWND hwnd, LPSTR buffer, int size);
int GetWindowTextLengthA(HWND hwnd);

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index);
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value);  // result: the previous value

// The window's shape (round corners). The region is copied; the caller keeps its handle and may delete
// it. A null region removes the shape.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw);

// Whole-window opacity (LWA_ALPHA: alpha 0..255). A colour key (LWA_COLORKEY) is not supported.
#define LWA_COLORKEY 0x00000001
#define LWA_ALPHA 0x00000002
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);

// Painting. BeginPaint hands out the device context of the paint in progress (WM_PAINT only).
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A device context of the client area outside WM_PAINT, good for measuring and for drawing that a
// following paint replaces (the toolkit paints windows only from their paint event). NULL: the screen.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// Messages. PostMessage from any thread; the messages that one thread posts arrive in order. Posted to
// a window that is gone they are dropped. SendMessage from the UI thread calls the window procedure at
// once; from another thread it is carried to the UI thread and the caller waits for the result.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Nonzero when the message was handled in time; the handler's result in *result. A time-out of 0
// from another thread gives up at once unless the UI thread takes it immediately.
LRESULT SendMessageTimeoutA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                            DWORD_PTR* result);
void PostQuitMessage(int exitCode);
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Timers (UI thread; other threads are carried over). A second SetTimer with the same id restarts it.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT track);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
SHORT GetKeyState(int virtualKey);  // high bit: down
SHORT GetAsyncKeyState(int virtualKey);

// Synthesised keyboard input, as the user's typing: each event goes through the toolkit's own input
// path to the window that has the keyboard focus (the focused edit's field included), so filters of
// typed text apply. Only KEYEVENTF_UNICODE events are carried (wScan the UTF-16 character);
// the answer is how many events were delivered (0 when no window has the focus).
#define INPUT_KEYBOARD 1
#define KEYEVENTF_KEYUP 0x0002
#define KEYEVENTF_UNICODE 0x0004
struct KEYBDINPUT {
  WORD wVk;
  WORD wScan;
  DWORD dwFlags;
  DWORD time;
  ULONG_PTR dwExtraInfo;
};
struct INPUT {
  DWORD type;
  KEYBDINPUT ki;
};
typedef INPUT* LPINPUT;
UINT SendInput(UINT count, LPINPUT inputs, int size);

BOOL SystemParametersInfoA(UINT action, UINT param, PVOID value, UINT winIni);  // SPI_GETWORKAREA
int GetSystemMetrics(int index);

// Input method: the result text of the last WM_IME_COMPOSITION, in GBK.
HIMC ImmGetContext(HWND hwnd);
LONG ImmGetCompositionStringA(HIMC context, DWORD index, LPVOID buffer, DWORD bufferBytes);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);

// A plain modal message box (the program's own box is CMsgWnd). Any thread; carried to the UI thread.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define SendMessageTimeout SendMessageTimeoutA
#define CallWindowProc CallWindowProcA
#define DefWindowProc DefWindowProcA
#define RegisterClassEx RegisterClassExA
#define UnregisterClass UnregisterClassA
#define GetClassInfoEx GetClassInfoExA
#define GetClassName GetClassNameA
#define CreateWindowEx CreateWindowExA
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define GetWindowTextLength GetWindowTextLengthA
#define GetWindowLongPtr GetWindowLongPtrA
#define SetWindowLongPtr SetWindowLongPtrA
#define GetWindowLong GetWindowLongPtrA
#define SetWindowLong SetWindowLongPtrA
#define GetWindowLongA GetWindowLongPtrA
#define SetWindowLongA SetWindowLongPtrA
#define SystemParametersInfo SystemParametersInfoA
#define ImmGetCompositionString ImmGetCompositionStringA
#define MessageBox MessageBoxA
