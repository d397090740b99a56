#pragma once
// A stock-list page: a page that shows a set of the user's codes in the 26-column quote list and
// keeps it fresh. Self-selected stocks, a plate, recently viewed stocks, a screener's result and the
// watch page derive from it and give only their codes (CollectCodes) and their skin.
//
// While the page is visible it asks the quote snapshot (30002) of all its codes every 30 s; showing
// it (WM_PAGE_REFRESH, which the page answers with StartRefresh) asks at once. A hidden page keeps its
// timer running and asks nothing. The reply is turned into rows on the network thread and the list
// is rebuilt on the UI thread; a failed reply leaves the list as it was.
//
//   class CMyPage : public CStockListPage {
//    public:
//     explicit CMyPage(CWnd* parent) : CStockListPage(parent, "CMyPage", &m_nSort) {}
//     CDuiString GetSkinFile() override { return "MyFolder/MyPage.xml"; }  // includes UsStockList.xml
//    protected:
//     void CollectCodes(std::vector<StockCode>& codes) override { ... }     // pool thread
//     int m_nSort = SLC_CODE;
//   };
//   page->CreatePage(parent);  ...  ::PostMessage(page->GetSafeHwnd(), WM_PAGE_REFRESH, 0, 0);
#include <atomic>
#include <memory>
#include <vector>

#include "app/PoolTimer.h"
#include "market/QuoteListDlg.h"
#include "net/NetMsgCallback.h"

class CStockListPage : public CQuoteListDlg {
 public:
  static constexpr int kRefreshMs = 30000;

  CStockListPage(CWnd* pParent, const char* className, int* pLastSortColumn);
  ~CStockListPage() override;

  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

  // Registers the page as the active page (unless the page leaves that to its host) and asks at once.
  void StartRefresh();
  // The refresh period; tests shorten it.
  void SetRefreshPeriod(int ms) { m_nRefreshMs = ms; }
  // The reply handler of a quote request asked for the page's codes as they were at `generation`
  // (network thread); a reply asked before the codes changed is dropped. Always true.
  bool OnStockDetailReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                          const int64_t& reserved, uint64_t generation);
  // The UI thread's side of WM_NET_RESPONSE; returns 1.
  int FillStockListRows(int nAskType);
  // The rows shown now (tests and captures).
  int GetRowCount() const;

 protected:
  // The page's codes, on a pool thread. A page whose codes change on the UI thread guards them itself.
  virtual void CollectCodes(std::vector<StockCode>& codes) = 0;
  // False for a page whose host registers the active page instead (the plates page).
  virtual bool RegistersActivePage() const { return true; }
  // The facts of a code for its row; theClientAsk's caches by default.
  virtual StockFacts FactsOf(const StockCode& code);
  // A page calls this whenever its codes change (a stock added or taken out), holding m_lock where the
  // change is made under it: a snapshot asked for the codes before is then dropped when it comes,
  // instead of bringing a removed stock's row back until the next refresh.
  void CodesChanged() { ++m_nCodesGeneration; }
  // Read before the codes are collected; the callback of the request for them carries it.
  uint64_t CodesGeneration() const { return m_nCodesGeneration.load(); }
  NetMsgCallback SnapshotCallback(uint64_t generation);
  void OnDestroy() override;

 private:
  void OnRefreshTimer(const boost::system::error_code& error);

  std::unique_ptr<CPoolTimer> m_timer;
  std::atomic<int> m_nRefreshMs{kRefreshMs};
  StockFactsLookup m_facts;
  std::atomic<uint64_t> m_nCodesGeneration{0};
};
