/*
 * Drives the rank list from request to screen. A pool timer and the host's WM_PAGE_REFRESH both
 * lead to SendRankRequest, which asks the ranking for the descriptor and generation it copies
 * under m_paramMutex. On the network thread, OnRankReply builds a fresh table and asks the
 * snapshot, and OnSnapshotReply merges it into m_current under m_lock and posts WM_NET_RESPONSE,
 * so that the UI thread shows the rows. Changing the descriptor or the name filter bumps a
 * generation counter, and any reply carrying an older one is dropped. The second page, the
 * new-issue list, is fetched over HTTP on the UI thread and opens a row's link on double-click.
 */
#include "market/UsStockList.h"

#include <vector>

#include "common/Format.h"
#include "common/HttpRequest.h"
#include "common/Log.h"
#include "market/NewStockList.h"
#include "market/RankRows.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/QuoteDetail.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIListElements.h"
#include "platform/sys/Browser.h"
#include "platform/win/WinMessages.h"

namespace {

// Passed to the base as the list's name and used as the source tag of every log line here.
constexpr const char* kUsStockListName = "CUsStockList";
constexpr DWORD kNewIssueCodeColour = 0xFFD3D08B;

// The descriptor's fields are fixed char arrays that may be full without a NUL: strnlen stops at
// size, so an 8-byte field holding 8 letters gives those 8 and never reads past the array.
std::string FieldText(const char* field, size_t size) { return std::string(field, ::strnlen(field, size)); }

}  // namespace

// The facts lookup is taken once for the list's life. The timer is built here but only started on
// "windowinit".
CUsStockList::CUsStockList(CWnd* pParent)
    : CQuoteListDlg(pParent, kUsStockListName, &m_nLastSortColumn), m_facts(ClientAskStockFacts()) {
  m_timer = std::make_unique<CPoolTimer>(theClientAsk.GetIoService(),
                                         [this](const boost::system::error_code& error) { OnRefreshTimer(error); });
}

CUsStockList::~CUsStockList() {
  // The timer's callback captures this, so it is stopped before the list goes away.
  if (m_timer) m_timer->Stop();
}

void CUsStockList::OnDestroy() {
  m_timer->Stop();
  CQuoteListDlg::OnDestroy();
}

void CUsStockList::InitWindow() {
  // Either control may be missing from the skin; every later use of m_pNewList checks it for null.
  m_pSwitch = dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl("UsStockListSwitch"));
  m_pNewList = dynamic_cast<CListExUI*>(m_PaintManager.FindControl("US_NewStock_Listex"));
  BindList();
  if (m_pNewList) {
    m_pNewList->InitListCtrl();
    m_pNewList->SetTextColorCallback(this);
  }
}

void CUsStockList::Notify(TNotifyUI& msg) {
  if (msg.sType == "windowinit") {
    // The first timed request comes one period after the window was built; the host's refreshes
    // ask in between and leave the timer alone.
    m_timer->Start(m_nRefreshMs.load());
    return;
  }
  if (msg.sType == "itemdbclick" && m_pNewList) {
    auto* row = dynamic_cast<CListTextExtElementUI*>(msg.pSender);
    // Only a row owned by the new-issue list opens a link; a double-click anywhere else goes on to
    // HandleListNotify.
    if (row && row->GetOwner() == static_cast<IListOwnerUI*>(m_pNewList)) {
      OpenNewIssueLink(row);
      return;
    }
  }
  HandleListNotify(msg);
}

bool CUsStockList::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_PAGE_REFRESH:
      if (pResult) *pResult = OnRefresh();
      return true;
    case WM_NET_RESPONSE:
      // wParam is the ask type that OnSnapshotReply posts, ASK_STOCK_RANK.
      if (pResult) *pResult = FillRankRows(static_cast<int>(wParam));
      return true;
    default:
      break;
  }
  return CQuoteListDlg::HandleMessage(uMsg, wParam, lParam, pResult);
}

// A null pParam resets the descriptor to a default one. The generation changes only when the
// descriptor differs, so setting the same one again keeps the replies in flight. The refresh is
// posted after the mutex is released.
void CUsStockList::SetRankListParam(const RankListParam* pParam) {
  {
    std::lock_guard<std::mutex> hold(m_paramMutex);
    RankListParam next;
    if (pParam) next = *pParam;
    if (!(next == m_param)) ++m_nGeneration;
    m_param = next;
  }
  if (::IsWindow(m_hWnd)) ::PostMessageA(m_hWnd, WM_PAGE_REFRESH, 0, 0);
}

RankListParam CUsStockList::GetRankListParam() {
  std::lock_guard<std::mutex> hold(m_paramMutex);
  return m_param;
}

// Posts no refresh: the new filter applies from the next ranking reply, and replies already in
// flight are dropped.
void CUsStockList::SetNameFilter(const std::string& filter) {
  std::lock_guard<std::mutex> hold(m_paramMutex);
  if (filter != m_strNameFilter) ++m_nGeneration;
  m_strNameFilter = filter;
}

