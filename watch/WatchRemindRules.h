#pragma once
// The alert pop-up's rules without its window: its table of watched stocks, the colours of a state
// and where the window stands at the main window's lower right.
#include "common/LRRecord.h"
#include "common/StockCode.h"
#include "platform/win/WinTypes.h"

// Columns of the pop-up's table and list rows.
enum : int {
  REMIND_COL_SHORT_CODE = 0,  // the code without its market prefix
  REMIND_COL_FULL_CODE = 1,
  REMIND_COL_NAME = 2,
  REMIND_COL_STATE = 3,       // "0" hit, "1" no hit, "2" (or anything else) not known
  REMIND_COLUMNS = 4,
};

constexpr int kRemindRowHeight = 30;
constexpr int kRemindTitleHeight = 30;
constexpr int kRemindBottomMargin = 35;

// Text colours of the code and name cells; fixed, whatever the user's red/green convention.
constexpr DWORD kRemindColorHit = 0xFFFF3232;
constexpr DWORD kRemindColorMiss = 0xFF3FC155;
constexpr DWORD kRemindColorUnknown = 0xFFE8E800;

DWORD RemindStateColor(const char* stateText);

// The window's rectangle in screen coordinates: flush with the right edge of the main window's
// client area, its bottom kRemindBottomMargin above the client's bottom, one row height per stock
// plus the title.
RECT RemindWindowRect(const RECT& mainClientOnScreen, int width, int rows);

// The table edits; each answers whether the table changed.
// Appends code with its name and state "2" unless a row has that code already.
bool RemindAddStock(CLRRecord& table, const StockCode& code, const CString& name);
// Removes the first row of that code (case-sensitive, as the rows were written).
bool RemindRemoveStock(CLRRecord& table, const StockCode& code);
bool RemindUpdateState(CLRRecord& table, const StockCode& code, int state);
