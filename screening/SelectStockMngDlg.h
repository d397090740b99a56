#pragma once
// The screener page, main tab 6: one browser-style tab per screener (at most 15), each a screener
// tab, and the file SelectStockData.dat that keeps them. The page refers to the records; each tab
// owns the one it shows.
#include <vector>

#include "market/BrowserTabPages.h"
#include "screening/StockFilterContent.h"
#include "ui/UIDialog.h"

class CSelectStockChildDlg;

class CSelectStockMngDlg : public CUIDialog {
 public:
  static constexpr int kMaxScreeners = 15;

  explicit CSelectStockMngDlg(CWnd* pParent = nullptr);
  ~CSelectStockMngDlg() override;

  BOOL CreatePage(CWnd* pParent);
  CDuiString GetSkinFile() override { return "SelectStockMng/SelectStockMngDlg.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // Asks for a name and adds a new screener with the page's defaults.
  void AddScreener();
  // Adds a record to the collection and as a new tab (the tab takes the record).
  void AdoptScreener(CStockFilterContent* pContent, bool bSelect);
  // Adds a record of the collection as a new tab (the tab takes the record); bSelect selects it.
  void AddScreenerTab(CStockFilterContent* pContent, bool bSelect);
  void CloseTab(CControlUI* pSender, WPARAM wParam);
  void LoadScreeners();
  void SaveScreeners();

  const std::vector<CStockFilterContent*>& Contents() const { return m_arrContents; }
  CBrowserTabCollection& Tabs() { return m_tabs; }
  // The screener tab of the selected option, null when none.
  CSelectStockChildDlg* SelectedScreener() const;
  // A new record as the page creates it: day period, Tamsel + Vorrick + Pellaro, all markets, today.
  static CStockFilterContent* MakeNewScreener(const CString& name);

 private:
  void ShowRegions(bool bHaveTabs);
  void ClearFileOnce();

  CBrowserTabCollection m_tabs;
  std::vector<CStockFilterContent*> m_arrContents;  // creation or file order; owned by the tabs
};

// The maker of the page for the main window's screener tab.
CWnd* MakeScreenerPage(CWnd* parent);
