/*
 * Implements the watch tab as a skin-built stock-list page. InitWindow finds the controls, clears
 * a leftover watch file once, creates the alert pop-up and loads the records, restarting the task
 * of each record saved as running. Skin notifications and the list's menu lead to adding,
 * starting, stopping and deleting watches. Each of these changes the book under m_recordsLock,
 * updates the shown settings and the pop-up, and rewrites the file. Tasks live in m_mapTasks keyed
 * by code and report back through WM_WATCH_RESULT.
 */
#include "watch/WatchMngDlg.h"

#include <cstdlib>
#include <cstring>

#include "app/JpjlDlg.h"
#include "app/JpjlFirstKey.h"
#include "app/MainTabPages.h"
#include "app/MainTabs.h"
#include "common/AppSettings.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UILabel.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIMenu.h"
#include "platform/win/FileSystem.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "screening/MaskBoxes.h"
#include "screening/SelectStockDateDlg.h"
#include "ui/MsgWnd.h"
#include "watch/WatchMasks.h"
#include "watch/WatchRemindDlg.h"

namespace {

const char* const kBoxPrefix = "watch_";
const char* const kConflictQuestion = "当前所选指标与已选指标有冲突，请确认是否继续？";

// The name field may fill its array with no terminator, so strnlen bounds it; a stock the client
// cannot look up gets an empty name.
CString StockName(const StockCode& code) {
  CStockInfo info;
  if (!theClientAsk.GetStockInfo(code, &info)) return CString();
  return CString(std::string(info.szName, strnlen(info.szName, sizeof info.szName)));
}

// A row that is not a text element yields an empty code, which matches no record.
CString RowCode(CControlUI* row) {
  auto* element = dynamic_cast<CListTextElementUI*>(row);
  return element ? CString(element->GetText(SLC_FULL_CODE)) : CString();
}

}  // namespace

CWatchMngDlg::CWatchMngDlg(CWnd* parent)
    : CStockListPage(parent, "CWatchMngDlg", &m_nSortColumn), m_file(CWatchFile::DefaultPath()) {}

CWatchMngDlg::~CWatchMngDlg() {
  // The tasks stop their timers and wait for a running tick; replies still on their way find them gone.
  m_mapTasks.clear();
  delete m_pMenu;
  // The pop-up's window, when it was created, is destroyed before its object is deleted.
  if (m_pRemindDlg) {
    if (m_pRemindDlg->GetHWND()) ::DestroyWindow(m_pRemindDlg->GetHWND());
    delete m_pRemindDlg;
  }
}

CWnd* CWatchMngDlg::MakePage(CWnd* parent) {
  auto* page = new CWatchMngDlg(parent);
  if (!page->CreatePage(parent)) {
    delete page;
    return nullptr;
  }
  return page;
}

// The page's parent serves as the main window; with no page window there is none, and callers fall
// back to the page itself.
HWND CWatchMngDlg::MainWindow() const { return m_hWnd ? ::GetParent(m_hWnd) : nullptr; }

void CWatchMngDlg::FindControls() {
  CPaintManagerUI& pm = m_PaintManager;
  m_pPeriodBtn = dynamic_cast<CButtonUI*>(pm.FindControl("watch_date1"));
  m_pAnd = dynamic_cast<COptionUI*>(pm.FindControl("watchAnd"));
  m_pOr = dynamic_cast<COptionUI*>(pm.FindControl("watchOr"));
  m_pFirstDay = dynamic_cast<CCheckBoxUI*>(pm.FindControl("watch_firstday"));
  m_pStockLabel = dynamic_cast<CLabelUI*>(pm.FindControl("lableStock"));
  m_pStateLabel = dynamic_cast<CLabelUI*>(pm.FindControl("watchstate"));
}

void CWatchMngDlg::InitWindow() {
  CStockListPage::InitWindow();
  FindControls();
  if (CListExUI* list = GetStockList()) {
    list->SetAttribute("itemrselected", "true");
    list->SetAttribute("menu", "true");
  }
  // The watch list of an earlier installation is cleared once.
  if (g_AppSettings.DeleteWatchStockCache.load() != 1) {
    if (PathFileExists(m_file.Path().c_str())) DeleteFile(m_file.Path().c_str());
    g_AppSettings.MarkWatchStockCacheDeleted();
  }
  // An empty-coded record whose settings the left side shows while no stock is watched.
  m_pDefaultContent.reset(CWatchingContent::NewDefault(""));
  // Created before the records load, because RestoreTask restarts a running record only when the
  // pop-up exists.
  CreateRemindPopup();
  LoadWatches();
}

