#include "screening/ScreeningPages.h"

#include "app/AutopilotTours.h"
#include "app/MainTabPages.h"
#include "app/MainTabs.h"
#include "common/AppSettings.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIManager.h"
#include "screening/ScreenMasks.h"
#include "screening/SelectStockChildDlg.h"
#include "screening/SelectStockMngDlg.h"

namespace {

// The headless drive's screener tour: a screener is added, narrowed to the Shanghai A shares and run,
// first locally (the screening date can be chosen) and then on the server; the finished run windows
// and the screener tab with its result list are captured.
class ScreenerTour {
 public:
  TourStep operator()(AutopilotContext& ctx) {
    switch (m_step) {
      case 0:
        if (!ctx.SelectMainTab(MAIN_TAB_SCREENER)) return Fail(ctx, "no screener tab");
        m_savedSetting = g_AppSettings.CanModifySelectSTTime;
        return Next();
      case 1: return AddScreener(ctx, 1, "沪A日线突破");
      case 2: return NameIt(ctx, "沪A日线突破");
      case 3: return RunIt(ctx);
      case 4: return WaitRun(ctx, "screener-run-local.png");
      case 5: return CaptureTab(ctx, "screener-local.png");
      case 6: return AddScreener(ctx, 2, "服务器选股");
      case 7: return NameIt(ctx, "服务器选股");
      case 8: return RunIt(ctx);
      case 9: return WaitRun(ctx, "screener-run-server.png");
      case 10: {
        const TourStep step = CaptureTab(ctx, "screener-server.png");
        if (m_step < 11) return step;
        g_AppSettings.CanModifySelectSTTime = m_savedSetting;
        return TourStep::Done;
      }
      default:
        return TourStep::Done;
    }
  }

 private:
  TourStep Next() {
    ++m_step;
    m_wait = 0;
    return TourStep::Going;
  }
  TourStep Fail(AutopilotContext& ctx, const char* why) {
    g_AppSettings.CanModifySelectSTTime = m_savedSetting;
    ctx.why = why;
    return TourStep::Failed;
  }

  // config.ini decides the kind of run: 1 lets the user choose the date (local run), 2 runs on the
  // server in five batches. The tour plays both settings for the tab it creates.
  TourStep AddScreener(AutopilotContext& ctx, int canModify, const char* name) {
    CPaintManagerUI* pm = ctx.ManagerWithControl("SelectSktab_switch");
    if (!pm) return TourStep::Going;
    g_AppSettings.CanModifySelectSTTime = canModify;
    // Each region has its add button; the one of the region shown.
    CControlUI* have = pm->FindControl("haveRegion");
    CControlUI* region = have && have->IsVisible() ? have : pm->FindControl("emptyRegion");
    CControlUI* add = nullptr;
    if (region) {
      region->ForEach([&](CControlUI* c) {
        if (c->GetName() == "addSelectSkBtn") add = c;
        return add == nullptr;
      });
    }
    if (!add) return Fail(ctx, "no visible add button");
    m_page = pm;
    ctx.Click(pm, add);
    ctx.Note(std::string("screener: adding \"") + name + "\"");
    return Next();
  }

  TourStep NameIt(AutopilotContext& ctx, const char* name) {
    CPaintManagerUI* pm = ctx.ManagerWithControl("selectSkName");
    if (!pm) return TourStep::Going;
    pm->FindControl("selectSkName")->SetText(name);
    ctx.Capture(pm->GetPaintWindow(), "screener-name.png");
    ctx.Click(pm, pm->FindControl("confirm_btn"));
    return Next();
  }

  TourStep RunIt(AutopilotContext& ctx) {
    if (++m_wait < 3) return TourStep::Going;  // the new tab lays out
    auto* page = dynamic_cast<CSelectStockMngDlg*>(CWnd::FromHandlePermanent(m_page->GetPaintWindow()));
    CSelectStockChildDlg* tab = page ? page->SelectedScreener() : nullptr;
    if (!tab) {
      ctx.why = "the new screener has no tab";
      return TourStep::Going;
    }
    CPaintManagerUI& pm = tab->GetPaintManager();
    // One market: the Shanghai A shares.
    for (const MarketMaskEntry& market : MarketMaskTable()) {
      if (auto* box = dynamic_cast<CCheckBoxUI*>(pm.FindControl(market.box))) box->SetCheck(market.bit == MARKET_SHA, false);
    }
    ctx.Click(&pm, pm.FindControl("select_btn"));
    ctx.Note("screener: run started over the Shanghai A shares");
    return Next();
  }

  TourStep WaitRun(AutopilotContext& ctx, const char* capture) {
    CPaintManagerUI* pm = ctx.ManagerWithControl("progress_main_switch");
    if (!pm) return TourStep::Going;
    auto* pages = dynamic_cast<CTabLayoutUI*>(pm->FindControl("progress_main_switch"));
    if (!pages || pages->GetCurSel() != 1) return TourStep::Going;
    ctx.Note(std::string("screener: run finished, ") + pm->FindControl("completeTips")->GetText().GetString());
    ctx.Capture(pm->GetPaintWindow(), capture);
    ctx.Click(pm, pm->FindControl("save_btn"));
    return Next();
  }

  TourStep CaptureTab(AutopilotContext& ctx, const char* capture) {
    if (++m_wait < 5) return TourStep::Going;  // the list fills and paints
    ctx.Capture(ctx.mainWindow, capture);
    return Next();
  }

  int m_step = 0;
  int m_wait = 0;
  int m_savedSetting = 0;
  CPaintManagerUI* m_page = nullptr;
};

}  // namespace

void RegisterScreeningPages() {
  RegisterMainTabPage(MAIN_TAB_SCREENER, &MakeScreenerPage);
  AddAutopilotTour("screener", ScreenerTour());
}
