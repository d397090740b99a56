/*
 * Base dialog of the quote list pages. Rows are built from m_current and m_previous, either on the
 * reply thread (PrepareRows) or on the UI thread (ShowRows), sorted as the header says, and put
 * into the list by ShowStockListRows, which carries the selected stock across the rebuild. m_sort
 * belongs to the UI thread; PublishSortOrder copies its order under m_preparedMutex for the reply
 * thread. List events sort on header clicks, renumber rows after a sort, open a stock on a double
 * click and update the self-selected list from check boxes.
 */
#include "market/QuoteListDlg.h"

#include "market/ChildPages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/Format.h"
#include "common/Log.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIListElements.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinMessages.h"
#include "ui/ListColumnSort.h"

namespace {

constexpr const char* kListName = "US_Stock_Listex";
constexpr const char* kHeaderName = "US_Stock_Listex_head";

// Null for anything that is not a text row, such as other list elements.
CListTextExtElementUI* AsStockRow(CControlUI* control) {
  return control ? dynamic_cast<CListTextExtElementUI*>(control) : nullptr;
}

// A row without a full-code text gives an empty code.
StockCode RowCode(const CListTextExtElementUI* row) {
  const char* text = row->GetText(SLC_FULL_CODE);
  return StockCode(text ? text : "");
}

ListTextRowLook StockRowLook() {
  ListTextRowLook look;
  look.height = CQuoteListDlg::kRowHeight;
  look.style = "listex_item_check";
  look.checkable = true;
  return look;
}

}  // namespace

// One text row per shown row, with columns SLC_NUMBER through SLC_COUNT-1 copied from the shown
// row, its changes and its check state.
std::vector<ListTextRow> StockListTextRows(const std::vector<ShownStockRow>& rows) {
  std::vector<ListTextRow> texts(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const ShownStockRow& shown = rows[i];
    ListTextRow& row = texts[i];
    row.texts.resize(SLC_COUNT);
    for (int col = SLC_NUMBER; col < SLC_COUNT; ++col) row.texts[static_cast<size_t>(col)] = shown.Text(col);
    row.changes.assign(shown.changes.begin(), shown.changes.end());
    row.checked = shown.bChecked;
  }
  return texts;
}

void ShowStockListRows(CListExUI* list, std::vector<ListTextRow> rows) {
  if (!list) return;
  // The rows are rebuilt, but the user selected a stock, not a place in the list: the selection
  // follows the stock to its new row (none when it left the list), and a row that was in view stays
  // in view, so that the next Down goes on from it instead of from the top.
  const int selected = list->GetCurSel();
  std::string code;
  bool wasInView = false;
  if (selected >= 0) {
    // The code is read before the rows are replaced, since afterwards the index points at whatever
    // row is there now.
    if (const char* text = list->GetRowText(selected, SLC_FULL_CODE)) code = text;
    wasInView = list->IsRowInView(selected);
    list->SelectItem(-1, false, false);  // as removing every row would, silently
  }
  list->SetTextRows(std::move(rows), StockRowLook());
  // Nothing was selected, or the selected row had no code, so nothing is selected again.
  if (code.empty()) return;
  // When a code appears more than once, the first row with it is selected.
  for (int i = 0; i < list->GetCount(); ++i) {
    const char* text = list->GetRowText(i, SLC_FULL_CODE);
    if (!text || code != text) continue;
    // The scroll position is read before SelectItem, which may bring the row into view, so it can
    // be put back.
    const SIZE scroll = list->GetBody()->GetScrollPos();
    list->SelectItem(i, false, false);
    // A row the user had scrolled away from keeps the list where the user left it.
    if (!wasInView) list->GetBody()->SetScrollPos(scroll);
    return;
  }
}

void ShowStockListRows(CListExUI* list, const std::vector<ShownStockRow>& rows) {
  ShowStockListRows(list, StockListTextRows(rows));
}

