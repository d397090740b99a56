#pragma once
// The China, Hong Kong and US market pages: a strip of options over a tab layout whose pages are
// child dialogs. The pages come from the page table; a refresh goes on to the page shown, and
// WM_NAV_BACK selects the option of the page it names.
#include "market/ChildPages.h"
#include "market/MarketPageTable.h"
#include "ui/UIDialog.h"

class CTabLayoutUI;

class CMarketHostDlg : public CUIDialog {
 public:
  static constexpr UINT kPageTemplate = 130;

  CMarketHostDlg(int mainTab, CWnd* pParent);
  ~CMarketHostDlg() override;

  CDuiString GetSkinFile() override;
  void InitWindow() override;
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  BOOL CreatePage(CWnd* pParent);
  // The page window of a layout index; null when the host has no such page or it was not made.
  CWnd* GetPage(int pageIndex) const;
  int GetCurrentPage() const;

 protected:
  void OnDestroy() override;

 private:
  const MarketHostSpec& m_host;
  CTabLayoutUI* m_pSwitch = nullptr;
  CWnd* m_pages[16] = {};
  CChildPages m_children;
};

class CUsMngDlg : public CMarketHostDlg {
 public:
  explicit CUsMngDlg(CWnd* pParent);
};
class CHkMngDlg : public CMarketHostDlg {
 public:
  explicit CHkMngDlg(CWnd* pParent);
};
class CCnMngDlg : public CMarketHostDlg {
 public:
  explicit CCnMngDlg(CWnd* pParent);
};
