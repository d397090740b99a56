#pragma once
// The request layer: the one front door between the windows and the server. theClientAsk owns the
// five-thread I/O service pool on which windows arm their refresh timers, the connection manager,
// the shared market caches, the page back stack for Esc and the window lists that receive its
// broadcasts. It offers one request builder per ask type and has one reply handler of its own
// (OnNetResponse) for the self-selected list and the US industry names.
//
// Threads:
// - Every reply callback, push handler, the status callback with 1 and 3 and the login-failed
//   callback run on the connection manager's network thread; the status callback with 2 runs on a
//   pool thread (the reconnect timer). Builders may be called from any thread, callbacks included.
// - Cache accessors and writers may be called from any thread; each copies under the cache lock.
// - Page stack, broadcasts and listener registration are meant for the UI thread, but are guarded
//   all the same: the network thread posts to the quote and self-list listeners.
//
// Lifetime: Start() builds the connection manager and starts the pool (the first request starts it
// when nobody did); Shutdown() stops the pool's timers and destroys the connection manager. The
// program calls Shutdown() before it leaves main so that nothing runs while the globals die;
// afterwards every request is dropped.
#include <boost/asio/io_context.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/LRRecord.h"
#include "common/RWSpinLock.h"
#include "common/StockCode.h"
#include "net/IoServicePool.h"
#include "net/MarketCache.h"
#include "net/NetMsgCallback.h"
#include "net/NetTimings.h"
#include "net/PageStack.h"
#include "net/ReplyRecords.h"
#include "net/RequestBuilders.h"
#include "net/RequestRecords.h"
#include "net/StockPanKou.h"
#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

class QZ_CClientNClass;
class CStockSubscription;

class CClientAsk {
 public:
  static constexpr int kPoolThreads = 5;
  static constexpr int kClientType = 5;

  explicit CClientAsk(const NetTimings& timings = NetTimings());
  ~CClientAsk();
  CClientAsk(const CClientAsk&) = delete;
  CClientAsk& operator=(const CClientAsk&) = delete;

  // --- lifetime -------------------------------------------------------------------------------------
  // Creates the connection manager, starts the pool and reads the machine's MAC and IP texts. Safe to
  // call again; does nothing after Shutdown.
  void Start();
  // Stops the pool (no timer handler runs any more) and destroys the connection manager. Must not be
  // called from a pool or network thread.
  void Shutdown();
  bool IsRunning() const { return m_net.load() != nullptr; }

  // The pool's io_service, on which windows arm their deadline timers (starting the layer if needed,
  // so that the timers run).
  boost::asio::io_context& GetIoService() {
    EnsureStarted();
    return m_pool.GetIoService();
  }
  CIoServicePool& GetIoServicePool() { return m_pool; }
  // The connection manager (starting the layer if needed), null after Shutdown.
  QZ_CClientNClass* GetConnection();

  // --- connection -----------------------------------------------------------------------------------
  // "host:port", or a bare port for the default host. Chinese characters of the host become their
  // pinyin initials, the name is resolved to a dotted address and the server joins the failover list
  // (the first one is connected at once). Nothing for an empty host or a port that is not 1..65535.
  void ConnectServer(const std::string& serverText);
  // The host used for a bare port.
  void SetDefaultServerHost(const std::string& host);
  std::string GetDefaultServerHost();

  void SetPushHandler(NetMsgCallback handler);
  void SetQuotePushHandler(NetMsgCallback handler);
  void SetConnectStatusCallback(NetStatusCallback callback);
  void SetLoginFailedCallback(NetLoginFailedCallback callback);

