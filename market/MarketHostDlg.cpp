/*
 * The host dialog builds its sub-pages while the skin loads. CreateControl looks each skin class
 * up in this host's rows of the page table, makes either a slot page or a list page, keeps it at
 * its layout index and hosts it as a child. Once a new option is selected, the tab layout switches
 * and a posted WM_PAGE_REFRESH is passed on to the page shown. WM_NAV_BACK selects the option of
 * the page it names. OnDestroy and the destructor both tear the child pages down.
 */
#include "market/MarketHostDlg.h"

#include "app/MainTabs.h"
#include "market/MarketListPage.h"
#include "market/PageSlots.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinMessages.h"

CMarketHostDlg::CMarketHostDlg(int mainTab, CWnd* pParent)
    : CUIDialog(kPageTemplate, pParent), m_host(*FindMarketHost(mainTab)) {}

CMarketHostDlg::~CMarketHostDlg() { m_children.DestroyAll(); }

void CMarketHostDlg::OnDestroy() {
  m_children.DestroyAll();
  // The page pointers are cleared with their windows so that GetPage returns null after
  // destruction instead of a pointer to a destroyed page.
  std::fill(std::begin(m_pages), std::end(m_pages), nullptr);
  CUIDialog::OnDestroy();
}

BOOL CMarketHostDlg::CreatePage(CWnd* pParent) { return CDialog::Create(kPageTemplate, pParent); }

CDuiString CMarketHostDlg::GetSkinFile() { return m_host.skinFile; }

void CMarketHostDlg::InitWindow() {
  m_pSwitch = dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl(m_host.tabLayout));
}

CControlUI* CMarketHostDlg::CreateControl(LPCTSTR pstrClass) {
  const MarketPageSpec* spec = FindMarketPageByTag(m_host.nMainTab, pstrClass);
  // An index outside the 16 page slots, or a class with no row for this host, leaves the control
  // to the default factory.
  if (!spec || spec->nPageIndex < 0 || spec->nPageIndex >= static_cast<int>(std::size(m_pages))) return nullptr;
  if (m_pages[spec->nPageIndex]) return nullptr;  // a skin naming a page twice keeps the first
  CWnd* page = spec->kind == MarketPageKind::Slot ? MakeSlotPage(spec->tag, m_host.nMainTab, this)
                                                  : MakeMarketListPage(*spec, this);
  m_pages[spec->nPageIndex] = page;
  return m_children.Host(page);
}

void CMarketHostDlg::Notify(TNotifyUI& msg) {
  if (msg.sType != "selectchanged" || !msg.pSender) return;
  auto* option = dynamic_cast<COptionUI*>(msg.pSender);
  // The option that lost the selection is told first; only the one that gained it shows its page.
  if (option && !option->IsSelected()) return;
  if (const MarketPageSpec* spec = FindMarketPageByOption(m_host.nMainTab, msg.pSender->GetName().GetString())) {
    if (m_pSwitch) m_pSwitch->SelectItem(spec->nPageIndex);
  }
  ::PostMessageA(m_hWnd, WM_PAGE_REFRESH, 0, 0);
}

bool CMarketHostDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_MOUSEMOVE:
      if (m_host.bForwardsMouseMove) {
        // Only hosts whose spec asks for it pass mouse moves on to the main window.
        if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), uMsg, wParam, lParam);
      }
      break;
    case WM_PAGE_REFRESH:
      // The refresh goes only to the page the layout shows; with no layout or no page made,
      // nothing is forwarded.
      if (CWnd* page = GetPage(GetCurrentPage())) ::PostMessageA(page->GetSafeHwnd(), WM_PAGE_REFRESH, wParam, lParam);
      if (pResult) *pResult = 0;
      return true;
    case WM_NAV_BACK:
      // lParam is a page index, as the list pages post it, with their main tab in wParam.
      if (const MarketPageSpec* spec = FindMarketPage(m_host.nMainTab, static_cast<int>(lParam))) {
        if (auto* option = dynamic_cast<COptionUI*>(m_PaintManager.FindControl(spec->option))) option->Selected(true);
      }
      // The sub-page gone back to takes up its keys, unless the keyboard is in another window by now.
      if (CWnd* page = GetPage(GetCurrentPage())) ::RestoreFocusWithinUnlessElsewhere(m_hWnd, page->GetSafeHwnd());
      if (pResult) *pResult = 0;
      return true;
    default:
      break;
  }
  return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
}

BOOL CMarketHostDlg::PreTranslateMessage(MSG* pMsg) {
  // Keys that IsPageKey accepts are consumed here and never reach the dialog's own handling.
  if (IsPageKey(pMsg)) return TRUE;
  return CUIDialog::PreTranslateMessage(pMsg);
}

CWnd* CMarketHostDlg::GetPage(int pageIndex) const {
  if (pageIndex < 0 || pageIndex >= static_cast<int>(std::size(m_pages))) return nullptr;
  // An index inside the array but with no row for this host gives null.
  if (!FindMarketPage(m_host.nMainTab, pageIndex)) return nullptr;
  return m_pages[pageIndex];
}

// -1 when the skin had no tab layout of the spec's name, and GetPage then gives null.
int CMarketHostDlg::GetCurrentPage() const { return m_pSwitch ? m_pSwitch->GetCurSel() : -1; }

CUsMngDlg::CUsMngDlg(CWnd* pParent) : CMarketHostDlg(MAIN_TAB_US, pParent) {}
CHkMngDlg::CHkMngDlg(CWnd* pParent) : CMarketHostDlg(MAIN_TAB_HK, pParent) {}
CCnMngDlg::CCnMngDlg(CWnd* pParent) : CMarketHostDlg(MAIN_TAB_CN, pParent) {}
