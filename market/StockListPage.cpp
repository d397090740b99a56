/*
 * Runs the refresh cycle of a stock-list page. A pool timer on the client's I/O service fires, the
 * subclass collects its codes, and their quote snapshot is requested. On the network thread, the
 * reply rebuilds m_current under m_lock and posts WM_NET_RESPONSE so the UI thread shows the rows.
 * A codes generation is read before collecting and travels with each request, so a reply for an
 * outdated code set is dropped. Each successful tick rearms the timer, so the cycle lasts until
 * Stop.
 */
#include "market/StockListPage.h"

#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/QuoteDetail.h"
#include "platform/win/WinMessages.h"

CStockListPage::CStockListPage(CWnd* pParent, const char* className, int* pLastSortColumn)
    : CQuoteListDlg(pParent, className, pLastSortColumn), m_facts(ClientAskStockFacts()) {
  // The timer's callback runs on a pool thread, not on the UI thread.
  m_timer = std::make_unique<CPoolTimer>(theClientAsk.GetIoService(),
                                         [this](const boost::system::error_code& error) { OnRefreshTimer(error); });
}

CStockListPage::~CStockListPage() {
  // Stops the timer here too, so the callback, which captures this, is stopped before the page
  // goes even if OnDestroy never ran.
  if (m_timer) m_timer->Stop();
}

void CStockListPage::OnDestroy() {
  m_timer->Stop();
  CQuoteListDlg::OnDestroy();
}

void CStockListPage::InitWindow() { BindList(); }

void CStockListPage::Notify(TNotifyUI& msg) { HandleListNotify(msg); }

bool CStockListPage::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_PAGE_REFRESH:
      StartRefresh();
      if (pResult) *pResult = 0;
      return true;
    case WM_NET_RESPONSE:
      // FillStockListRows always returns 1.
      if (pResult) *pResult = FillStockListRows(static_cast<int>(wParam));
      return true;
    default:
      break;
  }
  return CQuoteListDlg::HandleMessage(uMsg, wParam, lParam, pResult);
}

void CStockListPage::StartRefresh() {
  if (RegistersActivePage()) theClientAsk.SetActiveDialog(m_hWnd);
  // A delay of 0 asks at once instead of waiting a full period.
  m_timer->Start(0);
}

void CStockListPage::OnRefreshTimer(const boost::system::error_code& error) {
  if (error) return;  // cancelled: a new wait replaced this one, or the page is going
  HWND hwnd = m_hWnd;
  // A hidden or destroyed window skips the request, but the timer is still rearmed below.
  if (::IsWindow(hwnd) && ::IsWindowVisible(hwnd)) {
    // Reading the generation before collecting means a change during collection makes the reply
    // stale instead of letting it slip through.
    const uint64_t generation = CodesGeneration();
    std::vector<StockCode> codes;
    CollectCodes(codes);
    // With no codes, the rows are cleared and the same message a reply would send is posted, so
    // the list empties without a request.
    if (codes.empty()) {
      {
        CWriteLockGuard hold(m_lock);
        m_current.Clear();
      }
      ::PostMessageA(hwnd, WM_NET_RESPONSE, ASK_STOCK_DETAIL, 0);
    } else {
      theClientAsk.AskStockDetail(codes, false, SnapshotCallback(generation));
    }
  }
  // The period is read atomically on each rearm, so a SetRefreshPeriod call from another thread
  // takes effect on the next wait.
  m_timer->Start(m_nRefreshMs.load());
}

StockFacts CStockListPage::FactsOf(const StockCode& code) { return m_facts(code); }

NetMsgCallback CStockListPage::SnapshotCallback(uint64_t generation) {
  return NetMsgCallback([this, generation](const Min_Net_MsgBody& head, const std::string& payload,
                                           const int64_t& askType, const int64_t& reserved) {
           return OnStockDetailReply(head, payload, askType, reserved, generation);
         })
      .WithToken(m_life);
}

bool CStockListPage::OnStockDetailReply(const Min_Net_MsgBody& head, const std::string& payload,
                                        const int64_t& askType, const int64_t& reserved, uint64_t generation) {
  // Every path returns true; a reply of another type is ignored.
  if (askType != ASK_STOCK_DETAIL) return true;
  if (!ReplyEnvelopeOk(head, payload, askType, m_szClassName, __LINE__)) return true;
  std::vector<QuoteDetailRow> items;
  std::string error;
  const ReplyResult result = ParseStockDetailReply(payload, &items, &error);
  if (result != ReplyResult::Ok) {
    LogReplyFailure(error, askType, m_szClassName, __LINE__);
    return true;
  }
  // The facts are read before the page lock is taken: the cache lock is never taken inside it here.
  std::vector<StockFacts> facts;
  facts.reserve(items.size());
  // facts[i] belongs to items[i] by position.
  for (const QuoteDetailRow& item : items) facts.push_back(FactsOf(item.code));
  {
    CWriteLockGuard hold(m_lock);
    if (generation != CodesGeneration()) return true;  // asked for codes the page no longer has
    // The swap keeps the last fill in m_previous, where BuildShownRows finds it to compare cells
    // for rise and fall directions.
    m_previous.Swap(m_current);
    m_current.Clear();
    // Rows are numbered from 1 in reply order.
    for (size_t i = 0; i < items.size(); ++i) FillQuoteRow(m_current.Append(), items[i], facts[i], static_cast<int>(i + 1));
    // Rebuilds the code index, because Find on a cleared table returns -1.
    m_current.Reindex();
  }
  ::PostMessageA(m_hWnd, WM_NET_RESPONSE, ASK_STOCK_DETAIL, static_cast<LPARAM>(reserved & 0xFFFF));
  return true;
}

int CStockListPage::FillStockListRows(int nAskType) {
  if (nAskType != ASK_STOCK_DETAIL) return 1;
  // RowFilter::All keeps every row, unlike the RankList filter.
  ShowRows(RowFilter::All);
  return 1;
}

// Reports 0 before the list control exists.
int CStockListPage::GetRowCount() const { return GetStockList() ? GetStockList()->GetCount() : 0; }
