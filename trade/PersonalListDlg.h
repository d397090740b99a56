#pragma once
// CPersonalListDlg: the right-hand part of the quick-trade panel: the user's positions, orders,
// cancellable orders, deals and fund bill, one tab and list each; the orders, deals and fund-bill tabs
// choose a period. A right click on a position offers to close it, on a cancellable order to cancel
// it, each after a confirmation. No request fills the lists in this version: the page prepares each
// query (period and paging) and hands confirmed actions to the request layer's entry points, which
// send nothing. A button hides the whole quick-trade panel.
#include <ctime>
#include <memory>

#include "app/PoolTimer.h"
#include "common/LRRecord.h"
#include "common/RWSpinLock.h"
#include "platform/dui/UIList.h"
#include "trade/PersonalListRules.h"
#include "ui/UIDialog.h"

class CDateTimeUI;
class CMenuWnd;
class COptionUI;
class CTabLayoutUI;

// The query a tab prepared last (what a request would carry).
struct PersonalListQuery {
  int tab = -1;
  bool reset = false;
  int page = 0;  // the pager's page; 0 for the positions
  __time64_t start = 0;
  __time64_t end = 0;
};

class CPersonalListDlg : public CUIDialog, public IListTextColorCallbackUI {
 public:
  static constexpr UINT kTemplateId = 130;
  static constexpr int kRefreshMs = 5000;
  explicit CPersonalListDlg(CWnd* pParent = nullptr);
  ~CPersonalListDlg() override;

  CDuiString GetSkinFile() override { return "PersonalListDlg.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* lRes) override;
  LRESULT OnMenuClick(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnDestroy() override;
  DWORD GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) override;

  // Prepares the query of the tab shown.
  void Query(bool bReset);
  PersonalListQuery GetLastQuery() const { return m_lastQuery; }
  int GetShownTab() const;
  CListPager* GetPager(int tab);
  // The table behind a list (tests fill it as a reply would).
  CLRRecord& GetTable(int tab) { return m_tables[tab >= 0 && tab < PTAB_COUNT ? tab : 0]; }
  CRWSpinLock& GetLock() { return m_lock; }

 private:
  void OnTimer(const boost::system::error_code& error);
  void EnablePickers(int tab);
  void ClosePosition(const CString& fullCode);
  void CancelOrder(const CString& orderId);
  void ShowRowMenu(int tab);
  void OpenHoldRow(int row);
  bool PickerFocused() const;

  CRWSpinLock m_lock;  // the tables
  std::unique_ptr<CPoolTimer> m_timer;
  CLRRecord m_tables[PTAB_COUNT];
  // Paging of the fund bill, the cancellable orders, the orders and the deals.
  CListPager m_fundPager, m_cancelPager, m_entrustPager, m_dealPager;
  PersonalListQuery m_lastQuery;

  CTabLayoutUI* m_pSwitch = nullptr;
  CListUI* m_pLists[PTAB_COUNT] = {};
  COptionUI* m_pRadios[PTAB_COUNT][5] = {};
  CDateTimeUI* m_pStart[PTAB_COUNT] = {};
  CDateTimeUI* m_pEnd[PTAB_COUNT] = {};
  std::unique_ptr<CMenuWnd> m_pMenu;
};
