/*
 * Window-free rules of the pop-up: mapping a state to a colour, placing the window, and editing
 * the four-column table by full code.
 */
#include "watch/WatchRemindRules.h"

#include <cstdlib>

DWORD RemindStateColor(const char* stateText) {
  // A null text counts as state 2. Example: "1" gives the miss colour.
  switch (stateText ? std::atoi(stateText) : 2) {
    case 0: return kRemindColorHit;
    case 1: return kRemindColorMiss;
    default: return kRemindColorUnknown;
  }
}

RECT RemindWindowRect(const RECT& mainClientOnScreen, int width, int rows) {
  const int height = rows * kRemindRowHeight + kRemindTitleHeight;
  RECT rc;
  rc.right = mainClientOnScreen.right;
  rc.left = rc.right - width;
  rc.bottom = mainClientOnScreen.bottom - kRemindBottomMargin;
  rc.top = rc.bottom - height;
  return rc;
}

bool RemindAddStock(CLRRecord& table, const StockCode& code, const CString& name) {
  // A duplicate is rejected before any row is added.
  if (table.FindRow(REMIND_COL_FULL_CODE, code.c_str()) >= 0) return false;
  const int row = table.AddRow(-1);
  CLRColumn* cells = table.GetRow(row);
  if (!cells || cells->GetCellCount() < REMIND_COLUMNS) return false;
  const char* text = code.c_str();
  // Example: SH600000 leaves 600000 in the short-code cell. A code of two characters or fewer gets
  // an empty one.
  cells->m_pCells[REMIND_COL_SHORT_CODE] = code.Length() > 2 ? text + 2 : "";
  cells->m_pCells[REMIND_COL_FULL_CODE] = text;
  cells->m_pCells[REMIND_COL_NAME] = name;
  // The state is 2 until the first result arrives, so the row shows the unknown colour.
  cells->m_pCells[REMIND_COL_STATE] = "2";
  return true;
}

bool RemindRemoveStock(CLRRecord& table, const StockCode& code) {
  const int row = table.FindRow(REMIND_COL_FULL_CODE, code.c_str());
  if (row < 0) return false;
  // Row indices shift, so the stored selection is reset.
  table.m_nCurSel = -1;
  table.m_arrRows.RemoveAt(row);
  return true;
}

bool RemindUpdateState(CLRRecord& table, const StockCode& code, int state) {
  const int row = table.FindRow(REMIND_COL_FULL_CODE, code.c_str());
  CLRColumn* cells = table.GetRow(row);
  if (!cells) return false;
  // The state is stored as decimal text, which RemindStateColor and GetStateText read back.
  cells->m_pCells[REMIND_COL_STATE].Format("%d", state);
  return true;
}
