#pragma once
// The pages behind the main window's tabs and the quick-trade panel, as empty child windows (dialog
// template 130) that already take part in the page protocol: WM_PAGE_REFRESH and WM_NAV_BACK are
// answered the way every page answers them, so the main window's routing works before the pages'
// own contents exist. Each class keeps the name of the page it stands for; a page that gets its real
// form replaces its class here.
#include "app/MainTabs.h"
#include "platform/mfc/Dialog.h"

class CEmptyPage : public CDialog {
 public:
  // mainTab: the main tab whose host holds the page; -1 for the quick-trade panel.
  CEmptyPage(int mainTab, CWnd* parent);

  BOOL CreatePage(CWnd* parent);
  int GetMainTab() const { return m_nMainTab; }
  // How often each message arrived, and the parameters of the last WM_NAV_BACK.
  int GetRefreshCount() const { return m_nRefreshCount; }
  int GetNavBackCount() const { return m_nNavBackCount; }
  WPARAM GetLastNavBackTab() const { return m_lastNavBackTab; }

  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  void OnPageRefresh();
  void OnNavBack(WPARAM wParam);

  int m_nMainTab;
  int m_nRefreshCount = 0;
  int m_nNavBackCount = 0;
  WPARAM m_lastNavBackTab = 0;
};

// The page object for a main-tab skin tag (compared without regard to case); null for other tags.
CEmptyPage* CreateMainTabPage(const char* tag, CWnd* parent);
