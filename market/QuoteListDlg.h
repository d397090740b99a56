#pragma once
// The window side of the 26-column quote list "US_Stock_Listex" that every stock list shows: it finds
// the list and its header, rebuilds the rows from the page's tables, sorts by header clicks, colours
// the cells, opens a stock on a double click, adds or removes a stock from the self-selected list by
// its check box and publishes the rows as the browse list. The tables are filled off the UI thread
// by the page's reply handler under m_lock; the UI thread reads them in ShowRows under the shared hold.
//
// A page derives from it (CStockListPage for the pages that show a set of codes, CUsStockList for the
// rankings), passes its class name for the log lines and the variable that keeps its last sorted
// column, calls BindList from InitWindow and HandleListNotify from Notify.
#include <memory>
#include <mutex>
#include <vector>

#include "common/RWSpinLock.h"
#include "market/StockListRows.h"
#include "net/LifetimeToken.h"
#include "platform/dui/UIList.h"
#include "ui/UIDialog.h"

class CListTextExtElementUI;

// Shows rows in the quote list. The list ends up as if every row had been removed and one row built
// per shown row (height 30, style "listex_item_check", check box, the texts and directions of columns
// 1 to 25), the scroll position kept, and the selected stock's row selected again wherever it is now
// (brought into view when the old row was in view), or nothing selected when the stock is gone. The row controls already there are refilled
// in place and only the difference in count is built or removed, so that a refresh of 10,000 rows
// neither frees and makes 10,000 controls nor lays the list out again while the count stays.
// The list's texts of shown rows: every column's text and change, and the check box.
std::vector<ListTextRow> StockListTextRows(const std::vector<ShownStockRow>& rows);
// Puts rows into a stock list (the selection follows its stock, silently); rows in view keep their
// controls.
void ShowStockListRows(CListExUI* list, std::vector<ListTextRow> rows);
void ShowStockListRows(CListExUI* list, const std::vector<ShownStockRow>& rows);

class CQuoteListDlg : public CUIDialog, public IListTextColorCallbackUI {
 public:
  static constexpr UINT kPageTemplate = 130;
  static constexpr int kRowHeight = 30;

  // pLastSortColumn: where the page keeps the column the user sorted last (3 at start); a page's
  // own member, or one value shared by every page of a class.
  CQuoteListDlg(CWnd* pParent, const char* className, int* pLastSortColumn);
  ~CQuoteListDlg() override;

  DWORD GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) override;
  // Mouse moves also go to the main window; WM_REDRAW_ALL repaints the page.
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Esc is the application's back key and Enter does nothing on a page: neither closes it.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Makes the page window a child of pParent; FALSE when the window could not be made.
  BOOL CreatePage(CWnd* pParent);

  CListExUI* GetStockList() const { return m_pList; }
  // The column sorted now and its direction; false when no column is sorted.
  bool GetActiveSort(ListSortState::Order* order) const { return m_sort.Active(order); }

 protected:
  // Finds the list and its header, reads the sortable columns from the header, sorts the last sorted
  // column ascending and installs the colour callback.
  void BindList();
  // Rebuilds every row from m_current (shared hold of m_lock), then sorts as the header says. Rows
  // that PrepareRows made for the same filter are put in as they are (re-sorted only when the
  // header's order changed since).
  void ShowRows(RowFilter filter);
  // The reply thread's part of a refresh, called after m_current has its new rows and before the
  // page posts for ShowRows: the rows to show are built from a copy of the table and sorted in the
  // header's order there, so that the UI thread only puts them into the list.
  void PrepareRows(RowFilter filter);
  // The list events every stock list handles alike; true when msg was one of them.
  bool HandleListNotify(TNotifyUI& msg);
  // Publishes the full codes of the list's rows, in list order, as the request layer's browse list.
  void PublishBrowseList();
  // Posts the message to the application's main window (mouse moves, back pairs).
  static void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);
  void OnDestroy() override;

  const char* m_szClassName;
  CRWSpinLock m_lock;       // guards m_current and m_previous
  StockListTable m_current;
  StockListTable m_previous;
  CLifetimeToken m_life;    // every reply callback and timer of the page carries it

 private:
  void SortList(const ListSortState::Order& order);
  void ShowSortModes();
  void OnHeaderClick(CControlUI* item);
  void OnOpenRow(CControlUI* row);
  void OnRowChecked(CControlUI* row, bool checked);

  // Rows built off the UI thread, with the copy of the table they read, and the list's texts of them.
  struct PreparedRows {
    std::shared_ptr<const StockListTable> table;
    std::vector<ShownStockRow> rows;
    std::vector<ListTextRow> texts;
    RowFilter filter = RowFilter::All;
    bool sorted = false;
    ListSortState::Order order;
  };
  // The header's order as PrepareRows reads it (m_sort belongs to the UI thread).
  void PublishSortOrder();

  int* m_pLastSortColumn;
  ListSortState m_sort;
  std::mutex m_preparedMutex;  // guards m_prepared and m_preparedSort
  std::unique_ptr<PreparedRows> m_prepared;  // the newest rows not shown yet
  bool m_preparedSortActive = false;
  ListSortState::Order m_preparedSort;
  CListExUI* m_pList = nullptr;
  CListHeaderUI* m_pHeader = nullptr;
};
