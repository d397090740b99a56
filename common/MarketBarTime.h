#pragma once
// Bar times of a chart by the market of its code. A-share codes keep AlignTimeToKLinePeriod
// (screening, the watch task and the formula engine use that rule for every code). A chart of a
// Hong Kong or US code cuts its bars within that market's own sessions, the hours IsTradingTime
// gives (Hong Kong 9:30-12:00 and 13:00-16:00, US 9:30-16:00), so that distinct bars of the server
// stay distinct at every period.
#include "common/StockCode.h"
#include "platform/win/WinTypes.h"

// True for the codes whose bars keep to their own market's sessions ("HK", "US").
bool HasOwnBarSessions(const StockCode& code);

// Start of the bar of `period` (KlinePeriod 1..9) that holds t, t reading as the market wall clock.
// For Hong Kong and US codes times outside the sessions are first clamped into them (before the open
// to the open, from a session's end until the next session to its last minute, the close and later
// to the day's last minute); minute periods cut each session into spans from its open, a day bar
// starts at midnight, week, month and year bars sit on the day's last minute; any other period only
// clamps. Any other code: AlignTimeToKLinePeriod.
__time64_t AlignTimeToMarketKLinePeriod(const StockCode& code, __time64_t t, int period);
