/*
 * Shows the recently viewed stocks as a self-code list page. InitWindow loads the saved content
 * and registers the window with theClientAsk. WM_RECENT_STOCK messages reach AddRecent, which
 * changes the content under m_lock and then writes the file once the lock is released.
 */
#include "selflist/RecentlyListDlg.h"

#include <string>

#include "app/MainTabs.h"
#include "common/Log.h"
#include "net/ClientAsk.h"
#include "platform/win/WinMessages.h"
#include "selflist/SelfListFiles.h"

namespace {
// Passed as lParam with WM_NAV_BACK; it is this page's index in the self-selected tab's sub-page
// table.
constexpr int kRecentSubPage = 2;
}  // namespace

CRecentlyListDlg::CRecentlyListDlg(CWnd* pParent) : CSelfCodeListPage(pParent, "CRecentlyListDlg") {}

CRecentlyListDlg::~CRecentlyListDlg() = default;

void CRecentlyListDlg::InitWindow() {
  CSelfCodeListPage::InitWindow();
  std::unique_ptr<CRecentlyListContent> loaded;
  LoadRecentFile(SelfListFilePath(kRecentFileName), &loaded);
  {
    CWriteLockGuard hold(m_lock);
    // A missing or damaged file leaves loaded null, so m_content is set to an empty list in that
    // case.
    m_content = loaded ? std::move(loaded) : std::make_unique<CRecentlyListContent>();
  }
  theClientAsk.SetRecentlyViewedWnd(m_hWnd);
}

void CRecentlyListDlg::OnDestroy() {
  // Another window may have registered since, so only the registration this window holds is
  // cleared.
  if (theClientAsk.GetRecentlyViewedWnd() == m_hWnd) theClientAsk.SetRecentlyViewedWnd(nullptr);
  CSelfCodeListPage::OnDestroy();
}

bool CRecentlyListDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (uMsg) {
    case WM_NAV_BACK:
      PostToMainWindow(WM_NAV_BACK, MAIN_TAB_SELF, kRecentSubPage);
      if (pResult) *pResult = 0;
      return true;
    case WM_RECENT_STOCK:
      // A null wParam returns 1 without touching the list.
      if (pResult) *pResult = wParam ? AddRecent(*reinterpret_cast<const StockCode*>(wParam)) : 1;
      return true;
    default:
      return CSelfCodeListPage::HandleMessage(uMsg, wParam, lParam, pResult);
  }
}

LRESULT CRecentlyListDlg::AddRecent(const StockCode& code) {
  if (code.IsEmpty()) return 1;
  {
    CWriteLockGuard hold(m_lock);
    // The stock page shows its stock again on every visit: the newest staying the newest changes
    // neither the list nor the file, and the page shows without waiting for a write.
    if (!m_content || !m_content->AddRecent(CString(std::string(code.view()).c_str()))) return 1;
    CodesChanged();  // the oldest stock may have left the list
  }
  // The guard's scope has ended, so the write lock is not held during the file write.
  SaveCodes();
  return 1;
}

void CRecentlyListDlg::SaveCodes() {
  if (!m_content) return;
  const std::string path = SelfListFilePath(kRecentFileName);
  if (!SaveRecentFile(path, *m_content)) WriteLog(LOG_ERROR, "recently viewed file %s could not be written\n", path.c_str());
}

CWnd* MakeRecentlyListPage(CWnd* host) {
  auto page = std::make_unique<CRecentlyListDlg>(host);
  if (!page->CreatePage(host)) return nullptr;
  return page.release();
}
