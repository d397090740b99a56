/*
 * Drives the account lists of the quick-trade panel. InitWindow finds each tab's list and, for the
 * orders, deals and fund-bill tabs, their five period radios and two date pickers. Notify routes
 * tab switches, scrolling to a list's end, radio changes, search clicks, double-clicks and
 * right-click menus. Query builds a PersonalListQuery for the shown tab from its pager and period
 * and keeps it in m_lastQuery; tab and radio changes reach it through a posted WM_PAGE_REFRESH.
 * Confirmed menu choices go through ClosePosition or CancelOrder to theClientAsk, and the
 * position's quantity is read from m_tables under m_lock.
 */
#include "trade/PersonalListDlg.h"

#include <cstdlib>

#include "app/HalvexDlg.h"
#include "common/DateTime.h"
#include "market/RowDeleteMenu.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIDateTime.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIMenu.h"
#include "platform/dui/UIWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinMessages.h"
#include "ui/MsgWnd.h"

namespace {

// Index of the custom radio, the last of the five in PeriodControls::radios. Only this radio
// enables the pickers and makes Query read them; radios 0 to 3 index kPeriodDays.
constexpr int kCustomRadio = 4;

// The picked date and time on the market's calendar (UTC+8), the frame the lists' dates are read in,
// so that the range turns back into the same dates on any computer.
__time64_t TimeOfPicker(CDateTimeUI* picker) {
  // A missing picker gives 0 for its end of the range.
  if (!picker) return 0;
  const SYSTEMTIME& st = picker->GetTime();
  // The zeroed tm takes the SYSTEMTIME fields with the usual offsets: the year less 1900, and a
  // 1-based month made 0-based (wMonth 1 becomes tm_mon 0).
  std::tm tm{};
  tm.tm_year = st.wYear - 1900;
  tm.tm_mon = st.wMonth - 1;
  tm.tm_mday = st.wDay;
  tm.tm_hour = st.wHour;
  tm.tm_min = st.wMinute;
  tm.tm_sec = st.wSecond;
  __time64_t t = 0;
  // When MarketTimeOfFields fails, the result is 0, the same as for a missing picker.
  return MarketTimeOfFields(tm, t) ? t : 0;
}

}  // namespace

CPersonalListDlg::CPersonalListDlg(CWnd* pParent) : CUIDialog(kTemplateId, pParent) {
  // Each table's column count is the header count of its tab: 13 for the positions, 12 for the
  // orders and for the cancellable orders, 10 for the deals and 21 for the fund bill.
  for (int tab = 0; tab < PTAB_COUNT; ++tab) m_tables[tab].m_nColumns = static_cast<int>(GetPersonalTab(tab).headers.size());
}

CPersonalListDlg::~CPersonalListDlg() {
  // The timer's callback captures this, so it is stopped here as well as in OnDestroy.
  if (m_timer) m_timer->Stop();
}

// The positions tab has no pager. Query then leaves its page at 0, and a scroll to the end of that
// list asks for nothing.
CListPager* CPersonalListDlg::GetPager(int tab) {
  switch (tab) {
    case PTAB_ENTRUST: return &m_entrustPager;
    case PTAB_CANCEL: return &m_cancelPager;
    case PTAB_DEAL: return &m_dealPager;
    case PTAB_FUND: return &m_fundPager;
    default: return nullptr;
  }
}

