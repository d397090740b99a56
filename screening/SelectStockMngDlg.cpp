/*
 * Runs the screener page: a tab collection with one screener tab per record, a vector of raw
 * record pointers in creation or file order, and the screener file written from that vector. On
 * windowinit the file's records are loaded and each is adopted as a tab. Adding asks for a name
 * and adopts a new record, and closing a tab erases its record pointer before the file is
 * rewritten. The vector never owns anything, because each tab owns its record, so any record that
 * leaves a tab must also leave the vector.
 */
#include "screening/SelectStockMngDlg.h"

#include <algorithm>
#include <ctime>

#include "common/AppSettings.h"
#include "platform/dui/UIBrowserTab.h"
#include "platform/dui/UIContainer.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/FileSystem.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "market/AddSelectStockNameDlg.h"
#include "market/UserRecordFiles.h"
#include "screening/ScreenMasks.h"
#include "screening/ScreenerFile.h"
#include "screening/SelectStockChildDlg.h"
#include "screening/SelectStockProgressBase.h"
#include "common/Log.h"
#include "ui/MsgWnd.h"

namespace {
constexpr UINT kPageTemplate = 130;
constexpr int kScreenerMainTab = 6;

}  // namespace

CSelectStockMngDlg::CSelectStockMngDlg(CWnd* pParent) : CUIDialog(kPageTemplate, pParent) {}

CSelectStockMngDlg::~CSelectStockMngDlg() = default;

BOOL CSelectStockMngDlg::CreatePage(CWnd* pParent) { return CDialog::Create(kPageTemplate, pParent); }

void CSelectStockMngDlg::InitWindow() {
  m_tabs.Attach(&m_PaintManager, dynamic_cast<CContainerUI*>(m_PaintManager.FindControl("SelectSk_Navigate")),
                dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl("SelectSktab_switch")), "SelectSkTab_style");
  ClearFileOnce();
}

// The first start of this version clears the screeners of older ones, once.
void CSelectStockMngDlg::ClearFileOnce() {
  // The file is deleted only when present; a missing file still gets the setting marked.
  if (g_AppSettings.DeleteSelectStockCache == 2) return;
  const std::string path = ScreenerFilePath();
  if (PathFileExistsA(path.c_str())) DeleteFileA(path.c_str());
  g_AppSettings.MarkSelectStockCacheDeleted();
}

void CSelectStockMngDlg::ShowRegions(bool bHaveTabs) {
  if (CControlUI* empty = m_PaintManager.FindControl("emptyRegion")) empty->SetVisible(!bHaveTabs);
  if (CControlUI* have = m_PaintManager.FindControl("haveRegion")) have->SetVisible(bHaveTabs);
}

CStockFilterContent* CSelectStockMngDlg::MakeNewScreener(const CString& name) {
  auto* record = new CStockFilterContent;
  record->m_strName = name;
  record->m_strId = MakeRecordId();
  // 0x40 is 1 << 6, which the period dialog maps to box 5, "day_date".
  record->m_nPeriods = 0x40;
  record->m_nLogic = 0;
  record->m_nConditions = COND_TAMSEL | COND_VORRICK | COND_PELLARO;
  record->m_nMarkets = MARKET_ALL;
  record->m_nModes = 0;
  record->m_bSaved = false;
  record->m_nDate = TodayDateNumber();
  return record;
}

void CSelectStockMngDlg::AddScreener() {
  // The limit is checked only here; LoadScreeners adopts every record of the file.
  if (m_tabs.GetCount() >= kMaxScreeners) {
    ShowMessageBox(m_hWnd, "选股器数量已超出最大限制", 0, "确认", "取消");
    return;
  }
  CStringSet names;
  // The current tab texts go to the name dialog as the names already taken.
  for (const CString& text : m_tabs.TabTexts()) names.insert(text);
  CString name;
  if (!CAddSelectStockNameDlg::Ask(m_hWnd, names, &name)) return;
  // A new screener reaches the file only when its settings are saved.
  AdoptScreener(MakeNewScreener(name), true);
}

void CSelectStockMngDlg::AdoptScreener(CStockFilterContent* pContent, bool bSelect) {
  // Pushed before the tab exists; AddScreenerTab erases it again if the tab cannot be created.
  m_arrContents.push_back(pContent);
  AddScreenerTab(pContent, bSelect);
}

