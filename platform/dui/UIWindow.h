#pragma once
// CWindowWnd: a C++ object that owns one top-level or child window of its own window class. Every
// message of the window reaches the virtual HandleMessage; OnFinalMessage runs once the window is
// gone (objects made with new delete themselves there). ShowModal runs a nested modal loop on the UI
// thread with the owner disabled and answers the code that Close gave. UI thread only.
#include "platform/dui/UIDefs.h"
#include "platform/win/WinUser.h"

class CWindowWnd {
 public:
  CWindowWnd();
  virtual ~CWindowWnd();
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;

  HWND GetHWND() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // Registers the class named by GetWindowClassName (once; later calls answer true).
  bool RegisterWindowClass();
  // Makes the window: WS_POPUP, WS_CHILD or an overlapped window with WS_EX_TOOLWINDOW and the other
  // style bits as given; CW_USEDEFAULT leaves position and size to the skin. NULL when the window
  // cannot be made or its WM_CREATE refuses it; OnFinalMessage has then run (a window object that
  // deletes itself there is gone).
  HWND Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x = CW_USEDEFAULT,
              int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT, HMENU hMenu = nullptr);
  HWND Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT& rc,
              HMENU hMenu = nullptr);

  void ShowWindow(bool bShow = true, bool bTakeFocus = true);
  // Shows the window and runs its modal loop until the window is gone. The result is the code of the
  // Close that ended it, IDCANCEL when it was closed any other way (WM_CLOSE from the system, Alt+F4,
  // destroyed with its owner). The object may have deleted itself by the time this returns.
  UINT ShowModal();
  // Closes the window with a result code for ShowModal. Posted, so that a control's event handler
  // that closes the window finishes first.
  void Close(UINT nRet = IDOK);
  // Centres the window over its owner (parent for a child window) or, without a visible one, over
  // the work area, keeping it inside the work area.
  void CenterWindow();
  // Sizes the client area (the whole window: skin windows have no frame); -1 keeps that dimension.
  void ResizeClient(int cx = -1, int cy = -1);

  LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT PostMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);

 protected:
  virtual LPCTSTR GetWindowClassName() const = 0;
  virtual UINT GetClassStyle() const { return CS_DBLCLKS; }
  virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
  // After WM_NCDESTROY, with the handle already cleared.
  virtual void OnFinalMessage(HWND hWnd) {}

  static LRESULT __WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  HWND m_hWnd = nullptr;

 private:
  int* m_pModalResult = nullptr;  // the running ShowModal's result, while one runs
  UINT m_nCloseCode = IDCANCEL;
  bool m_bCloseRequested = false;
};
