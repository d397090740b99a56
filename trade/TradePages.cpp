/*
 * Registers the trading pages with the main window: the account tab's page, the quick-trade
 * panel's factory with ways to reach its order form and hand it a stock, the receiver that
 * forwards the stock page's stock, and an autopilot tour. The tour is polled once per tick. On the
 * first tick it opens the stock tab and clicks the trade button. On later ticks it waits until the
 * order form shows a price, amount and name, then records control positions and captures the main
 * window.
 */
#include "trade/TradePages.h"

#include <memory>
#include <string>

#include "app/AutopilotTours.h"
#include "app/HalvexDlg.h"
#include "app/MainTabPages.h"
#include "app/MainTabs.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIWnd.h"
#include "stockpage/OrderPanelLink.h"
#include "trade/AcctMngDlg.h"
#include "trade/FastTradeDlg.h"
#include "trade/OperationCtr.h"
#include "trade/PersonalListDlg.h"
#include "trade/TradeOperationDlg.h"

namespace {

template <typename Page>
CWnd* MakePage(CWnd* parent) {
  // The unique_ptr deletes the page if Create fails, so a failed page yields null without a leak;
  // on success release hands ownership to the caller.
  auto page = std::make_unique<Page>(parent);
  if (!page->Create(Page::kTemplateId, parent)) return nullptr;
  return page.release();
}

// Only a CFastTradeDlg carries an order form; a null or any other window gives null, so callers
// must check.
CTradeOperationDlg* OrderPanelOf(CWnd* panel) {
  auto* fastTrade = dynamic_cast<CFastTradeDlg*>(panel);
  return fastTrade ? fastTrade->GetOrderPanel() : nullptr;
}

CWnd* OrderPageOf(CWnd* panel) { return OrderPanelOf(panel); }

void HandStock(CWnd* panel, const StockCode& code) {
  CTradeOperationDlg* orderPanel = OrderPanelOf(panel);
  // Skipped while the form's window does not exist yet, so SetStockCode only reaches a live
  // dialog.
  if (orderPanel && orderPanel->GetSafeHwnd()) orderPanel->SetStockCode(code);
}

// The stock page's stock goes to the main window's panel.
void HandStockFromStockPage(const StockCode& code) { HandStock(g_pFastTradeDlg, code); }

// The tour shows the quick-trade panel as its toolbar button would, and captures the main window once
// the order form follows the start-up stock's pushed price.
int g_readyTick = -1;

// "name x,y": the screen point at the centre of a control of a window's skin, for the desktop walk,
// which works the panel with the mouse once the tour has shown it.
std::string ScreenPoint(const char* what, HWND hwnd, RECT rc) {
  // The centre is in the client coordinates of hwnd and is converted to screen coordinates before
  // formatting.
  POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  ::ClientToScreen(hwnd, &centre);
  // For "price" centred at screen point 400,300 this gives " price 400,300"; the leading space
  // lets the pieces be appended one after another.
  return std::string(" ") + what + " " + std::to_string(centre.x) + "," + std::to_string(centre.y);
}

std::string PanelPoints(CTradeOperationDlg* orderPanel) {
  std::string points;
  if (CControlUI* type = orderPanel->GetPaintManager().FindControl("type"))
    points += ScreenPoint("type", orderPanel->GetSafeHwnd(), type->GetPos());
  // The spin fields are child windows, so their own client rectangle and HWND give the position,
  // unlike skin controls whose GetPos is relative to the dialog.
  for (const auto& [what, field] : {std::pair{"price", orderPanel->GetPriceCtr()}, std::pair{"quantity", orderPanel->GetNumCtr()}}) {
    RECT rc{};
    if (field && field->GetSafeHwnd() && ::GetClientRect(field->GetSafeHwnd(), &rc))
      points += ScreenPoint(what, field->GetSafeHwnd(), rc);
  }
  // The hide button belongs to the panel's personal list dialog, not to the order form, so it is
  // searched there.
  auto* fastTrade = dynamic_cast<CFastTradeDlg*>(g_pFastTradeDlg);
  CPersonalListDlg* lists = fastTrade ? fastTrade->GetPersonalList() : nullptr;
  if (CControlUI* hide = lists ? lists->GetPaintManager().FindControl("BtnHideTrade") : nullptr)
    points += ScreenPoint("hide", lists->GetSafeHwnd(), hide->GetPos());
  return points;
}

TourStep FastTradeTour(AutopilotContext& ctx) {
  CTradeOperationDlg* orderPanel = OrderPanelOf(g_pFastTradeDlg);
  if (!orderPanel || !g_pFastTradeHost) {
    ctx.why = "the main window has no quick-trade panel";
    return TourStep::Failed;
  }
  if (ctx.tick == 0) {
    if (!ctx.SelectMainTab(MAIN_TAB_STOCK)) {
      ctx.why = "the main window has no stock tab";
      return TourStep::Failed;
    }
    CPaintManagerUI* main = ctx.ManagerOfWindow(ctx.mainWindow);
    if (CControlUI* button = main ? main->FindControl("BtnTrade") : nullptr) main->SendNotify(button, "click");
    ctx.Note("quick-trade panel: shown for " + std::string(orderPanel->GetStockCode().c_str()));
    return TourStep::Going;
  }
  COperationCtr* price = orderPanel->GetPriceCtr();
  CPaintManagerUI& pm = orderPanel->GetPaintManager();
  CControlUI* amount = pm.FindControl("Amount_money");
  CControlUI* name = pm.FindControl("tradeope_stockname");
  // An amount of "0.00" or empty text means the price has not yet been applied.
  const bool filled = g_pFastTradeHost->IsVisible() && price && !price->GetText().IsEmpty() && amount &&
                      amount->GetText() != "0.00" && !amount->GetText().IsEmpty() && name && !name->GetText().IsEmpty();
  if (!filled) return TourStep::Going;
  if (g_readyTick < 0) g_readyTick = ctx.tick;
  // Example: if the form is first filled at tick 5, ticks 5 and 6 keep waiting, and tick 7 goes on
  // to note and capture.
  if (ctx.tick < g_readyTick + 2) return TourStep::Going;
  ctx.Note("quick-trade panel: " + std::string(name->GetText().GetString()) + " at " + price->GetText().GetString() +
           ", amount " + amount->GetText().GetString());
  ctx.Note("quick-trade panel: on screen" + PanelPoints(orderPanel));
  if (!ctx.Capture(ctx.mainWindow, "quick-trade.png")) {
    ctx.why = "the quick-trade panel could not be captured";
    return TourStep::Failed;
  }
  return TourStep::Done;
}

}  // namespace

// The factory, accessors and tour are registered as plain function pointers.
void RegisterTradePages() {
  RegisterMainTabPage(MAIN_TAB_ACCOUNT, &MakePage<CAcctMngDlg>);
  RegisterFastTradePanel(&MakePage<CFastTradeDlg>, &OrderPageOf, &HandStock);
  SetOrderPanelCodeReceiver(&HandStockFromStockPage);
  AddAutopilotTour("quick-trade panel", &FastTradeTour);
}
