/*
 * Turns short-selling statistics into a request period, the four list texts of each day, a short
 * ratio and chart points. FillShortStatTable uses FormatShortStatRow for each row, and
 * ShortStatChartPoints uses ShortRatio. The functions share no state.
 */
#include "net/ShortStatRules.h"

#include <algorithm>
#include <cmath>

#include "common/DateTime.h"
#include "common/Format.h"

ShortStatPeriod ShortStatPeriodAt(int64_t now) {
  ShortStatPeriod period;
  // The begin date is the local date 31536000 seconds (365 days) before now, so across a leap day
  // it lands one calendar day later than the same date of the last year.
  period.nBeginDate = TimeToDateNumber(now - kShortStatSpanSeconds);
  period.nEndDate = TimeToDateNumber(now);
  return period;
}

void FormatShortStatRow(const ShortStatRow& row, CString cells[SHORT_COL_COUNT]) {
  cells[SHORT_COL_DATE].Format("%ld", static_cast<long>(row.nDate));
  cells[SHORT_COL_UNCOVERED] = FormatVolumeText(row.llUncoverShort);
  cells[SHORT_COL_VOLUME] = FormatVolumeText(row.llVolume);
  // NaN and infinities show as "--" instead of printf's nan or inf text.
  if (std::isfinite(row.dDaysToCover)) {
    cells[SHORT_COL_DAYS].Format("%.2f", row.dDaysToCover);
  } else {
    cells[SHORT_COL_DAYS] = "--";
  }
}

void FillShortStatTable(const std::vector<ShortStatRow>& rows, CLRRecord* table) {
  table->m_nColumns = SHORT_COL_COUNT;
  // The old rows and the selection are dropped before refilling, so the selection never points
  // past the new rows.
  table->m_arrRows.RemoveAll();
  table->m_nCurSel = -1;
  for (const ShortStatRow& day : rows) {
    CLRColumn* row = table->GetRow(table->AddRow(-1));
    // A row that is missing or has fewer than four cells stays blank, but it still takes a place
    // in the list.
    if (row && row->GetCellCount() >= SHORT_COL_COUNT) FormatShortStatRow(day, row->m_pCells);
  }
}

double ShortRatio(int64_t uncoveredShort, int64_t floatShares) {
  // Guarding against zero avoids a division by zero that would give inf or NaN.
  if (floatShares == 0) return 0;
  return static_cast<double>(uncoveredShort) / static_cast<double>(floatShares);
}

std::vector<ShortStatPoint> ShortStatChartPoints(const std::vector<ShortStatRow>& rows) {
  std::vector<ShortStatPoint> points;
  points.reserve(rows.size());
  // Walking backwards turns the reply's newest-first order into the chart's oldest-first order.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    ShortStatPoint point;
    point.nDate = row->nDate;
    point.dUncovered = static_cast<double>(row->llUncoverShort);
    point.dRatio = ShortRatio(row->llUncoverShort, row->llFloat);
    points.push_back(point);
  }
  return points;
}
