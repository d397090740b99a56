/*
 * Gives each company tab its message handling: a refresh carrying a stock code reloads the page
 * only when the code changed, and a redraw repaints it.
 */
#include "stockpage/CompanyPage.h"

#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "stockpage/TradeFilesDlg.h"

bool CCompanyPage::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  ForwardMouseMoveToMainWindow(uMsg, wParam, lParam);
  switch (uMsg) {
    case WM_PAGE_REFRESH:
      // A refresh with a null wParam carries no code and is ignored.
      if (wParam) OnStockChanged(*reinterpret_cast<const StockCode*>(wParam));
      break;
    case WM_REDRAW_ALL:
      OnRedraw();
      break;
    default:
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
  }
  if (pResult) *pResult = 1;
  return true;
}

void CCompanyPage::OnStockChanged(const StockCode& code) {
  if (code == m_code) return;
  m_code = code;
  Load();
}

void CCompanyPage::OnRedraw() {
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}
