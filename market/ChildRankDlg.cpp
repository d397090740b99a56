/*
 * Shows a ranking page, either stocks or industry boards, refreshed by a pool timer. InitWindow
 * finds the controls and makes the timer, and InitRank stores the request under m_paramMutex and
 * picks the page. Each tick, on a pool thread, asks for as many rows as the switch's height fits.
 * Replies on the network thread are parsed into m_stockTable or m_industryTable under the write
 * lock, and a stock ranking asks again for details to fill its market value column.
 * WM_NET_RESPONSE then fills the list on the UI thread under the read lock, and GetItemTextColor
 * colours the cells.
 */
#include "market/ChildRankDlg.h"

#include <cstdlib>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "common/Format.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/PoolTimer.h"
#include "net/ReplyRecords.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIListElements.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Encoding.h"
#include "platform/win/WinMessages.h"

namespace {

constexpr DWORD kNameColour = 0xFFD3D08B;
const char kChildRankDlgName[] = "CChildRankDlg";
// Indexed by page: GetList takes 0 to 2, and FillRankRows picks entries through PAGE_STOCK and
// PAGE_INDUSTRY.
const char* const kListNames[3] = {"Stock_Listex", "BK_Listex", "Degree_Listex"};

// The colour of a cell holding a signed number: rise, fall, or the list's own when zero.
DWORD SignColour(const char* text, DWORD dwDefault) {
  DWORD colour = dwDefault;
  // A null text counts as 0; atof reads "1.5%" as 1.5 and gives 0 for text with no leading number.
  GetRiseFallColor(colour, text ? std::atof(text) : 0, 0);
  return colour;
}

void EmptyTable(CLRRecord& table) {
  table.m_arrRows.RemoveAll();
  // The selection is cleared with the rows, so no selected index points past the empty table.
  table.m_nCurSel = -1;
}

void AppendRow(CLRRecord& table, const std::vector<CString>& cells) {
  // Cells past the row's cell count are dropped, and cells missing from the vector stay as AddRow
  // left them.
  const int row = table.AddRow(-1);
  CLRColumn* column = table.GetRow(row);
  if (!column) return;
  for (int i = 0; i < column->GetCellCount() && i < static_cast<int>(cells.size()); ++i) column->m_pCells[i] = cells[i];
}

const char* Cell(const CLRColumn* row, int column) {
  // A missing row or a column past the row's count gives "", so FillList can read every column of
  // a short row.
  return row && column < row->GetCellCount() ? static_cast<const char*>(row->m_pCells[column]) : "";
}

}  // namespace

CChildRankDlg::CChildRankDlg(CWnd* pParent) : CUIDialog(kTemplateId, pParent) {
  // Set before any reply arrives, since FillList reads m_nColumns cells of each row.
  m_stockTable.m_nColumns = kStockBoardColumns;
  m_industryTable.m_nColumns = kIndustryBoardColumns;
}

CChildRankDlg::~CChildRankDlg() {
  // The window goes while this object is whole, so that its WM_DESTROY stops the timer here.
  if (m_hWnd) DestroyWindow();
  // Runs even when there was no window, so the timer is stopped and m_token revoked in every case.
  StopRefreshing();
}

void CChildRankDlg::InitWindow() {
  m_pSwitch = dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl("RankTabSwitch"));
  m_pCapitalCol = dynamic_cast<CListHeaderItemUI*>(m_PaintManager.FindControl("CapticalCol"));
  m_pTitle = m_PaintManager.FindControl("RankTitle");
  m_pTitleIcon = m_PaintManager.FindControl("TitleIcon");
  for (int i = 0; i < 3; ++i) {
    m_pLists[i] = dynamic_cast<CListUI*>(m_PaintManager.FindControl(kListNames[i]));
    // Only a CListExUI needs InitListCtrl, and each list found asks this dialog for its cell
    // colours.
    if (auto* list = dynamic_cast<CListExUI*>(m_pLists[i])) list->InitListCtrl();
    if (m_pLists[i]) m_pLists[i]->SetTextColorCallback(this);
  }
  // The switch's size feeds OnTabSize, which keeps the height the row count is computed from.
  if (m_pSwitch) m_pSwitch->OnSize += [this](void* param) { return OnTabSize(param); };
  // The handler runs on the client's io service, so OnRefreshTimer runs off the UI thread.
  m_timer = std::make_unique<CPoolTimer>(theClientAsk.GetIoService(),
                                         [this](const boost::system::error_code& e) { OnRefreshTimer(e); });
}

