#pragma once
// CHandicapDlg: the stock page's trade-tick page. On the left the single trades, newest first, loaded
// page by page (30009) when the stock's first snapshot arrives and when the list is scrolled to its
// end, and growing at the top with every pushed snapshot whose day volume rose; on the right the
// volume traded per price (30011), asked again every 5 seconds while the page is visible.
//
// Threads: replies arrive on the network thread and are formatted into the two tables under the
// page's lock, then WM_NET_RESPONSE takes them into the lists on the UI thread; the statistics timer
// runs on a pool thread and only sends. Every callback and the timer carry the page's lifetime.
#include <deque>
#include <memory>

#include "app/PoolTimer.h"
#include "common/LRRecord.h"
#include "common/RWSpinLock.h"
#include "net/LifetimeToken.h"
#include "net/NetMsgCallback.h"
#include "platform/dui/UIList.h"
#include "stockpage/TradeTicks.h"
#include "ui/UIDialog.h"

class CListExUI;

class CHandicapDlg : public CUIDialog, public IListTextColorCallbackUI {
 public:
  static constexpr UINT kTemplateId = 130;
  static constexpr int kStatPeriodMs = 5000;
  // Row height of both lists.
  static constexpr int kRowHeight = 20;

  explicit CHandicapDlg(CWnd* pParent = nullptr, int statPeriodMs = kStatPeriodMs);
  ~CHandicapDlg() override;

  CDuiString GetSkinFile() override { return "TradeMng/HandicapDlg.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DWORD GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) override;

  // The stock page hands its stock on; the next snapshot of it reloads both lists.
  void SetStockCode(const StockCode& code);
  // A pushed snapshot (UI thread); 1.
  LRESULT OnQuotePush(const CStockPanKou& quote);

  CListExUI* GetTradeList() const { return m_pDealList; }
  CListExUI* GetStatList() const { return m_pCountList; }

 protected:
  void OnDestroy() override;

 private:
  void OnStatTimer(const boost::system::error_code& error);
  // The reply of a request sent for the stock of `generation`; a reply for an older stock is dropped.
  bool OnListReply(const Min_Net_MsgBody& head, const std::string& payload, int64_t askType, unsigned generation);
  LRESULT OnListData(WPARAM askType);
  void AskTradePage(int page);
  void AskStatistics();
  NetMsgCallback ReplyCallback();
  StockCode CurrentCode();
  void InsertPushedRow(const TickPushRow& row);

  CRWSpinLock m_lock;
  CTradeTicks m_ticks;      // code and last snapshot, under m_lock
  unsigned m_generation = 0;  // grows with every code change, under m_lock
  CListPager m_pager;       // UI thread
  // Trade pages formatted on the network thread, oldest first, each taken by the WM_NET_RESPONSE
  // posted with it: two pages that arrive before the UI takes the first are both shown, in order.
  std::deque<std::unique_ptr<CLRRecord>> m_tradePages;  // under m_lock
  CLRRecord m_levels;       // under m_lock
  CListExUI* m_pDealList = nullptr;
  CListExUI* m_pCountList = nullptr;
  int m_statPeriodMs;
  std::unique_ptr<CPoolTimer> m_timer;
  CLifetimeToken m_token;
};
