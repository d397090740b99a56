#pragma once
// The pages of the market hosts that show one rank list: a thin list page per row of the page table
// (the list code and back pair come from its row), and the US new-stock page, which switches its list
// between the sub-new ranking and the new-issue list.
#include <string>

#include "market/ChildPages.h"
#include "market/MarketPageTable.h"
#include "market/UsStockList.h"
#include "ui/UIDialog.h"

class CMarketListPage : public CUIDialog {
 public:
  static constexpr UINT kPageTemplate = 130;

  CMarketListPage(const MarketPageSpec& spec, CWnd* pParent);
  ~CMarketListPage() override;

  CDuiString GetSkinFile() override;
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  BOOL CreatePage(CWnd* pParent);
  // Makes the page current and hands its descriptor to the list, which asks at once; returns 1.
  virtual int OnRefresh();

  const MarketPageSpec& GetSpec() const { return m_spec; }
  CUsStockList* GetStockList() const { return m_pList; }

 protected:
  void OnDestroy() override;

  const MarketPageSpec& m_spec;
  CUsStockList* m_pList = nullptr;
  CChildPages m_children;
};

// "新股": the sub-new ranking ("次新股", selected at start) or the US new issues ("新股") over HTTP.
class CUsNewStockDlg : public CMarketListPage {
 public:
  CUsNewStockDlg(const MarketPageSpec& spec, CWnd* pParent) : CMarketListPage(spec, pParent) {}
  CDuiString GetSkinFile() override { return "UsMng/UsNewStockDlg.xml"; }
  void Notify(TNotifyUI& msg) override;
  int OnRefresh() override;
};

// The page object of a page-table row (a list page or the new-stock page) with its window made as a
// child of host; null for a slot row or when the window could not be made.
CWnd* MakeMarketListPage(const MarketPageSpec& spec, CWnd* host);
