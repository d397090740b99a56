#pragma once
// CMoneyFlowDlg: the stock page's money-flow page (资金流向), second page of its lower tabs. It stacks
// the day's fund line "TodayFund", drawn from the stock's intraday ticks (30008), asked on every
// refresh and every 5 seconds while the page is seen and the market in session, and the trade
// distribution "TradeDistribute", whose six amounts the stock page hands on from its quote detail.
//
// Threads: the tick reply arrives on the network thread and is turned into points under the page's
// lock, then WM_NET_RESPONSE hands them to the chart on the UI thread; the timer runs on a pool
// thread and only sends. Callbacks and the timer carry the page's lifetime, and a reply for a stock
// the page has left is dropped.
#include <memory>
#include <vector>

#include "app/PoolTimer.h"
#include "common/RWSpinLock.h"
#include "common/StockCode.h"
#include "net/LifetimeToken.h"
#include "net/NetMsgCallback.h"
#include "stockpage/TodayFundScale.h"
#include "ui/UIDialog.h"

class CTodayFundControl;
class CTradeDistribute;

class CMoneyFlowDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 130;
  static constexpr int kFundPeriodMs = 5000;

  explicit CMoneyFlowDlg(CWnd* pParent = nullptr, int fundPeriodMs = kFundPeriodMs);
  ~CMoneyFlowDlg() override;

  CDuiString GetSkinFile() override { return "TradeMng/MoneyFlowDlg.xml"; }
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // The stock page's stock (UI thread): the chart empties and takes the stock's trading day as its
  // time axis.
  void SetStockCode(const StockCode& code);
  StockCode GetStockCode();
  // Asks the day's ticks of the page's stock.
  void RequestFundTicks();
  // The day's turnover of big, middle and small buy orders, then of sell orders (UI thread).
  void SetTradeDistribution(double buyBig, double buyMiddle, double buySmall, double sellBig, double sellMiddle,
                            double sellSmall);

  CTodayFundControl* GetFundChart() const { return m_pFund; }
  CTradeDistribute* GetDistributionChart() const { return m_pDistribute; }

 protected:
  void OnDestroy() override;

 private:
  void OnFundTimer(const boost::system::error_code& error);
  bool OnTickReply(const Min_Net_MsgBody& head, const std::string& payload, int64_t askType, unsigned generation);
  void ShowFundPoints();

  CRWSpinLock m_lock;
  StockCode m_code;             // under m_lock
  unsigned m_generation = 0;    // grows with every stock change, under m_lock
  bool m_pointsPending = false; // a reply's points wait for the UI thread, under m_lock
  std::vector<FundPoint> m_points;
  double m_reference = 0;

  CTodayFundControl* m_pFund = nullptr;
  CTradeDistribute* m_pDistribute = nullptr;
  int m_fundPeriodMs;
  std::unique_ptr<CPoolTimer> m_timer;
  CLifetimeToken m_token;
};
