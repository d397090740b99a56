/*
 * Shows a stock's single trades and its volume per price in two lists, fed by requests, pushed
 * snapshots and a repeating timer. Requests go out through theClientAsk with a callback that
 * carries the stock generation and the page's lifetime token; OnListReply parses each reply on the
 * network thread under the write lock, queues a trade page or refills m_levels, and posts
 * WM_NET_RESPONSE, which OnListData turns into list rows on the UI thread. OnQuotePush lets
 * m_ticks decide between reloading both lists and inserting one row at the top. m_lock guards
 * m_ticks, m_generation, m_tradePages and m_levels across the three threads.
 */
#include "stockpage/HandicapDlg.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/Format.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ReplyRecords.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIScrollBar.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "stockpage/TradeFilesDlg.h"

namespace {

constexpr char kHandicapDlgName[] = "CHandicapDlg";
// Fixed page and sort arguments of every statistics request.
constexpr int kStatPage = -1;
constexpr int kStatSort = 1;

// A row of text cells, of the lists' fixed height.
CListTextExtElementUI* NewRow(const CString* cells, int count, int priceChange, int priceColumn) {
  auto* row = new CListTextExtElementUI;
  row->SetFixedHeight(CHandicapDlg::kRowHeight);
  // Only the cell in priceColumn receives priceChange; with -1 no cell matches, so every cell gets
  // 0.
  for (int i = 0; i < count; ++i) row->SetText(i, cells[i], i == priceColumn ? priceChange : 0);
  return row;
}

// Yields null when the row is not a list item or has no owner, and GetItemTextColor then returns
// the default colour.
CControlUI* OwnerList(CControlUI* row) {
  auto* item = dynamic_cast<IListItemUI*>(row);
  IListOwnerUI* owner = item ? item->GetOwner() : nullptr;
  return owner ? owner->GetOwnerControl() : nullptr;
}

}  // namespace

CHandicapDlg::CHandicapDlg(CWnd* pParent, int statPeriodMs) : CUIDialog(kTemplateId, pParent), m_statPeriodMs(statPeriodMs) {
  // The statistics table gets its column count before any reply is formatted into it.
  m_levels.m_nColumns = PRICEVOL_COL_COUNT;
}

CHandicapDlg::~CHandicapDlg() {
  // Repeats OnDestroy's steps: stopping the timer ends its re-arming, and revoking the token ends
  // the lifetime that every reply callback carries.
  if (m_timer) m_timer->Stop();
  m_token.Revoke();
}

void CHandicapDlg::InitWindow() {
  m_pDealList = dynamic_cast<CListExUI*>(m_PaintManager.FindControl("Deal_Listex"));
  m_pCountList = dynamic_cast<CListExUI*>(m_PaintManager.FindControl("Count_Listex"));
  for (CListExUI* list : {m_pDealList, m_pCountList}) {
    if (!list) continue;
    list->InitListCtrl();
    // Both lists ask this page for their cell colours through GetItemTextColor.
    list->SetTextColorCallback(this);
  }
  m_pager.m_nPageSize = kTradeListPageSize;
  theClientAsk.AddQuoteListener(m_hWnd);
}

void CHandicapDlg::Notify(TNotifyUI& msg) {
  if (msg.sType == "windowinit") {
    // The timer is made once, on the first windowinit; a later windowinit only starts it again.
    if (!m_timer) {
      m_timer = std::make_unique<CPoolTimer>(theClientAsk.GetIoService(),
                                             [this](const boost::system::error_code& e) { OnStatTimer(e); });
    }
    m_timer->Start(m_statPeriodMs);
  } else if (msg.sType == "scrollend" && msg.pSender == m_pDealList) {
    // A page asked on scrolling follows Reset(false), a reload in OnQuotePush follows Reset(true);
    // OnListData empties the list only while m_bReset is set.
    if (m_pager.NextPage()) {
      m_pager.Reset(false);
      AskTradePage(m_pager.m_nPage);
    }
  }
  CUIDialog::Notify(msg);
}

bool CHandicapDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Every message, handled here or not, is first offered to the main window's mouse-move handling.
  ForwardMouseMoveToMainWindow(uMsg, wParam, lParam);
  LRESULT result = 1;
  switch (uMsg) {
    case WM_NET_RESPONSE:
      result = OnListData(wParam);
      break;
    case WM_QUOTE_PUSH: {
      // wParam carries a CStockPanKou owned by this message; the unique_ptr deletes it after
      // handling, and a null pointer is skipped.
      std::unique_ptr<CStockPanKou> quote(reinterpret_cast<CStockPanKou*>(wParam));
      if (quote) OnQuotePush(*quote);
      break;
    }
    case WM_REDRAW_ALL:
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      break;
    // Swallowed: the message reports 1 and goes no further.
    case WM_PAGE_REFRESH:
      break;
    default:
      // Other messages go to the base class, which sets pResult itself.
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
  }
  if (pResult) *pResult = result;
  return true;
}

