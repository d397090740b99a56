#include "selflist/SelfListPages.h"

#include "app/AutopilotTours.h"
#include "app/MainTabPages.h"
#include "app/MainTabs.h"
#include "market/MarketTours.h"
#include "selflist/SelfMngDlg.h"

void RegisterSelfListPages() {
  RegisterMainTabPage(MAIN_TAB_SELF, &MakeSelfMngPage);
  AddAutopilotTour("self-selected",
                   MakeListPageTour(MAIN_TAB_SELF, 0, nullptr, nullptr, "US_Stock_Listex", "self-selected.png"), 30000);
}
