/*
 * A list page makes exactly one CUsStockList from its skin's "UsStockListDlg" class and hosts it
 * as a child. On WM_PAGE_REFRESH the page marks itself active with theClientAsk and hands the list
 * a rank descriptor built from its table row's market type and id. WM_NAV_BACK is passed on to the
 * main window with the page's tab and index. The new-stock page also switches its list between the
 * ranking and the new-issue pages from its two options. MakeMarketListPage chooses the class from
 * the row's kind.
 */
#include "market/MarketListPage.h"

#include <memory>

#include <strings.h>

#include "common/AppSettings.h"
#include "platform/dui/UIButton.h"
#include "platform/mfc/WinApp.h"
#include "net/ClientAsk.h"
#include "platform/win/WinMessages.h"

CMarketListPage::CMarketListPage(const MarketPageSpec& spec, CWnd* pParent)
    : CUIDialog(kPageTemplate, pParent), m_spec(spec) {}

CMarketListPage::~CMarketListPage() { m_children.DestroyAll(); }

void CMarketListPage::OnDestroy() {
  m_children.DestroyAll();
  // Clearing the pointer makes a later refresh a no-op instead of reaching a destroyed list.
  m_pList = nullptr;
  CUIDialog::OnDestroy();
}

BOOL CMarketListPage::CreatePage(CWnd* pParent) { return CDialog::Create(kPageTemplate, pParent); }

// Every thin list page has the same skin: one layout holding the rank list.
CDuiString CMarketListPage::GetSkinFile() { return "CnMng/MarketListDlg.xml"; }

CControlUI* CMarketListPage::CreateControl(LPCTSTR pstrClass) {
  // The class name is compared without regard to case, and a second list class in the skin is
  // refused, so only the first one is hosted.
  if (!pstrClass || strcasecmp(pstrClass, "UsStockListDlg") != 0 || m_pList) return nullptr;
  auto* list = new CUsStockList(this);
  list->CreatePage(this);
  m_pList = list;
  return m_children.Host(list);
}

bool CMarketListPage::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_MOUSEMOVE:
      if (const MarketHostSpec* host = FindMarketHost(m_spec.nMainTab); host && host->bForwardsMouseMove) {
        if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), uMsg, wParam, lParam);
      }
      break;
    case WM_PAGE_REFRESH:
      // OnRefresh always answers 1, which becomes the message result.
      if (pResult) *pResult = OnRefresh();
      return true;
    case WM_NAV_BACK:
      if (CWnd* main = AfxGetMainWnd()) {
        ::PostMessageA(main->GetSafeHwnd(), WM_NAV_BACK, static_cast<WPARAM>(m_spec.nMainTab),
                       static_cast<LPARAM>(m_spec.nPageIndex));
      }
      if (pResult) *pResult = 0;
      return true;
    default:
      break;
  }
  return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
}

BOOL CMarketListPage::PreTranslateMessage(MSG* pMsg) {
  if (IsPageKey(pMsg)) return TRUE;
  return CUIDialog::PreTranslateMessage(pMsg);
}

int CMarketListPage::OnRefresh() {
  theClientAsk.SetActiveDialog(m_hWnd);
  // The page is made the active dialog before the list check, so it becomes current even with no
  // list.
  if (!m_pList) return 1;
  RankListParam param = MakeListParam(m_spec.marketType, m_spec.marketId);
  m_pList->SetRankListParam(&param);
  return 1;
}

void CUsNewStockDlg::Notify(TNotifyUI& msg) {
  if (msg.sType != "selectchanged" || !msg.pSender) return;
  // Only the option that became selected counts; the one that lost the selection is told too.
  auto* option = dynamic_cast<COptionUI*>(msg.pSender);
  if (option && !option->IsSelected()) return;
  if (m_pList) {
    if (msg.pSender->GetName() == "US_NEW_Tab") m_pList->SelectListPage(CUsStockList::kNewIssuePage);
    if (msg.pSender->GetName() == "US_SUBNEW_Tab") m_pList->SelectListPage(CUsStockList::kRankingPage);
  }
  ::PostMessageA(m_hWnd, WM_PAGE_REFRESH, 0, 0);
}

int CUsNewStockDlg::OnRefresh() {
  theClientAsk.SetActiveDialog(m_hWnd);
  if (!m_pList) return 1;
  // The ranking page asks through the rank descriptor. The new-issue page instead gets the
  // configured base URL and then a posted refresh of its own.
  if (m_pList->GetListPage() == CUsStockList::kRankingPage) {
    RankListParam param = MakeListParam(m_spec.marketType, m_spec.marketId);
    m_pList->SetRankListParam(&param);
  } else {
    m_pList->SetNewStockBaseUrl(g_AppSettings.GetNewStockUrl().GetString());
    ::PostMessageA(m_pList->GetSafeHwnd(), WM_PAGE_REFRESH, 0, 0);
  }
  return 1;
}

CWnd* MakeMarketListPage(const MarketPageSpec& spec, CWnd* host) {
  std::unique_ptr<CMarketListPage> page;
  if (spec.kind == MarketPageKind::List) {
    page = std::make_unique<CMarketListPage>(spec, host);
  } else if (spec.kind == MarketPageKind::NewStock) {
    page = std::make_unique<CUsNewStockDlg>(spec, host);
  } else {
    // Slot rows, and any other kind, make no page here.
    return nullptr;
  }
  // When the window cannot be made, the page object is freed here. On success the caller owns the
  // raw pointer.
  if (!page->CreatePage(host)) return nullptr;
  return page.release();
}
