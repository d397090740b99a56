// The plates and recently viewed tour of the headless drive: a plate is added through the name
// dialog, two stocks are picked into it through the keyboard wizard, and its list is captured
// (my-plate.png); then two stocks are opened on the stock page and the recently viewed list, which
// the stock page fed, is captured (recently-viewed.png).
#include "selflist/SelfListTours.h"

#include <memory>
#include <string>

#include "app/AutopilotTours.h"
#include "app/MainTabs.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIManager.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "selflist/MyPlateChildDlg.h"
#include "selflist/MyPlateDlg.h"
#include "selflist/RecentlyListDlg.h"
#include "selflist/SelfMngDlg.h"

namespace {

const char* const kPlateName = "白酒银行";
const char* const kPickSearches[] = {"600519", "600000"};  // typed into the wizard, first match picked
// The stock page is left on the stock it started with, which its own tour then captures.
const char* const kOpenCodes[] = {"SZ000001", "SH600519"};

template <typename T>
T* PageOf(CPaintManagerUI* pm) {
  return pm ? dynamic_cast<T*>(CWnd::FromHandlePermanent(pm->GetPaintWindow())) : nullptr;
}

class PlateAndRecentTour {
 public:
  TourStep operator()(AutopilotContext& ctx) {
    switch (m_step) {
      case 0:  // the plates sub-page of the self-selected tab
        ::PostMessageA(ctx.mainWindow, WM_NAV_BACK, MAIN_TAB_SELF, 1);
        return Next();
      case 1: return AddPlate(ctx);
      case 2: return NameIt(ctx);
      case 3: return OpenWizard(ctx);
      case 4: return Pick(ctx, 0);
      case 5: return Pick(ctx, 1);
      case 6: return CloseWizard(ctx);
      case 7: return CaptureList(ctx, "my-plate.png", 2);
      case 8: return OpenStocks(ctx);
      case 9: return WaitStockPage(ctx);
      case 10:  // the recently viewed sub-page
        ::PostMessageA(ctx.mainWindow, WM_NAV_BACK, MAIN_TAB_SELF, 2);
        return Next();
      case 11: return CaptureList(ctx, "recently-viewed.png", 2);
      default: return TourStep::Done;
    }
  }

 private:
  TourStep Next() {
    ++m_step;
    m_wait = 0;
    return TourStep::Going;
  }
  TourStep Fail(AutopilotContext& ctx, const std::string& why) {
    ctx.why = why;
    return TourStep::Failed;
  }
  // Waits as long as it takes (the drive ends a hung tour), saying for what. m_wait is left alone: it
  // counts a step's own ticks once what it waits for has come.
  TourStep Wait(AutopilotContext& ctx, const std::string& what) {
    ctx.why = what;
    return TourStep::Going;
  }

  TourStep AddPlate(AutopilotContext& ctx) {
    CPaintManagerUI* pm = ctx.ManagerWithControl("plate_main_switch");
    if (!pm) return Wait(ctx, "the plates page did not show");
    m_platesPage = PageOf<CMyPlateDlg>(pm);
    // The add button of the page shown: the big one while there is no plate.
    CControlUI* add = nullptr;
    pm->GetRoot()->ForEach([&](CControlUI* c) {
      if (c->GetName() == "add_myplate_btn" && c->IsVisible()) add = c;
      return add == nullptr;
    });
    if (!add || !m_platesPage) return Fail(ctx, "the plates page has no add button");
    ctx.Click(pm, add);
    ctx.Note(std::string("plates: adding \"") + kPlateName + "\"");
    return Next();
  }

  TourStep NameIt(AutopilotContext& ctx) {
    CPaintManagerUI* pm = ctx.ManagerWithControl("selectSkName");
    if (!pm) return Wait(ctx, "the name dialog did not open");
    pm->FindControl("selectSkName")->SetText(kPlateName);
    ctx.Click(pm, pm->FindControl("confirm_btn"));
    return Next();
  }

