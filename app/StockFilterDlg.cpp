/*
 * The search pop-up's two pages share one result vector. FillStocks and FillChannels each clear
 * their list, switch the tab, rebuild m_results and the rows, and return the rows' height in
 * pixels, or 0 when the pop-up hid itself. Up, Down and Enter reaching PreTranslateMessage move or
 * confirm the selection on the shown page. Confirming sends the chosen item to the main window and
 * hides the pop-up. The free functions go through the global instance and return 0 when it is
 * null.
 */
#include "app/StockFilterDlg.h"

#include "app/SearchList.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinMessages.h"

CStockFilterDlg* g_pStockFilterDlg = nullptr;

CStockFilterDlg::CStockFilterDlg(CWnd* owner) : CUIDialog(kTemplateId, owner) {}

void CStockFilterDlg::InitWindow() {
  m_pStockList = static_cast<CListUI*>(m_PaintManager.FindControl("StockSearchList"));
  m_pChannelList = static_cast<CListUI*>(m_PaintManager.FindControl("ChannelSearchList"));
  m_pSwitch = static_cast<CTabLayoutUI*>(m_PaintManager.FindControl("tab_search_switch"));
  for (CListUI* list : {m_pStockList, m_pChannelList}) {
    if (auto* listEx = dynamic_cast<CListExUI*>(list)) listEx->InitListCtrl();
  }
}

// Without the tab layout, the stock page counts as shown.
int CStockFilterDlg::GetShownPage() const { return m_pSwitch ? m_pSwitch->GetCurSel() : PAGE_STOCKS; }

CListUI* CStockFilterDlg::ShownList() const {
  return GetShownPage() == PAGE_CHANNELS ? m_pChannelList : m_pStockList;
}

void CStockFilterDlg::Hide() {
  if (m_hWnd) ShowWindow(SW_HIDE);
}

int CStockFilterDlg::ShowRows(CListUI* list) {
  const int rows = list ? list->GetCount() : 0;
  if (rows == 0) {
    Hide();
    return 0;
  }
  list->SelectItem(0);
  // Five rows at kSearchRowHeight 30 give 150.
  return rows * kSearchRowHeight;
}

int CStockFilterDlg::FillStocks(const CString& input) {
  if (m_pStockList) m_pStockList->RemoveAll();
  if (input.IsEmpty()) {
    Hide();
    return 0;
  }
  if (m_pSwitch) m_pSwitch->SelectItem(PAGE_STOCKS);
  m_results = SearchCodeTable(input, m_nMarketScope, m_spell);
  FillSearchList(m_pStockList, m_results);
  return ShowRows(m_pStockList);
}

int CStockFilterDlg::FillChannels(const CString& input, bool showAll) {
  if (m_pChannelList) m_pChannelList->RemoveAll();
  if (input.IsEmpty() && !showAll) {
    Hide();
    return 0;
  }
  if (m_pSwitch) m_pSwitch->SelectItem(PAGE_CHANNELS);
  // Channels are asked for only while the cache is empty, so an empty answer is asked for again on
  // the next call.
  if (m_channels.empty()) theClientAsk.GetTradeChannels(m_channels);
  std::vector<CString> channels;
  // Only the map keys become channel names, in the map's key order.
  for (const auto& entry : m_channels) channels.emplace_back(entry.first);
  m_results = RankChannelSearch(channels, input, m_spell);
  if (m_pChannelList) {
    for (const StockSearchItem& item : m_results) {
      auto* element = new CListTextElementUI;
      element->SetFixedHeight(kSearchRowHeight);
      m_pChannelList->Add(element);
      element->SetText(0, item.name);
    }
  }
  return ShowRows(m_pChannelList);
}

void CStockFilterDlg::SelectNextItem() { SelectNextRow(ShownList()); }

void CStockFilterDlg::SelectPrevItem() { SelectPrevRow(ShownList()); }

void CStockFilterDlg::ConfirmSelection() {
  CListUI* list = ShownList();
  const int selected = list ? list->GetCurSel() : -1;
  CWnd* mainWnd = AfxGetMainWnd();
  HWND main = mainWnd ? mainWnd->GetSafeHwnd() : nullptr;
  // The index is checked against m_results, which the last fill rebuilt together with the rows of
  // the page it switched to.
  if (selected >= 0 && selected < static_cast<int>(m_results.size()) && main && ::IsWindow(main)) {
    if (GetShownPage() == PAGE_STOCKS) {
      // SendMessageA returns only after the main window has handled the message, so passing the
      // address of this local is valid for the call.
      StockCode code = m_results[selected].code;
      theClientAsk.SetBrowseListFlag(0);
      ::SendMessageA(main, WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&code), 0);
    } else {
      CString channel = m_results[selected].name;
      ::SendMessageA(main, WM_SET_TRADE_CODE, reinterpret_cast<WPARAM>(&channel), 0);
    }
  }
  Hide();
}

void CStockFilterDlg::Notify(TNotifyUI& msg) {
  if (msg.sType == "itemdbclick") {
    ConfirmSelection();
    return;
  }
  CUIDialog::Notify(msg);
}

BOOL CStockFilterDlg::PreTranslateMessage(MSG* msg) {
  switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (msg->wParam == VK_UP) SelectPrevItem();
      if (msg->wParam == VK_DOWN) SelectNextItem();
      if (msg->wParam == VK_RETURN) ConfirmSelection();
      // Every key-down is consumed here, so the pop-up's controls never see keys; only Up, Down
      // and Enter act.
      return TRUE;
    case WM_IME_COMPOSITION:
      // A finished IME composition is swallowed; other composition messages go on to the base
      // class.
      if (msg->lParam & GCS_RESULTSTR) return TRUE;
      break;
    default:
      break;
  }
  return CUIDialog::PreTranslateMessage(msg);
}

int FillStockSearchList(const CString& input) {
  return g_pStockFilterDlg ? g_pStockFilterDlg->FillStocks(input) : 0;
}

int FillChannelSearchList(const CString& input, bool showAll) {
  return g_pStockFilterDlg ? g_pStockFilterDlg->FillChannels(input, showAll) : 0;
}
