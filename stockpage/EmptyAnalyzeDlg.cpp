/*
 * Loads the short-selling statistics in three steps. RequestShortData asks for them with the code
 * and generation read under the lock. OnShortReply, on the network thread, parses the reply, fills
 * the table and points, and posts WM_NET_RESPONSE. OnListData, on the UI thread, rebuilds the list
 * and the chart. SetStockCode raises the generation, so replies and posted messages for an earlier
 * stock find nothing to show.
 */
#include "stockpage/EmptyAnalyzeDlg.h"

#include <strings.h>

#include <ctime>

#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ReplyRecords.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "stockpage/SelfPkControl.h"
#include "stockpage/TradeFilesDlg.h"

namespace {
constexpr char kEmptyAnalyzeDlgName[] = "CEmptyAnalyzeDlg";
}  // namespace

// The table's column count is set before any reply is formatted into it.
CEmptyAnalyzeDlg::CEmptyAnalyzeDlg(CWnd* pParent) : CUIDialog(kTemplateId, pParent) { m_table.m_nColumns = SHORT_COL_COUNT; }

// Revoked here as well as in OnDestroy, so a reply that arrives after either one runs no callback
// on this page.
CEmptyAnalyzeDlg::~CEmptyAnalyzeDlg() { m_token.Revoke(); }

CControlUI* CEmptyAnalyzeDlg::CreateControl(LPCTSTR pstrClass) {
  // The skin's "SelfPkUI" class, matched in any letter case, becomes the chart; other classes get
  // null.
  if (strcasecmp(pstrClass, "SelfPkUI") == 0) return new CSelfPkControl;
  return nullptr;
}

void CEmptyAnalyzeDlg::InitWindow() {
  m_pList = dynamic_cast<CListExUI*>(m_PaintManager.FindControl("emptyAnalyze_Listex"));
  if (m_pList) m_pList->InitListCtrl();
  m_pChart = dynamic_cast<CSelfPkControl*>(m_PaintManager.FindControl("self_pankou"));
}

bool CEmptyAnalyzeDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  ForwardMouseMoveToMainWindow(uMsg, wParam, lParam);
  LRESULT result = 1;
  switch (uMsg) {
    case WM_PAGE_REFRESH:
      result = RequestShortData(static_cast<int64_t>(std::time(nullptr)));
      break;
    case WM_NET_RESPONSE:
      result = OnListData(wParam);
      break;
    case WM_REDRAW_ALL:
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      break;
    default:
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
  }
  if (pResult) *pResult = result;
  return true;
}

void CEmptyAnalyzeDlg::OnDestroy() {
  CUIDialog::OnDestroy();
  m_token.Revoke();
}

void CEmptyAnalyzeDlg::SetStockCode(const StockCode& code) {
  CWriteLockGuard guard(m_lock);
  m_code = code;
  ++m_generation;
  // Dropping the pending mark keeps a WM_NET_RESPONSE already posted for the old stock from
  // filling the list.
  m_pending = false;
}

StockCode CEmptyAnalyzeDlg::GetStockCode() {
  CReadLockGuard guard(m_lock);
  return m_code;
}

LRESULT CEmptyAnalyzeDlg::RequestShortData(int64_t now) {
  const ShortStatPeriod period = ShortStatPeriodAt(now);
  StockCode code;
  unsigned generation;
  {
    CReadLockGuard guard(m_lock);
    code = m_code;
    generation = m_generation;
  }
  NetMsgCallback cb([this, generation](const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                                       const int64_t&) { return OnShortReply(head, payload, askType, generation); });
  theClientAsk.AskShortStatisticalDetail(period.nBeginDate, period.nEndDate, false, cb.WithToken(m_token), code);
  return 1;
}

// Network thread.
bool CEmptyAnalyzeDlg::OnShortReply(const Min_Net_MsgBody& head, const std::string& payload, int64_t askType,
                                    unsigned generation) {
  if (askType != ASK_STOCKEX_SHORT_STATISTICAL_DETAIL) return true;
  if (!ReplyEnvelopeOk(head, payload, askType, kEmptyAnalyzeDlgName, __LINE__)) return true;
  std::vector<ShortStatRow> rows;
  std::string error;
  const ReplyResult result = ParseShortStatReply(payload, &rows, &error);
  if (result != ReplyResult::Ok) LogReplyFailure(error, askType, kEmptyAnalyzeDlgName, __LINE__);
  if (result == ReplyResult::Malformed) return true;
  // An error code empties the page: rows stays empty.
  CWriteLockGuard guard(m_lock);
  if (generation != m_generation) return true;  // asked for a stock the page no longer shows
  FillShortStatTable(rows, &m_table);
  m_points = ShortStatChartPoints(rows);
  // Set before the post, so the UI thread, which takes the same lock, finds the data when the
  // message arrives.
  m_pending = true;
  PostMessage(WM_NET_RESPONSE, static_cast<WPARAM>(ASK_STOCKEX_SHORT_STATISTICAL_DETAIL), 0);
  return true;
}

// UI thread.
LRESULT CEmptyAnalyzeDlg::OnListData(WPARAM askType) {
  if (askType != static_cast<WPARAM>(ASK_STOCKEX_SHORT_STATISTICAL_DETAIL)) return 1;
  // Write hold: the pending mark is taken back here, so that a message posted for a stock the page
  // has left since finds nothing.
  CWriteLockGuard guard(m_lock);
  // Nothing is pending when the stock changed after the post, or when an earlier message already
  // filled the page with the latest data.
  if (!m_pending) return 1;
  m_pending = false;
  if (m_pList) {
    m_pList->RemoveAll();
    for (int i = 0; i < m_table.m_arrRows.GetSize(); ++i) {
      const CLRColumn& row = m_table.m_arrRows[i];
      // Rows with fewer cells than columns are skipped rather than read past their end.
      if (row.GetCellCount() < SHORT_COL_COUNT) continue;
      auto* item = new CListTextElementUI;
      item->SetFixedHeight(kRowHeight);
      for (int column = 0; column < SHORT_COL_COUNT; ++column) item->SetText(column, row.m_pCells[column]);
      m_pList->Add(item);
    }
  }
  if (m_pChart) {
    m_pChart->SetData(m_points);
    m_pChart->Invalidate();
  }
  return 1;
}