// --- showing a record -------------------------------------------------------------------------------

void CWatchMngDlg::ShowContent(const CWatchingContent* record) {
  if (!record) return;
  ShowCondBoxes(m_PaintManager, kBoxPrefix, record->m_nConditions);
  SetPeriodText(record->m_nPeriods);
  if (m_pOr && m_pAnd) {
    if (record->m_nOrMode != 0) m_pOr->Selected(true, false);
    else m_pAnd->Selected(true, false);
  }
  if (m_pFirstDay) m_pFirstDay->SetCheck(record->m_nFirstDay != 0, false);
  if (m_pStateLabel) m_pStateLabel->SetText(record->m_nRunning != 0 ? "已启动" : "未启动");
  if (m_pStockLabel) {
    // The label shows the name and the code from its third character: an eight-character code
    // shows its last six, and a code of two characters or fewer shows empty brackets.
    if (!record->m_strCode.IsEmpty()) {
      CString text;
      const StockCode code(record->m_strCode.GetString());
      text.Format("%s(%s)", StockName(code).GetString(),
                  record->m_strCode.GetLength() > 2 ? record->m_strCode.GetString() + 2 : "");
      m_pStockLabel->SetText(text);
    } else {
      m_pStockLabel->SetText("--");
    }
    // The full code is kept as the label's user data, which the start and stop buttons read back
    // as the shown stock.
    m_pStockLabel->SetUserData(record->m_strCode);
  }
}

void CWatchMngDlg::SetPeriodText(int nMask) {
  if (!m_pPeriodBtn) return;
  const CString names = PeriodMaskText(nMask);
  // A mask with no period names, or with more than kMaxMaskPeriods periods, leaves the button as
  // it was. The mask is kept as decimal text, for example 0x040 as "64".
  if (names.IsEmpty() || PeriodMaskCount(nMask) > kMaxMaskPeriods) return;
  CString mask;
  mask.Format("%d", nMask);
  m_pPeriodBtn->SetUserData(mask);
  m_pPeriodBtn->SetText(names);
}

int CWatchMngDlg::ConditionsFromBoxes() { return ReadCondBoxes(m_PaintManager, kBoxPrefix); }

CWatchingContent* CWatchMngDlg::FindContent(const CString& code) {
  CReadLockGuard guard(m_recordsLock);
  return m_book.Find(code);
}

int CWatchMngDlg::GetWatchCount() {
  CReadLockGuard guard(m_recordsLock);
  return m_book.Count();
}

bool CWatchMngDlg::IsTaskRunning(const CString& code) {
  auto it = m_mapTasks.find(StockCode(code.GetString()));
  // A stock with no task yet, or whose task reports stopped, counts as not running.
  return it != m_mapTasks.end() && !it->second->IsStopped();
}

// --- adding, starting, stopping, deleting -------------------------------------------------------------

void CWatchMngDlg::AddStockDialog() {
  g_strJpjlFirstKey = "1";
  CJpjlDlg::Open(MainWindow() ? MainWindow() : m_hWnd, -1, this, "添加盯盘股票（最多添加10只）");
}

LRESULT CWatchMngDlg::AddWatchedStock(const StockCode& code) {
  CWatchingContent* added = nullptr;
  {
    CWriteLockGuard guard(m_recordsLock);
    // With ten watched, a code already in the list answers 1 and a new code answers 0, because the
    // duplicate is tested first.
    switch (m_book.Add(CString(std::string(code.view())), &added)) {
      case WatchAddResult::Duplicate: return 1;  // the wizard stays open for another stock
      case WatchAddResult::Full: return 0;       // ten watched: the wizard closes
      case WatchAddResult::Added: break;
    }
  }
  ShowContent(added);
  SaveWatches();
  StartRefresh();  // the list shows the new stock at once
  return 1;
}

void CWatchMngDlg::StartWatch(const CString& code) {
  // Empty user data means no period mask was ever accepted, which WatchStartRefusal refuses.
  const CString periods = m_pPeriodBtn ? m_pPeriodBtn->GetUserData() : CString();
  const int conditions = ConditionsFromBoxes();
  CWatchingContent* record = FindContent(code);
  if (const char* refusal = WatchStartRefusal(GetWatchCount(), periods, conditions, record != nullptr)) {
    ShowMessageBox(m_hWnd, refusal, 0, "确认", "取消");
    return;
  }
  // The settings shown apply, also to a stock started from another row's menu.
  record->m_nOrMode = (m_pAnd && m_pAnd->IsSelected()) ? 0 : 1;
  record->m_nConditions = conditions;
  record->m_nFirstDay = (m_pFirstDay && m_pFirstDay->GetCheck()) ? 1 : 0;
  record->m_nPeriods = std::atoi(periods.GetString());
  record->m_nRunning = 1;
  if (m_pStateLabel) m_pStateLabel->SetText("已启动");
  const StockCode stock(record->m_strCode.GetString());
  if (m_pRemindDlg) m_pRemindDlg->AddStock(stock);
  StartTask(*record);
  SaveWatches();
}

