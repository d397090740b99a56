/*
 * One screener's tab. It shows a CStockFilterContent record on its condition, mode, market, period
 * and date controls, and writes them back into the record on WM_SAVE_DATA before asking its parent
 * to save. It also lists the record's codes with quotes. The select button validates the controls
 * and opens a run window from the run maker: a local run when the date box is enabled, a server
 * run otherwise. The page owns the record through m_pContent, m_lock guards the quote rows, and
 * deleting a row removes the code from a saved record before saving.
 */
#include "screening/SelectStockChildDlg.h"

#include <cstdio>
#include <cstdlib>

#include "common/AppSettings.h"
#include "market/RowDeleteMenu.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIDateTime.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIListElements.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/WinMessages.h"
#include "screening/MaskBoxes.h"
#include "screening/ScreenBatches.h"
#include "screening/ScreenMasks.h"
#include "screening/SelectStockDateDlg.h"
#include "screening/SelectStockProgressDlg.h"
#include "screening/SelectStockProgressNewDlg.h"
#include "ui/MsgWnd.h"

namespace {

constexpr const char* kListName = "US_Stock_Listex";

// One maker for all tabs: once SetRunMaker stores a non-empty one, Run uses it instead of
// MakeDefaultRun.
CSelectStockChildDlg::RunMaker& RunMakerSlot() {
  static CSelectStockChildDlg::RunMaker maker;
  return maker;
}

CSelectStockProgressBase* MakeDefaultRun(bool localRun) {
  if (localRun) return new CSelectStockProgressDlg;
  return new CSelectStockProgressNewDlg;
}

}  // namespace

void CSelectStockChildDlg::SetRunMaker(RunMaker maker) { RunMakerSlot() = std::move(maker); }

CSelectStockChildDlg::CSelectStockChildDlg(CWnd* pParent)
    : CStockListPage(pParent, "CSelectStockChildDlg", &m_nLastSortColumn) {}

CSelectStockChildDlg::~CSelectStockChildDlg() = default;

void CSelectStockChildDlg::InitWindow() {
  CStockListPage::InitWindow();
  if (CListExUI* list = GetStockList()) {
    list->SetAttribute("itemrselected", "true");
    list->SetAttribute("menu", "true");
  }
  // Whether the date box is enabled later decides both the kind of run and whether a refresh
  // resets the date.
  if (CControlUI* date = m_PaintManager.FindControl("selectDateTime"))
    date->SetEnabled(g_AppSettings.CanModifySelectSTTime == 1);
}

void CSelectStockChildDlg::ShowContent(CStockFilterContent* p) {
  if (!p) return;
  // Takes ownership; the reset deletes any previous record.
  m_pContent.reset(p);
  ShowCondBoxes(m_PaintManager, "cond_", p->m_nConditions);
  ShowModeBoxes(m_PaintManager, p->m_nModes);
  ShowMarketBoxes(m_PaintManager, p->m_nMarkets);
  SetPeriodText(p->m_nPeriods);
  // m_nLogic 0 selects the and option, any other value the or option.
  if (auto* orBox = dynamic_cast<COptionUI*>(m_PaintManager.FindControl("condOr"))) orBox->Selected(p->m_nLogic != 0, false);
  if (auto* andBox = dynamic_cast<COptionUI*>(m_PaintManager.FindControl("condAnd"))) andBox->Selected(p->m_nLogic == 0, false);
  if (auto* first = dynamic_cast<CCheckBoxUI*>(m_PaintManager.FindControl("cond_firstday"))) first->SetCheck(p->m_nFirstDay != 0, false);
  if (CControlUI* state = m_PaintManager.FindControl("completetime")) state->SetText(p->m_strState);
  ShowDate(p->m_nDate);
}

