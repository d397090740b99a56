// The watch page's part of the headless drive: add two watched stocks (as the keyboard wizard hands
// them to the page), watch them on Vorrick alone, start both, wait for their first results and save
// captures of the page and the alert pop-up. The two stocks are ones whose indicator states the
// local market server moves, so the pop-up soon shows both colours.
#include <memory>

#include "app/AutopilotTours.h"
#include "app/MainTabs.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIManager.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "watch/WatchMngDlg.h"
#include "watch/WatchRemindDlg.h"

namespace {

const char* const kTourCodes[] = {"SH600000", "SZ000005"};

struct WatchTour {
  int stage = 0;
  int codeIndex = 0;

  TourStep Step(AutopilotContext& ctx) {
    switch (stage) {
      case 0:  // the watch tab
        if (!ctx.SelectMainTab(MAIN_TAB_WATCH)) return Fail(ctx, "no watch tab");
        stage = 1;
        return TourStep::Going;
      case 1: {  // one stock: picked, Vorrick alone, started
        CPaintManagerUI* pm = ctx.ManagerWithControl("start_watch_btn");
        CWatchMngDlg* page = Page(pm);
        if (!page) {
          ctx.why = "the watch page did not show";
          return TourStep::Going;
        }
        StockCode code(kTourCodes[codeIndex]);
        ::SendMessage(page->GetSafeHwnd(), WM_STOCK_PICKED, reinterpret_cast<WPARAM>(&code), 0);
        Check(pm, "watch_ChipLayout", false);
        Check(pm, "watch_OffensiveTable", false);
        Check(pm, "watch_EnergyColumn", true);
        ctx.Click(pm, pm->FindControl("start_watch_btn"));
        ctx.Note(std::string("watch: started ") + kTourCodes[codeIndex]);
        if (++codeIndex == 2) stage = 2;
        return TourStep::Going;
      }
      case 2: {  // both first results
        CPaintManagerUI* pm = ctx.ManagerWithControl("start_watch_btn");
        CWatchMngDlg* page = Page(pm);
        CWatchRemindDlg* popup = page ? page->GetRemindDlg() : nullptr;
        if (!popup) {  // the start's click may still be on its way
          ctx.why = "no alert pop-up";
          return TourStep::Going;
        }
        if (popup->GetRowCount() < 2 || popup->GetStateText(0) == CString("2") ||
            popup->GetStateText(1) == CString("2")) {
          return TourStep::Going;
        }
        ctx.Note("watch: results " + std::string(popup->GetStateText(0).GetString()) + " and " +
                 std::string(popup->GetStateText(1).GetString()));
        stage = 3;
        return TourStep::Going;
      }
      case 3: {  // one tick for the list and the pop-up to paint, then the captures
        CPaintManagerUI* pm = ctx.ManagerWithControl("start_watch_btn");
        CWatchMngDlg* page = Page(pm);
        if (!page) return Fail(ctx, "the watch page went away");
        bool ok = ctx.Capture(ctx.mainWindow, "watch.png");
        ok = ctx.Capture(page->GetRemindDlg()->GetHWND(), "watch-remind.png") && ok;
        return ok ? TourStep::Done : Fail(ctx, "captures not written");
      }
      default:
        return TourStep::Done;
    }
  }

  static CWatchMngDlg* Page(CPaintManagerUI* pm) {
    if (!pm) return nullptr;
    return dynamic_cast<CWatchMngDlg*>(CWnd::FromHandlePermanent(pm->GetPaintWindow()));
  }
  static void Check(CPaintManagerUI* pm, const char* name, bool on) {
    if (auto* box = dynamic_cast<CCheckBoxUI*>(pm->FindControl(name))) box->SetCheck(on, false);
  }
  static TourStep Fail(AutopilotContext& ctx, const char* why) {
    ctx.why = why;
    return TourStep::Failed;
  }
};

}  // namespace

void AddWatchTour() {
  auto tour = std::make_shared<WatchTour>();
  AddAutopilotTour("watch", [tour](AutopilotContext& ctx) { return tour->Step(ctx); });
}