void CPersonalListDlg::InitWindow() {
  // Controls are looked up by name in the skin. A missing control, or one of another type, leaves
  // its pointer null.
  m_pSwitch = dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl("tab_personalList_switch"));
  for (int tab = 0; tab < PTAB_COUNT; ++tab) {
    m_pLists[tab] = dynamic_cast<CListUI*>(m_PaintManager.FindControl(GetPersonalTab(tab).list));
    // Only lists that are CListExUI get InitListCtrl.
    if (auto* list = dynamic_cast<CListExUI*>(m_pLists[tab])) list->InitListCtrl();
    // The callback is registered on every list, but GetItemTextColor colours only rows of the
    // positions list.
    if (m_pLists[tab]) m_pLists[tab]->SetTextColorCallback(this);
    const PeriodControls* period = GetPeriodControls(tab);
    // Tabs without period controls (positions, cancellable orders) keep null radio and picker
    // pointers.
    if (!period) continue;
    for (int i = 0; i < 5; ++i) m_pRadios[tab][i] = dynamic_cast<COptionUI*>(m_PaintManager.FindControl(period->radios[i]));
    m_pStart[tab] = dynamic_cast<CDateTimeUI*>(m_PaintManager.FindControl(period->start));
    m_pEnd[tab] = dynamic_cast<CDateTimeUI*>(m_PaintManager.FindControl(period->end));
    // The pickers start enabled only if the custom radio is already selected.
    EnablePickers(tab);
  }
}

// Without the tab switch, the positions tab counts as the one shown.
int CPersonalListDlg::GetShownTab() const { return m_pSwitch ? m_pSwitch->GetCurSel() : PTAB_HOLD; }

// --- queries ------------------------------------------------------------------------------------

void CPersonalListDlg::Query(bool bReset) {
  // Only the shown tab is queried. The search buttons of the other tabs also end up here.
  const int tab = GetShownTab();
  PersonalListQuery query;
  query.tab = tab;
  query.reset = bReset;
  if (CListPager* pager = GetPager(tab)) {
    // A search or a posted refresh passes true. A scroll to the end passes false, after NextPage
    // has moved the page on.
    pager->Reset(bReset);
    query.page = pager->m_nPage;
  }
  if (GetPeriodControls(tab)) {
    int radio = 0;
    // If several radios are selected, the last one wins; if none is, radio stays 0, the "today"
    // range.
    for (int i = 0; i < 5; ++i) {
      if (m_pRadios[tab][i] && m_pRadios[tab][i]->IsSelected()) radio = i;
    }
    if (radio == kCustomRadio) {
      query.start = TimeOfPicker(m_pStart[tab]);
      query.end = TimeOfPicker(m_pEnd[tab]);
    } else {
      // For example, the month radio (index 2) asks GetDaysBackRange for 30 days back.
      GetDaysBackRange(query.start, query.end, kPeriodDays[radio]);
    }
  }
  // No request exists for these lists in this version: the query stays prepared.
  m_lastQuery = query;
}

void CPersonalListDlg::EnablePickers(int tab) {
  // The pickers are enabled only when the custom radio exists and is selected; otherwise both are
  // disabled.
  const bool custom = m_pRadios[tab][kCustomRadio] && m_pRadios[tab][kCustomRadio]->IsSelected();
  if (m_pStart[tab]) m_pStart[tab]->SetEnabled(custom);
  if (m_pEnd[tab]) m_pEnd[tab]->SetEnabled(custom);
}

// --- notifications ------------------------------------------------------------------------------

