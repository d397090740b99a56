#pragma once
// CTradeMngDlg: the page that shows one stock (main tab 5). A header with the stock's name, price,
// change, rate and the self-selected toggle; on the left the chart and the company pages; on the
// right the industry line, the quote detail panel, the ten-level order book and the lower tabs with
// the trade ticks, money flow and short-selling analysis. The main window gives it the stock with
// WM_OPEN_STOCK and shows or refreshes it with WM_PAGE_REFRESH.
//
// Threads: the 10-second detail refresh runs on a pool thread and only sends; the detail reply comes
// on the network thread, which computes the panel's texts under the page's lock and posts them; every
// control changes on the UI thread. Callbacks and the timer carry the page's lifetime.
#include <memory>

#include "app/PoolTimer.h"
#include "common/RWSpinLock.h"
#include "common/StockCode.h"
#include "net/LifetimeToken.h"
#include "net/NetMsgCallback.h"
#include "net/StockPanKou.h"
#include "stockpage/StockDetailTexts.h"
#include "stockpage/StockPageModel.h"
#include "ui/UIDialog.h"

class CCheckBoxUI;
class CLabelUI;
class CTabLayoutUI;
class CWndUI;
class CTradeFilesDlg;
class CStockDetailDlg;
class CHandicapDlg;
class CMoneyFlowDlg;
class CEmptyAnalyzeDlg;

class CTradeMngDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 130;
  static constexpr int kDetailPeriodMs = 10000;

  explicit CTradeMngDlg(CWnd* pParent = nullptr, int detailPeriodMs = kDetailPeriodMs);
  ~CTradeMngDlg() override;

  CDuiString GetSkinFile() override { return "TradeMng/TradeMngDlg.xml"; }
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // PgUp/PgDn pressed in any other window of the page (or handed on by the main window) go to the chart.
  BOOL PreTranslateMessage(MSG* msg) override;

  // The stock to show; nothing when it is the current one (in any letter case). Asks for nothing:
  // the main window follows it with WM_PAGE_REFRESH. 1.
  LRESULT SetStockCode(const StockCode& code);
  // A refresh of kind 0, 1 or 2 (StockPageRefreshKind). 1.
  LRESULT OnRefresh(int kind, LPARAM lParam);
  // A pushed snapshot: header and order book. 1.
  LRESULT OnQuotePush(const CStockPanKou& quote);
  LRESULT OnRedraw();
  LRESULT OnNavBack();

  StockCode GetStockCode();
  CWnd* GetChild(int child) const { return child >= 0 && child < CHILD_COUNT ? m_children[child] : nullptr; }
  CWndUI* GetChildHost(int child) const { return child >= 0 && child < CHILD_COUNT ? m_hosts[child] : nullptr; }
  CTradeFilesDlg* GetOrderBook() const;
  CStockDetailDlg* GetDetailPanel() const;
  CHandicapDlg* GetTicksPage() const;

 protected:
  void OnDestroy() override;

 private:
  CWnd* MakeChild(int child);
  bool OnChildPosChanged(void* param);
  void UpdateDetailRegion();
  void OnSelectChanged(TNotifyUI& msg);
  void OnSelfToggled();
  void OnRefreshTimer(const boost::system::error_code& error);
  void AskDetail();
  bool OnStockDetailReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                          const int64_t& reserved);
  void ShowDetail();
  void SetHeaderColour(DWORD argb);
  void RefreshSelfToggle();

  CRWSpinLock m_lock;
  StockCode m_code;                 // written on the UI thread under m_lock; read elsewhere under it
  StockCode m_postedCode;           // the copy a company page's refresh points at
  CWndUI* m_hosts[CHILD_COUNT] = {};
  CWnd* m_children[CHILD_COUNT] = {};

  // The latest detail reply's texts, waiting for the UI thread (under m_lock).
  bool m_detailPending = false;
  StockDetailTexts m_detailTexts;
  double m_moneyFlow[6] = {};

  CLabelUI* m_pName = nullptr;
  CLabelUI* m_pPrice = nullptr;
  CLabelUI* m_pRise = nullptr;
  CLabelUI* m_pRate = nullptr;
  CLabelUI* m_pIndustry = nullptr;
  CControlUI* m_pRiseImage = nullptr;
  CCheckBoxUI* m_pSelf = nullptr;
  CCheckBoxUI* m_pShowDetail = nullptr;
  CControlUI* m_pDetailRegion = nullptr;
  CControlUI* m_pFilesRegion = nullptr;
  CTabLayoutUI* m_pMainTabs = nullptr;
  CTabLayoutUI* m_pSubTabs = nullptr;

  int m_detailPeriodMs;
  std::unique_ptr<CPoolTimer> m_timer;
  CLifetimeToken m_token;
};
