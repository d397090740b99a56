#pragma once
// CShareholderDlg: the shareholder tab: four holder lists of the stock from one [URL]
// QueryStockEquity reply, kept in four tables and shown one at a time by the option tabs; share
// changes are coloured by their sign. The page logs nothing: a failed reply leaves the lists empty.
#include "common/LRRecord.h"
#include "platform/dui/UIList.h"
#include "stockpage/CompanyPage.h"
#include "stockpage/HolderTables.h"

class CShareholderDlg : public CCompanyPage, public IListTextColorCallbackUI {
 public:
  explicit CShareholderDlg(CWnd* pParent = nullptr);

  CDuiString GetSkinFile() override { return "TradeMng/Shareholder.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  DWORD GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) override;

  void LoadHolders();
  // Rebuilds the list from the table of the current tab.
  void ShowHolderTable();
  int GetTabIndex() const { return m_nTabIndex; }
  const CLRRecord& GetTable(int index) const { return m_tables[index]; }
  CListExUI* GetList() const { return m_pList; }

 protected:
  void Load() override { LoadHolders(); }

 private:
  CLRRecord m_tables[kHolderTableCount];
  CListExUI* m_pList = nullptr;
  int m_nTabIndex = 0;
};
