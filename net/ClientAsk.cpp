#include "net/ClientAsk.h"

#include <algorithm>

#include "common/ConfigFile.h"
#include "common/Log.h"
#include "common/RomSpell.h"
#include "net/ClientNClass.h"
#include "net/StockSubscription.h"
#include "platform/sys/NetInfo.h"
#include "platform/win/PostedRecords.h"
#include "platform/win/WinUser.h"

CClientAsk theClientAsk;

namespace {
// A quote copy posted to a window that is destroyed before it arrives is freed by the platform.
void FreeQuoteCopy(WPARAM wParam, LPARAM) { delete reinterpret_cast<CStockPanKou*>(wParam); }
[[maybe_unused]] const bool kQuoteCopyRelease = (SetPostedRecordRelease(WM_QUOTE_PUSH, &FreeQuoteCopy), true);

// A bare port in the server list means the local market server unless the program says otherwise.
constexpr const char* kDefaultServerHost = "127.0.0.1";
}  // namespace

CClientAsk::CClientAsk(const NetTimings& timings) : m_timings(timings), m_defaultHost(kDefaultServerHost) {
  m_markets.push_back("CNS");
}

CClientAsk::~CClientAsk() { Shutdown(); }

void CClientAsk::Start() {
  std::lock_guard<std::mutex> hold(m_lifeMutex);
  if (m_shutDown || m_manager) return;
  // The manager arms its heartbeat and reconnect timers on our pool, so it exists before the pool
  // runs; it starts its own network thread itself.
  m_manager = std::make_unique<QZ_CClientNClass>(kClientType, m_pool, m_timings);
  m_subscription = std::make_unique<CStockSubscription>(*m_manager);
  m_pool.Start();
  GetLocalMacAndIp(m_strMac, m_strIp);
  m_sub.store(m_subscription.get());
  m_net.store(m_manager.get());
}

void CClientAsk::Shutdown() {
  // Set before the mutex: a callback that sends while the manager's thread is being joined must not
  // wait for that mutex (it would never get it).
  m_shutDown.store(true);
  std::lock_guard<std::mutex> hold(m_lifeMutex);
  m_net.store(nullptr);
  m_sub.store(nullptr);
  // No timer handler may run once the manager is gone: the pool stops first.
  m_pool.Stop();
  m_subscription.reset();
  m_manager.reset();
}

void CClientAsk::EnsureStarted() {
  if (!m_net.load() && !m_shutDown.load()) Start();
}

QZ_CClientNClass* CClientAsk::GetConnection() {
  EnsureStarted();
  return m_net.load();
}

// --- connection ---------------------------------------------------------------------------------------

void CClientAsk::SetDefaultServerHost(const std::string& host) {
  CWriteLockGuard hold(m_cache.Lock());
  m_defaultHost = host;
}

std::string CClientAsk::GetDefaultServerHost() {
  CReadLockGuard hold(m_cache.Lock());
  return m_defaultHost;
}

void CClientAsk::ConnectServer(const std::string& serverText) {
  std::string host;
  uint16_t port = 0;
  const size_t colon = serverText.find(':');
  if (colon != std::string::npos && colon >= 1) {
    SplitHostPort(serverText, host, port);
  } else {
    host = GetDefaultServerHost();
    // Only a port of 1..65535 counts; a larger number is not cut down to some other port.
    port = static_cast<uint16_t>(ServerEntryPort(serverText));
  }
  if (host.empty() || port == 0) return;
  ConvertToPinyinInitials(host);
  ResolveHostName(host);
  if (QZ_CClientNClass* net = GetConnection()) net->AddServer(host, port, "nst");
}

void CClientAsk::SetPushHandler(NetMsgCallback handler) {
  if (QZ_CClientNClass* net = GetConnection()) net->SetPushHandler(std::move(handler));
}

void CClientAsk::SetQuotePushHandler(NetMsgCallback handler) {
  if (QZ_CClientNClass* net = GetConnection()) net->SetQuotePushHandler(std::move(handler));
}

void CClientAsk::SetConnectStatusCallback(NetStatusCallback callback) {
  if (QZ_CClientNClass* net = GetConnection()) net->SetConnectStatusCallback(std::move(callback));
}

void CClientAsk::SetLoginFailedCallback(NetLoginFailedCallback callback) {
  if (QZ_CClientNClass* net = GetConnection()) net->SetLoginFailedCallback(std::move(callback));
}

// --- pages --------------------------------------------------------------------------------------------

void CClientAsk::SetActiveDialog(HWND page) {
  CWriteLockGuard hold(m_cache.Lock());
  m_pages.SetActiveDialog(page);
}

void CClientAsk::PopActiveDialog() {
  CWriteLockGuard hold(m_cache.Lock());
  HWND page = m_pages.PopActiveDialog();
  if (page) PostMessage(page, WM_NAV_BACK, 0, 0);
}

