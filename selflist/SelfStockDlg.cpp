#include "selflist/SelfStockDlg.h"

#include "app/MainTabs.h"
#include "net/ClientAsk.h"
#include "platform/win/WinMessages.h"

namespace {

// Every self-selected page of the process remembers the same last sorted column.
int g_nSelfStockSortColumn = SLC_CODE;

}  // namespace

CSelfStockDlg::CSelfStockDlg(CWnd* pParent) : CStockListPage(pParent, "CSelfStockDlg", &g_nSelfStockSortColumn) {}

void CSelfStockDlg::InitWindow() {
  CStockListPage::InitWindow();
  theClientAsk.AddSelfListListener(m_hWnd);
}

bool CSelfStockDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_NAV_BACK:
      PostToMainWindow(WM_NAV_BACK, MAIN_TAB_SELF, 0);
      if (pResult) *pResult = 0;
      return true;
    case WM_SELF_STOCKS_LOADED: {
      {
        CWriteLockGuard hold(m_lock);
        CodesChanged();  // a snapshot asked for the list before is dropped
      }
      ::PostMessageA(m_hWnd, WM_PAGE_REFRESH, wParam, lParam);
      if (pResult) *pResult = 0;
      return true;
    }
    default:
      return CStockListPage::HandleMessage(uMsg, wParam, lParam, pResult);
  }
}

void CSelfStockDlg::CollectCodes(std::vector<StockCode>& codes) { theClientAsk.CopySelfStockList(codes); }
