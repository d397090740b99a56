#pragma once
// CEmptyAnalyzeDlg: the stock page's short-selling analysis (做空分析), third page of its lower tabs.
// Each refresh asks a year of the stock's short-selling statistics (1020028) and shows them twice:
// the chart "self_pankou" (short ratio above, uncovered short below, oldest day first) and the list
// "emptyAnalyze_Listex" with one row per settlement day in reply order.
//
// Threads: the reply arrives on the network thread and is formatted into the table and the chart's
// points under the page's lock; WM_NET_RESPONSE then fills the list and the chart on the UI thread.
// A reply with an error code empties both; one that fails or does not parse changes nothing.
// Callbacks carry the page's lifetime, and a reply for a stock the page has left is dropped.
#include <vector>

#include "common/LRRecord.h"
#include "common/RWSpinLock.h"
#include "common/StockCode.h"
#include "net/LifetimeToken.h"
#include "net/NetMsgCallback.h"
#include "net/ShortStatRules.h"
#include "ui/UIDialog.h"

class CListExUI;
class CSelfPkControl;

class CEmptyAnalyzeDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 130;
  static constexpr int kRowHeight = 20;

  explicit CEmptyAnalyzeDlg(CWnd* pParent = nullptr);
  ~CEmptyAnalyzeDlg() override;

  CDuiString GetSkinFile() override { return "TradeMng/EmptyAnalyzeDlg.xml"; }
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void InitWindow() override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  void SetStockCode(const StockCode& code);
  StockCode GetStockCode();
  // Asks the year up to today at `now`. 1.
  LRESULT RequestShortData(int64_t now);

  CListExUI* GetList() const { return m_pList; }
  CSelfPkControl* GetChart() const { return m_pChart; }

 protected:
  void OnDestroy() override;

 private:
  bool OnShortReply(const Min_Net_MsgBody& head, const std::string& payload, int64_t askType, unsigned generation);
  LRESULT OnListData(WPARAM askType);

  CRWSpinLock m_lock;
  StockCode m_code;           // under m_lock
  unsigned m_generation = 0;  // grows with every stock change, under m_lock
  bool m_pending = false;     // the table and points wait for the UI thread, under m_lock
  CLRRecord m_table;          // under m_lock
  std::vector<ShortStatPoint> m_points;

  CListExUI* m_pList = nullptr;
  CSelfPkControl* m_pChart = nullptr;
  CLifetimeToken m_token;
};