void CPersonalListDlg::Notify(TNotifyUI& msg) {
  const CDuiString& type = msg.sType;
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  if (type == "windowinit") {
    // The timer is created at "windowinit" on theClientAsk's io service, so OnTimer runs on that
    // service's thread and not on the UI thread.
    m_timer = std::make_unique<CPoolTimer>(theClientAsk.GetIoService(),
                                           [this](const boost::system::error_code& e) { OnTimer(e); });
    m_timer->Start(kRefreshMs);
  } else if (type == "selectchanged") {
    const int tab = FindPersonalTabByOption(name);
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    // Only selecting a tab's option switches the tab. Deselections and period-radio changes still
    // post the refresh below.
    if (tab >= 0 && option && option->IsSelected() && m_pSwitch) m_pSwitch->SelectItem(tab);
    // The refresh is posted, so Query(true) runs later from the message loop, for whatever tab is
    // shown by then.
    PostMessage(WM_PAGE_REFRESH, 0, 0);
  } else if (type == "scrollend") {
    const int tab = FindPersonalTabByList(name);
    CListPager* pager = GetPager(tab);
    // Paging applies only to the shown tab, and only when NextPage agrees; the query then keeps
    // the pager's state instead of resetting it.
    if (pager && tab == GetShownTab() && pager->NextPage()) Query(false);
  } else if (type == "audioselectchanged") {
    const int tab = GetShownTab();
    // The pickers of the shown tab follow its custom radio again.
    if (GetPeriodControls(tab)) EnablePickers(tab);
  } else if (type == "click") {
    // The three search buttons named in PeriodControls::research all re-query the shown tab, not
    // necessarily their own tab.
    if (name == "entrust_research" || name == "deal_research" || name == "personalList_history_research") {
      Query(true);
    } else if (name == "BtnHideTrade") {
      if (g_pFastTradeHost) g_pFastTradeHost->SetVisible(false);
      // The toggle is broadcast even when there is no fast-trade host to hide.
      theClientAsk.BroadcastFastTradeToggle();
    }
  } else if (type == "itemdbclick") {
    // Walks up from the item's parent to check that the double-clicked row belongs to the
    // positions list; double-clicks in other lists do nothing.
    CControlUI* list = msg.pSender ? msg.pSender->GetParent() : nullptr;
    while (list && list != m_pLists[PTAB_HOLD]) list = list->GetParent();
    // wParam carries the row index.
    if (list) OpenHoldRow(static_cast<int>(msg.wParam));
  } else if (type == "menu") {
    const int tab = FindPersonalTabByList(name);
    // Only positions and cancellable orders have a row menu.
    if (tab == PTAB_HOLD || tab == PTAB_CANCEL) ShowRowMenu(tab);
  }
  // Every notification also reaches the base dialog, handled or not.
  CUIDialog::Notify(msg);
}

void CPersonalListDlg::OpenHoldRow(int row) {
  CListUI* list = m_pLists[PTAB_HOLD];
  auto* item = list ? dynamic_cast<CListTextElementUI*>(list->GetItemAt(row)) : nullptr;
  // The full-code column (1) is read. A row that is missing or is not a text element ends here.
  const char* cell = item ? item->GetText(kHoldFullCodeColumn) : nullptr;
  if (!cell) return;
  StockCode code(cell);  // bounded copy of the row's text
  CWnd* main = AfxGetMainWnd();
  // SendMessage is synchronous, so the local StockCode stays valid while the main window reads it
  // through WPARAM.
  if (main && main->GetSafeHwnd()) main->SendMessage(WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&code), 0);
}

void CPersonalListDlg::ShowRowMenu(int tab) {
  // The previous menu is released before a new one is made.
  m_pMenu.reset();
  const bool hold = tab == PTAB_HOLD;
  // Passes the item text for closing a position or cancelling an order, and the column whose cell
  // becomes the item's user data: the full code (1) or the order number (11). OnMenuClick uses the
  // list name to pick the action.
  m_pMenu = ::ShowRowMenu(&m_PaintManager, m_pLists[tab], GetPersonalTab(tab).list, hold ? "平仓" : "撤单",
                          hold ? kHoldFullCodeColumn : kCancelOrderIdColumn);
}

LRESULT CPersonalListDlg::OnMenuClick(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  // The message counts as handled even when TakeMenuChoice yields nothing.
  bHandled = TRUE;
  CString name, userData;
  if (!TakeMenuChoice(wParam, &name, &userData)) return 0;
  // The menu's name is the list name given to ::ShowRowMenu, and it selects the action.
  if (name == GetPersonalTab(PTAB_HOLD).list) {
    ClosePosition(userData);
  } else if (name == GetPersonalTab(PTAB_CANCEL).list) {
    CancelOrder(userData);
  }
  return 0;
}

