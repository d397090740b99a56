#pragma once
// The self-selected stocks: a stock-list page whose codes are the user's self-selected list as the
// request layer keeps it. It asks again whenever the list arrives anew (WM_SELF_STOCKS_LOADED), so a
// stock ticked or cleared in any list shows up or leaves here on that refresh.
#include "market/StockListPage.h"

class CSelfStockDlg : public CStockListPage {
 public:
  explicit CSelfStockDlg(CWnd* pParent);

  CDuiString GetSkinFile() override { return "SelfMng/SelfStockDlg.xml"; }
  void InitWindow() override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  void CollectCodes(std::vector<StockCode>& codes) override;
};
