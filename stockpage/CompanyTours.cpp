/*
 * Drives the stock page through its company tabs one tick at a time: CompanyPagesTour is called on
 * every tick with a growing ctx.tick, and three file-level variables keep its place between calls.
 * For each entry of kStops it selects the tab, and the finance sub-tab where there is one. It then
 * waits until StopFilled sees the fetched data, waits two more ticks, saves a capture and moves
 * on. After the last entry it returns to the chart tab.
 */
#include "stockpage/CompanyTours.h"

#include <string>

#include "app/AutopilotTours.h"
#include "app/MainTabs.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIManager.h"
#include "stockpage/CompanyInfoDlg.h"
#include "stockpage/FinanceDlg.h"
#include "stockpage/NewsNoticeDlg.h"
#include "stockpage/ReportCharts.h"
#include "stockpage/ShareholderDlg.h"
#include "stockpage/TotalShareChart.h"
#include "stockpage/TradeMngDlg.h"

namespace {

struct CompanyStop {
  const char* option;   // the stock page's main-tab option
  int child;            // the page it shows
  int financeSubTab;    // -1, or the finance page's sub-tab
  const char* capture;
};

const CompanyStop kStops[] = {
    {"Trade_company_tab", CHILD_COMPANY, -1, "company-profile.png"},
    {"Trade_finance_tab", CHILD_FINANCE, 0, "finance-analysis.png"},
    {"Trade_finance_tab", CHILD_FINANCE, 1, "finance-profit.png"},
    {"Trade_finance_tab", CHILD_FINANCE, 2, "finance-cash-flow.png"},
    {"Trade_finance_tab", CHILD_FINANCE, 3, "finance-balance-sheet.png"},
    {"Trade_news_tab", CHILD_NEWS, -1, "news.png"},
    {"Trade_notice_tab", CHILD_NOTICE, -1, "notices.png"},
    {"Trade_holder_tab", CHILD_HOLDER, -1, "shareholders.png"},
};

// The index into kStops, whether that stop's tab has been selected, and the tick when its page
// first showed data (-1 until then). All three are reset on tick 0.
int g_stop = 0;
bool g_selected = false;
int g_readyTick = -1;

int ListCount(CListExUI* list) { return list ? list->GetCount() : 0; }

// Whether the page of the stop shows what it fetched.
bool StopFilled(CTradeMngDlg* page, const CompanyStop& stop, std::string* what) {
  CWnd* child = page->GetChild(stop.child);
  if (auto* company = dynamic_cast<CCompanyInfoDlg*>(child)) {
    CControlUI* name = company->GetPaintManager().FindControl("Companyname");
    auto* executives = dynamic_cast<CContainerUI*>(company->GetPaintManager().FindControl("executiveRegion"));
    *what = name ? name->GetText().GetString() : "";
    return name && !name->GetText().IsEmpty() && executives && executives->GetCount() > 0;
  }
  if (auto* finance = dynamic_cast<CFinanceDlg*>(child)) {
    if (stop.financeSubTab == 0) {
      for (int r = 0; r < REPORT_COUNT; ++r) {
        if (!finance->GetReportChart(r) || finance->GetReportChart(r)->GetData().empty()) return false;
      }
      *what = "four charts";
      return finance->GetShareChart() && !finance->GetShareChart()->GetData().empty();
    }
    // Sub-tabs 1 to 3 show the grids of reports 0 to 2.
    CContainerUI* grid = finance->GetGridRegion(stop.financeSubTab - 1);
    *what = std::to_string(grid ? grid->GetCount() / 2 - 1 : 0) + " periods";
    return grid && grid->GetCount() > 2;
  }
  if (auto* news = dynamic_cast<CNewsListPage*>(child)) {
    *what = std::to_string(ListCount(news->GetList())) + " rows";
    return ListCount(news->GetList()) > 0;
  }
  if (auto* holders = dynamic_cast<CShareholderDlg*>(child)) {
    *what = std::to_string(ListCount(holders->GetList())) + " holders";
    return ListCount(holders->GetList()) > 0;
  }
  return false;
}

TourStep CompanyPagesTour(AutopilotContext& ctx) {
  if (ctx.tick == 0) {
    g_stop = 0;
    g_selected = false;
    g_readyTick = -1;
    // Tick 0 only switches the main window to the stock tab; the stock page's options are looked
    // for from the next tick on.
    if (!ctx.SelectMainTab(MAIN_TAB_STOCK)) {
      ctx.why = "the main window has no stock tab";
      return TourStep::Failed;
    }
    return TourStep::Going;
  }
  CPaintManagerUI* pm = ctx.ManagerWithControl("stockname");
  // The page is found through the window of the paint manager that holds "stockname"; until that
  // exists, the tour keeps waiting.
  auto* page = pm ? dynamic_cast<CTradeMngDlg*>(CWnd::FromHandlePermanent(pm->GetPaintWindow())) : nullptr;
  if (!page) return TourStep::Going;
  if (g_stop >= static_cast<int>(std::size(kStops))) {
    if (auto* chart = dynamic_cast<COptionUI*>(pm->FindControl("Trade_chart_tab"))) chart->Selected(true);
    return TourStep::Done;
  }
  const CompanyStop& stop = kStops[g_stop];
  if (!g_selected) {
    auto* option = dynamic_cast<COptionUI*>(pm->FindControl(stop.option));
    if (!option) {
      ctx.why = std::string("the stock page has no option ") + stop.option;
      return TourStep::Failed;
    }
    option->Selected(true);
    if (stop.financeSubTab >= 0) {
      if (auto* finance = dynamic_cast<CFinanceDlg*>(page->GetChild(CHILD_FINANCE))) finance->SelectSubTab(stop.financeSubTab);
    }
    g_selected = true;
    g_readyTick = -1;
    return TourStep::Going;
  }
  std::string what;
  if (!StopFilled(page, stop, &what)) return TourStep::Going;
  // One more tick so that the page is painted before the capture.
  if (g_readyTick < 0) g_readyTick = ctx.tick;
  // For data first seen at tick 40, the capture comes at tick 42.
  if (ctx.tick < g_readyTick + 2) return TourStep::Going;
  ctx.Note(std::string("company pages: ") + stop.capture + " shows " + what);
  if (!ctx.Capture(ctx.mainWindow, stop.capture)) {
    ctx.why = std::string("could not capture ") + stop.capture;
    return TourStep::Failed;
  }
  ++g_stop;
  // Cleared so that the next tick selects the next stop's tab.
  g_selected = false;
  return TourStep::Going;
}

}  // namespace

void AddCompanyPagesTour() { AddAutopilotTour("company pages", &CompanyPagesTour); }