void CUsStockList::SelectListPage(int page) {
  // Any other page number is ignored. m_nShownPage is atomic because the timer's thread reads it.
  if (page != kRankingPage && page != kNewIssuePage) return;
  m_nShownPage = page;
  if (m_pSwitch) m_pSwitch->SelectItem(page);
}

int CUsStockList::OnRefresh() {
  if (m_nShownPage.load() != kRankingPage) {
    LoadNewStockList();
    return 1;
  }
  SendRankRequest();
  return 1;
}

// An error, such as the one a stopped timer reports, ends the chain because the timer is not
// rearmed. Otherwise it is always rearmed, even while hidden or on the new-issue page, where the
// tick only skips the request. The period is read again at each arming, so SetRefreshPeriod takes
// effect from the next tick.
void CUsStockList::OnRefreshTimer(const boost::system::error_code& error) {
  if (error) return;
  if (::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd) && m_nShownPage.load() == kRankingPage) SendRankRequest();
  m_timer->Start(m_nRefreshMs.load());
}

NetMsgCallback CUsStockList::ReplyCallback(uint64_t generation) {
  // The generation is captured at send time, so each reply is judged against the descriptor it was
  // asked for. Replies of other ask types are ignored, and the callback returns true in every
  // case.
  return NetMsgCallback([this, generation](const Min_Net_MsgBody& head, const std::string& payload,
                                           const int64_t& askType, const int64_t& reserved) {
           if (!ReplyEnvelopeOk(head, payload, askType, kUsStockListName, __LINE__)) return true;
           if (askType == ASK_STOCK_RANK) {
             OnRankReply(payload, askType, generation);
           } else if (askType == ASK_STOCK_DETAIL) {
             OnSnapshotReply(payload, askType, reserved, generation);
           }
           return true;
         })
      .WithToken(m_life);
}

void CUsStockList::SendRankRequest() {
  RankListParam param;
  uint64_t generation;
  {
    // Copies under the mutex so the network call is made without holding it.
    std::lock_guard<std::mutex> hold(m_paramMutex);
    param = m_param;
    generation = m_nGeneration;
  }
  if (!param.szMarketID[0]) return;  // no list chosen yet
  // Asks up to kRankSize rows. The snapshot later uses the same generation.
  theClientAsk.AskStockRank(param.nSortType, -1, kRankSize, false, ReplyCallback(generation),
                            FieldText(param.szMarketType, sizeof(param.szMarketType)),
                            FieldText(param.szMarketID, sizeof(param.szMarketID)),
                            FieldText(param.szSonMarketID, sizeof(param.szSonMarketID)));
}

// A reply arriving this way takes the generation current at its arrival, so only a descriptor
// change during its handling drops it. The comma expression returns true whatever Invoke returns.
bool CUsStockList::OnRankListReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                                   const int64_t& reserved) {
  uint64_t generation;
  {
    std::lock_guard<std::mutex> hold(m_paramMutex);
    generation = m_nGeneration;
  }
  return ReplyCallback(generation).Invoke(head, payload, askType, reserved), true;
}

void CUsStockList::OnRankReply(const std::string& payload, int64_t askType, uint64_t generation) {
  std::vector<StockRankRow> items;
  std::string error;
  // A reply that cannot be parsed is logged and leaves both tables as they were.
  if (ParseStockRankReply(payload, &items, &error) != ReplyResult::Ok) {
    LogReplyFailure(error, askType, kUsStockListName, __LINE__);
    return;
  }
  RankListParam param;
  std::string nameFilter;
  {
    std::lock_guard<std::mutex> hold(m_paramMutex);
    // Checked after parsing but before any table changes, so a stale ranking touches nothing.
    if (generation != m_nGeneration) return;  // the list shows another descriptor by now
    param = m_param;
    nameFilter = m_strNameFilter;
  }
  std::vector<StockFacts> facts;
  facts.reserve(items.size());
  // The facts are looked up and the table built outside m_lock, which is held only for the swaps.
  for (const StockRankRow& item : items) facts.push_back(m_facts(item.code));
  StockListTable fresh;
  BuildRankTable(items, facts, nameFilter, &fresh);
  const bool hasRows = !fresh.Empty();
  {
    CWriteLockGuard hold(m_lock);
    // The directions compare with the rows last shown: a ranking whose snapshot never came (or has not
    // come yet, when two refreshes overlap) was never shown and does not become the previous table.
    if (m_bCurrentShown) m_previous.Swap(m_current);
    m_current.Swap(fresh);
    // The new table stays unshown until its snapshot arrives. If that snapshot is dropped, the
    // next ranking replaces it without making it the previous table.
    m_bCurrentShown = false;
  }
  // An empty ranking leaves the shown rows as they are: nothing is posted until a snapshot arrives.
  if (hasRows) {
    // The snapshot covers the whole list through SnapshotCode and carries the same generation, so
    // a descriptor change in between drops it too.
    theClientAsk.AskStockDetailEx(ReplyCallback(generation), FieldText(param.szMarketType, sizeof(param.szMarketType)),
                                  param.SnapshotCode(), false);
  }
}