CQuoteListDlg::CQuoteListDlg(CWnd* pParent, const char* className, int* pLastSortColumn)
    : CUIDialog(kPageTemplate, pParent),
      m_szClassName(className),
      m_pLastSortColumn(pLastSortColumn),
      m_sort(MakeStockListSortState(SLC_CODE)) {}

CQuoteListDlg::~CQuoteListDlg() { m_life.Revoke(); }

BOOL CQuoteListDlg::CreatePage(CWnd* pParent) { return CDialog::Create(kPageTemplate, pParent); }

void CQuoteListDlg::OnDestroy() {
  // Nothing of the page may run once its window is going: replies and timers are cut off here, and
  // a reply that is being handled on another thread is waited for.
  m_life.Revoke();
  CUIDialog::OnDestroy();
}

// m_pLastSortColumn must not be null. The header comes from its named control, else from the list
// itself. Without a header, m_sort keeps the default state built from the last sorted column.
void CQuoteListDlg::BindList() {
  m_pList = dynamic_cast<CListExUI*>(m_PaintManager.FindControl(kListName));
  m_pHeader = dynamic_cast<CListHeaderUI*>(m_PaintManager.FindControl(kHeaderName));
  if (!m_pHeader && m_pList) m_pHeader = m_pList->GetHeader();
  m_sort = MakeStockListSortState(*m_pLastSortColumn);
  if (m_pHeader) {
    // Columns that have no header item stay unsortable, with sort type 0.
    std::vector<bool> sortable(SLC_COUNT, false);
    std::vector<int> types(SLC_COUNT, 0);
    for (int col = 0; col < SLC_COUNT; ++col) {
      if (CListHeaderItemUI* item = m_pHeader->GetHeaderItem(col)) {
        sortable[col] = item->IsSortable();
        types[col] = item->GetSortType();
      }
    }
    m_sort = ListSortState(std::move(sortable), std::move(types), *m_pLastSortColumn);
  }
  m_sort.InitialSort();
  // The order is published after InitialSort, so the first PrepareRows already sorts like the
  // header. ShowSortModes then shows that order on the header items.
  PublishSortOrder();
  ShowSortModes();
  if (m_pList) {
    m_pList->InitListCtrl();
    // This page becomes the list's colour callback, so every cell's colour goes through
    // GetItemTextColor.
    m_pList->SetTextColorCallback(this);
  }
}

void CQuoteListDlg::ShowSortModes() {
  if (!m_pHeader) return;
  for (int col = 0; col < SLC_COUNT; ++col) {
    if (CListHeaderItemUI* item = m_pHeader->GetHeaderItem(col)) item->SetSortMode(m_sort.Mode(col));
  }
}

void CQuoteListDlg::PublishSortOrder() {
  ListSortState::Order order;
  const bool active = m_sort.Active(&order);
  // The order is copied even when no column is active; readers look at m_preparedSortActive first.
  std::lock_guard<std::mutex> hold(m_preparedMutex);
  m_preparedSortActive = active;
  m_preparedSort = order;
}

void CQuoteListDlg::PrepareRows(RowFilter filter) {
  auto prepared = std::make_unique<PreparedRows>();
  prepared->filter = filter;
  {
    // The sort order is snapshotted first. If the header changes afterwards, ShowRows sees that
    // the order differs and re-sorts.
    std::lock_guard<std::mutex> hold(m_preparedMutex);
    prepared->sorted = m_preparedSortActive;
    prepared->order = m_preparedSort;
  }
  {
    // The shown rows read the table's cells: they get a copy of their own, which stays as it is
    // whatever the next reply does to m_current.
    CReadLockGuard hold(m_lock);
    auto table = std::make_shared<StockListTable>(m_current);
    // m_previous is read under the same read lock, while sorting and building the texts below need
    // no lock.
    prepared->rows = BuildShownRows(*table, m_previous, filter);
    // The copy travels with the rows because they read its cells.
    prepared->table = std::move(table);
  }
  const ListSortState::Order& order = prepared->order;
  if (prepared->sorted) SortShownRows(prepared->rows, order.column, order.sortType, order.ascending);
  prepared->texts = StockListTextRows(prepared->rows);
  std::lock_guard<std::mutex> hold(m_preparedMutex);
  // A newer batch replaces any batch the UI thread has not shown yet.
  m_prepared = std::move(prepared);
}

