/*
 * Finds where a chart bar starts within its market's sessions. For Hong Kong and US codes, the
 * wall-clock minute of t is clamped and aligned by BarStartMinute against that market's session
 * table, then added back to the day's midnight. Other codes go to AlignTimeToKLinePeriod, and t
 * comes back unchanged when the wall clock cannot be read.
 */
#include "common/MarketBarTime.h"

#include <algorithm>
#include <ctime>

#include "common/DateTime.h"

namespace {

struct MarketSession {
  int from, to;  // minutes of the day, [from, to)
};

constexpr MarketSession kHongKongSessions[] = {{9 * 60 + 30, 12 * 60}, {13 * 60, 16 * 60}};
constexpr MarketSession kUsSessions[] = {{9 * 60 + 30, 16 * 60}};

// The minute of the day at which the bar holding `read` starts.
int BarStartMinute(const MarketSession* sessions, int count, int read, int period) {
  const MarketSession* in = &sessions[0];
  // The loop keeps the last session that `read` has reached; if none has opened yet, the minute
  // stays at the first session's open.
  int minute = std::max(read, sessions[0].from);
  for (int i = 0; i < count && read >= sessions[i].from; ++i) {
    in = &sessions[i];
    minute = std::min(read, sessions[i].to - 1);
  }
  static const int kSpan[] = {0, 1, 5, 15, 30, 60};
  // For example, Hong Kong 15-minute bars at 13:07 (787): the second session is kept, 787 - 780 =
  // 7 rounds down to 0, and the bar starts at 13:00.
  if (period >= 1 && period <= 5) return in->from + (minute - in->from) / kSpan[period] * kSpan[period];
  if (period == 6) return 0;
  if (period >= 7 && period <= 9) return sessions[count - 1].to - 1;
  return minute;
}

}  // namespace

bool HasOwnBarSessions(const StockCode& code) {
  const char* c = code.c_str();
  return (c[0] == 'H' && c[1] == 'K') || (c[0] == 'U' && c[1] == 'S');
}

__time64_t AlignTimeToMarketKLinePeriod(const StockCode& code, __time64_t t, int period) {
  if (!HasOwnBarSessions(code)) return AlignTimeToKLinePeriod(t, period);
  const bool us = code.c_str()[0] == 'U';
  struct tm f;
  if (!MarketCalendarTime(t, f)) return t;
  const __time64_t midnight = t - (f.tm_hour * 3600 + f.tm_min * 60 + f.tm_sec);
  const int read = f.tm_hour * 60 + f.tm_min;
  const int minute = us ? BarStartMinute(kUsSessions, 1, read, period) : BarStartMinute(kHongKongSessions, 2, read, period);
  return midnight + minute * 60;
}
