#pragma once
// A stock-list page whose codes are a list the user keeps in a file: a plate, or the recently viewed
// stocks. Besides the list of every stock-list page it has a row menu with one item, "删除", that
// takes the row's stock out of the list and out of the file.
//
// The page's codes are changed on the UI thread and read by the refresh timer on a pool thread, both
// under the page lock.
#include <memory>
#include <vector>

#include "market/StockListPage.h"
#include "market/UserRecordFiles.h"

class CMenuWnd;

class CSelfCodeListPage : public CStockListPage {
 public:
  CSelfCodeListPage(CWnd* pParent, const char* className);
  ~CSelfCodeListPage() override;

  // The list set-up of every stock list, and a right click selects the row and asks for the menu.
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  LRESULT OnMenuClick(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

  // The row menu of the selected row; false when no row is selected.
  bool ShowRowMenu();
  // Takes the code's row out of the list (the rows are numbered again) and the code out of the page's
  // list, then the page saves. The row is found by its code, so a selection that moved while the menu
  // was open does not matter.
  void RemoveStock(const CString& code);
  // A copy of the page's codes, oldest first.
  std::vector<CString> Codes();

 protected:
  // The page's own codes, guarded by m_lock; null while the page has none.
  virtual CCodeArray* CodeList() = 0;
  // Writes the page's file after a change.
  virtual void SaveCodes() = 0;
  void CollectCodes(std::vector<StockCode>& codes) override;
  void OnDestroy() override;

 private:
  int m_nSortColumn = SLC_CODE;  // this page's last sorted column
  std::unique_ptr<CMenuWnd> m_pMenu;
};