// A new height asks again at once with the rows that now fit.
bool CChildRankDlg::OnTabSize(void*) {
  if (!m_pSwitch) return true;
  const RECT rc = m_pSwitch->GetPos();
  const int height = rc.bottom - rc.top;
  // exchange stores the new height and returns the old one, so a resize that keeps the height
  // posts nothing.
  if (height != m_nTabHeight.exchange(height)) PostMessage(WM_PAGE_REFRESH, 0, 0);
  return true;
}

void CChildRankDlg::InitRank(const RankListParam* pParam, int nKind, const std::string& strIcon) {
  RankListParam param;
  // A null pParam stores a default-constructed parameter set.
  if (pParam) param = *pParam;
  {
    // Guarded because the timer thread copies m_param through GetRankListParam.
    std::lock_guard<std::mutex> hold(m_paramMutex);
    m_param = param;
  }
  // szTitle need not be terminated: strnlen stops at the array's end.
  if (m_pTitle) m_pTitle->SetText(CString(param.szTitle, static_cast<int>(::strnlen(param.szTitle, sizeof(param.szTitle)))));
  if (m_pSwitch) m_pSwitch->SelectItem(nKind);
  m_nPage = nKind;
  if (m_pTitleIcon) {
    m_pTitleIcon->SetVisible(!strIcon.empty());
    if (!strIcon.empty()) m_pTitleIcon->SetBkImage(strIcon.c_str());
  }
  // Only the industry page relabels its capital column, with the header for the sort type.
  if (nKind == PAGE_INDUSTRY && m_pCapitalCol) m_pCapitalCol->SetText(RankBoardCapitalHeader(param.nSortType));
}

RankListParam CChildRankDlg::GetRankListParam() {
  std::lock_guard<std::mutex> hold(m_paramMutex);
  return m_param;
}

int CChildRankDlg::OnRefresh() {
  if (m_timer) m_timer->Start(0);  // replaces a pending wait: a new chain starts now
  return 1;
}

// Pool thread.
void CChildRankDlg::OnRefreshTimer(const boost::system::error_code& error) {
  // On an error the timer is not restarted, which ends the chain.
  if (error) return;
  // A hidden page asks nothing but still rearms, so asking resumes once it is shown.
  if (m_hWnd && ::IsWindowVisible(m_hWnd)) {
    const RankBoardRows rows = ComputeRankBoardRows(m_nTabHeight.load());
    // When ComputeRankBoardRows says not to ask, only the timer is rearmed.
    if (rows.bAsk) {
      m_nRowHeight = rows.nRowHeight;
      const RankListParam param = GetRankListParam();
      // Replies come back to OnRankReply, bound with m_token, which StopRefreshing revokes.
      const NetMsgCallback cb = NetMsgCallback::Member(&CChildRankDlg::OnRankReply, this, &m_token);
      // Each fixed char field is cut at its first NUL or at its size.
      const std::string marketType(param.szMarketType, ::strnlen(param.szMarketType, sizeof(param.szMarketType)));
      const std::string marketId(param.szMarketID, ::strnlen(param.szMarketID, sizeof(param.szMarketID)));
      const std::string sonId(param.szSonMarketID, ::strnlen(param.szSonMarketID, sizeof(param.szSonMarketID)));
      if (m_nPage == PAGE_STOCK) {
        // rows.nRows, the count that fits the switch's current height, goes with each ask.
        theClientAsk.AskStockRank(param.nSortType, 1, rows.nRows, false, cb, marketType, marketId, sonId);
      } else if (m_nPage == PAGE_INDUSTRY) {
        theClientAsk.AskIndustryRank(param.nSortType, param.nListKind, 1, rows.nRows, false, cb, marketType, marketId);
      }
    }
  }
  // Rearmed after every tick without an error, visible or not; m_nRefreshMs sets the period.
  m_timer->Start(m_nRefreshMs);
}

void CChildRankDlg::StopRefreshing() {
  if (m_timer) m_timer->Stop();
  // Stop ends the ticks; m_token is the token every reply callback here was bound with.
  m_token.Revoke();
}

void CChildRankDlg::OnDestroy() {
  CUIDialog::OnDestroy();
  // Stopping on WM_DESTROY ends the refreshing while the object is still whole, as the destructor
  // relies on.
  StopRefreshing();
}

// --- replies (network thread) ----------------------------------------------------------------------

