#include "stockpage/StockPages.h"

#include <memory>
#include <string>

#include "app/AutopilotTours.h"
#include "app/MainTabPages.h"
#include "app/MainTabs.h"
#include "chart/ChartDlg.h"
#include "chart/KlineDlg.h"
#include "chart/TickAndFiveTickDraw.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIManager.h"
#include "stockpage/CompanyTours.h"
#include "stockpage/EmptyAnalyzeDlg.h"
#include "stockpage/MoneyFlowDlg.h"
#include "stockpage/SelfPkControl.h"
#include "stockpage/TodayFundControl.h"
#include "stockpage/TradeDistribute.h"
#include "stockpage/TradeMngDlg.h"

namespace {

CWnd* MakeStockPage(CWnd* parent) {
  auto page = std::make_unique<CTradeMngDlg>(parent);
  if (!page->Create(CTradeMngDlg::kTemplateId, parent)) return nullptr;
  return page.release();
}

// The quick-trade panel's order form subscribes the stock shown (the page hands it its code) and hands
// its pushes to the request layer, which passes them on to the stock page.
StockCode g_tourStock;
CTradeMngDlg* g_tourPage = nullptr;
int g_readyTick = -1;  // the tick at which everything was first filled
// The tour's steps before it waits for the data: each waits for its window as long as it takes (on a
// busy machine the stock tab can take several ticks to show).
int g_stockStage = 0;

bool HasText(CPaintManagerUI* pm, const char* name) {
  CControlUI* control = pm ? pm->FindControl(name) : nullptr;
  return control && !control->GetText().IsEmpty();
}

// The chart tab opens on today's time-share view; it is filled once its points have come.
bool ChartFilled() {
  auto* chart = g_tourPage ? dynamic_cast<ChartDlg*>(g_tourPage->GetChild(CHILD_CHART)) : nullptr;
  CKlineDlg* window = chart ? chart->GetChart() : nullptr;
  return window && window->TickEngine() && !window->TickEngine()->Days().empty();
}

TourStep StockPageTour(AutopilotContext& ctx) {
  switch (g_stockStage) {
    case 0:
      if (!ctx.SelectMainTab(MAIN_TAB_STOCK)) {
        ctx.why = "the main window has no stock tab";
        return TourStep::Failed;
      }
      ctx.Note("stock page: selected the stock tab");
      g_stockStage = 1;
      return TourStep::Going;
    case 1: {
      CPaintManagerUI* pm = ctx.ManagerWithControl("stockname");
      if (!pm) {
        ctx.why = "the stock page did not show";
        return TourStep::Going;
      }
      auto* page = dynamic_cast<CTradeMngDlg*>(CWnd::FromHandlePermanent(pm->GetPaintWindow()));
      if (!page) {
        ctx.why = "the stock tab holds no stock page";
        return TourStep::Failed;
      }
      g_tourPage = page;
      g_tourStock = page->GetStockCode();
      ctx.Note(std::string("stock page: showing ") + g_tourStock.c_str());
      g_stockStage = 2;
      return TourStep::Going;
    }
    case 2: {
      CPaintManagerUI* pm = ctx.ManagerWithControl("StockShowCheck");
      if (pm) ctx.Click(pm, pm->FindControl("StockShowCheck"));  // all 22 figures in the capture
      g_stockStage = 3;
      return TourStep::Going;
    }
    default:
      break;
  }
  CPaintManagerUI* page = ctx.ManagerWithControl("stockname");
  CPaintManagerUI* detail = ctx.ManagerWithControl("selfsel_highest");
  CPaintManagerUI* book = ctx.ManagerWithControl("BuyPrice0");
  CPaintManagerUI* ticks = ctx.ManagerWithControl("Deal_Listex");
  auto* deals = ticks ? dynamic_cast<CListUI*>(ticks->FindControl("Deal_Listex")) : nullptr;
  if (!HasText(page, "stockprice") || !HasText(detail, "selfsel_highest") || !HasText(book, "BuyPrice0") || !deals ||
      deals->GetCount() == 0 || !ChartFilled()) {
    return TourStep::Going;
  }
  // One more tick so that the last rows are painted before the capture.
  if (g_readyTick < 0) g_readyTick = ctx.tick;
  if (ctx.tick < g_readyTick + 2) return TourStep::Going;
  ctx.Note(std::string("stock page: ") + g_tourStock.c_str() + " at " +
           page->FindControl("stockprice")->GetText().GetString() + ", detail, order book and " +
           std::to_string(deals->GetCount()) + " trades shown");
  if (!ctx.Capture(ctx.mainWindow, "stock-page.png")) {
    ctx.why = "the stock page could not be captured";
    return TourStep::Failed;
  }
  return TourStep::Done;
}

// The money-flow and short-selling pages sit behind the lower tab's option bar, which the skin hides:
// the tour chooses them through the page's own options, as that bar would, captures each once its
// data have come and goes back to the trade ticks.
bool SelectSubTab(CPaintManagerUI* pm, const char* option) {
  auto* tab = pm ? dynamic_cast<COptionUI*>(pm->FindControl(option)) : nullptr;
  if (!tab) return false;
  tab->Selected(true);
  return true;
}

// The lower tab is shorter than the two charts of a page: the page scrolls, as a user would with the
// wheel, so that its lower half gets a capture of its own.
bool ScrollPage(CControlUI* content, bool toEnd) {
  auto* page = content ? dynamic_cast<CContainerUI*>(content->GetParent()) : nullptr;
  if (!page) return false;
  page->SetScrollPos(SIZE{0, toEnd ? page->GetScrollRange().cy : 0});
  return true;
}

enum AnalysisStage { kChooseFlow, kFlow, kFlowLower, kChooseShort, kShort, kShortLower, kBack };
AnalysisStage g_analysisStage = kChooseFlow;
int g_analysisReadyTick = -1;

// One more tick once the data are there, so that the last of them are painted before a capture.
bool Settled(const AutopilotContext& ctx) {
  if (g_analysisReadyTick < 0) g_analysisReadyTick = ctx.tick;
  return ctx.tick >= g_analysisReadyTick + 2;
}

// Captures the main window, then scrolls the page of `content` to its end or back to its top and
// goes on with `next`.
TourStep CaptureThenScroll(AutopilotContext& ctx, const char* fileName, CControlUI* content, bool toEnd,
                           AnalysisStage next) {
  if (!ctx.Capture(ctx.mainWindow, fileName)) {
    ctx.why = std::string("could not capture ") + fileName;
    return TourStep::Failed;
  }
  ScrollPage(content, toEnd);
  g_analysisStage = next;
  return TourStep::Going;
}

TourStep AnalysisTour(AutopilotContext& ctx) {
  CPaintManagerUI* page = ctx.ManagerWithControl("stockname");
  auto* stockPage = page ? dynamic_cast<CTradeMngDlg*>(CWnd::FromHandlePermanent(page->GetPaintWindow())) : nullptr;
  if (!stockPage) {
    ctx.why = "the stock page is not shown";
    return TourStep::Failed;
  }
  auto* flow = dynamic_cast<CMoneyFlowDlg*>(stockPage->GetChild(CHILD_MONEY_FLOW));
  auto* shorts = dynamic_cast<CEmptyAnalyzeDlg*>(stockPage->GetChild(CHILD_SHORT));
  if (!flow || !shorts || !flow->GetFundChart() || !flow->GetDistributionChart() || !shorts->GetList()) {
    ctx.why = "the stock page has no money-flow or short-selling page";
    return TourStep::Failed;
  }
  switch (g_analysisStage) {
    case kChooseFlow:
      if (!SelectSubTab(page, "Trade_ZJ_tab")) {
        ctx.why = "the stock page has no money-flow option";
        return TourStep::Failed;
      }
      ctx.Note("stock page: chose the money-flow page");
      g_analysisStage = kFlow;
      return TourStep::Going;
    case kFlow: {
      const auto& points = flow->GetFundChart()->GetPoints();
      if (points.empty() || !(flow->GetDistributionChart()->GetData().Total() > 0) || !Settled(ctx)) {
        return TourStep::Going;
      }
      ctx.Note("stock page: money flow of " + std::to_string(points.size()) + " minutes and the trade distribution shown");
      return CaptureThenScroll(ctx, "money-flow.png", flow->GetFundChart(), true, kFlowLower);
    }
    case kFlowLower:
      return CaptureThenScroll(ctx, "trade-distribution.png", flow->GetFundChart(), false, kChooseShort);
    case kChooseShort:
      SelectSubTab(page, "Trade_ZK_tab");
      g_analysisReadyTick = -1;
      g_analysisStage = kShort;
      return TourStep::Going;
    case kShort:
      if (shorts->GetList()->GetCount() == 0 || !Settled(ctx)) return TourStep::Going;
      ctx.Note("stock page: short selling of " + std::to_string(shorts->GetList()->GetCount()) + " settlement days shown");
      return CaptureThenScroll(ctx, "short-selling.png", shorts->GetChart(), true, kShortLower);
    case kShortLower:
      return CaptureThenScroll(ctx, "short-selling-list.png", shorts->GetChart(), false, kBack);
    default:
      SelectSubTab(page, "Trade_PK_tab");
      return TourStep::Done;
  }
}

}  // namespace

void RegisterStockPages() {
  RegisterMainTabPage(MAIN_TAB_STOCK, &MakeStockPage);
  AddAutopilotTour("stock page", &StockPageTour);
  AddAutopilotTour("stock page analysis", &AnalysisTour);
  AddCompanyPagesTour();
}
