/*
 * Holds a constant table of the eight tabs and looks entries up by index, by skin tag or by
 * toolbar option.
 */
#include "app/MainTabs.h"

#include <strings.h>

namespace {

// Entries must stay in MainTab order, because GetMainTab returns kTabs[index] without checking the
// entry's index field.
constexpr MainTabInfo kTabs[MAIN_TAB_COUNT] = {
    {MAIN_TAB_US, "USTab", "UsMngDlg", true},
    {MAIN_TAB_HK, "HKTab", "HkMngDlg", true},
    {MAIN_TAB_CN, "CNTab", "CnMngDlg", true},
    {MAIN_TAB_ACCOUNT, "AcctTab", "AcctMngDlg", false},
    {MAIN_TAB_SELF, "SelfTab", "SelfMngDlg", true},
    {MAIN_TAB_STOCK, "TradeTab", "TradeMngDlg", false},
    {MAIN_TAB_SCREENER, "SelectStockTab", "SelectStockMngDlg", false},
    {MAIN_TAB_WATCH, "WatchStockTab", "WatchMngDlg", false},
};

// Field is a pointer to a const char* member of MainTabInfo; a null name finds nothing, and the
// first case-insensitive match wins.
template <typename Field>
const MainTabInfo* FindBy(const char* name, Field field) {
  if (!name) return nullptr;
  for (const MainTabInfo& tab : kTabs) {
    if (strcasecmp(tab.*field, name) == 0) return &tab;
  }
  return nullptr;
}

}  // namespace

const MainTabInfo* GetMainTab(int index) {
  return index >= 0 && index < MAIN_TAB_COUNT ? &kTabs[index] : nullptr;
}

const MainTabInfo* FindMainTabByTag(const char* tag) { return FindBy(tag, &MainTabInfo::tag); }

const MainTabInfo* FindMainTabByOption(const char* option) { return FindBy(option, &MainTabInfo::option); }