void CSelectStockChildDlg::SetPeriodText(int nMask) {
  const CString text = PeriodMaskText(nMask);
  // A mask with no known period or with more than two periods is ignored, and the button keeps its
  // earlier mask.
  if (text.IsEmpty() || PeriodMaskCount(nMask) > kMaxMaskPeriods) return;
  CControlUI* button = m_PaintManager.FindControl("cond_date1");
  if (!button) return;
  CString data;
  // The mask is kept as decimal user data on the button, the only store Run and SaveContent read:
  // 0x060 is stored as "96".
  data.Format("%d", nMask);
  button->SetUserData(data);
  button->SetText(text);
}

void CSelectStockChildDlg::ChoosePeriods() {
  CControlUI* button = m_PaintManager.FindControl("cond_date1");
  // No button or no stored mask gives 0 to the chooser.
  const int mask = button ? std::atoi(button->GetUserData()) : 0;
  int chosen = 0;
  if (CSelectStockDateDlg::Choose(m_hWnd, mask, &chosen)) SetPeriodText(chosen);
}

int CSelectStockChildDlg::ReadDate() const {
  auto* date = dynamic_cast<CDateTimeUI*>(const_cast<CPaintManagerUI&>(m_PaintManager).FindControl("selectDateTime"));
  if (!date) return 0;
  const SYSTEMTIME& st = date->GetTime();
  // Year, month and day packed as yyyymmdd.
  return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
}

void CSelectStockChildDlg::ShowDate(int yyyymmdd) {
  auto* date = dynamic_cast<CDateTimeUI*>(m_PaintManager.FindControl("selectDateTime"));
  // Non-positive dates leave the control as it is.
  if (!date || yyyymmdd <= 0) return;
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(yyyymmdd / 10000);
  st.wMonth = static_cast<WORD>(yyyymmdd / 100 % 100);
  st.wDay = static_cast<WORD>(yyyymmdd % 100);
  date->SetTime(&st);
}

int CSelectStockChildDlg::SaveContent() {
  // Without a record nothing is read; the result is 1 either way.
  if (!m_pContent) return 1;
  CStockFilterContent& c = *m_pContent;
  c.m_nConditions = ReadCondBoxes(m_PaintManager, "cond_");
  c.m_nModes = ReadModeBoxes(m_PaintManager);
  auto* andBox = dynamic_cast<COptionUI*>(m_PaintManager.FindControl("condAnd"));
  c.m_nLogic = (andBox && andBox->IsSelected()) ? 0 : 1;
  auto* first = dynamic_cast<CCheckBoxUI*>(m_PaintManager.FindControl("cond_firstday"));
  c.m_nFirstDay = (first && first->GetCheck()) ? 1 : 0;
  c.m_nDate = ReadDate();
  c.m_nMarkets = ReadMarketBoxes(m_PaintManager);
  CControlUI* button = m_PaintManager.FindControl("cond_date1");
  c.m_nPeriods = button ? std::atoi(button->GetUserData()) : 0;
  // Marked saved so SaveScreenerFile writes it; the parent is then told synchronously to save.
  c.m_bSaved = true;
  if (HWND parent = ::GetParent(m_hWnd)) ::SendMessageA(parent, WM_SAVE_DATA, 0, 0);
  return 1;
}

int CSelectStockChildDlg::Refresh(LPARAM lParam) {
  CControlUI* date = m_PaintManager.FindControl("selectDateTime");
  // lParam 1 resets only a disabled date box to today; an enabled one keeps the user's choice.
  if (lParam == 1 && date && !date->IsEnabled()) ShowDate(TodayDateNumber());
  if (m_pContent) {
    if (CControlUI* state = m_PaintManager.FindControl("completetime")) state->SetText(m_pContent->m_strState);
  }
  // The screener page registered itself as the page Esc comes back to; the tab would only stand in
  // the way (it has no back pair of its own).
  AskQuotes();
  return 1;
}

std::vector<StockCode> CSelectStockChildDlg::RecordCodes() const {
  std::vector<StockCode> codes;
  if (!m_pContent) return codes;
  for (int i = 0; i < m_pContent->m_arrCodes.GetSize(); ++i) {
    StockCode code;
    // Copied with snprintf, so a code longer than m_szCode is cut to fit.
    std::snprintf(code.m_szCode, sizeof code.m_szCode, "%s", m_pContent->m_arrCodes[i].GetString());
    codes.push_back(code);
  }
  return codes;
}