void CQuoteListDlg::ShowRows(RowFilter filter) {
  if (!m_pList) return;
  std::unique_ptr<PreparedRows> prepared;
  {
    std::lock_guard<std::mutex> hold(m_preparedMutex);
    // Taking the batch empties m_prepared, so each batch is shown at most once. A batch made for
    // another filter is dropped, and the rows are rebuilt below.
    prepared = std::move(m_prepared);
  }
  if (prepared && prepared->filter == filter) {
    ListSortState::Order order;
    const bool sorted = m_sort.Active(&order);
    // Equal orders means both are unsorted, or both sort the same column with the same type and
    // direction. In that case the prepared texts go in unchanged.
    const bool sameOrder = sorted == prepared->sorted &&
                           (!sorted || (order.column == prepared->order.column &&
                                        order.sortType == prepared->order.sortType &&
                                        order.ascending == prepared->order.ascending));
    if (sameOrder) {
      ShowStockListRows(m_pList, std::move(prepared->texts));
      return;
    }
    // The header changed while the rows were being made: they are put in its order here.
    if (sorted) {
      SortShownRows(prepared->rows, order.column, order.sortType, order.ascending);
      ShowStockListRows(m_pList, prepared->rows);
      return;
    }
  }
  // The shown rows read the current table's cells: the shared hold lasts until the list is filled.
  CReadLockGuard hold(m_lock);
  std::vector<ShownStockRow> rows = BuildShownRows(m_current, m_previous, filter);
  // The rows go in already in the header's order, so the list is built once and not re-sorted.
  ListSortState::Order order;
  if (m_sort.Active(&order)) SortShownRows(rows, order.column, order.sortType, order.ascending);
  ShowStockListRows(m_pList, rows);
}

void CQuoteListDlg::SortList(const ListSortState::Order& order) {
  SortListByColumn(m_pList, order.column, order.sortType, order.ascending);
}

// itemselect only logs and returns false, so the page's own Notify can still act on it. Double
// clicks and checks count only for rows owned by this list.
bool CQuoteListDlg::HandleListNotify(TNotifyUI& msg) {
  if (msg.sType == "listheaderclick") {
    OnHeaderClick(msg.pSender);
    return true;
  }
  if (msg.sType == "sortcomplete") {
    if (m_pList && msg.pSender == m_pList) {
      char number[16];
      for (int i = 0; i < m_pList->GetCount(); ++i) {
        // After a sort, the number column shows each row's place in the list, so the top row reads
        // "1" whatever its place before. Sixteen bytes hold any int.
        std::snprintf(number, sizeof number, "%d", i + 1);
        m_pList->SetRowText(i, SLC_NUMBER, number, 0);
      }
    }
    return true;
  }
  if (msg.sType == "itemselect" && m_pList && msg.pSender == m_pList) {
    const char* code = m_pList->GetRowText(static_cast<int>(msg.wParam), SLC_FULL_CODE);
    WriteLog(LOG_INFO, "列表选中第%d行%s--CQuoteListDlg--%d!\n", static_cast<int>(msg.wParam) + 1, code ? code : "",
             __LINE__);
    return false;
  }
  if (msg.sType == "itemdbclick") {
    CListTextExtElementUI* row = AsStockRow(msg.pSender);
    if (!row || !m_pList || row->GetOwner() != static_cast<IListOwnerUI*>(m_pList)) return false;
    OnOpenRow(row);
    return true;
  }
  if (msg.sType == "listitemchecked") {
    CListTextExtElementUI* row = AsStockRow(msg.pSender);
    if (!row || !m_pList || row->GetOwner() != static_cast<IListOwnerUI*>(m_pList)) return false;
    OnRowChecked(row, msg.wParam != 0);
    return true;
  }
  return false;
}

