/*
 * Keeps a lock-guarded table of watched stocks and mirrors it into the list of a pop-up that sits
 * over the main window's lower right corner. AddStock, RemoveStock and UpdateState edit the table
 * under the write lock through the rule functions. They then move the window to fit the new row
 * count and post WM_NET_RESPONSE to the window itself. The handler for that message rebuilds the
 * list from the table under the read lock. The colour callback reads each row's state back from
 * the list, and a double-click hands every listed code to the request layer before the main window
 * opens the clicked one.
 */
#include "watch/WatchRemindDlg.h"

#include <cstring>
#include <string>
#include <vector>

#include "net/ClientAsk.h"
#include "platform/dui/UIListElements.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "watch/WatchRemindRules.h"

// Set before any row is added, because RemindAddStock rejects a row with fewer than REMIND_COLUMNS
// cells.
CWatchRemindDlg::CWatchRemindDlg() { m_table.m_nColumns = REMIND_COLUMNS; }

bool CWatchRemindDlg::CreatePopup(HWND mainWnd) {
  m_hMainWnd = mainWnd;
  // WS_VISIBLE at creation followed by Hide leaves the window hidden until ShowNoActivate. A
  // failed Create still leaves m_hMainWnd stored.
  if (!Create(mainWnd, "WatchRemindDlg", WS_POPUP | WS_VISIBLE, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW)) return false;
  Hide();
  return true;
}

void CWatchRemindDlg::InitWindow() {
  // m_pList stays null when the skin has no such control, and the other methods check for that
  // before using it.
  m_pList = dynamic_cast<CListUI*>(m_PaintManager.FindControl("watchStockList"));
  if (auto* listEx = dynamic_cast<CListExUI*>(m_pList)) listEx->InitListCtrl();
  if (m_pList) m_pList->SetTextColorCallback(this);
}

void CWatchRemindDlg::AddStock(const StockCode& code) {
  CStockInfo info;
  CString name;
  // The name is read up to its first NUL or the full buffer, whichever comes first. A failed
  // lookup leaves the name empty.
  if (theClientAsk.GetStockInfo(code, &info)) name = CString(std::string(info.szName, strnlen(info.szName, sizeof info.szName)));
  {
    CWriteLockGuard guard(m_lock);
    // A duplicate code returns here without moving the window or posting anything.
    if (!RemindAddStock(m_table, code, name)) return;
  }
  // This runs after the guard's scope ends because it reads the row count through GetRowCount,
  // which takes the lock again.
  Reposition();
  // The list is rebuilt when the window's message loop handles this message, not inside this call.
  PostMessage(WM_NET_RESPONSE, 0, 0);
}

void CWatchRemindDlg::RemoveStock(const StockCode& code) {
  {
    CWriteLockGuard guard(m_lock);
    if (!RemindRemoveStock(m_table, code)) return;
  }
  // Row indices shift after a removal, so any selection is dropped.
  if (m_pList) m_pList->SelectItem(-1, false, false);
  Reposition();
  PostMessage(WM_NET_RESPONSE, 0, 0);
}

bool CWatchRemindDlg::UpdateState(int state, const StockCode& code) {
  {
    CWriteLockGuard guard(m_lock);
    // Returns false when the code has no row.
    if (!RemindUpdateState(m_table, code, state)) return false;
  }
  Reposition();
  PostMessage(WM_NET_RESPONSE, 0, 0);
  return true;
}

void CWatchRemindDlg::ShowNoActivate() {
  if (m_hWnd) ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
}

void CWatchRemindDlg::Hide() {
  if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
}

int CWatchRemindDlg::GetRowCount() {
  CReadLockGuard guard(m_lock);
  return static_cast<int>(m_table.m_arrRows.GetSize());
}

CString CWatchRemindDlg::GetStateText(int row) {
  CReadLockGuard guard(m_lock);
  const CLRColumn* cells = m_table.GetRow(row);
  return cells ? cells->m_pCells[REMIND_COL_STATE] : CString();
}