bool CChildRankDlg::OnRankReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                                const int64_t& reserved) {
  // One write hold covers parsing and table changes, so FillRankRows under the read hold never
  // sees a half-filled table.
  CWriteLockGuard hold(m_lock);
  // Every path returns true, whatever the envelope or ask type.
  if (!ReplyEnvelopeOk(head, payload, askType, kChildRankDlgName, __LINE__)) return true;
  switch (askType) {
    case ASK_STOCK_RANK: ReadStockRank(payload, reserved); break;
    case ASK_STOCK_DETAIL: ReadSnapshot(payload, reserved); break;
    case ASK_STOCK_INDUSTRYRANK: ReadIndustryRank(payload, reserved); break;
    default: break;
  }
  return true;
}

// Under the write hold. An empty ranking asks nothing and posts nothing: the rows on screen stay.
void CChildRankDlg::ReadStockRank(const std::string& payload, int64_t) {
  std::vector<StockRankRow> rows;
  std::string error;
  // A failed parse is logged and leaves the table as it was: it is emptied only after a good
  // parse.
  if (ParseStockRankReply(payload, &rows, &error) != ReplyResult::Ok) {
    LogReplyFailure(error, ASK_STOCK_RANK, kChildRankDlgName, __LINE__);
    return;
  }
  EmptyTable(m_stockTable);
  std::vector<StockCode> codes;
  for (size_t i = 0; i < rows.size(); ++i) {
    CStockInfo info;
    // An unknown code gets an empty name, and its row is still added.
    const CString name = theClientAsk.GetStockInfo(&info, rows[i].code) ? CString(info.szName) : CString();
    AppendRow(m_stockTable, MakeStockBoardRow(static_cast<int>(i), rows[i], name));
    codes.push_back(rows[i].code);
  }
  // The list shows the new rows only when the detail reply posts WM_NET_RESPONSE from
  // ReadSnapshot; this method posts nothing itself.
  if (!codes.empty()) {
    theClientAsk.AskStockDetail(codes, false, NetMsgCallback::Member(&CChildRankDlg::OnRankReply, this, &m_token));
  }
}

void CChildRankDlg::ReadSnapshot(const std::string& payload, int64_t reserved) {
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES reply;
  if (!reply.ParseFromString(payload)) {
    LogReplyFailure("reply does not parse", ASK_STOCK_DETAIL, kChildRankDlgName, __LINE__);
    return;
  }
  if (reply.m_errcode() != 0) {
    LogReplyFailure(Utf8ToGbk(reply.m_info()), ASK_STOCK_DETAIL, kChildRankDlgName, __LINE__);
    return;
  }
  for (const auto& item : reply.m_stockdetailay()) {
    const StockCode code(Utf8ToGbk(item.m_stockid()));
    // Column 2 holds the code, so each detail finds its row by code; an unknown code gives no row
    // and is skipped.
    const int row = m_stockTable.FindRow(2, code.c_str());
    CLRColumn* column = m_stockTable.GetRow(row);
    // A row with fewer than kStockBoardColumns cells is skipped, since cells 4 and 6 are read and
    // written.
    if (!column || column->GetCellCount() < kStockBoardColumns) continue;
    // Cell 6 gets a value made from the total equity and the text of cell 4.
    column->m_pCells[6] = MakeStockBoardMarketValue(item.m_i64totalequity(), column->m_pCells[4]);
  }
  // Posted as ASK_STOCK_RANK, so the UI fills the stock list once it has both ranking and values;
  // reserved travels in lParam cut to 32 bits.
  PostMessage(WM_NET_RESPONSE, ASK_STOCK_RANK, static_cast<LPARAM>(static_cast<uint32_t>(reserved)));
}

void CChildRankDlg::ReadIndustryRank(const std::string& payload, int64_t reserved) {
  std::vector<IndustryRankRow> rows;
  std::string error;
  if (ParseIndustryRankReply(payload, &rows, &error) != ReplyResult::Ok) {
    LogReplyFailure(error, ASK_STOCK_INDUSTRYRANK, kChildRankDlgName, __LINE__);
    return;
  }
  EmptyTable(m_industryTable);
  for (size_t i = 0; i < rows.size(); ++i) {
    CStockInfo info;
    const CString leader = theClientAsk.GetStockInfo(&info, rows[i].leader) ? CString(info.szName) : CString();
    // The industry's name comes from the client's own lookup of the reply's strIndustry.
    const CString industry(theClientAsk.GetIndustryName(static_cast<const char*>(rows[i].strIndustry)).c_str());
    AppendRow(m_industryTable, MakeIndustryBoardRow(static_cast<int>(i), rows[i], industry, leader));
  }
  // Unlike the stock ranking, the board ranking posts at once because it needs no second ask.
  PostMessage(WM_NET_RESPONSE, ASK_STOCK_INDUSTRYRANK, static_cast<LPARAM>(static_cast<uint32_t>(reserved)));
}

