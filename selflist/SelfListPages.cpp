#include "selflist/SelfListPages.h"

#include "app/AutopilotTours.h"
#include "app/MainTabPages.h"
#include "app/MainTabs.h"
#include "market/MarketTours.h"
#include "market/PageSlots.h"
#include "selflist/MyPlateDlg.h"
#include "selflist/RecentlyListDlg.h"
#include "selflist/SelfListTours.h"
#include "selflist/SelfMngDlg.h"

void RegisterSelfListPages() {
  // The files of plates and recently viewed stocks name these classes; they are known before any
  // page reads a file.
  AfxRegisterClass(RUNTIME_CLASS(CMyPlateContent));
  AfxRegisterClass(RUNTIME_CLASS(CRecentlyListContent));
  RegisterMainTabPage(MAIN_TAB_SELF, &MakeSelfMngPage);
  RegisterPageSlot("MyPlateDlg", &MakeMyPlatePage);
  RegisterPageSlot("RecentlyListDlg", &MakeRecentlyListPage);
  AddAutopilotTour("self-selected",
                   MakeListPageTour(MAIN_TAB_SELF, 0, nullptr, nullptr, "US_Stock_Listex", "self-selected.png"));
  AddPlateAndRecentTour();
}