void CWatchMngDlg::StartTask(const CWatchingContent& record) {
  const StockCode stock(record.m_strCode.GetString());
  // operator[] adds an empty slot for a new stock. The task is made once per stock and then
  // reused, so restarting a stopped stock starts the same task with the record's new settings. The
  // cycle delay is set only when the task is made.
  std::shared_ptr<CWatchingReminder>& task = m_mapTasks[stock];
  if (!task) {
    task = CWatchingReminder::Create(WatchTaskPorts::ForWindows(m_hWnd, MainWindow()));
    task->SetCycleDelayMs(m_nTaskCycleMs);
  }
  task->Start(record.m_nPeriods, record.m_nOrMode, record.m_nConditions, stock);
}

bool CWatchMngDlg::AllTasksStopped() {
  for (auto& entry : m_mapTasks) {
    if (!entry.second->IsStopped()) return false;
  }
  return true;
}

void CWatchMngDlg::StopWatch(const CString& code) {
  CWatchingContent* record = FindContent(code);
  if (!record) return;
  record->m_nRunning = 0;
  if (m_pStateLabel) m_pStateLabel->SetText("未启动");
  const StockCode stock(record->m_strCode.GetString());
  if (m_pRemindDlg) m_pRemindDlg->RemoveStock(stock);
  auto it = m_mapTasks.find(stock);
  // The stopped task stays in the map, so IsTaskRunning answers false and the next start reuses
  // it.
  if (it != m_mapTasks.end()) it->second->Stop();
  // The pop-up hides only once every task is stopped, which also holds when no task exists.
  if (AllTasksStopped() && m_pRemindDlg) m_pRemindDlg->Hide();
  SaveWatches();
}

void CWatchMngDlg::DeleteWatch(const CString& code) {
  const StockCode stock(code.GetString());
  {
    CWriteLockGuard hold(m_lock);
    CodesChanged();  // a snapshot asked before brings no row of it back
  }
  RemoveListRow(code);
  bool empty = false;
  {
    CWriteLockGuard guard(m_recordsLock);
    m_book.Remove(code);
    // Emptiness is read under the same lock as the removal, so it describes the book right after
    // this delete.
    empty = m_book.Count() == 0;
  }
  if (m_pRemindDlg) m_pRemindDlg->RemoveStock(stock);
  // The task goes now; a reply still on its way finds it gone, and its tick is waited for.
  m_mapTasks.erase(stock);
  // With no record left the defaults are shown; otherwise the first record's settings are shown,
  // whichever stock was shown before.
  if (empty) {
    ShowContent(m_pDefaultContent.get());
    if (m_pRemindDlg) m_pRemindDlg->Hide();
  } else {
    CWatchingContent* first = nullptr;
    {
      CReadLockGuard guard(m_recordsLock);
      first = m_book.First();
    }
    ShowContent(first);
    if (AllTasksStopped() && m_pRemindDlg) m_pRemindDlg->Hide();
  }
  SaveWatches();
}

LRESULT CWatchMngDlg::OnWatchResult(WPARAM wParam, LPARAM lParam) {
  // Holding the heap code in a unique_ptr frees it on every return, including when there is no
  // pop-up.
  std::unique_ptr<StockCode> code(reinterpret_cast<StockCode*>(wParam));
  if (!code || !m_pRemindDlg) return 1;
  // A result that was on its way when its watch stopped must not bring back a pop-up hidden by
  // that stop.
  if (!m_pRemindDlg->UpdateState(static_cast<int>(lParam), *code)) return 1;
  HWND mainWnd = MainWindow();
  // The pop-up appears without taking focus, and not while the main window is minimised.
  if (!mainWnd || !::IsIconic(mainWnd)) m_pRemindDlg->ShowNoActivate();
  return 1;
}

// --- the pop-up and the file ---------------------------------------------------------------------------

