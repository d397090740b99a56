/*
 * Builds tours for list pages and a helper that looks for a filled list. A tour is a lambda called
 * once per tick that walks through phases kept in shared state. It posts the back pair, optionally
 * clicks an option, waits for the list to fill, lets one more tick pass and then captures the main
 * window. Every phase but the last returns Going, so the caller keeps calling until Done or
 * Failed.
 */
#include "market/MarketTours.h"

#include "platform/dui/UIList.h"
#include "platform/dui/UIManager.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"

// Paint managers are checked in the order GetPaintManagers gives them, and windows without a
// handle or not visible are skipped. The first list with at least minRows rows wins, so with the
// default of 1 an empty list keeps the tour waiting.
CListUI* FindFilledVisibleList(const char* listName, int minRows) {
  for (CPaintManagerUI* pm : CPaintManagerUI::GetPaintManagers()) {
    HWND hwnd = pm->GetPaintWindow();
    if (!hwnd || !::IsWindowVisible(hwnd)) continue;
    auto* list = dynamic_cast<CListUI*>(pm->FindControl(listName));
    if (list && list->GetCount() >= minRows) return list;
  }
  return nullptr;
}

AutopilotTour MakeListPageTour(int mainTab, int pageIndex, const char* optionToClick, const char* optionWindowMarker,
                               const char* listName, const std::string& captureName) {
  struct State {
    int phase = 0;
    int settle = 0;
  };
  // The state sits behind a shared_ptr, so copies of the returned lambda share one phase and one
  // settle count. Each call of MakeListPageTour gets fresh state. The char pointers are captured
  // as pointers, so their texts must outlive the tour.
  auto state = std::make_shared<State>();
  return [=](AutopilotContext& context) {
    switch (state->phase) {
      case 0:
        // The back pair: the way Esc brings a page back, and the way to a tab whose option is hidden.
        ::PostMessageA(context.mainWindow, WM_NAV_BACK, static_cast<WPARAM>(mainTab), static_cast<LPARAM>(pageIndex));
        // With no option to click, phase 1 is skipped and the tour goes straight to waiting for
        // the list.
        state->phase = optionToClick ? 1 : 2;
        return TourStep::Going;
      case 1: {
        // With no marker, the window is found by the option control itself. While it is not there,
        // the tour simply retries on the next tick, without any limit here.
        CPaintManagerUI* pm = context.ManagerWithControl(optionWindowMarker ? optionWindowMarker : optionToClick);
        if (!pm || !pm->FindControl(optionToClick)) return TourStep::Going;
        context.Click(pm, pm->FindControl(optionToClick));
        context.Note(std::string("clicked ") + optionToClick);
        state->phase = 2;
        return TourStep::Going;
      }
      case 2:
        if (!FindFilledVisibleList(listName)) return TourStep::Going;
        state->phase = 3;
        return TourStep::Going;
      default:
        // A tick for the rows to be laid out and painted before the capture.
        if (++state->settle < 2) return TourStep::Going;
        // A failed capture records the reason in context.why and ends the tour as Failed.
        if (!context.Capture(context.mainWindow, captureName.c_str())) {
          context.why = "could not capture " + captureName;
          return TourStep::Failed;
        }
        return TourStep::Done;
    }
  };
}