void CUsStockList::OnSnapshotReply(const std::string& payload, int64_t askType, int64_t reserved,
                                   uint64_t generation) {
  std::vector<QuoteDetailRow> items;
  std::string error;
  // On a parse failure m_current keeps its ranking placeholders, stays unshown, and nothing is
  // posted.
  if (ParseStockDetailReply(payload, &items, &error) != ReplyResult::Ok) {
    LogReplyFailure(error, askType, kUsStockListName, __LINE__);
    return;
  }
  {
    std::lock_guard<std::mutex> hold(m_paramMutex);
    if (generation != m_nGeneration) return;
  }
  std::vector<StockFacts> facts;
  facts.reserve(items.size());
  for (const QuoteDetailRow& item : items) facts.push_back(m_facts(item.code));
  {
    CWriteLockGuard hold(m_lock);
    // The merge and the shown flag are set together under the write lock, so a concurrent ranking
    // reply sees both or neither.
    MergeSnapshotIntoTable(items, facts, &m_current);
    m_bCurrentShown = true;
  }
  // The rows are prepared on the network thread. The UI thread only shows them on WM_NET_RESPONSE,
  // which carries ASK_STOCK_RANK and the low 32 bits of reserved.
  PrepareRows(RowFilter::RankList);
  ::PostMessageA(m_hWnd, WM_NET_RESPONSE, ASK_STOCK_RANK, static_cast<LPARAM>(reserved & 0xFFFFFFFF));
}

int CUsStockList::FillRankRows(int nAskType) {
  // Any other ask type shows nothing but still returns 1.
  if (nAskType == ASK_STOCK_RANK) ShowRows(RowFilter::RankList);
  return 1;
}

// 0 when the skin has no stock list.
int CUsStockList::GetRowCount() const { return GetStockList() ? GetStockList()->GetCount() : 0; }

// Each failure (the request, an empty body, an unreadable body) is logged and returns early,
// before RemoveAll, so the rows already shown stay.
void CUsStockList::LoadNewStockList() {
  const std::string url = NewStockQueryUrl(m_strNewStockBase);
  std::string body;
  int status = 0;
  int error = 0;
  CHttpRequest request;
  if (!request.Get(url.c_str(), &body, &status, &error)) {
    WriteLog(LOG_ERROR, "获取新股数据失败！--state:%d--error:%d--%s--%d!\n", status, error, kUsStockListName, __LINE__);
    return;
  }
  if (body.empty()) {
    WriteLog(LOG_ERROR, "获取新股数据失败,返回空！--state:%d--error:%d--%s--%d!\n", status, error, kUsStockListName, __LINE__);
    return;
  }
  std::vector<NewStockRow> rows;
  if (!ParseNewStockList(body, &rows)) {
    WriteLog(LOG_ERROR, "新股数据无法读取--%s--%d!\n", kUsStockListName, __LINE__);
    return;
  }
  if (!m_pNewList) return;
  m_pNewList->RemoveAll();
  // The columns are number (1-based), symbol, company, price and date; GetItemTextColor colours
  // columns 1 and 2.
  for (size_t i = 0; i < rows.size(); ++i) {
    auto* row = new CListTextExtElementUI;
    row->SetFixedHeight(kRowHeight);
    m_pNewList->Add(row);
    CString number;
    number.Format("%d", static_cast<int>(i + 1));
    row->SetText(0, number.GetString());
    row->SetText(1, rows[i].symbol.c_str());
    row->SetText(2, rows[i].companyName.c_str());
    row->SetText(3, rows[i].price.c_str());
    row->SetText(4, rows[i].date.c_str());
    // A row without a URL keeps empty user data, and OpenNewIssueLink then does nothing for it.
    if (!rows[i].url.empty()) row->SetUserData(rows[i].url.c_str());
  }
}

void CUsStockList::OpenNewIssueLink(CControlUI* row) {
  const std::string url = row->GetUserData().GetString();
  if (url.empty()) return;
  // Only a URL that IsOpenableWebUrl accepts reaches the browser; any other is logged and skipped.
  if (!IsOpenableWebUrl(url)) {
    WriteLog(LOG_WARN, "新股链接不是网页地址,不打开--%s--%d!\n", kUsStockListName, __LINE__);
    return;
  }
  OpenUrlInBrowser(url.c_str());
}

DWORD CUsStockList::GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) {
  auto* row = dynamic_cast<CListTextExtElementUI*>(pRow);
  // New-issue rows colour only the symbol and company columns. Rows of any other list take the
  // base class's colours.
  if (row && m_pNewList && row->GetOwner() == static_cast<IListOwnerUI*>(m_pNewList)) {
    return (nColumn == 1 || nColumn == 2) ? kNewIssueCodeColour : dwDefault;
  }
  return CQuoteListDlg::GetItemTextColor(pRow, nRow, nColumn, dwDefault);
}
