#pragma once
// CChildRankDlg: a rank board of the US index page: a title with an up or down arrow over as many
// rows as fit its height, either the top stocks of a server list by rise or fall, or the top
// industries with their leading stock. It asks for exactly the rows that fit every 30 seconds while
// it is visible (at once on a page refresh or a resize), completes stock rows with a quote snapshot
// and opens a stock on a double click.
//
// Threads: the timer runs on a pool thread and reads only what the UI thread kept for it (the list
// height, the page shown, the descriptor); replies are read on the network thread into the tables
// under the board's lock and posted as WM_NET_RESPONSE, and the UI thread builds the rows. The timer
// and the reply callbacks carry the board's lifetime token: after WM_DESTROY nothing runs or re-arms.
#include <boost/system/error_code.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "common/LRRecord.h"
#include "common/RWSpinLock.h"
#include "market/RankBoardRows.h"
#include "market/RankListParam.h"
#include "net/LifetimeToken.h"
#include "net/NetMsgCallback.h"
#include "platform/dui/UIList.h"
#include "ui/UIDialog.h"

class CPoolTimer;
class CTabLayoutUI;

class CChildRankDlg : public CUIDialog, public IListTextColorCallbackUI {
 public:
  static constexpr UINT kTemplateId = 130;
  static constexpr int kRefreshMs = 30000;
  enum { PAGE_STOCK = 0, PAGE_INDUSTRY = 1, PAGE_DEGREE = 2 };

  explicit CChildRankDlg(CWnd* pParent);
  ~CChildRankDlg() override;

  CDuiString GetSkinFile() override { return "UsMng/ChildRankDlg.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DWORD GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) override;

  // Copies the descriptor, sets the title, shows board page nKind and the title's arrow (none for an
  // empty icon). Called once, after the window is created.
  void InitRank(const RankListParam* pParam, int nKind, const std::string& strIcon);
  RankListParam GetRankListParam();
  int GetPage() const { return m_nPage.load(); }
  // The timer's period after the first (immediate) tick; tests shorten it.
  void SetRefreshPeriod(int ms) { m_nRefreshMs = ms; }

  // WM_PAGE_REFRESH: the timer starts over at once; returns 1.
  int OnRefresh();
  // The reply handler of the rank, industry and snapshot requests (network thread); always true.
  bool OnRankReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                   const int64_t& reserved);
  // WM_NET_RESPONSE on the UI thread: the rows of the stock (30018) or industry (30019) list.
  int FillRankRows(int nAskType);

  // The rows shown on a page, and the row height they were built with (tests and captures).
  int GetRowCount(int page) const;
  int GetRowHeight() const { return m_nRowHeight.load(); }
  CListUI* GetList(int page) const;

 protected:
  void OnDestroy() override;

 private:
  void OnRefreshTimer(const boost::system::error_code& error);
  bool OnTabSize(void* param);
  void ReadStockRank(const std::string& payload, int64_t reserved);
  void ReadSnapshot(const std::string& payload, int64_t reserved);
  void ReadIndustryRank(const std::string& payload, int64_t reserved);
  void FillList(CListUI* list, const CLRRecord& table, int amountColumns);
  void StopRefreshing();

  std::unique_ptr<CPoolTimer> m_timer;
  std::atomic<int> m_nRefreshMs{kRefreshMs};

  std::mutex m_paramMutex;  // the descriptor (UI and pool threads)
  RankListParam m_param;

  CRWSpinLock m_lock;        // the two tables
  CLRRecord m_industryTable;  // 7 columns
  CLRRecord m_stockTable;     // 8 columns

  // Kept by the UI thread for the timer's thread.
  std::atomic<int> m_nTabHeight{0};
  std::atomic<int> m_nPage{PAGE_STOCK};
  std::atomic<int> m_nRowHeight{kRankBoardRowHeight};

  CTabLayoutUI* m_pSwitch = nullptr;
  CListHeaderItemUI* m_pCapitalCol = nullptr;
  CControlUI* m_pTitle = nullptr;
  CControlUI* m_pTitleIcon = nullptr;
  CListUI* m_pLists[3] = {nullptr, nullptr, nullptr};

  CLifetimeToken m_token;
};
