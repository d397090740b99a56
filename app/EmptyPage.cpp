#include "app/EmptyPage.h"

#include "net/ClientAsk.h"
#include "platform/win/WinMessages.h"

namespace {

constexpr UINT kPageTemplate = 130;

}  // namespace

CEmptyPage::CEmptyPage(int mainTab, CWnd* parent) : CDialog(kPageTemplate, parent), m_nMainTab(mainTab) {}

BOOL CEmptyPage::CreatePage(CWnd* parent) { return CDialog::Create(kPageTemplate, parent); }

BOOL CEmptyPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_PAGE_REFRESH:
      OnPageRefresh();
      if (result) *result = 0;
      return TRUE;
    case WM_NAV_BACK:
      OnNavBack(wParam);
      if (result) *result = 0;
      return TRUE;
    default:
      return CDialog::OnWndMsg(message, wParam, lParam, result);
  }
}

// A page never closes on Enter or Esc: Esc is the application's "back" key.
BOOL CEmptyPage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

// Being shown makes the page the current one, so that Esc can come back to it later.
void CEmptyPage::OnPageRefresh() {
  ++m_nRefreshCount;
  theClientAsk.SetActiveDialog(m_hWnd);
}

void CEmptyPage::OnNavBack(WPARAM wParam) {
  ++m_nNavBackCount;
  m_lastNavBackTab = wParam;
  // A container shows its own sub-page, and its sub-pages ask the main window for the tab; a page
  // that is a tab of its own asks the main window to select it (the back pair: tab, index 0).
  const MainTabInfo* tab = ::GetMainTab(m_nMainTab);
  if (!tab || tab->forwardsNavBack) return;
  HWND mainWindow = ::GetParent(m_hWnd);
  if (mainWindow) ::PostMessageA(mainWindow, WM_NAV_BACK, static_cast<WPARAM>(m_nMainTab), 0);
}

CEmptyPage* CreateMainTabPage(const char* tag, CWnd* parent) {
  const MainTabInfo* tab = FindMainTabByTag(tag);
  if (!tab) return nullptr;
  return new CEmptyPage(tab->index, parent);
}