void CWatchMngDlg::CreateRemindPopup() {
  // If creation fails, m_pRemindDlg stays null; each use checks it, and running records loaded
  // later get no task.
  if (m_pRemindDlg) return;
  auto* dlg = new CWatchRemindDlg;
  if (!dlg->CreatePopup(MainWindow() ? MainWindow() : m_hWnd)) {
    delete dlg;
    return;
  }
  m_pRemindDlg = dlg;
}

void CWatchMngDlg::LoadWatches() {
  CWatchFile::LoadResult loaded = m_file.Load();
  std::vector<const CWatchingContent*> running;
  {
    CWriteLockGuard guard(m_recordsLock);
    for (auto& record : loaded.records) {
      // Only a running flag of exactly 1 restarts a task. The pointers stay valid after the move,
      // because the book takes the same objects.
      if (record->m_nRunning == 1) running.push_back(record.get());
      m_book.Adopt(std::move(record));
    }
  }
  for (const CWatchingContent* record : running) RestoreTask(*record);
}

void CWatchMngDlg::RestoreTask(const CWatchingContent& record) {
  if (record.m_nRunning != 1 || !m_pRemindDlg) return;
  m_pRemindDlg->AddStock(StockCode(record.m_strCode.GetString()));
  StartTask(record);
}

void CWatchMngDlg::SaveWatches() {
  std::vector<const CWatchingContent*> all;
  {
    CReadLockGuard guard(m_recordsLock);
    all = m_book.All();
    // The file is written under the read lock, so no add or delete changes the book during the
    // write.
    m_file.Save(all);
  }
}

// --- periods, conditions, wizard, menu -----------------------------------------------------------------

// The screener tab's period dialog; the chosen periods reach a watch when it is next started.
void CWatchMngDlg::ChoosePeriods() {
  // The current mask comes from the button's user data, or 0 when it is empty; a cancelled choice
  // changes nothing.
  const int mask = m_pPeriodBtn ? std::atoi(m_pPeriodBtn->GetUserData()) : 0;
  int chosen = 0;
  if (CSelectStockDateDlg::Choose(m_hWnd, mask, &chosen)) SetPeriodText(chosen);
}

// Quenmar never goes with the other six: checking one of them while the other side is checked asks
// before it clears that side.
void CWatchMngDlg::OnConditionClick(CControlUI* box, bool checked) {
  auto* clicked = dynamic_cast<CCheckBoxUI*>(box);
  CCheckBoxUI* quenmar = FindCondBox(m_PaintManager, kBoxPrefix, COND_QUENMAR);
  if (!checked || !clicked || !quenmar) return;
  const bool isQuenmar = clicked == quenmar;
  const int others = ReadCondBoxes(m_PaintManager, kBoxPrefix) & ~COND_QUENMAR;
  // For Quenmar the conflict is any other checked box; for another box the conflict is Quenmar
  // being checked.
  if (isQuenmar ? others == 0 : !quenmar->GetCheck()) return;
  // The click is undone before the question, so cancelling leaves the boxes as they were before
  // it.
  clicked->SetCheck(false, false);
  if (ShowMessageBox(m_hWnd, kConflictQuestion, 1, "确认", "取消") != MSGBOX_CONFIRM) return;
  // Confirming Quenmar clears the other six and leaves Quenmar alone; confirming another box
  // clears Quenmar and checks the clicked box again.
  if (isQuenmar) {
    ShowCondBoxes(m_PaintManager, kBoxPrefix, COND_QUENMAR);
  } else {
    quenmar->SetCheck(false, false);
    clicked->SetCheck(true, false);
  }
}

void CWatchMngDlg::ShowListMenu() {
  CListExUI* list = GetStockList();
  if (!list) return;
  const int selected = list->GetCurSel();
  if (selected < 0 || selected >= list->GetCount()) return;
  const CString code = RowCode(list->GetItemAt(selected));
  // The previous menu goes first, and m_pMenu stays null if the new menu fails to initialise.
  delete m_pMenu;
  m_pMenu = nullptr;
  POINT point{};
  ::GetCursorPos(&point);
  auto* menu = new CMenuWnd;
  if (!menu->Init("menu.xml", point, &m_PaintManager, eMenuAlignment_Left | eMenuAlignment_Top)) {
    delete menu;
    return;
  }
  m_pMenu = menu;
  static const char* const kItems[][2] = {{"启动盯盘", "startStock"}, {"停止盯盘", "stopStock"}, {"删除盯盘", "deleteStock"}};
  if (CMenuUI* items = menu->GetMenuUI()) {
    for (const auto& item : kItems) {
      auto* element = new CMenuElementUI;
      element->SetText(item[0]);
      element->SetName(item[1]);
      // Each item carries the row's code, so OnMenuClick acts on that row even when the left side
      // shows another stock.
      element->SetUserData(code);
      element->SetFixedWidth(80);
      element->SetFixedHeight(25);
      items->Add(element);
    }
  }
  menu->ResizeMenu();
}

