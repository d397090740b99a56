#pragma once
// CUsStockList: the rank list that every China, Hong Kong and US market page embeds. Its host gives
// it a list descriptor (RankListParam) and refreshes it; the list asks the ranking of that server list
// (30018), completes the rows with the snapshot of the same list (30002), shows them in the 26-column
// quote list and asks again every 30 s while it is visible on its ranking page. Its second page is
// the US new-issue list, read over HTTP from the [URL] NewStock address.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "app/PoolTimer.h"
#include "market/QuoteListDlg.h"
#include "market/RankListParam.h"
#include "net/NetMsgCallback.h"

class CTabLayoutUI;

class CUsStockList : public CQuoteListDlg {
 public:
  static constexpr int kRefreshMs = 30000;
  static constexpr int kRankSize = 10000;
  static constexpr int kRankingPage = 0;
  static constexpr int kNewIssuePage = 1;

  explicit CUsStockList(CWnd* pParent);
  ~CUsStockList() override;

  CDuiString GetSkinFile() override { return "UsStockList.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  DWORD GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) override;

  // Copies the descriptor and posts WM_PAGE_REFRESH to the list window.
  void SetRankListParam(const RankListParam* pParam);
  RankListParam GetRankListParam();
  // Only stocks whose name holds this text are listed (the Hong Kong index page's "指数").
  void SetNameFilter(const std::string& filter);
  void SetNewStockBaseUrl(const std::string& url) { m_strNewStockBase = url; }
  // Shows the ranking (0) or the new-issue list (1); the host's refresh then loads what is shown.
  void SelectListPage(int page);
  int GetListPage() const { return m_nShownPage.load(); }
  void SetRefreshPeriod(int ms) { m_nRefreshMs = ms; }

  // WM_PAGE_REFRESH: the new-issue list when it is shown, else the ranking request; returns 1.
  int OnRefresh();
  // The reply handler of both requests (network thread); always true.
  bool OnRankListReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                       const int64_t& reserved);
  // WM_NET_RESPONSE on the UI thread; returns 1.
  int FillRankRows(int nAskType);
  // Fills the new-issue list over HTTP; blocks the UI thread for the request.
  void LoadNewStockList();

  int GetRowCount() const;
  CListExUI* GetNewStockList() const { return m_pNewList; }

 protected:
  void OnDestroy() override;

 private:
  void OnRefreshTimer(const boost::system::error_code& error);
  void SendRankRequest();
  NetMsgCallback ReplyCallback(uint64_t generation);
  void OnRankReply(const std::string& payload, int64_t askType, uint64_t generation);
  void OnSnapshotReply(const std::string& payload, int64_t askType, int64_t reserved, uint64_t generation);
  void OpenNewIssueLink(CControlUI* row);

  std::unique_ptr<CPoolTimer> m_timer;
  std::atomic<int> m_nRefreshMs{kRefreshMs};
  StockFactsLookup m_facts;

  std::mutex m_paramMutex;  // the descriptor, its generation and the name filter (UI, pool and network threads)
  RankListParam m_param;
  uint64_t m_nGeneration = 0;  // changes with the descriptor: a reply to an older one is dropped
  std::string m_strNameFilter;

  bool m_bCurrentShown = true;  // under m_lock: the current table got its snapshot and was posted

  std::string m_strNewStockBase;
  std::atomic<int> m_nShownPage{kRankingPage};  // kept by the UI thread for the timer's thread
  CTabLayoutUI* m_pSwitch = nullptr;
  CListExUI* m_pNewList = nullptr;
  int m_nLastSortColumn = SLC_CODE;
};