  // --- requests (each returns nothing; the only answer is the callback, on the network thread) --------
  void AskStockName(NetMsgCallback cb, bool bDiscard);
  void AskStockUscq(NetMsgCallback cb, int nBeginTime, int nEndTime);
  // The connection manager keeps this sign-in and replays it after every reconnect.
  void AskLogin(NetMsgCallback cb, const std::string& user, const std::string& password);
  void AskRegister(NetMsgCallback cb, const std::string& user, const std::string& password, int64_t ctrlId);
  void AskModifyPassword(NetMsgCallback cb, int userId, const std::string& oldPassword,
                         const std::string& newPassword);
  // The signed-in user's self-selected list; OnNetResponse stores it and tells the visible self-list
  // listeners with WM_SELF_STOCKS_LOADED.
  void AskSelfStockId();
  // Operation 1 adds, 2 removes. With an empty cb OnNetResponse handles the reply and fetches the
  // list again after a success.
  void AskUpdateSelfStockId(NetMsgCallback cb, uint32_t nOperatType, const std::vector<StockCode>& codes);
  // With an empty cb OnNetResponse stores the industry code -> name table.
  void AskUsIndustryBaseInfo(NetMsgCallback cb, const std::string& marketType, bool bDiscard);
  // With an empty cb the reply is only logged when it reports a failure.
  void AskStockDetail(const std::vector<StockCode>& codes, bool bDiscard, NetMsgCallback cb);
  void AskStockDetailEx(NetMsgCallback cb, const std::string& marketType, const std::string& code, bool bDiscard);
  void AskKlineDayline(int nKlineType, int nSingleSize, int nPage, int nExType, int nStartDate, int nEndDate,
                       bool bDiscard, NetMsgCallback cb, const StockCode& code);
  void AskKlineMin(int nKlineType, int nSingleSize, int nPage, int nExType, int nStartDate, int nEndDate,
                   bool bDiscard, NetMsgCallback cb, const StockCode& code);
  void AskTick(int iFlag, int iTickState, bool bDiscard, NetMsgCallback cb, const StockCode& code);
  void AskStockCjmx(NetMsgCallback cb, const StockCode& code, int nSingleSize, int nPage, bool bDiscard);
  void AskStockCjmxtjQj(int nSingleSize, int nPage, int nSort, bool bDiscard, NetMsgCallback cb,
                        const StockCode& code);
  // A negative sort asks the falling end, paged back by n; otherwise page 0.
  void AskStockRank(int sort, int n, int nSingleSize, bool bDiscard, NetMsgCallback cb,
                    const std::string& marketType, const std::string& marketId, const std::string& subMarketId);
  void AskIndustryRank(int sort, int nClassMode, int n, int nSingleSize, bool bDiscard, NetMsgCallback cb,
                       const std::string& marketType, const std::string& marketId);
  void AskCalSelectStock(NetMsgCallback cb, const std::vector<StockCode>& codes, int nKlineType, int nIndexType,
                         const std::string& marketType, int nLineNums, bool bDiscard);
  void AskShortStatisticalDetail(int nBeginDate, int nEndDate, bool bDiscard, NetMsgCallback cb,
                                 const StockCode& code);

  // Order-book subscription: cancels the previous one, subscribes codes and makes cb the handler of
  // the quote pushes (and of the subscription reply).
  void SubscribeStocks(NetMsgCallback cb, const std::vector<StockCode>& codes);
  // Cancels every subscribed code; nothing when none is subscribed. The push handler stays.
  void UnsubscribeStocks(NetMsgCallback cb);
  // Sends the stored subscription again (the main window, after a reconnect).
  void ResubscribeStocks();
  std::vector<StockCode> GetSubscribedStocks();

  // US trading entry points: this version has no trading requests; they send nothing and never call
  // the callback.
  void AskUsOrderEntrust(NetMsgCallback cb, const StockCode& code, int64_t quantity, const std::string& channel);
  void AskUsOrderCancel(NetMsgCallback cb, const std::string& orderId);
  void AskUsTradeQuery(NetMsgCallback cb, const StockCode& code);

  // The request layer's own reply handler (self-selected list, its changes, US industry names).
  // Runs on the network thread; always true.
  bool OnNetResponse(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                     const int64_t& reserved);

  // --- caches (copies out under the cache lock) -------------------------------------------------------
  // The lock of every cache, the page stack and the self-list listeners. Callers that also hold a page
  // lock take the page's first. Not re-entrant: never call a member of this object while holding it.
  CRWSpinLock& GetLock() { return m_cache.Lock(); }
  CMarketCache& Cache() { return m_cache; }