void CSelectStockChildDlg::CollectCodes(std::vector<StockCode>& codes) {
  // Only the UI thread changes the record; the list's own timer, which would call this on a pool
  // thread, is never started for this page.
  codes = RecordCodes();
}

// Asked once: the screener's list changes only when a run finishes or a row is deleted.
void CSelectStockChildDlg::AskQuotes() {
  // The generation is taken before the codes are read and handed to the reply callback.
  const uint64_t generation = CodesGeneration();
  const std::vector<StockCode> codes = RecordCodes();
  if (codes.empty()) {
    {
      CWriteLockGuard hold(m_lock);
      m_current.Clear();
    }
    ::PostMessageA(m_hWnd, WM_NET_RESPONSE, ASK_STOCK_DETAIL, 0);
    return;
  }
  theClientAsk.AskStockDetail(codes, false, SnapshotCallback(generation));
}

std::set<StockCode> CSelectStockChildDlg::BuildStockSet() const {
  return BuildScreenStockSet(ReadMarketBoxes(const_cast<CPaintManagerUI&>(m_PaintManager)));
}

void CSelectStockChildDlg::Run() {
  CControlUI* button = m_PaintManager.FindControl("cond_date1");
  const CString periodData = button ? button->GetUserData() : CString();
  // Checks run in the order periods, conditions, markets; the first missing one shows its message
  // and stops the run.
  if (periodData.IsEmpty()) {
    ShowMessageBox(m_hWnd, "请添加选股周期", 0, "确认", "取消");
    return;
  }
  const int periods = std::atoi(periodData);
  const int conditions = ReadCondBoxes(m_PaintManager, "cond_");
  if (conditions == 0) {
    ShowMessageBox(m_hWnd, "请选择选股条件", 0, "确认", "取消");
    return;
  }
  const int modes = ReadModeBoxes(m_PaintManager);
  if (ReadMarketBoxes(m_PaintManager) == 0) {
    ShowMessageBox(m_hWnd, "请选择选股范围", 0, "确认", "取消");
    return;
  }
  CControlUI* dateBox = m_PaintManager.FindControl("selectDateTime");
  const bool localRun = dateBox && dateBox->IsEnabled();
  // A server run always screens today; a local one screens the date chosen in the box.
  const int date = localRun ? ReadDate() : TodayDateNumber();

  // The run window's fields are filled before RunModal; logic is set to 0 and first-day to 1
  // whatever the page shows.
  CSelectStockProgressBase* run = RunMakerSlot() ? RunMakerSlot()(localRun) : MakeDefaultRun(localRun);
  if (!run) return;
  run->m_pOwner = this;
  run->m_pContent = m_pContent.get();
  run->m_setStocks = BuildStockSet();
  run->m_nPeriods = periods;
  run->m_nLogic = 0;
  run->m_nConditions = conditions;
  run->m_nFirstDay = 1;
  run->m_nModes = modes;
  run->m_nDate = date;
  // Only the local run window builds a period list here.
  if (auto* local = dynamic_cast<CSelectStockProgressDlg*>(run)) local->BuildPeriodList();
  run->RunModal(m_hWnd);  // the run window deletes itself
}

