#pragma once
// Dates, market hours and K-line bar times.
//
// Time values are seconds since 1970-01-01 UTC. The protocol reads them in one fixed frame, the
// calendar at UTC+8 (the quote server's zone), on every computer: a value's "reading" below is its
// calendar fields at UTC+8, whatever zone this computer is set to, so that a terminal abroad shows
// the same times as one in China. A market's wall clock is handled by shifting a value so that its
// reading shows that clock: a "shifted frame". Each function says which frame it takes and gives.
// The computer's own zone is only for what belongs to the computer (log stamps, file names, the
// status bar's clock).
#include <ctime>

#include "common/StockCode.h"
#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

// Seconds east of UTC of the protocol's frame.
constexpr __time64_t kProtocolZoneOffset = 8 * 3600;

// Calendar fields of t read at UTC+8 (tm_wday, tm_yday filled, tm_isdst 0), true when its year lies
// in 1..9999: the dates that can be numbered and shown. A reply's time far outside that range is no
// date at all. Plain arithmetic: no zone file, no lock.
bool MarketCalendarTime(__time64_t t, struct tm& out);
// The proleptic Gregorian date (month 1..12, day 1..31) of a day counted from 1970-01-01.
void CivilFromDays(__time64_t days, __time64_t& year, int& month, int& day);

// The time value whose reading at UTC+8 shows these fields (out-of-range fields carry over, as timegm
// carries them); false when the year leaves 1..9999.
bool MarketTimeOfFields(const struct tm& fields, __time64_t& out);

// Start of the day (its 00:00:00 reading at UTC+8) that holds t; t itself when t is no date
// (MarketCalendarTime).
__time64_t MarketDayStart(__time64_t t);

// Date read at UTC+8 as YYYYMMDD (20230917); 0 below 1000 (negative included) or when the year leaves
// 1..9999 (MarketCalendarTime).
int TimeToDateNumber(__time64_t t);

// Now in the UTC-clock frame: its reading shows the current UTC wall clock.
__time64_t GetUtcClockTime();

// From the UTC-clock frame to a value whose reading is US Eastern wall-clock time (UTC-4 in daylight
// time, UTC-5 otherwise, decided on the input's date as read); 0 below 86400.
__time64_t ShiftToUsEasternTime(__time64_t t);

// True when the market of `code` ("US", "HK", anything else A shares) is in session at t, bounds
// inclusive. convert = true: t is in the UTC-clock frame (GetUtcClockTime); false: t already reads
// as the market's wall clock (a pushed quote's stamp). Weekdays and holidays play no part.
bool IsTradingTime(bool convert, const StockCode& code, __time64_t t);

// Start of the bar of `period` (KlinePeriod 1..9) that holds t, t reading as the market wall clock.
// Times outside the A-share sessions are first clamped into them; any other period only clamps. A
// time that is no date (MarketCalendarTime) comes back as it is.
__time64_t AlignTimeToKLinePeriod(__time64_t t, int period);

// AlignTimeToKLinePeriod for the bars of one reply, one after another. The fixed frame makes every
// bar plain arithmetic, so this only keeps the period.
class KLineTimeAligner {
 public:
  explicit KLineTimeAligner(int period) : m_period(period) {}
  KLineTimeAligner(const KLineTimeAligner&) = delete;
  KLineTimeAligner& operator=(const KLineTimeAligner&) = delete;

  __time64_t Align(__time64_t t) const { return AlignTimeToKLinePeriod(t, m_period); }

 private:
  int m_period;
};

// Real time to a value whose reading is US Eastern wall-clock time; 0 below 86400. Daylight time is
// decided on the Beijing calendar date of t.
__time64_t ToUsEasternTime(__time64_t t);

// Order term of the US order panel for validity 0..4 (today, 1, 6, 13, 29 more days): seconds left
// until 16:00:59 Eastern of the last day, and the text "YYYY/MM/DD(美东时间)收盘前". Any other
// validity leaves both outputs untouched. Always true.
bool GetOrderExpiryText(int validity, __time64_t& secondsLeft, CString& text);
// The same at a given real time (the panel passes now).
bool GetOrderExpiryTextAt(__time64_t now, int validity, __time64_t& secondsLeft, CString& text);

// end = now, start = now - days x 86400.
void GetDaysBackRange(__time64_t& start, __time64_t& end, int days);

// 1 = Sunday .. 7 = Saturday: "星期日" .. "星期六"; any other value "星期几".
CString GetWeekdayName(int weekday);