// --- UI thread -------------------------------------------------------------------------------------

int CChildRankDlg::FillRankRows(int nAskType) {
  CReadLockGuard hold(m_lock);
  // Amounts start at column 6 in the stock list, while -1 shows every industry cell as it came.
  if (nAskType == ASK_STOCK_RANK) FillList(m_pLists[PAGE_STOCK], m_stockTable, 6);
  if (nAskType == ASK_STOCK_INDUSTRYRANK) FillList(m_pLists[PAGE_INDUSTRY], m_industryTable, -1);
  return 1;
}

// One row per table row; columns from amountColumns on are amounts shown in 万 and 亿.
void CChildRankDlg::FillList(CListUI* list, const CLRRecord& table, int amountColumns) {
  if (!list) return;
  list->RemoveAll();
  // Each row takes the height stored by the tick that asked for the rows.
  const int height = m_nRowHeight.load();
  for (int r = 0; r < table.m_arrRows.GetSize(); ++r) {
    const CLRColumn* row = table.GetRow(r);
    auto* element = new CListTextExtElementUI();
    element->SetFixedHeight(height);
    list->Add(element);
    for (int c = 0; c < table.m_nColumns; ++c) {
      const char* text = Cell(row, c);
      // An empty amount stays empty rather than being formatted as 0.
      if (amountColumns >= 0 && c >= amountColumns && text[0] != '\0') {
        element->SetText(c, FormatAmountText(std::atof(text)), 0);
      } else {
        element->SetText(c, text, 0);
      }
    }
  }
}

DWORD CChildRankDlg::GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) {
  auto* element = dynamic_cast<CListTextExtElementUI*>(pRow);
  if (!element) return dwDefault;
  // The stock list is told apart by its owner control, and any other list is coloured as the board
  // list.
  const bool stock = element->GetOwner() && element->GetOwner()->GetOwnerControl() == m_pLists[PAGE_STOCK];
  if (stock) {
    if (nColumn == 1 || nColumn == 3) return kNameColour;
    // Columns 4 and 5 of a stock row both take the sign of column 5.
    if (nColumn == 4 || nColumn == 5) return SignColour(element->GetText(5), dwDefault);
    return dwDefault;
  }
  if (nColumn == 1 || nColumn == 4 || nColumn == 6) return kNameColour;
  // In a board row only column 2 is coloured by sign, from its own text.
  if (nColumn == 2) return SignColour(element->GetText(2), dwDefault);
  return dwDefault;
}

void CChildRankDlg::Notify(TNotifyUI& msg) {
  if (msg.sType == "itemdbclick") {
    auto* element = dynamic_cast<CListTextExtElementUI*>(msg.pSender);
    CControlUI* owner = element && element->GetOwner() ? element->GetOwner()->GetOwnerControl() : nullptr;
    // The code column is 2 in the stock list and 5 in the board list; a double click in any other
    // list does nothing.
    const int column = owner == m_pLists[PAGE_STOCK] ? 2 : owner == m_pLists[PAGE_INDUSTRY] ? 5 : -1;
    if (column >= 0) {
      const char* text = element->GetText(column);
      StockCode code;
      // An empty cell sends an empty code.
      if (text && text[0]) code.Assign(text);
      // SendMessage rather than PostMessage: code lives on this stack and must stay valid until
      // the main window has handled it.
      if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&code), 0);
    }
    return;
  }
  CUIDialog::Notify(msg);
}

bool CChildRankDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_PAGE_REFRESH:
      *pResult = OnRefresh();
      return true;
    case WM_NET_RESPONSE:
      *pResult = FillRankRows(static_cast<int>(wParam));
      return true;
    case WM_REDRAW_ALL:
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      *pResult = 0;
      return true;
    default:
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
  }
}

int CChildRankDlg::GetRowCount(int page) const {
  CListUI* list = GetList(page);
  return list ? list->GetCount() : 0;
}

// An index outside 0 to 2 gives null, so GetRowCount returns 0 for it.
CListUI* CChildRankDlg::GetList(int page) const { return page >= 0 && page < 3 ? m_pLists[page] : nullptr; }