void CSelectStockChildDlg::OnConditionClicked(CControlUI* pControl) {
  auto* clicked = dynamic_cast<CCheckBoxUI*>(pControl);
  // Only a box that has just been checked is handled; unchecking needs no resolution.
  if (!clicked || !clicked->GetCheck()) return;
  CCheckBoxUI* quenmar = FindCondBox(m_PaintManager, "cond_", COND_QUENMAR);
  if (!quenmar) return;
  // Read before any box is changed, so it reflects the state right after the click.
  const int others = ReadCondBoxes(m_PaintManager, "cond_") & ~COND_QUENMAR;
  const char* question = "当前所选指标与已选指标有冲突，请确认是否继续？";
  if (clicked != quenmar) {
    if (!quenmar->GetCheck()) return;
    // Another condition clicked while Quenmar is checked: the click is undone first and kept only
    // when the user confirms, which also unchecks Quenmar.
    clicked->SetCheck(false, false);
    if (ShowMessageBox(m_hWnd, question, 1, "确认", "取消") == MSGBOX_CONFIRM) {
      quenmar->SetCheck(false, false);
      clicked->SetCheck(true, false);
    }
    return;
  }
  if (others == 0) return;
  // Quenmar clicked with others checked: it is unchecked, and on confirm ShowCondBoxes with only
  // COND_QUENMAR checks Quenmar and clears every other condition box.
  quenmar->SetCheck(false, false);
  if (ShowMessageBox(m_hWnd, question, 1, "确认", "取消") == MSGBOX_CONFIRM) {
    ShowCondBoxes(m_PaintManager, "cond_", COND_QUENMAR);
  }
}

void CSelectStockChildDlg::ShowMenu() {
  // The old menu is released before a new one is shown.
  m_pMenu.reset();
  m_pMenu = ShowDeleteRowMenu(&m_PaintManager, GetStockList(), kListName);
}

LRESULT CSelectStockChildDlg::OnMenuClick(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
  CString name, code;
  // A message that is not a menu choice is left unhandled.
  if (!TakeMenuChoice(wParam, &name, &code)) return 0;
  bHandled = TRUE;
  if (name != kListName) return 0;
  CListUI* list = GetStockList();
  if (list && list->GetCurSel() >= 0) {
    list->RemoveAt(list->GetCurSel());
    // The list is notified as after a sort once the row is gone.
    m_PaintManager.SendNotify(list, "sortcomplete");
  }
  // For an unsaved record only the list row goes; the record's codes and the file stay unchanged.
  if (m_pContent && m_pContent->m_bSaved) {
    for (int i = 0; i < m_pContent->m_arrCodes.GetSize(); ++i) {
      // Only the first matching code is removed; CodesChanged runs under the write lock.
      if (m_pContent->m_arrCodes[i] != code) continue;
      m_pContent->m_arrCodes.RemoveAt(i);
      CWriteLockGuard hold(m_lock);
      CodesChanged();
      break;
    }
    if (HWND parent = ::GetParent(m_hWnd)) ::SendMessageA(parent, WM_SAVE_DATA, 0, 0);
  }
  return 0;
}

void CSelectStockChildDlg::Notify(TNotifyUI& msg) {
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  if (msg.sType == "click" && name == "select_btn") {
    Run();
    return;
  }
  if (msg.sType == "click" && name == "cond_date1") {
    ChoosePeriods();
    return;
  }
  // IsCondBoxName keeps the market, mode and first-day boxes, which share the cond_ prefix, out of
  // the conflict check.
  if (msg.sType == "checkclick" && IsCondBoxName("cond_", name)) {
    OnConditionClicked(msg.pSender);
    return;
  }
  if (msg.sType == "menu" && name == kListName) {
    ShowMenu();
    return;
  }
  CStockListPage::Notify(msg);
}

bool CSelectStockChildDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    // Refresh and save are handled here; every other message goes to the stock-list base.
    case WM_PAGE_REFRESH:
      *pResult = Refresh(lParam);
      return true;
    case WM_SAVE_DATA:
      *pResult = SaveContent();
      return true;
    default:
      // Mouse moves, the quote rows (WM_NET_RESPONSE) and WM_REDRAW_ALL as every stock list.
      return CStockListPage::HandleMessage(uMsg, wParam, lParam, pResult);
  }
}

BOOL CSelectStockChildDlg::PreTranslateMessage(MSG* pMsg) {
  auto* date = dynamic_cast<CDateTimeUI*>(m_PaintManager.FindControl("selectDateTime"));
  // While the date is being edited, Enter and Escape are swallowed and never reach the page's own
  // handling.
  if (date && date->IsEditing() && pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE) return TRUE;
    return PreTranslatePlainly(pMsg);  // typing into the date never opens the keyboard wizard
  }
  return CStockListPage::PreTranslateMessage(pMsg);
}