  void SetStockTable(const StockInfoMap& table) { m_cache.SetStockTable(table); }
  void SetTradableStockTable(const StockInfoMap& table) { m_cache.SetTradableStockTable(table); }
  void SetStockIndustries(StockIndustryMap industries) { m_cache.SetStockIndustries(std::move(industries)); }
  void SetBoardList(int board, const std::vector<StockCode>& codes) { m_cache.SetBoardList(board, codes); }
  void SetCorpActionTable(const CorpActionTable& table) { m_cache.SetCorpActionTable(table); }
  void SetFloatShares(const StockCode& code, int64_t shares) { m_cache.SetFloatShares(code, shares); }
  // The list pages publish their rows for previous/next; the wizard and the search clear the flag.
  void SetBrowseList(std::vector<StockCode> codes) { m_cache.SetBrowseList(std::move(codes)); }
  void SetBrowseListFlag(int flag) { m_cache.SetBrowseListFlag(flag); }
  int GetBrowseListFlag() { return m_cache.GetBrowseListFlag(); }

  bool GetStockInfo(CStockInfo* out, const StockCode& code) { return m_cache.GetStockInfo(out, code); }
  bool GetStockInfo(const StockCode& code, CStockInfo* out) { return m_cache.GetStockInfo(out, code); }
  bool IsStockFlagY(const StockCode& code) { return m_cache.IsStockFlagY(code); }
  void GetStockInfoList(std::list<CStockInfo>* out, int market) { m_cache.GetStockInfoList(out, market); }
  void GetStockInfoList(std::list<CStockInfo>& out, int market) { m_cache.GetStockInfoList(&out, market); }
  uint64_t GetStockTableVersion() { return m_cache.GetStockTableVersion(); }
  StockCode* GetAdjacentStock(StockCode* out, bool bNext, const StockCode& code) {
    return m_cache.GetAdjacentStock(out, bNext, code);
  }
  StockCode GetAdjacentStock(const StockCode& code, bool bNext) { return m_cache.GetAdjacentStock(code, bNext); }
  // The K-line window's wheel picks the branch itself: the browse list while it is in use, else the
  // tradable code table (both wrap at the ends; an empty one gives the code back).
  StockCode GetAdjacentInList(const StockCode& code, bool bNext) { return m_cache.GetAdjacentInList(code, bNext); }
  StockCode GetAdjacentInTable(const StockCode& code, bool bNext) { return m_cache.GetAdjacentInTable(code, bNext); }
  std::vector<IndustryEntry> GetStockIndustries(const StockCode& code) { return m_cache.GetStockIndustries(code); }
  std::string GetIndustryName(const std::string& industry) { return m_cache.GetIndustryName(industry); }
  void GetBoardList(int board, std::vector<StockCode>* out) { m_cache.GetBoardList(board, out); }
  void GetMarketGroupList(int board, std::vector<StockCode>& out) { m_cache.GetMarketGroupList(board, out); }
  int64_t GetFloatShares(const StockCode& code) { return m_cache.GetFloatShares(code); }
  bool GetCorpActions(const StockCode& code, CorpActionMap* out) { return m_cache.GetCorpActions(code, out); }
  bool GetCorpActions(const StockCode& code, CorpActionMap& out) { return m_cache.GetCorpActions(code, &out); }
  bool IsSelfStock(const StockCode& code) { return m_cache.IsSelfStock(code); }
  void CopySelfStockList(std::vector<StockCode>* out) { m_cache.CopySelfStockList(out); }
  void CopySelfStockList(std::vector<StockCode>& out) { m_cache.CopySelfStockList(&out); }
  void GetTradeChannels(std::map<std::string, std::string>* out) { m_cache.GetTradeChannels(out); }
  void GetTradeChannels(std::map<std::string, std::string>& out) { m_cache.GetTradeChannels(&out); }
  bool IsTradeChannel(const std::string& text) { return m_cache.IsTradeChannel(text); }
  // The order panel's table: no columns and no rows in this version; callers only read it.
  const CLRRecord* GetLRRecord() { return &m_orderPanelTable; }
  // The market list of the code-table request.
  std::vector<std::string> GetMarketList() const { return m_markets; }

