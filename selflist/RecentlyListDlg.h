#pragma once
// The recently viewed stocks, sub-page 2 of the self-selected tab: the quotes of the last 30 stocks
// the stock page showed. The stock page tells it each stock it shows (WM_RECENT_STOCK, sent to the
// window the request layer names as the recently viewed list); the list is kept in RecentlyList.dat
// and the file is written after every change. The row menu removes a stock.
#include <memory>

#include "selflist/CodeListPage.h"
#include "selflist/RecentlyListContent.h"

class CRecentlyListDlg : public CSelfCodeListPage {
 public:
  explicit CRecentlyListDlg(CWnd* pParent);
  ~CRecentlyListDlg() override;

  CDuiString GetSkinFile() override { return "SelfMng/RecentlyListDlg.xml"; }
  // Loads the file (an empty list when there is none or it is damaged) and becomes the request
  // layer's recently viewed window.
  void InitWindow() override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The stock page shows a stock: it moves to the end of the list (the oldest goes beyond 30) and the
  // file is written, unless it was the newest already. The rows follow at the next refresh. Returns 1.
  LRESULT AddRecent(const StockCode& code);

 protected:
  CCodeArray* CodeList() override { return m_content ? &m_content->m_arrCodes : nullptr; }
  void SaveCodes() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<CRecentlyListContent> m_content;
};

// The slot maker of the self-selected tab's "RecentlyListDlg".
CWnd* MakeRecentlyListPage(CWnd* host);