void CPersonalListDlg::ClosePosition(const CString& fullCode) {
  // Nothing happens unless the user confirms.
  if (ShowMessageBox(m_hWnd, "请确认是否平仓？", 1, "确认", "取消") != MSGBOX_CONFIRM) return;
  int64_t quantity = 0;
  {
    // The read lock is held only while the quantity is read; the request is made after it is
    // released.
    CReadLockGuard guard(m_lock);
    const CLRRecord& table = m_tables[PTAB_HOLD];
    // If no row has that code, GetRow gives no cells and the quantity stays 0.
    const int row = table.FindRow(kHoldFullCodeColumn, fullCode);
    const CLRColumn* cells = table.GetRow(row);
    if (cells && cells->GetCellCount() > kHoldQuantityColumn) {
      // strtoll reads base 10; text that is not a number gives 0, and then no request is made.
      quantity = std::strtoll(cells->m_pCells[kHoldQuantityColumn].GetString(), nullptr, 10);
    }
  }
  // Only a nonzero quantity makes a request, passing an empty string as the last argument.
  if (quantity != 0) theClientAsk.AskUsOrderEntrust(NetMsgCallback(), StockCode(fullCode.GetString()), quantity, "");
}

void CPersonalListDlg::CancelOrder(const CString& orderId) {
  if (ShowMessageBox(m_hWnd, "请确认是否撤单？", 1, "确认", "取消") != MSGBOX_CONFIRM) return;
  // The order number comes from the menu item's user data, that is, column 11 of the row.
  theClientAsk.AskUsOrderCancel(NetMsgCallback(), orderId.GetString());
}

// --- messages and keys --------------------------------------------------------------------------

bool CPersonalListDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* lRes) {
  switch (uMsg) {
    // Tab and radio changes post this message, so each of them rebuilds the shown tab's query with
    // a reset.
    case WM_PAGE_REFRESH:
      Query(true);
      *lRes = 0;
      return true;
    // Network responses are consumed with result 0.
    case WM_NET_RESPONSE:
      *lRes = 0;
      return true;
    case WM_REDRAW_ALL:
      Invalidate();
      *lRes = 0;
      return true;
    default:
      // Every other message goes to the base dialog.
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, lRes);
  }
}

bool CPersonalListDlg::PickerFocused() const {
  // The focused control is compared with every tab's pickers; null entries never match a non-null
  // focus.
  CControlUI* focus = m_PaintManager.GetFocus();
  if (!focus) return false;
  for (int tab = 0; tab < PTAB_COUNT; ++tab) {
    if (focus == m_pStart[tab] || focus == m_pEnd[tab]) return true;
  }
  return false;
}

BOOL CPersonalListDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && PickerFocused()) {
    // Enter and Escape in a picker are consumed here, so they never reach the dialog.
    if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) return TRUE;
    // The picker's key: the quick-trade panel around the lists would take a digit for the wizard.
    return PreTranslatePlainly(msg);
  }
  // Keys outside the pickers, and any other message, take the dialog's usual path.
  return CUIDialog::PreTranslateMessage(msg);
}

DWORD CPersonalListDlg::GetItemTextColor(CControlUI* pRow, int, int nColumn, DWORD dwDefault) {
  auto* row = dynamic_cast<CListTextElementUI*>(pRow);
  // Rows of any list other than the positions list keep the default colour.
  if (!row || !m_pLists[PTAB_HOLD] || row->GetOwner() != static_cast<IListOwnerUI*>(m_pLists[PTAB_HOLD])) return dwDefault;
  // HoldCellColour chooses the colour from the column and the cell's own text.
  return HoldCellColour(nColumn, row->GetText(nColumn), dwDefault);
}

// Pool thread: nothing to ask for in this version; the tick keeps its period.
void CPersonalListDlg::OnTimer(const boost::system::error_code& error) {
  // Any error ends the cycle and the timer is not started again.
  if (error) return;
  // Re-arming after each tick keeps the period at kRefreshMs.
  if (m_timer) m_timer->Start(kRefreshMs);
}

void CPersonalListDlg::OnDestroy() {
  // The base dialog goes first; then the timer stops and the menu is released.
  CUIDialog::OnDestroy();
  if (m_timer) m_timer->Stop();
  m_pMenu.reset();
}
