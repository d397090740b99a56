#pragma once
// CFastTradeDlg: the quick-trade strip below the main window's tabs: the account summary (200 px),
// the order form (250 px) and the positions, orders, deals and fund-bill lists (the rest), each a
// page of its own hosted in a CWndUI. The main window makes it for its "FastTradeDlg" tag and shows
// or hides its host.
#include "ui/UIDialog.h"

class CAccountInfoDlg;
class CPersonalListDlg;
class CTradeOperationDlg;
class CWndUI;

class CFastTradeDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 130;
  explicit CFastTradeDlg(CWnd* pParent = nullptr) : CUIDialog(kTemplateId, pParent) {}
  ~CFastTradeDlg() override;

  CDuiString GetSkinFile() override { return "fastTrade.xml"; }
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* lRes) override;

  CAccountInfoDlg* GetAccountInfo() const { return m_pAccountInfo; }
  CTradeOperationDlg* GetOrderPanel() const { return m_pOrderPanel; }
  CPersonalListDlg* GetPersonalList() const { return m_pPersonalList; }

 private:
  CWndUI* HostPage(CWnd* page);

  CWndUI* m_pAccountHost = nullptr;
  CAccountInfoDlg* m_pAccountInfo = nullptr;
  CWndUI* m_pOrderHost = nullptr;
  CTradeOperationDlg* m_pOrderPanel = nullptr;
  CWndUI* m_pListHost = nullptr;
  CPersonalListDlg* m_pPersonalList = nullptr;
};
