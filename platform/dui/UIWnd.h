#pragma once
// CWndUI: a place in a skin layout for an ordinary window. A page that embeds a child page (a dialog
// of its own) makes one for the skin tag that names the child, attaches the child's window and
// subscribes to OnSize to move that window over the control. The control shows and hides the window
// with itself and with the layouts above it (a tab page switched away hides the windows in it). It
// owns no window: the page that made the child destroys it. A window that takes keys (WS_TABSTOP)
// stands in the page's Tab order at the control's place.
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

  // A window with WS_TABSTOP that is enabled is one of the page's tab stops: the walk gives it the
  // keyboard, and a Tab typed in it moves on from here (CPaintManagerUI::TabFromHostedWindow).
  bool IsTabStop() const override;
  void DoEvent(TEventUI& event) override;

  void SetVisible(bool bVisible = true) override;
  void SetInternVisible(bool bVisible = true) override;
  // OnSize fires whenever the rectangle changes, moved as well as resized, so that the hosted window
  // follows a control that a neighbour pushed aside.
  void SetPos(RECT rc, bool bNeedInvalidate = true) override;

 private:
  void ShowHosted();

  HWND m_hWnd = nullptr;
};