LRESULT CWatchMngDlg::OnMenuClick(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  // The message counts as handled even when wParam is null.
  bHandled = TRUE;
  auto* cmd = reinterpret_cast<MenuCmd*>(wParam);
  if (!cmd) return 0;
  // Name and code are copied out before DeletePtr frees the record they come from.
  const CString name = cmd->szName;
  const CString code = cmd->szUserData;
  CPaintManagerUI::DeletePtr(cmd);
  if (name == "startStock") StartWatch(code);
  else if (name == "stopStock") StopWatch(code);
  else if (name == "deleteStock") DeleteWatch(code);
  return 0;
}

// --- the list -----------------------------------------------------------------------------------------

void CWatchMngDlg::CollectCodes(std::vector<StockCode>& codes) {
  CReadLockGuard guard(m_recordsLock);
  for (int i = 0; i < m_book.Count(); ++i) codes.emplace_back(m_book.At(i)->m_strCode.GetString());
}

// The deleted stock leaves the list at once rather than at the next refresh.
void CWatchMngDlg::RemoveListRow(const CString& code) {
  CListExUI* list = GetStockList();
  if (!list) return;
  // Codes are compared without regard to case, as in the book, and only the first matching row is
  // removed.
  for (int i = 0; i < list->GetCount(); ++i) {
    if (RowCode(list->GetItemAt(i)).CompareNoCase(code) != 0) continue;
    list->RemoveAt(i);
    m_PaintManager.SendNotify(list, "sortcomplete");
    return;
  }
}

// --- messages -----------------------------------------------------------------------------------------

void CWatchMngDlg::Notify(TNotifyUI& msg) {
  const CDuiString& type = msg.sType;
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  // At window init the left side shows the first record's settings, or the defaults when there are
  // no records.
  if (type == "windowinit") {
    CWatchingContent* first = nullptr;
    {
      CReadLockGuard guard(m_recordsLock);
      first = m_book.First();
    }
    ShowContent(first ? first : m_pDefaultContent.get());
  } else if (type == "click") {
    // Start and stop act on the code ShowContent stored in the label's user data.
    const CString shown = m_pStockLabel ? CString(m_pStockLabel->GetUserData()) : CString();
    if (name == "start_watch_btn") StartWatch(shown);
    else if (name == "stop_watch_btn") StopWatch(shown);
    else if (name == "watch_date1") ChoosePeriods();
    else if (name == "add_stock_btn") AddStockDialog();
  } else if (type == "itemlbclick" && GetStockList() && GetStockList()->GetItemIndex(msg.pSender) >= 0) {
    if (CWatchingContent* record = FindContent(RowCode(msg.pSender))) ShowContent(record);
  } else if (type == "menu" && msg.pSender == GetStockList()) {
    ShowListMenu();
  } else if (type == "checkclick" && IsCondBoxName(kBoxPrefix, name)) {
    auto* box = dynamic_cast<CCheckBoxUI*>(msg.pSender);
    if (box) OnConditionClick(box, box->GetCheck());
  }
  CStockListPage::Notify(msg);
}

bool CWatchMngDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT ignored = 0;
  LRESULT& result = pResult ? *pResult : ignored;
  switch (uMsg) {
    case WM_NAV_BACK:
      // Back is passed on to the main window, tagged with the watch tab.
      if (HWND mainWnd = MainWindow()) ::PostMessage(mainWnd, WM_NAV_BACK, MAIN_TAB_WATCH, lParam);
      result = 0;
      return true;
    case WM_SAVE_DATA:
      // Answered without work, because each add, start, stop and delete already rewrites the file.
      result = 0;
      return true;
    case WM_STOCK_PICKED:
      // A null code answers 0, the same as a full list.
      result = wParam ? AddWatchedStock(*reinterpret_cast<const StockCode*>(wParam)) : 0;
      return true;
    case WM_WATCH_RESULT:
      result = OnWatchResult(wParam, lParam);
      return true;
    default:
      return CStockListPage::HandleMessage(uMsg, wParam, lParam, pResult);
  }
}

void AddWatchTour();  // WatchTour.cpp

void RegisterWatchPages() {
  RegisterMainTabPage(MAIN_TAB_WATCH, &CWatchMngDlg::MakePage);
  AddWatchTour();
}