void CSelectStockMngDlg::AddScreenerTab(CStockFilterContent* pContent, bool bSelect) {
  // Shown first, then hidden again below when a failed tab leaves no tabs at all.
  ShowRegions(true);
  auto* tab = new CSelectStockChildDlg(this);
  if (!tab->CreatePage(this)) {
    delete tab;
    // No tab took the record, so it is erased here and freed, and later saves no longer write it.
    m_arrContents.erase(std::remove(m_arrContents.begin(), m_arrContents.end(), pContent), m_arrContents.end());
    delete pContent;
    if (m_tabs.GetCount() == 0) ShowRegions(false);
    return;
  }
  // From here on the tab owns pContent; the collection keeps only the pointer.
  tab->ShowContent(pContent);
  m_tabs.AppendTab(pContent->m_strName, tab, bSelect);
}

void CSelectStockMngDlg::CloseTab(CControlUI* pSender, WPARAM wParam) {
  m_tabs.CloseTab(pSender, wParam, [this](BrowserTabPage& entry) {
    // The tab's own record, by identity: two records of one name in a damaged file must not leave the
    // collection pointing at the one the tab is about to free.
    auto* tab = dynamic_cast<CSelectStockChildDlg*>(entry.pChild);
    // A page that is not a screener tab yields null, which matches no record.
    CStockFilterContent* record = tab ? tab->GetContent() : nullptr;
    m_arrContents.erase(std::remove(m_arrContents.begin(), m_arrContents.end(), record), m_arrContents.end());
  });
  // The file is rewritten at once, so the closed screener is no longer in it.
  SaveScreeners();
  if (m_tabs.GetCount() == 0) ShowRegions(false);
}

void CSelectStockMngDlg::SaveScreeners() {
  // A failed write is only logged; the collection and the tabs stay as they are.
  if (!SaveScreenerFile(ScreenerFilePath(), m_arrContents))
    WriteLog(LOG_ERROR, "screener file %s could not be written\n", ScreenerFilePath().c_str());
}

void CSelectStockMngDlg::LoadScreeners() {
  std::vector<std::unique_ptr<CStockFilterContent>> records;
  LoadScreenerFile(ScreenerFilePath(), &records);
  // Every screener of the file gets its tab, also beyond the limit (which applies to adding): a
  // record left out here would be dropped by the next save.
  bool first = true;
  for (auto& record : records) {
    // Release hands the record to the tab. With three records, the first is selected and the other
    // two are added unselected.
    AdoptScreener(record.release(), first);
    first = false;
  }
}

CSelectStockChildDlg* CSelectStockMngDlg::SelectedScreener() const {
  return m_tabs.SelectedChild<CSelectStockChildDlg>();
}

void CSelectStockMngDlg::Notify(TNotifyUI& msg) {
  CControlUI* sender = msg.pSender;
  const CDuiString name = sender ? sender->GetName() : CDuiString();
  if (msg.sType == "windowinit") {
    LoadScreeners();
  } else if (msg.sType == "click" && name.CompareNoCase("addSelectSkBtn") == 0) {
    AddScreener();
    return;
  } else if (m_tabs.RouteTabNotify(msg, [this](CControlUI* tab, WPARAM wParam) { CloseTab(tab, wParam); })) {
    return;
  }
  CUIDialog::Notify(msg);
}

bool CSelectStockMngDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_MOUSEMOVE:
      // Mouse moves are also posted to the main window and then handled as usual.
      if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), WM_MOUSEMOVE, wParam, lParam);
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
    case WM_PAGE_REFRESH:
      *pResult = m_tabs.RefreshSelectedTabPage(m_hWnd);
      return true;
    case WM_NAV_BACK:
      // Goes back through the parent window with kScreenerMainTab as wParam, passing lParam on.
      if (HWND main = ::GetParent(m_hWnd)) ::PostMessageA(main, WM_NAV_BACK, kScreenerMainTab, lParam);
      *pResult = 0;
      return true;
    case WM_SAVE_DATA:
      // A run window sends this to the tab's parent when a finished run is closed, so the file is
      // rewritten from the collection.
      SaveScreeners();
      *pResult = 0;
      return true;
    default:
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
  }
}

CWnd* MakeScreenerPage(CWnd* parent) {
  auto* page = new CSelectStockMngDlg(parent);
  // If creation fails, the page is freed and the caller gets null.
  if (!page->CreatePage(parent)) {
    delete page;
    return nullptr;
  }
  return page;
}
