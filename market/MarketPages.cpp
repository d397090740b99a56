/*
 * Registers a page maker for each of the three main tabs, and four headless-drive tours that open
 * list pages and capture the main window. Each maker builds its tab's host dialog and creates its
 * window. The caller owns the host only when that creation succeeded. The tours reach their pages
 * by the back pair: three wait for the quote list "US_Stock_Listex", and the new-issues tour first
 * clicks an option and then waits for its own list.
 */
#include "market/MarketPages.h"

#include <memory>

#include "app/AutopilotTours.h"
#include "app/MainTabPages.h"
#include "app/MainTabs.h"
#include "market/MarketHostDlg.h"
#include "market/MarketTours.h"

namespace {

// The unique_ptr deletes the host when CreatePage fails, so the caller gets null and nothing is
// left behind; release hands the object over only after the window exists.
template <class Host>
CWnd* MakeHost(CWnd* parent) {
  auto host = std::make_unique<Host>(parent);
  if (!host->CreatePage(parent)) return nullptr;
  return host.release();
}

}  // namespace

CWnd* MakeUsMngPage(CWnd* parent) { return MakeHost<CUsMngDlg>(parent); }
CWnd* MakeHkMngPage(CWnd* parent) { return MakeHost<CHkMngDlg>(parent); }
CWnd* MakeCnMngPage(CWnd* parent) { return MakeHost<CCnMngDlg>(parent); }

void RegisterMarketPages() {
  RegisterMainTabPage(MAIN_TAB_US, &MakeUsMngPage);
  RegisterMainTabPage(MAIN_TAB_HK, &MakeHkMngPage);
  RegisterMainTabPage(MAIN_TAB_CN, &MakeCnMngPage);
  // China page 2, Hong Kong page 1 and US page 2 click nothing. US page 6 clicks "US_NEW_Tab",
  // looked up in the window that also has "US_SUBNEW_Tab", and waits for "US_NewStock_Listex".
  AddAutopilotTour("china market", MakeListPageTour(MAIN_TAB_CN, 2, nullptr, nullptr, "US_Stock_Listex", "cn-market.png"));
  AddAutopilotTour("hong kong market", MakeListPageTour(MAIN_TAB_HK, 1, nullptr, nullptr, "US_Stock_Listex", "hk-market.png"));
  AddAutopilotTour("us market", MakeListPageTour(MAIN_TAB_US, 2, nullptr, nullptr, "US_Stock_Listex", "us-market.png"));
  AddAutopilotTour("us new issues",
                   MakeListPageTour(MAIN_TAB_US, 6, "US_NEW_Tab", "US_SUBNEW_Tab", "US_NewStock_Listex", "us-new-issues.png"));
}
