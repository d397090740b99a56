#pragma once
// CWatchRemindDlg: the alert pop-up at the lower right of the main window. It lists the started
// watches with their latest result: the code and name in red when the condition holds, green when
// not, yellow while no result is known. A double-click opens the stock. The watch page owns it,
// adds and removes its stocks and passes each result on; the close box only hides it.
#include "common/LRRecord.h"
#include "common/RWSpinLock.h"
#include "common/StockCode.h"
#include "platform/dui/UIList.h"
#include "platform/dui/WindowImplBase.h"

class CWatchRemindDlg : public WindowImplBase, public IListTextColorCallbackUI {
 public:
  CWatchRemindDlg();

  // Creates the window hidden, owned by mainWnd (WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW).
  bool CreatePopup(HWND mainWnd);

  // UI thread. Each changes the table under the lock, moves the window and posts itself the rebuild.
  void AddStock(const StockCode& code);
  void RemoveStock(const StockCode& code);
  // False when the code is not listed (its watch was stopped after the result was sent).
  bool UpdateState(int state, const StockCode& code);
  // Shows the window without taking the focus.
  void ShowNoActivate();
  void Hide();

  int GetRowCount();
  CString GetStateText(int row);  // tests
  DWORD GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) override;
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;

 protected:
  CDuiString GetSkinFolder() override { return "WatchMng/"; }
  CDuiString GetSkinFile() override { return "WatchRemindDlg.xml"; }
  LPCTSTR GetWindowClassName() const override { return "WatchRemindDlg"; }
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

 private:
  void Reposition();
  void RebuildList();
  void OpenStock(int row);

  CRWSpinLock m_lock;
  CLRRecord m_table;
  CListUI* m_pList = nullptr;
  HWND m_hMainWnd = nullptr;
};