void CWatchRemindDlg::Reposition() {
  // Nothing moves while the main window is missing or minimised.
  if (!m_hWnd || !m_hMainWnd || !::IsWindow(m_hMainWnd) || ::IsIconic(m_hMainWnd)) return;
  RECT client{};
  ::GetClientRect(m_hMainWnd, &client);
  POINT topLeft{client.left, client.top};
  POINT bottomRight{client.right, client.bottom};
  ::ClientToScreen(m_hMainWnd, &topLeft);
  ::ClientToScreen(m_hMainWnd, &bottomRight);
  const RECT onScreen{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
  RECT own{};
  ::GetClientRect(m_hWnd, &own);
  // Example: for a main client area at screen x 0..1200 and y 0..800, a 300-wide pop-up with 2
  // rows gets left 900, right 1200, bottom 765 and top 675.
  const RECT rc = RemindWindowRect(onScreen, own.right - own.left, GetRowCount());
  ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CWatchRemindDlg::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  if (uMsg == WM_NET_RESPONSE) {
    RebuildList();
    bHandled = TRUE;
    return 0;
  }
  return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
}

void CWatchRemindDlg::RebuildList() {
  if (!m_pList) return;
  CReadLockGuard guard(m_lock);
  m_pList->RemoveAll();
  for (int i = 0; i < m_table.m_arrRows.GetSize(); ++i) {
    const CLRColumn* cells = m_table.GetRow(i);
    auto* row = new CListTextExtElementUI;
    row->SetFixedHeight(kRemindRowHeight);
    m_pList->Add(row);
    for (int c = 0; c < REMIND_COLUMNS; ++c) row->SetText(c, cells->m_pCells[c], 0);
  }
}

DWORD CWatchRemindDlg::GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) {
  // Only the short-code and name cells take a state colour.
  if (!pRow || (nColumn != REMIND_COL_SHORT_CODE && nColumn != REMIND_COL_NAME)) return dwDefault;
  auto* row = dynamic_cast<CListTextExtElementUI*>(pRow);
  // Rows of any list not named watchStockList keep their default colour.
  if (!row || !row->GetOwner() || row->GetOwner()->GetOwnerControl()->GetName() != "watchStockList") return dwDefault;
  return RemindStateColor(row->GetText(REMIND_COL_STATE));
}

void CWatchRemindDlg::Notify(TNotifyUI& msg) {
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  if (msg.sType == "click" && name == "closebtn") {
    Hide();
    return;
  }
  if (msg.sType == "itemdbclick" && m_pList && msg.pSender && msg.pSender->GetParent() &&
      m_pList->GetItemIndex(msg.pSender) >= 0) {
    OpenStock(m_pList->GetItemIndex(msg.pSender));
    return;
  }
  WindowImplBase::Notify(msg);
}

void CWatchRemindDlg::OpenStock(int index) {
  auto* row = dynamic_cast<CListTextExtElementUI*>(m_pList->GetItemAt(index));
  if (!row) return;
  StockCode code(row->GetText(REMIND_COL_FULL_CODE));
  std::vector<StockCode> browse;
  {
    CReadLockGuard guard(m_lock);
    // The browse list takes every row's full code, in list order.
    for (int i = 0; i < m_pList->GetCount(); ++i) {
      if (auto* r = dynamic_cast<CListTextExtElementUI*>(m_pList->GetItemAt(i))) {
        browse.emplace_back(r->GetText(REMIND_COL_FULL_CODE));
      }
    }
  }
  theClientAsk.SetBrowseList(std::move(browse));
  theClientAsk.SetBrowseListFlag(1);
  // SendMessage is synchronous, so the local code's address stays valid while the main window
  // handles it.
  if (m_hMainWnd && ::IsWindow(m_hMainWnd)) {
    ::SendMessage(m_hMainWnd, WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&code), 0);
  }
}