void CClientAsk::SetCurrentPage(HWND page) {
  CWriteLockGuard hold(m_cache.Lock());
  m_pages.SetCurrentPage(page);
}

HWND CClientAsk::GetCurrentPage() {
  CReadLockGuard hold(m_cache.Lock());
  return m_pages.GetCurrentPage();
}

HWND CClientAsk::GetLastPage() {
  CReadLockGuard hold(m_cache.Lock());
  return m_pages.GetLastPage();
}

std::vector<HWND> CClientAsk::GetBackStack() {
  CReadLockGuard hold(m_cache.Lock());
  return m_pages.GetBackStack();
}

// --- listeners and broadcasts -------------------------------------------------------------------------

void CClientAsk::AddQuoteListener(HWND hwnd) {
  CWriteLockGuard hold(m_quoteLock);
  m_quoteWnds.push_back(hwnd);
}

void CClientAsk::AddSelfListListener(HWND hwnd) {
  CWriteLockGuard hold(m_cache.Lock());
  m_selfListWnds.push_back(hwnd);
}

void CClientAsk::AddTabSwitchListener(HWND hwnd) {
  std::lock_guard<std::mutex> hold(m_uiListMutex);
  m_tabSwitchWnds.push_back(hwnd);
}

void CClientAsk::AddFastTradeListener(HWND hwnd) {
  std::lock_guard<std::mutex> hold(m_uiListMutex);
  m_fastTradeWnds.push_back(hwnd);
}

void CClientAsk::AddAccountListener(HWND hwnd) {
  std::lock_guard<std::mutex> hold(m_uiListMutex);
  m_accountWnds.push_back(hwnd);
}

void CClientAsk::RemoveListener(HWND hwnd) {
  auto drop = [hwnd](std::vector<HWND>& list) { list.erase(std::remove(list.begin(), list.end(), hwnd), list.end()); };
  {
    CWriteLockGuard hold(m_quoteLock);
    drop(m_quoteWnds);
  }
  {
    CWriteLockGuard hold(m_cache.Lock());
    drop(m_selfListWnds);
  }
  std::lock_guard<std::mutex> hold(m_uiListMutex);
  drop(m_tabSwitchWnds);
  drop(m_fastTradeWnds);
  drop(m_accountWnds);
  if (m_recentlyViewedWnd == hwnd) m_recentlyViewedWnd = nullptr;
}

bool CClientAsk::IsListener(HWND hwnd) {
  auto holds = [hwnd](const std::vector<HWND>& list) { return std::find(list.begin(), list.end(), hwnd) != list.end(); };
  {
    CReadLockGuard hold(m_quoteLock);
    if (holds(m_quoteWnds)) return true;
  }
  {
    CReadLockGuard hold(m_cache.Lock());
    if (holds(m_selfListWnds)) return true;
  }
  std::lock_guard<std::mutex> hold(m_uiListMutex);
  return holds(m_tabSwitchWnds) || holds(m_fastTradeWnds) || holds(m_accountWnds) || m_recentlyViewedWnd == hwnd;
}

void CClientAsk::SetRecentlyViewedWnd(HWND hwnd) {
  std::lock_guard<std::mutex> hold(m_uiListMutex);
  m_recentlyViewedWnd = hwnd;
}

HWND CClientAsk::GetRecentlyViewedWnd() {
  std::lock_guard<std::mutex> hold(m_uiListMutex);
  return m_recentlyViewedWnd;
}

void CClientAsk::PostToAll(const std::vector<HWND>& windows, UINT message) {
  for (HWND hwnd : windows) PostMessage(hwnd, message, 0, 0);
}

void CClientAsk::BroadcastTabSwitched() {
  std::lock_guard<std::mutex> hold(m_uiListMutex);
  PostToAll(m_tabSwitchWnds, WM_TAB_SWITCHED);
}

void CClientAsk::BroadcastFastTradeToggle() {
  std::lock_guard<std::mutex> hold(m_uiListMutex);
  PostToAll(m_fastTradeWnds, WM_FAST_TRADE_TOGGLE);
}

void CClientAsk::SetQuoteSnapshot(const CStockPanKou& quote) {
  CWriteLockGuard hold(m_quoteLock);
  for (HWND hwnd : m_quoteWnds) {
    auto* copy = new CStockPanKou(quote);
    // A window that is gone cannot take ownership; its copy would otherwise be lost.
    if (!PostMessage(hwnd, WM_QUOTE_PUSH, reinterpret_cast<WPARAM>(copy), 0)) delete copy;
  }
}

void CClientAsk::NotifySelfListListeners() {
  for (HWND hwnd : m_selfListWnds) {
    // A hidden self-selected page reads the list when it is next shown.
    if (IsWindowVisible(hwnd)) PostMessage(hwnd, WM_SELF_STOCKS_LOADED, 0, 0);
  }
}
