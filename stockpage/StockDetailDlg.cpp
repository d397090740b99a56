/*
 * Keeps pointers to the quote panel's value labels, looked up by name once in InitWindow, and sets
 * them from texts computed elsewhere. SetDetail is static and touches no window; ShowDetail and
 * ShowWholeRows work on the UI thread. ShowWholeRows hides the rows that would be cut off by the
 * panel's height.
 */
#include "stockpage/StockDetailDlg.h"

#include "net/ClientAsk.h"
#include "platform/dui/UIContainer.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "stockpage/TradeFilesDlg.h"

void CStockDetailDlg::InitWindow() {
  // A label the skin lacks stays null and ShowDetail skips it.
  for (int i = 0; i < DETAIL_FIELD_COUNT; ++i) m_pLabels[i] = m_PaintManager.FindControl(GetStockDetailField(i)->label);
}

void CStockDetailDlg::ShowWholeRows(int height) {
  auto* rows = dynamic_cast<CContainerUI*>(m_PaintManager.GetRoot());
  if (!rows) return;
  // Both insets count from the start. Example: insets 5 and 5, rows 20 high, padding 2. Row 0 ends
  // at 30 and row 1 at 52, so a height of 50 shows only row 0.
  int bottom = rows->GetInset().top + rows->GetInset().bottom;
  for (int i = 0; i < rows->GetCount(); ++i) {
    CControlUI* row = rows->GetItemAt(i);
    bottom += row->GetFixedHeight() + (i > 0 ? rows->GetChildPadding() : 0);
    row->SetVisible(bottom <= height);
  }
}

bool CStockDetailDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Forwarded before any other handling, so refresh and redraw messages reach the main window too.
  ForwardMouseMoveToMainWindow(uMsg, wParam, lParam);
  if (uMsg == WM_PAGE_REFRESH) {
    // The detail is pushed in by the page, so a refresh is acknowledged and nothing more.
    if (pResult) *pResult = 1;
    return true;
  }
  if (uMsg == WM_REDRAW_ALL) {
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (pResult) *pResult = 1;
    return true;
  }
  return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
}

StockDetailTexts CStockDetailDlg::SetDetail(const QuoteDetailRow& item) {
  // The float shares are stored before formatting, whatever the item's valuation flag.
  theClientAsk.SetFloatShares(item.code, item.llFloat);
  return FormatStockDetail(item, theClientAsk.IsStockFlagY(item.code));
}

void CStockDetailDlg::ShowDetail(const StockDetailTexts& texts) {
  for (int i = 0; i < DETAIL_FIELD_COUNT; ++i) {
    if (m_pLabels[i]) m_pLabels[i]->SetText(texts.text[i]);
  }
}
