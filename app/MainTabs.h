#pragma once
// The main window's tabs: which option selects each, which skin tag holds its page, and which pages
// are containers that show a sub-page of their own when the user comes back to them.
#include <cstddef>

enum MainTab : int {
  MAIN_TAB_US = 0,
  MAIN_TAB_HK = 1,
  MAIN_TAB_CN = 2,
  MAIN_TAB_ACCOUNT = 3,
  MAIN_TAB_SELF = 4,
  MAIN_TAB_STOCK = 5,
  MAIN_TAB_SCREENER = 6,
  MAIN_TAB_WATCH = 7,
  MAIN_TAB_COUNT = 8,
};

struct MainTabInfo {
  int index;
  const char* option;      // the tab's option in the toolbar
  const char* tag;         // the skin tag of its page (also the page's class name without its 'C')
  bool forwardsNavBack;    // the page is a container: WM_NAV_BACK goes on to it
};

// The tab of that index; null outside 0..7.
const MainTabInfo* GetMainTab(int index);
// Tag and option names compare without regard to case; null when no tab has that name.
const MainTabInfo* FindMainTabByTag(const char* tag);
const MainTabInfo* FindMainTabByOption(const char* option);
