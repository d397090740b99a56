/*
 * Answers WM_PAGE_REFRESH as handled without doing anything; every other message goes to
 * CUIDialog.
 */
#include "trade/AcctMngDlg.h"

#include "platform/win/WinMessages.h"

bool CAcctMngDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* lRes) {
  if (uMsg == WM_PAGE_REFRESH) {
    *lRes = 0;
    return true;
  }
  return CUIDialog::HandleMessage(uMsg, wParam, lParam, lRes);
}
