#include "app/JpjlDlg.h"

#include "app/JpjlFirstKey.h"
#include "app/SearchList.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIEdit.h"
#include "platform/dui/UILabel.h"
#include "platform/dui/UIList.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"

namespace {

// The wizard's bottom edge stays this far above the main window's client bottom (the status bar).
constexpr int kBottomMargin = 35;

}  // namespace

CJpjlDlg::CJpjlDlg() = default;

UINT CJpjlDlg::Open(HWND parent, int marketScope, CWnd* owner, const char* title) {
  auto* dlg = new CJpjlDlg;
  dlg->SetMarketScope(marketScope);
  dlg->SetOwner(owner);
  // Its skin draws its own title; the window's name is what the desktop lists.
  if (!dlg->Create(parent, "键盘精灵", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW)) return IDCANCEL;  // deleted itself
  dlg->FindControls();
  if (title && dlg->m_pTitle) dlg->m_pTitle->SetText(title);
  return dlg->ShowModal();  // dlg is deleted by now
}

void CJpjlDlg::OnFinalMessage(HWND hWnd) {
  WindowImplBase::OnFinalMessage(hWnd);
  delete this;
}

void CJpjlDlg::InitWindow() {
  PlaceAtMainWindowCorner();
  FindControls();
}

void CJpjlDlg::FindControls() {
  if (m_pList) return;
  m_pSearch = dynamic_cast<CEditUI*>(m_PaintManager.FindControl("StockSearch"));
  m_pList = dynamic_cast<CListUI*>(m_PaintManager.FindControl("StockSearchList"));
  m_pTitle = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("titleName"));
  if (auto* listEx = dynamic_cast<CListExUI*>(m_pList)) listEx->InitListCtrl();
}

void CJpjlDlg::PlaceAtMainWindowCorner() {
  CWnd* mainWnd = AfxGetMainWnd();
  if (!mainWnd || !::IsWindow(mainWnd->GetSafeHwnd())) return;
  RECT mainClient{};
  ::GetClientRect(mainWnd->GetSafeHwnd(), &mainClient);
  POINT bottomRight{mainClient.right, mainClient.bottom};
  ::ClientToScreen(mainWnd->GetSafeHwnd(), &bottomRight);
  RECT own{};
  ::GetClientRect(m_hWnd, &own);
  const int width = own.right - own.left;
  const int height = own.bottom - own.top;
  ::SetWindowPos(m_hWnd, nullptr, bottomRight.x - width, bottomRight.y - kBottomMargin - height, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CJpjlDlg::Notify(TNotifyUI& msg) {
  const CDuiString& type = msg.sType;
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  if (type == "click" && name.CompareNoCase("closebtn") == 0) {
    Close(0);
  } else if (type == "windowinit") {
    FindControls();  // the first layout may come before InitWindow
    if (m_pSearch) {
      m_pSearch->SetText(g_strJpjlFirstKey);
      SearchStock(m_pSearch->GetText());
      m_pSearch->SetFocus();
      m_pSearch->SetSel(m_pSearch->GetText().GetLength(), m_pSearch->GetText().GetLength());
    }
  } else if (type == "textchanged" && msg.pSender == m_pSearch) {
    if (m_pSearch->IsFocused()) SearchStock(m_pSearch->GetText());
  } else if (type == "itemdbclick") {
    SelectStock();
  } else if (type == "killfocusEX") {
    RefocusSearchEdit();
  }
  WindowImplBase::Notify(msg);
}

// The search edit keeps the keys while the wizard is up. The keyboard is taken back only from inside
// the wizard (a click on the list); when it went to another window, that window keeps it, so two
// windows never pass the focus back and forth.
void CJpjlDlg::RefocusSearchEdit() {
  if (!m_pSearch || !m_hWnd) return;
  HWND focus = ::GetFocus();
  if (focus != m_hWnd && !::IsChild(m_hWnd, focus)) return;
  m_pSearch->SetFocus();
}

LRESULT CJpjlDlg::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
  if (uMsg != WM_KEYDOWN) return WindowImplBase::MessageHandler(uMsg, wParam, lParam, bHandled);
  switch (wParam) {
    case VK_RETURN:
      SelectStock();
      return 0;
    case VK_UP:
      if (m_pSearch) m_pSearch->SetFocus();
      SelectPrevRow(m_pList);
      return 0;
    case VK_DOWN:
      if (m_pSearch) m_pSearch->SetFocus();
      SelectNextRow(m_pList);
      return 0;
    default:
      return WindowImplBase::MessageHandler(uMsg, wParam, lParam, bHandled);
  }
}

void CJpjlDlg::SearchStock(const CString& input) {
  if (input.IsEmpty()) return;
  m_results = SearchCodeTable(input, m_nMarketScope, m_spell);
  FillSearchList(m_pList, m_results);
}

void CJpjlDlg::SelectStock() {
  if (!m_pList) return;
  const int selected = m_pList->GetCurSel();
  if (selected < 0 || selected >= static_cast<int>(m_results.size())) return;
  StockCode code = m_results[selected].code;
  if (m_pOwner && ::IsWindow(m_pOwner->GetSafeHwnd())) {
    LRESULT keep = ::SendMessageA(m_pOwner->GetSafeHwnd(), WM_STOCK_PICKED, reinterpret_cast<WPARAM>(&code), 0);
    if (!keep) Close(IDOK);
    return;
  }
  CWnd* mainWnd = AfxGetMainWnd();
  if (mainWnd && ::IsWindow(mainWnd->GetSafeHwnd())) {
    theClientAsk.SetBrowseListFlag(0);
    ::SendMessageA(mainWnd->GetSafeHwnd(), WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&code), 0);
  }
  Close(IDOK);
}
