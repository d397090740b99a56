#pragma once
// The account lists of the quick-trade panel without their window: the five tabs with their lists
// and columns, the period controls of the orders, deals and fund-bill tabs, and the colours of the
// positions list.
#include <vector>

#include "platform/win/WinTypes.h"

enum PersonalTab {
  PTAB_HOLD = 0,     // 持仓
  PTAB_ENTRUST = 1,  // 委托
  PTAB_CANCEL = 2,   // 撤单
  PTAB_DEAL = 3,     // 成交
  PTAB_FUND = 4,     // 对账单
  PTAB_COUNT = 5,
};

struct PersonalTabInfo {
  const char* option;  // the tab's option
  const char* list;    // its list
  std::vector<const char*> headers;
};
const PersonalTabInfo& GetPersonalTab(int tab);  // tab 0..4
// The tab whose option or list has that name; -1 for none.
int FindPersonalTabByOption(const char* name);
int FindPersonalTabByList(const char* name);

// The period controls of a tab that has them (orders, deals, fund bill); null for the others.
struct PeriodControls {
  const char* radios[5];  // today, a week, a month, a year, custom
  const char* start;
  const char* end;
  const char* research;
};
const PeriodControls* GetPeriodControls(int tab);
// Days back of radio 0..3: 0, 7, 30, 365.
extern const int kPeriodDays[4];

// The positions list's columns: the code and name columns, and profit (amount and ratio).
constexpr int kHoldCodeColumn = 0;
constexpr int kHoldFullCodeColumn = 1;
constexpr int kHoldNameColumn = 2;
constexpr int kHoldQuantityColumn = 3;
constexpr int kHoldProfitColumn = 8;
constexpr int kHoldProfitRatioColumn = 9;
// The cancellable orders' order number.
constexpr int kCancelOrderIdColumn = 11;

// A positions cell's colour (ARGB): the code columns 0xFFD3D08B, the profit columns by the sign of
// their value (the colour convention's rise and fall colours), every other cell the default.
DWORD HoldCellColour(int column, const char* cellText, DWORD defaultColour);
