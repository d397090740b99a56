#include "app/main/ProgramPages.h"

#include "app/AccountTours.h"
#include "app/MainTabPages.h"
#include "app/MainTabs.h"
#include "market/IndexPageTours.h"
#include "market/MarketPages.h"
#include "screening/ScreeningPages.h"
#include "selflist/SelfListPages.h"
#include "stockpage/StockPages.h"
#include "trade/TradePages.h"
#include "watch/WatchMngDlg.h"

void RegisterProgramPages() {
  // One line per page library: RegisterMainTabPage(MAIN_TAB_..., &Make...Page) through the
  // library's own registration function.
  RegisterMarketPages();
  RegisterIndexAndIndustryPages();
  RegisterSelfListPages();
  RegisterStockPages();
  RegisterScreeningPages();
  RegisterWatchPages();
  AddAccountTours();
  RegisterTradePages();
}
