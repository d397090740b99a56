/*
 * Turns a run of K-line bars into the figures of the interval pop-up, then into one formatted,
 * coloured text per table cell. ComputeIntervalStats runs first. IntervalCellText reads only its
 * result, so cells can be asked for in any order.
 */
#include "chart/IntervalStats.h"

#include <algorithm>
#include <ctime>

#include "common/DateTime.h"
#include "common/Format.h"

namespace {

// The label is always kept. If MarketCalendarTime fails, the date part is "--". If it succeeds,
// Format rewrites the whole string, label included, e.g. a label followed by "2024-03-05".
CString DateText(const char* label, int64_t t) {
  std::tm tm;
  CString s = CString(label) + "--";
  if (MarketCalendarTime(t, tm)) s.Format("%s%04d-%02d-%02d", label, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return s;
}

DWORD ColourOf(double value) {
  // The cell starts opaque black, and GetRiseFallColor gets the value whose sign is to be shown.
  DWORD c = 0xFF000000u;
  GetRiseFallColor(c, value, 0);
  return c;
}

}  // namespace

// For example, a previous close of 10 with bars of highs 11 and 12, lows 9.5 and 10, and a last
// close of 11.5 gives change 1.5, rate 0.15 and amplitude (12 - 9.5) / 10 = 0.25.
IntervalStats ComputeIntervalStats(double previousClose, const std::vector<KLineBar>& bars) {
  IntervalStats s;
  s.previousClose = previousClose;
  s.count = static_cast<int64_t>(bars.size());
  // With no bars, only previousClose and a count of 0 are set, and every other figure stays 0.
  if (bars.empty()) return s;
  s.startTime = bars.front().time;
  s.endTime = bars.back().time;
  s.lastClose = bars.back().close;
  s.change = s.lastClose - previousClose;
  s.changeRate = s.change / previousClose;
  // These are seeded from the first bar, not from 0, so a series lying wholly above zero still
  // gets its true low.
  s.highest = bars.front().high;
  s.lowest = bars.front().low;
  for (const KLineBar& b : bars) {
    s.highest = std::max(s.highest, double(b.high));
    s.lowest = std::min(s.lowest, double(b.low));
    s.totalVolume += b.volume;
  }
  s.amplitude = (s.highest - s.lowest) / previousClose;
  return s;
}

IntervalCell IntervalCellText(const IntervalStats& s, int row, int column) {
  IntervalCell cell{CString(), 0xFF000000u};
  CString& t = cell.text;
  // Cells are numbered left to right, row by row. Row 2, column 1 gives 5, the lowest price. Row
  // 5, column 1 gives 11, which falls to the default case and stays an empty black cell.
  switch (row * 2 + column) {
    case 0: t = DateText("起始日期：", s.startTime); break;
    case 1: t = DateText("截止日期：", s.endTime); break;
    case 2: t.Format("统计个数：%llu", static_cast<unsigned long long>(s.count)); break;
    case 3: t.Format("成交量：%llu", static_cast<unsigned long long>(s.totalVolume)); break;
    case 4:
      t.Format("最高价：%.3f", s.highest);
      cell.colour = ColourOf(s.highest - s.previousClose);
      break;
    case 5:
      t.Format("最低价：%.3f", s.lowest);
      cell.colour = ColourOf(s.lowest - s.previousClose);
      break;
    case 6: t.Format("前收价：%.3f", s.previousClose); break;
    case 7:
      t.Format("收盘价：%.3f", s.lastClose);
      cell.colour = ColourOf(s.change);
      break;
    case 8:
      // Only a strictly positive value gets a "+". Zero prints bare, and a negative value carries
      // its own minus.
      t.Format(s.change > 0 ? "涨跌额：+%.3f" : "涨跌额：%.3f", s.change);
      cell.colour = ColourOf(s.change);
      break;
    case 9:
      t.Format(s.changeRate * 100 > 0 ? "涨跌幅：+%.2f%%" : "涨跌幅：%.2f%%", s.changeRate * 100);
      cell.colour = ColourOf(s.changeRate * 100);
      break;
    case 10:
      t.Format(s.amplitude * 100 > 0 ? "振幅：+%.2f%%" : "振幅：%.2f%%", s.amplitude * 100);
      cell.colour = ColourOf(s.amplitude * 100);
      break;
    default: break;
  }
  return cell;
}