void CQuoteListDlg::OnHeaderClick(CControlUI* control) {
  auto* item = dynamic_cast<CListHeaderItemUI*>(control);
  // Only direct items of this page's header that have the class "ListContainerHeaderItem" sort.
  if (!item || !m_pHeader || item->GetParent() != m_pHeader) return;
  if (strcmp(item->GetClass(), "ListContainerHeaderItem") != 0) return;
  const int column = m_pHeader->GetItemIndex(item);
  ListSortState::Order order;
  // Click refuses columns that do not sort, and then nothing changes. Otherwise the column is
  // remembered in the variable that pages of the class may share, which is where the next BindList
  // starts.
  if (!m_sort.Click(column, &order)) return;
  *m_pLastSortColumn = column;
  PublishSortOrder();
  ShowSortModes();
  SortList(order);
}

void CQuoteListDlg::OnOpenRow(CControlUI* control) {
  auto* row = AsStockRow(control);
  if (!row) return;
  StockCode code = RowCode(row);
  // The browse list is published before the stock is opened. SendMessage returns only after the
  // main window has handled the message, so the pointer to the local code stays valid for it.
  PublishBrowseList();
  if (CWnd* main = AfxGetMainWnd()) {
    ::SendMessageA(main->GetSafeHwnd(), WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&code), 0);
  }
}

void CQuoteListDlg::OnRowChecked(CControlUI* control, bool checked) {
  auto* row = AsStockRow(control);
  if (!row) return;
  // Checking sends 1 and unchecking sends 2, with a default-constructed callback.
  theClientAsk.AskUpdateSelfStockId(NetMsgCallback(), checked ? 1 : 2, {RowCode(row)});
}

void CQuoteListDlg::PublishBrowseList() {
  if (!m_pList) return;
  std::vector<StockCode> codes;
  codes.reserve(static_cast<size_t>(m_pList->GetCount()));
  for (int i = 0; i < m_pList->GetCount(); ++i) {
    // Rows without a full code are left out, so a position in the browse list need not match a row
    // of the list.
    if (const char* code = m_pList->GetRowText(i, SLC_FULL_CODE)) codes.emplace_back(code);
  }
  theClientAsk.SetBrowseListFlag(1);
  theClientAsk.SetBrowseList(std::move(codes));
}

DWORD CQuoteListDlg::GetItemTextColor(CControlUI* pRow, int nRow, int nColumn, DWORD dwDefault) {
  auto* row = AsStockRow(pRow);
  if (!row || !m_pList || row->GetOwner() != static_cast<IListOwnerUI*>(m_pList)) return dwDefault;
  // Rows of other lists keep the default colour. The cell's colour comes from its text and the
  // row's last close.
  return StockListCellColour(nColumn, row->GetText(nColumn), row->GetText(SLC_LAST_CLOSE), dwDefault);
}

void CQuoteListDlg::PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), message, wParam, lParam);
}

bool CQuoteListDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The mouse move is posted and then still goes to the base handler, since there is no return
  // here.
  if (uMsg == WM_MOUSEMOVE) PostToMainWindow(uMsg, wParam, lParam);
  if (uMsg == WM_REDRAW_ALL) {
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (pResult) *pResult = 0;
    return true;
  }
  return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
}

BOOL CQuoteListDlg::PreTranslateMessage(MSG* pMsg) {
  // Keys that IsPageKey claims are swallowed before the dialog could act on them.
  if (IsPageKey(pMsg)) return TRUE;
  return CUIDialog::PreTranslateMessage(pMsg);
}
