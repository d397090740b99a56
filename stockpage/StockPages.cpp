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
#include "net/StockPanKou.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIManager.h"
#include "stockpage/CompanyTours.h"
#include "stockpage/TradeMngDlg.h"

namespace {

CWnd* MakeStockPage(CWnd* parent) {
  auto page = std::make_unique<CTradeMngDlg>(parent);
  if (!page->Create(CTradeMngDlg::kTemplateId, parent)) return nullptr;
  return page.release();
}

// The order panel of the quick-trade panel subscribes the stock shown and hands its pushes to the
// request layer, which passes them on to the stock page. The tour does that part while the order
// panel is not there, so that the page it captures follows a live order book.
StockCode g_tourStock;
CTradeMngDlg* g_tourPage = nullptr;
int g_readyTick = -1;  // the tick at which everything was first filled

bool OnTourPush(const Min_Net_MsgBody&, const std::string& payload, const int64_t& askType, const int64_t&) {
  CStockPanKou quote;
  if (askType == 10008 && StockPanKouFromPush(payload, g_tourStock, &quote)) theClientAsk.SetQuoteSnapshot(quote);
  return true;
}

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
  switch (ctx.tick) {
    case 0:
      if (!ctx.SelectMainTab(MAIN_TAB_STOCK)) {
        ctx.why = "the main window has no stock tab";
        return TourStep::Failed;
      }
      ctx.Note("stock page: selected the stock tab");
      return TourStep::Going;
    case 1: {
      CPaintManagerUI* pm = ctx.ManagerWithControl("stockname");
      if (!pm) return TourStep::Going;
      auto* page = dynamic_cast<CTradeMngDlg*>(CWnd::FromHandlePermanent(pm->GetPaintWindow()));
      if (!page) {
        ctx.why = "the stock tab holds no stock page";
        return TourStep::Failed;
      }
      g_tourPage = page;
      g_tourStock = page->GetStockCode();
      theClientAsk.SubscribeStocks(NetMsgCallback(&OnTourPush), std::vector<StockCode>{g_tourStock});
      ctx.Note(std::string("stock page: showing ") + g_tourStock.c_str() + ", subscribed its order book for the order panel");
      return TourStep::Going;
    }
    case 2: {
      CPaintManagerUI* pm = ctx.ManagerWithControl("StockShowCheck");
      if (pm) ctx.Click(pm, pm->FindControl("StockShowCheck"));  // all 22 figures in the capture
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

}  // namespace

void RegisterStockPages() {
  RegisterMainTabPage(MAIN_TAB_STOCK, &MakeStockPage);
  AddAutopilotTour("stock page", &StockPageTour, 60000);
  AddCompanyPagesTour();
}
