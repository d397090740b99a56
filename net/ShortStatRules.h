#pragma once
// How the short-selling analysis reads the statistics reply (1020028): the year it asks for, the four
// texts of a settlement day's row, the short ratio of a day and the chart's points. Written once here
// beside the other reply rules so that the list and the chart read a reply the same way.
#include <cstdint>
#include <vector>

#include "common/LRRecord.h"
#include "net/RequestRecords.h"
#include "platform/mfc/AfxString.h"

// The dates of a request: from the local date 365 days (31536000 s) before now to today's local date,
// each YYYYMMDD, 0 when the conversion fails.
struct ShortStatPeriod {
  int32_t nBeginDate = 0;
  int32_t nEndDate = 0;
};
constexpr int64_t kShortStatSpanSeconds = 31536000;
ShortStatPeriod ShortStatPeriodAt(int64_t now);

// Columns of the list, in list order: settlement date, uncovered short, average daily volume, days
// to cover.
enum ShortStatColumn { SHORT_COL_DATE, SHORT_COL_UNCOVERED, SHORT_COL_VOLUME, SHORT_COL_DAYS, SHORT_COL_COUNT };

// "%ld" of the date, the share counts as volume texts, "%.2f" of the days to cover ("--" when that
// is not a finite number).
void FormatShortStatRow(const ShortStatRow& row, CString cells[SHORT_COL_COUNT]);

// Empties the table and fills it with the four texts of each day, in reply order.
void FillShortStatTable(const std::vector<ShortStatRow>& rows, CLRRecord* table);

// The uncovered short over the float shares; 0 when the float is 0.
double ShortRatio(int64_t uncoveredShort, int64_t floatShares);

// One day of the chart.
struct ShortStatPoint {
  int32_t nDate = 0;        // YYYYMMDD
  double dUncovered = 0;    // shares
  double dRatio = 0;        // ShortRatio of the day
};

// The chart's points of a reply: the reply lists the newest day first, the chart the oldest.
std::vector<ShortStatPoint> ShortStatChartPoints(const std::vector<ShortStatRow>& rows);
