/*
 * Builds the quick-trade strip's three pages when the skin loader asks CreateControl for their
 * tags, and hosts each page's window in a CWndUI. The strip forwards page refreshes to the lists
 * page and destroys all three pages in its destructor. Each page is made at most once, and the
 * getters return null until its tag has been met.
 */
#include "trade/FastTradeDlg.h"

#include <strings.h>

#include "platform/dui/UIWnd.h"
#include "platform/win/WinMessages.h"
#include "trade/AccountInfoDlg.h"
#include "trade/PersonalListDlg.h"
#include "trade/TradeOperationDlg.h"
#include "trade/WndHost.h"

namespace {

template <typename Page>
void DestroyPage(Page*& page) {
  // Accepts a page that was never made.
  if (!page) return;
  // A page whose Create failed has no window, so only the object itself is deleted.
  if (page->GetSafeHwnd()) page->DestroyWindow();
  delete page;
  // Nulls the pointer so that the getters never hand out a deleted page.
  page = nullptr;
}

// Makes the page as a child of parent; the page object lives on when its window could not be made,
// so that the panel's pointers stay simple, and is deleted with the panel.
template <typename Page>
Page* MakePage(CWnd* parent) {
  auto* page = new Page(parent);
  page->Create(Page::kTemplateId, parent);
  return page;
}

}  // namespace

CFastTradeDlg::~CFastTradeDlg() {
  DestroyPage(m_pAccountInfo);
  DestroyPage(m_pOrderPanel);
  DestroyPage(m_pPersonalList);
}

CControlUI* CFastTradeDlg::CreateControl(LPCTSTR pstrClass) {
  if (!pstrClass) return nullptr;
  // Tags are compared without regard to case; a second tag for a page that already exists falls
  // through and yields null.
  if (strcasecmp(pstrClass, "AccountInfoDlg") == 0 && !m_pAccountInfo) {
    m_pAccountInfo = MakePage<CAccountInfoDlg>(this);
    // Keeps both the page and its host, and returns the host to the skin loader as the control for
    // this tag.
    return m_pAccountHost = HostPage(m_pAccountInfo);
  }
  if (strcasecmp(pstrClass, "TradeOperationDlg") == 0 && !m_pOrderPanel) {
    m_pOrderPanel = MakePage<CTradeOperationDlg>(this);
    return m_pOrderHost = HostPage(m_pOrderPanel);
  }
  if (strcasecmp(pstrClass, "PersonalListDlg") == 0 && !m_pPersonalList) {
    m_pPersonalList = MakePage<CPersonalListDlg>(this);
    return m_pListHost = HostPage(m_pPersonalList);
  }
  return nullptr;
}

CWndUI* CFastTradeDlg::HostPage(CWnd* page) { return HostChildWindow(page->GetSafeHwnd(), true); }

bool CFastTradeDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* lRes) {
  if (uMsg == WM_PAGE_REFRESH) {
    // Posted rather than sent, so the list refreshes after this handler returns; the refresh is
    // dropped when the list page has no window.
    if (m_pPersonalList && m_pPersonalList->GetSafeHwnd()) m_pPersonalList->PostMessage(WM_PAGE_REFRESH, wParam, lParam);
    *lRes = 0;
    return true;
  }
  return CUIDialog::HandleMessage(uMsg, wParam, lParam, lRes);
}