  TourStep OpenWizard(AutopilotContext& ctx) {
    m_platePage = m_platesPage ? m_platesPage->SelectedPlatePage() : nullptr;
    if (!m_platePage) return Wait(ctx, "the new plate has no page");
    if (++m_wait < 3) return TourStep::Going;  // the new tab lays out
    CPaintManagerUI& pm = m_platePage->GetPaintManager();
    ctx.Click(&pm, pm.FindControl("add_mystock_btn"));
    return Next();
  }

  // Types a search into the wizard and picks its first match, as a double click on it does.
  TourStep Pick(AutopilotContext& ctx, int index) {
    CPaintManagerUI* pm = ctx.ManagerWithControl("StockSearchList");
    if (!pm) return Wait(ctx, "the keyboard wizard did not open");
    CControlUI* edit = pm->FindControl("StockSearch");
    auto* list = dynamic_cast<CListUI*>(pm->FindControl("StockSearchList"));
    if (!edit || !list) return Fail(ctx, "the keyboard wizard has no search");
    if (m_wait == 0) {
      edit->SetFocus();
      edit->SetText(kPickSearches[index]);
      pm->SendNotify(edit, "textchanged");
      ++m_wait;
      return TourStep::Going;
    }
    if (list->GetCount() == 0) return Wait(ctx, "the wizard found nothing");
    list->SelectItem(0);
    pm->SendNotify(list->GetItemAt(0), "itemdbclick");
    ctx.Note(std::string("plates: picked the first match of ") + kPickSearches[index]);
    return Next();
  }

  TourStep CloseWizard(AutopilotContext& ctx) {
    CPaintManagerUI* pm = ctx.ManagerWithControl("StockSearchList");
    if (!pm) return Fail(ctx, "the keyboard wizard closed after a pick");
    ctx.Click(pm, pm->FindControl("closebtn"));
    if (m_platePage) ctx.Note("plates: the plate holds " + std::to_string(m_platePage->Codes().size()) + " stocks");
    return Next();
  }

  TourStep CaptureList(AutopilotContext& ctx, const char* capture, int minRows) {
    CPaintManagerUI* pm = nullptr;
    if (std::string(capture) == "my-plate.png") {
      pm = m_platePage ? &m_platePage->GetPaintManager() : nullptr;
    } else {
      auto* self = PageOf<CSelfMngDlg>(ctx.ManagerWithControl("SelfTabSwitch"));
      auto* recent = self ? dynamic_cast<CRecentlyListDlg*>(self->GetSubPage(2)) : nullptr;
      pm = recent ? &recent->GetPaintManager() : nullptr;
    }
    auto* list = pm ? dynamic_cast<CListUI*>(pm->FindControl("US_Stock_Listex")) : nullptr;
    if (!list || list->GetCount() < minRows) return Wait(ctx, std::string("no rows for ") + capture);
    if (++m_settle < 3) return TourStep::Going;  // the rows are laid out and painted
    m_settle = 0;
    ctx.Note(std::string(capture) + ": " + std::to_string(list->GetCount()) + " rows");
    if (!ctx.Capture(ctx.mainWindow, capture)) return Fail(ctx, std::string("could not capture ") + capture);
    return Next();
  }

  TourStep OpenStocks(AutopilotContext& ctx) {
    // One stock per tick: the stock page tells the recently viewed list each one it shows.
    StockCode code(kOpenCodes[m_opened]);
    ::SendMessageA(ctx.mainWindow, WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&code), 0);
    ctx.Note(std::string("recently viewed: opened ") + kOpenCodes[m_opened]);
    if (++m_opened == 2) return Next();
    return TourStep::Going;
  }

  TourStep WaitStockPage(AutopilotContext& ctx) {
    // The page refreshes on the tab switch; a few ticks let both stocks reach the list.
    return ++m_wait < 5 ? TourStep::Going : Next();
  }

  int m_step = 0;
  int m_wait = 0;
  int m_settle = 0;
  int m_opened = 0;
  CMyPlateDlg* m_platesPage = nullptr;
  CMyPlateChildDlg* m_platePage = nullptr;
};

}  // namespace

void AddPlateAndRecentTour() { AddAutopilotTour("plates and recently viewed", PlateAndRecentTour()); }