void CHandicapDlg::OnDestroy() {
  CUIDialog::OnDestroy();
  if (m_timer) m_timer->Stop();
  m_token.Revoke();
}

void CHandicapDlg::SetStockCode(const StockCode& code) {
  CWriteLockGuard guard(m_lock);
  m_ticks.SetStockCode(code);
  ++m_generation;
  m_tradePages.clear();  // pages of the stock before; their messages find nothing or a newer page
}

StockCode CHandicapDlg::CurrentCode() {
  CReadLockGuard guard(m_lock);
  return m_ticks.GetStockCode();
}

NetMsgCallback CHandicapDlg::ReplyCallback() {
  unsigned generation;
  {
    CReadLockGuard guard(m_lock);
    // The generation is read when the request is made and captured by value, so OnListReply can
    // compare it with m_generation when the reply arrives.
    generation = m_generation;
  }
  NetMsgCallback cb([this, generation](const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                                       const int64_t&) { return OnListReply(head, payload, askType, generation); });
  // Binding the callback to m_token ties it to the page's lifetime.
  return cb.WithToken(m_token);
}

void CHandicapDlg::AskTradePage(int page) {
  theClientAsk.AskStockCjmx(ReplyCallback(), CurrentCode(), m_pager.m_nPageSize, page, false);
}

void CHandicapDlg::AskStatistics() {
  theClientAsk.AskStockCjmxtjQj(kTradeListPageSize, kStatPage, kStatSort, false, ReplyCallback(), CurrentCode());
}

// Pool thread: asks while the page is seen, in and out of trading hours.
void CHandicapDlg::OnStatTimer(const boost::system::error_code& error) {
  // Any timer error ends the cycle: no request and no re-arming.
  if (error) return;
  // While the window is hidden the tick sends nothing but still re-arms.
  if (::IsWindowVisible(m_hWnd)) AskStatistics();
  if (m_timer) m_timer->Start(m_statPeriodMs);
}

// Network thread.
bool CHandicapDlg::OnListReply(const Min_Net_MsgBody& head, const std::string& payload, int64_t askType,
                               unsigned generation) {
  // Replies of other request types are ignored; every path returns true.
  if (askType != ASK_STOCK_CJMX && askType != ASK_STOCK_CJMXTJ_QJ) return true;
  if (!ReplyEnvelopeOk(head, payload, askType, kHandicapDlgName, __LINE__)) return true;
  std::string error;
  CWriteLockGuard guard(m_lock);
  // The generation check and the table write happen under the same write lock as SetStockCode, so
  // no page of a stock that was replaced meanwhile gets queued.
  if (generation != m_generation) return true;  // asked for a stock the page no longer shows
  if (askType == ASK_STOCK_CJMX) {
    std::vector<TradeDetailRow> rows;
    const ReplyResult result = ParseTradeDetailReply(payload, &rows, &error);
    if (result == ReplyResult::Failed) LogReplyFailure(error, askType, kHandicapDlgName, __LINE__);
    // Failed and malformed replies both stop here without posting; only failures are logged.
    if (result != ReplyResult::Ok) return true;
    auto page = std::make_unique<CLRRecord>();
    FillTradeTable(rows, page.get());
    // Each queued page is matched by exactly one WM_NET_RESPONSE posted below, so OnListData pops
    // one page per message, in arrival order.
    m_tradePages.push_back(std::move(page));
  } else {
    std::vector<PriceVolumeRow> rows;
    const ReplyResult result = ParsePriceVolumeReply(payload, &rows, &error);
    if (result == ReplyResult::Malformed) return true;
    if (result == ReplyResult::Failed) {
      // The server could not count the day: the statistics shown would be stale, so the list empties.
      LogReplyFailure(error, askType, kHandicapDlgName, __LINE__);
      rows.clear();
    }
    // The day volume is read from m_ticks while the lock is still held.
    FillPriceVolumeTable(rows, m_ticks.DayVolume(), &m_levels);
  }
  PostMessage(WM_NET_RESPONSE, static_cast<WPARAM>(askType), 0);
  return true;
}

