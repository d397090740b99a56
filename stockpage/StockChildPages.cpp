#include "stockpage/StockChildPages.h"

#include "platform/win/WinMessages.h"

BOOL CStockEmptyPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_PAGE_REFRESH) {
    ++m_nRefreshCount;
    m_lastRefreshWParam = wParam;
    if (result) *result = 1;
    return TRUE;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

// A page never closes on Enter or Esc: Esc is the application's "back" key.
BOOL CStockEmptyPage::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}
