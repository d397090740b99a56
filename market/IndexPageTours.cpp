/*
 * Registers the six index and industry page makers in their host slots and adds five autopilot
 * tours. PageTour builds each tour: on tick 0 it posts the back pair to the main window. It then
 * polls a readiness check that finds the page through ShownPage and tests that its charts, lists
 * or options hold data. After that it waits two more ticks and captures the main window to a named
 * image.
 */
#include "market/IndexPageTours.h"

#include <functional>
#include <memory>
#include <string>

#include "app/AutopilotTours.h"
#include "chart/MarketIndexDlg.h"
#include "market/ChildRankDlg.h"
#include "market/IndexPageDlg.h"
#include "market/IndustryDlg.h"
#include "market/PageSlots.h"
#include "market/UsStockList.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIManager.h"
#include "platform/win/WinMessages.h"

namespace {

// The live page whose skin holds a control of that name, once its window is shown.
template <class Page>
Page* ShownPage(const AutopilotContext& ctx, const char* control) {
  // Finds the paint manager that holds the control and takes its window; the page counts only
  // while that window is visible, and a page of another class gives null through dynamic_cast.
  CPaintManagerUI* pm = ctx.ManagerWithControl(control);
  HWND hwnd = pm ? pm->GetPaintWindow() : nullptr;
  if (!hwnd || !::IsWindowVisible(hwnd)) return nullptr;
  return dynamic_cast<Page*>(CWnd::FromHandlePermanent(hwnd));
}

bool ChartsFilled(const CIndexPageDlg* page) {
  CMarketIndexDlg* panel = page ? page->GetPanel() : nullptr;
  // No panel, or a panel with no charts, is not ready; a single chart without points keeps the
  // tour waiting.
  if (!panel || panel->GetChartCount() == 0) return false;
  for (const auto& chart : panel->GetCharts()) {
    if (chart->GetData().points.empty()) return false;
  }
  return true;
}

// A tour: show the page by its back pair (the main window selects the tab, hidden ones included, and
// the host the page), wait until ready() says its data are in, give the page two ticks to paint, and
// capture the main window.
AutopilotTour PageTour(int mainTab, int page, const char* capture, std::function<bool(const AutopilotContext&)> ready) {
  // Shared by every copy of the returned lambda, so the count survives copies made by the tour
  // runner; -1 means the data are not in yet.
  auto settled = std::make_shared<int>(-1);
  return [=](AutopilotContext& ctx) {
    if (ctx.tick == 0) {
      ::PostMessageA(ctx.mainWindow, WM_NAV_BACK, static_cast<WPARAM>(mainTab), static_cast<LPARAM>(page));
      return TourStep::Going;
    }
    // Trace: on the tick ready() first succeeds, settled goes 0 then 1 and the tour waits; the
    // next two ticks give 2 and 3, and the second of them captures.
    if (*settled < 0) {
      if (!ready(ctx)) return TourStep::Going;
      *settled = 0;
    }
    if (++*settled < 3) return TourStep::Going;
    // A failed capture fails the tour and names the file in ctx.why.
    if (!ctx.Capture(ctx.mainWindow, capture)) {
      ctx.why = std::string("could not capture ") + capture;
      return TourStep::Failed;
    }
    return TourStep::Done;
  };
}

}  // namespace

void RegisterIndexAndIndustryPages() {
  // The slot names stay as the hosts spell them; each maker yields null when its window fails.
  RegisterPageSlot("CNIndexDlg", &MakeCNIndexPage);
  RegisterPageSlot("HKIndexDlg", &MakeHKIndexPage);
  RegisterPageSlot("USIndexDlg", &MakeUSIndexPage);
  RegisterPageSlot("CNIndustryPlateDlg", &MakeCNIndustryPage);
  RegisterPageSlot("HKHsIndustyDlg", &MakeHKIndustryPage);
  RegisterPageSlot("UsHotPlateDlg", &MakeUSIndustryPage);
  RegisterIndexPageTours();
}

void RegisterIndexPageTours() {
  // Back pairs: tab 2 China, 1 Hong Kong, 0 US; page 0 is the index page, pages 1 and 4 the China
  // and US industry pages.
  AddAutopilotTour("China index page", PageTour(2, 0, "cn-index.png", [](const AutopilotContext& ctx) {
                     // The dynamic_cast to the base class accepts the China page.
                     return ChartsFilled(ShownPage<CIndexPageDlg>(ctx, "IndexRegion"));
                   }));
  AddAutopilotTour("Hong Kong index page", PageTour(1, 0, "hk-index.png", [](const AutopilotContext& ctx) {
                     auto* page = ShownPage<CHKIndexDlg>(ctx, "HkIndexRegion");
                     // Hong Kong also needs at least one row in its index list.
                     return ChartsFilled(page) && page->GetList() && page->GetList()->GetRowCount() > 0;
                   }));
  AddAutopilotTour("US index page", PageTour(0, 0, "us-index.png", [](const AutopilotContext& ctx) {
                     auto* page = ShownPage<CUSIndexDlg>(ctx, "USIndexRegion");
                     if (!ChartsFilled(page)) return false;
                     // Every board must show a row on the page it currently displays.
                     for (CChildRankDlg* board : page->GetBoards()) {
                       if (board->GetRowCount(board->GetPage()) == 0) return false;
                     }
                     return true;
                   }));
  AddAutopilotTour("China industry page", PageTour(2, 1, "cn-industry.png", [](const AutopilotContext& ctx) {
                     auto* page = ShownPage<CIndustryPageDlg>(ctx, "cn_industry_Region");
                     // The industry tours wait for options in the region and rows in the stock
                     // list.
                     return page && page->GetRegion() && page->GetRegion()->GetCount() > 0 && page->GetList() &&
                            page->GetList()->GetRowCount() > 0;
                   }));
  AddAutopilotTour("US industry page", PageTour(0, 4, "us-industry.png", [](const AutopilotContext& ctx) {
                     auto* page = ShownPage<CIndustryPageDlg>(ctx, "UsPlateRegion");
                     return page && page->GetRegion() && page->GetRegion()->GetCount() > 0 && page->GetList() &&
                            page->GetList()->GetRowCount() > 0;
                   }));
}
