#pragma once
// CTradeOperationDlg: the order form in the middle of the quick-trade panel: code, order type,
// trigger price, quantity, order price, validity, amount, trade channel and the buy and sell buttons.
// It subscribes the order book of its stock, which is also what brings the stock page its pushes:
// each push is kept here, handed to the request layer (which passes copies to the quote windows) and
// makes the price fields follow the last price. An order is checked completely and handed to the
// request layer's order entry point, which sends nothing in this version.
//
// Threads: the push callback runs on the network thread and only writes the snapshot under the
// panel's lock, then posts; every control, spin fields included, changes on the UI thread.
#include <string>

#include "common/RWSpinLock.h"
#include "common/StockCode.h"
#include "net/LifetimeToken.h"
#include "net/NetMsgCallback.h"
#include "net/StockPanKou.h"
#include "ui/UIDialog.h"

class CComboUI;
class CEditUI;
class CLabelUI;
class COperationCtr;
class CWndUI;

class CTradeOperationDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 130;
  explicit CTradeOperationDlg(CWnd* pParent = nullptr) : CUIDialog(kTemplateId, pParent) {}
  ~CTradeOperationDlg() override;

  CDuiString GetSkinFile() override { return "TradeOperationDlg.xml"; }
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* lRes) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnDestroy() override;

  // The stock to trade (the main window and the stock page); refreshes the panel, which subscribes it.
  void SetStockCode(const StockCode& code);
  StockCode GetStockCode();
  // The snapshot kept from the last accepted push.
  CStockPanKou GetQuote();
  // Network thread: the subscription's reply and the order-book pushes.
  bool OnQuotePush(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                   const int64_t& reserved);
  LRESULT OnSpinValueChanged(WPARAM controlId, LPARAM text);

  int GetOrderType() const { return m_nType; }
  COperationCtr* GetPriceCtr() const { return m_pPrice; }
  COperationCtr* GetNumCtr() const { return m_pNum; }
  COperationCtr* GetEntrustCtr() const { return m_pEntrust; }
  // The order attempt of the buy and sell buttons and hot keys.
  void SendOrder();

 private:
  enum : UINT { WM_APP_PRICE_FOLLOW = WM_APP + 1 };

  void Refresh();
  void MoveFocusAway();
  void FitStockName(const CString& name);
  void OnTypeSelected(int type);
  void RunPriceFollow();
  void ShowRow(const char* name, bool show);
  bool RowShown(const char* name);
  void ShowSearchPopup(CEditUI* edit, int height);
  LRESULT OnSetTradeCode(WPARAM wParam, LPARAM lParam);
  bool EditFocused(CEditUI* edit) const;
  bool KeyGoesTo(const MSG* msg, const COperationCtr* ctr) const;
  COperationCtr* MakeSpin(UINT id);

  CRWSpinLock m_lock;        // the code (written on the UI thread, read by the push) and the snapshot
  StockCode m_code;
  CStockPanKou m_quote;
  CString m_strKeptLimit;     // the limit price the user keeps while the code stays
  int m_nType = 0;
  CLifetimeToken m_token;

  CComboUI* m_pType = nullptr;
  CComboUI* m_pOrderdate = nullptr;
  CEditUI* m_pCodeEdit = nullptr;
  CEditUI* m_pChannel = nullptr;
  CEditUI* m_pSpread = nullptr;
  CEditUI* m_pDecline = nullptr;
  CLabelUI* m_pName = nullptr;
  CLabelUI* m_pAmount = nullptr;
  CLabelUI* m_pStopTip = nullptr;
  CWndUI* m_pPriceHost = nullptr;
  CWndUI* m_pNumHost = nullptr;
  CWndUI* m_pEntrustHost = nullptr;
  COperationCtr* m_pPrice = nullptr;
  COperationCtr* m_pNum = nullptr;
  COperationCtr* m_pEntrust = nullptr;
};
