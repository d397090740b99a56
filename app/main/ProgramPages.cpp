#include "app/main/ProgramPages.h"

#include "app/MainTabPages.h"
#include "app/MainTabs.h"
#include "watch/WatchMngDlg.h"

void RegisterProgramPages() {
  // One line per page library: RegisterMainTabPage(MAIN_TAB_..., &Make...Page) through the
  // library's own registration function.
  RegisterWatchPages();
}