// UI thread.
LRESULT CHandicapDlg::OnListData(WPARAM askType) {
  CWriteLockGuard guard(m_lock);
  // The statistics list is rebuilt completely from m_levels on each message.
  if (askType == ASK_STOCK_CJMXTJ_QJ && m_pCountList) {
    m_pCountList->RemoveAll();
    for (int i = 0; i < m_levels.m_arrRows.GetSize(); ++i) {
      const CLRColumn& row = m_levels.m_arrRows[i];
      // Rows with fewer cells than the table's columns are skipped, so NewRow never reads past a
      // row's cells.
      if (row.GetCellCount() < PRICEVOL_COL_COUNT) continue;
      if (!IsPriceVolumeRowShown(row.m_pCells[PRICEVOL_COL_VOLUME], row.m_pCells[PRICEVOL_COL_SHARE])) continue;
      m_pCountList->Add(NewRow(row.m_pCells, PRICEVOL_COL_COUNT, 0, -1));
    }
  } else if (askType == ASK_STOCK_CJMX && m_pDealList && !m_tradePages.empty()) {
    const std::unique_ptr<CLRRecord> page = std::move(m_tradePages.front());
    m_tradePages.pop_front();
    // A reload empties the list before its first page is added.
    if (m_pager.m_bReset) {
      m_pager.Reset(true);
      m_pDealList->RemoveAll();
    }
    for (int i = 0; i < page->m_arrRows.GetSize(); ++i) {
      const CLRColumn& row = page->m_arrRows[i];
      if (row.GetCellCount() < TRADE_COL_COUNT) continue;
      m_pDealList->Add(NewRow(row.m_pCells, TRADE_COL_COUNT, 0, -1));
    }
    m_pager.m_nRowCount += page->m_arrRows.GetSize();
  }
  return 1;
}

LRESULT CHandicapDlg::OnQuotePush(const CStockPanKou& quote) {
  TickPushRow row;
  TickPushAction action;
  {
    CWriteLockGuard guard(m_lock);
    // m_ticks decides under the lock; the list work below runs outside it.
    action = m_ticks.OnPush(quote, &row);
  }
  if (action == TickPushAction::Reload) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Reset(true) makes OnListData empty the trade list when the first page arrives.
    m_pager.Reset(true);
    AskTradePage(m_pager.m_nFirstPage);
    AskStatistics();
  } else if (action == TickPushAction::AddRow) {
    InsertPushedRow(row);
  }
  return 1;
}

void CHandicapDlg::InsertPushedRow(const TickPushRow& row) {
  if (!m_pDealList) return;
  // The bottom row is dropped when TickListNeedsTrim asks for it, before the new row goes in at
  // the top.
  if (TickListNeedsTrim(m_pDealList->GetCount())) m_pDealList->RemoveAt(m_pDealList->GetCount() - 1);
  m_pDealList->AddAt(NewRow(row.cells, TRADE_COL_COUNT, row.priceChange, TRADE_COL_PRICE), 0);
  CListBodyUI* body = m_pDealList->GetBody();
  CScrollBarUI* bar = body ? body->GetVerticalScrollBar() : nullptr;
  // When the list is scrolled down, it jumps back to the top so the new row is in view; a list
  // without a visible scrollbar is left as it is.
  if (bar && bar->IsVisible() && body->GetScrollPos().cy > 0) body->SetScrollPos(SIZE{body->GetScrollPos().cx, 0});
}

DWORD CHandicapDlg::GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) {
  if (!pRow) return dwDefault;
  // The owning list decides which column scheme applies; rows of any other list keep the default
  // colour.
  CControlUI* list = OwnerList(pRow);
  if (list && list == m_pDealList) {
    auto* text = dynamic_cast<CListTextElementUI*>(pRow);
    switch (nColumn) {
      case TRADE_COL_PRICE: {
        DWORD colour = dwDefault;
        // The price cell is coloured by comparing its price with the bid column's value in the
        // same row.
        if (text) GetRiseFallColor(colour, std::atof(text->GetText(TRADE_COL_PRICE)), std::atof(text->GetText(TRADE_COL_BID)));
        return colour;
      }
      case TRADE_COL_VOLUME: return 0xFFEBEBEB;
      case TRADE_COL_TIME: return 0xFF85A5B2;
      default: return dwDefault;
    }
  }
  if (list && list == m_pCountList) {
    switch (nColumn) {
      case PRICEVOL_COL_PRICE: return 0xFFD3D08B;
      case PRICEVOL_COL_VOLUME: return 0xFF85A5B2;
      case PRICEVOL_COL_SHARE: return 0xFFEBEBEB;
      default: return dwDefault;
    }
  }
  return dwDefault;
}
