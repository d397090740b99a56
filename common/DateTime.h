#pragma once
// Dates, market hours and K-line bar times.
//
// Time values are seconds since 1970-01-01 UTC. A market's wall clock is handled by shifting a value
// so that its local reading (localtime on this computer) shows that clock: a "shifted frame". Each
// function says which frame it takes and gives.
#include <ctime>

#include "common/StockCode.h"
#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

// Local date and time fields of t, true when localtime converts it and its year lies in 1..9999: the
// dates that can be numbered and shown. A reply's time far outside that range is no date at all.
bool LocalCalendarTime(__time64_t t, struct tm& out);

// Local date as YYYYMMDD (20230917); 0 below 1000 (negative included) or when the conversion fails or
// leaves the years 1..9999 (LocalCalendarTime).
int TimeToDateNumber(__time64_t t);

// Now in the UTC-clock frame: its local reading shows the current UTC wall clock.
__time64_t GetUtcClockTime();

// From the UTC-clock frame to a value whose local reading is US Eastern wall-clock time (UTC-4 in
// daylight time, UTC-5 otherwise, decided on the input's local date); 0 below 86400.
__time64_t ShiftToUsEasternTime(__time64_t t);

// True when the market of `code` ("US", "HK", anything else A shares) is in session at t, bounds
// inclusive. convert = true: t is in the UTC-clock frame (GetUtcClockTime); false: t already reads
// as the market's wall clock (a pushed quote's stamp). Weekdays and holidays play no part.
bool IsTradingTime(bool convert, const StockCode& code, __time64_t t);

// Start of the bar of `period` (KlinePeriod 1..9) that holds t, t reading as the market wall clock.
// Times outside the A-share sessions are first clamped into them; any other period only clamps.
__time64_t AlignTimeToKLinePeriod(__time64_t t, int period);

// AlignTimeToKLinePeriod for the bars of one reply, one after another, with the same results. mktime
// re-reads the zone file on every call when TZ is unset, which made it most of a reply's cost. Here a
// bar whose day lies in a run of plain days (consecutive local midnights, each 86,400 s after the one
// before and read at one and the same UTC offset, one day on either side of the bar's day included)
// is read as the plain shift by that offset and its start counted from its local midnight; the run
// grows two days at a time, one localtime_r for every other day. Any other day (a daylight change
// near it, leap seconds, a failed reading) goes through localtime_r and mktime as before. Offset
// changes are taken never to come twice within two days, nor to move the clock by more than a day,
// which every zone's history bears out (the closest two changes of the zone database are four days
// apart). mktime's remembered offset (it picks between the two readings of a repeated hour) is left
// where converting every bar through it would have left it.
class KLineTimeAligner {
 public:
  explicit KLineTimeAligner(int period) : m_period(period) {}
  ~KLineTimeAligner();
  KLineTimeAligner(const KLineTimeAligner&) = delete;
  KLineTimeAligner& operator=(const KLineTimeAligner&) = delete;

  __time64_t Align(__time64_t t);

 private:
  bool StartRun(__time64_t midnight, long offset);
  bool IsPlainMidnight(__time64_t midnight, long offset);
  bool CoverDay(__time64_t midnight);
  bool GrowRun(__time64_t& end, int direction);
  __time64_t Count(__time64_t midnight, int secondsOfDay);
  void ReplayLastCount();

  int m_period;
  bool m_haveRun = false;
  __time64_t m_runFirst = 0;  // first and last local midnight of the run of plain days
  __time64_t m_runLast = 0;
  long m_runOffset = 0;
  bool m_haveCounted = false;  // a bar was counted here since mktime last ran
  __time64_t m_lastCounted = 0;
  bool m_haveYear = false;  // the local year last read, and its 1 January counted in days since 1970
  int m_year = 0;
  __time64_t m_yearFirstDay = 0;
};

// Real time to a value whose local reading is US Eastern wall-clock time; 0 below 86400. Daylight
// time is decided on the Beijing calendar date of t, so every computer shows the same Eastern clock
// as one set to UTC+8.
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
