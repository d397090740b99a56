#pragma once
// CWndUI: a place in a skin layout for an ordinary window. A page that embeds a child page (a dialog
// of its own) makes one for the skin tag that names the child, attaches the child's window and
// subscribes to OnSize to move that window over the control. The control shows and hides the window
// with itself and with the layouts above it (a tab page switched away hides the windows in it). It
// owns no window: the page that made the child destroys it.
#include "platform/dui/UIControl.h"

class CWndUI : public CControlUI {
 public:
  CWndUI() = default;
  ~CWndUI() override = default;

  LPCTSTR GetClass() const override { return "Wnd"; }
  LPVOID GetInterface(LPCTSTR pstrName) override;

  // FALSE (and nothing kept) for a handle that is not a window. The window is shown or hidden with the
  // control at once.
  BOOL Attach(HWND hWndNew);
  HWND GetHWND() const { return m_hWnd; }

  void SetVisible(bool bVisible = true) override;
  void SetInternVisible(bool bVisible = true) override;
  // OnSize fires whenever the rectangle changes, moved as well as resized, so that the hosted window
  // follows a control that a neighbour pushed aside.
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;

 private:
  void ShowHosted();

  HWND m_hWnd = nullptr;
};
