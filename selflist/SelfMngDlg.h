#pragma once
// The main window's tab of the user's own lists: self-selected stocks, plates and recently viewed
// stocks, chosen by three options. A refresh goes on to the sub-page shown.
#include "market/ChildPages.h"
#include "ui/UIDialog.h"

class CTabLayoutUI;
class CSelfStockDlg;

class CSelfMngDlg : public CUIDialog {
 public:
  static constexpr UINT kPageTemplate = 130;
  static constexpr int kSubPages = 3;

  explicit CSelfMngDlg(CWnd* pParent);
  ~CSelfMngDlg() override;

  CDuiString GetSkinFile() override { return "SelfMng/SelfMngDlg.xml"; }
  void InitWindow() override;
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

  BOOL CreatePage(CWnd* pParent);
  // The sub-page of a tab index (0 self-selected, 1 plates, 2 recently viewed), null when none.
  CWnd* GetSubPage(int index) const;
  CSelfStockDlg* GetSelfStockPage() const;
  int GetCurrentSubPage() const;

 protected:
  void OnDestroy() override;

 private:
  CTabLayoutUI* m_pSwitch = nullptr;
  CWnd* m_pages[kSubPages] = {};
  CChildPages m_children;
};

// The main-tab page maker of the self-selected tab.
CWnd* MakeSelfMngPage(CWnd* parent);