  // --- pages --------------------------------------------------------------------------------------------
  // A page is being shown: a page other than the current one pushes the current one. After the main
  // window cleared the current page (WM_NAV_BACK), the page shown becomes current without a push.
  void SetActiveDialog(HWND page);
  // Esc: pops the most recent page and posts it WM_NAV_BACK; nothing on an empty stack.
  void PopActiveDialog();
  // The main window clears the current page when it handles WM_NAV_BACK; the first page of the run
  // sets itself.
  void SetCurrentPage(HWND page);
  HWND GetCurrentPage();
  HWND GetLastPage();
  std::vector<HWND> GetBackStack();

  // --- listeners and broadcasts (windows add themselves while they initialise) --------------------------
  void AddQuoteListener(HWND hwnd);
  void AddSelfListListener(HWND hwnd);
  void AddTabSwitchListener(HWND hwnd);
  void AddFastTradeListener(HWND hwnd);
  void AddAccountListener(HWND hwnd);
  // Takes the window out of every listener list and clears the recently-viewed slot when it holds it:
  // a page that closes before the program ends calls it before its window goes.
  void RemoveListener(HWND hwnd);
  // Whether the window is in any listener list or the recently-viewed slot.
  bool IsListener(HWND hwnd);
  // The recently-viewed list; the stock page sends it WM_RECENT_STOCK. Null until set.
  void SetRecentlyViewedWnd(HWND hwnd);
  HWND GetRecentlyViewedWnd();

  // Posts WM_TAB_SWITCHED (0, 0) to every tab-switch listener, in registration order.
  void BroadcastTabSwitched();
  // Posts WM_FAST_TRADE_TOGGLE (0, 0) to every fast-trade listener, in registration order.
  void BroadcastFastTradeToggle();
  // Posts each quote listener its own heap copy of quote with WM_QUOTE_PUSH; the receiver deletes it.
  // A copy whose post fails (the window is gone) is freed here. Any thread.
  void SetQuoteSnapshot(const CStockPanKou& quote);

 private:
  void EnsureStarted();
  // Hands a built request to the connection manager with cb; dropped after Shutdown.
  void Send(const AskRequest& request, NetMsgCallback cb);
  NetMsgCallback OwnHandler();
  NetMsgCallback OwnHandlerIfEmpty(NetMsgCallback cb);
  static int LoggedInUserId();

  void OnSelfStockReply(const std::string& payload);
  void OnUpdateSelfStockReply(const std::string& payload);
  void OnUsIndustryReply(const std::string& payload);
  void NotifySelfListListeners();  // under the cache lock's shared hold
  static void PostToAll(const std::vector<HWND>& windows, UINT message);

  NetTimings m_timings;
  CIoServicePool m_pool{kPoolThreads};

  std::mutex m_lifeMutex;  // Start and Shutdown
  std::atomic<bool> m_shutDown{false};  // set before Shutdown takes the mutex
  std::unique_ptr<QZ_CClientNClass> m_manager;
  std::unique_ptr<CStockSubscription> m_subscription;
  std::atomic<QZ_CClientNClass*> m_net{nullptr};
  std::atomic<CStockSubscription*> m_sub{nullptr};

  CMarketCache m_cache;  // its lock is the main lock
  CString m_strMac;
  CString m_strIp;
  std::vector<std::string> m_markets;
  std::string m_defaultHost;  // under m_cache's lock

  CPageStack m_pages;                 // under the main lock
  std::vector<HWND> m_selfListWnds;   // under the main lock

  CRWSpinLock m_quoteLock;
  std::vector<HWND> m_quoteWnds;      // under the quote lock

  std::mutex m_uiListMutex;           // the lists only the UI thread uses
  std::vector<HWND> m_tabSwitchWnds;
  std::vector<HWND> m_fastTradeWnds;
  std::vector<HWND> m_accountWnds;
  HWND m_recentlyViewedWnd = nullptr;

  CLRRecord m_orderPanelTable;
};

// The program's one request layer, living for the whole run.
extern CClientAsk theClientAsk;
