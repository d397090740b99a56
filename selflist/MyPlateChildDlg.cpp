/*
 * Handles a plate page's own events. The add button opens the keyboard wizard, and each pick
 * arrives as WM_STOCK_PICKED and is added to the plate under the page lock. Every change is saved
 * by sending WM_SAVE_DATA to the parent.
 */
#include "selflist/MyPlateChildDlg.h"

#include <string>

#include "app/JpjlDlg.h"
#include "app/JpjlFirstKey.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"

CMyPlateChildDlg::CMyPlateChildDlg(CWnd* pParent) : CSelfCodeListPage(pParent, "CMyPlateChildDlg") {}

CMyPlateChildDlg::~CMyPlateChildDlg() = default;

void CMyPlateChildDlg::Notify(TNotifyUI& msg) {
  if (msg.sType == "click" && msg.pSender && msg.pSender->GetName() == "add_mystock_btn") {
    OpenStockWizard();
    return;
  }
  CSelfCodeListPage::Notify(msg);
}

bool CMyPlateChildDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_SAVE_DATA:
      SaveCodes();
      if (pResult) *pResult = 0;
      return true;
    case WM_STOCK_PICKED: {
      // wParam points to the picked StockCode; a null wParam still answers 1, so the wizard stays
      // open.
      const LRESULT keep = wParam ? AddStock(*reinterpret_cast<const StockCode*>(wParam)) : 1;
      if (pResult) *pResult = keep;
      return true;
    }
    default:
      return CSelfCodeListPage::HandleMessage(uMsg, wParam, lParam, pResult);
  }
}

void CMyPlateChildDlg::OpenStockWizard() {
  g_strJpjlFirstKey = "1";
  CJpjlDlg::Open(m_hWnd, -1, this, "添加股票");
}

LRESULT CMyPlateChildDlg::AddStock(const StockCode& code) {
  bool added = false;
  {
    CWriteLockGuard hold(m_lock);
    if (m_plate) added = m_plate->AddCode(CString(std::string(code.view()).c_str()));
  }
  // Only a newly added code saves and posts WM_PAGE_REFRESH, so the list is asked for again with
  // it.
  if (added) {
    SaveCodes();
    ::PostMessageA(m_hWnd, WM_PAGE_REFRESH, 0, 0);
  }
  return 1;
}

void CMyPlateChildDlg::SaveCodes() {
  if (!m_plate) return;
  if (HWND parent = ::GetParent(m_hWnd)) ::SendMessageA(parent, WM_SAVE_DATA, 0, 0);
}
