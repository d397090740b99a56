#include "common/DateTime.h"

#include <cstring>
#include <ctime>

namespace {

constexpr __time64_t kDay = 86400;
constexpr __time64_t kBeijingOffset = 8 * 3600;
constexpr __time64_t kEasternDaylightOffset = -4 * 3600;
constexpr __time64_t kEasternStandardOffset = -5 * 3600;
constexpr __time64_t kReach = 40 * kDay;  // how far a K-line run is grown rather than started anew

bool LocalFields(__time64_t t, struct tm& out) {
  time_t value = static_cast<time_t>(t);
  return localtime_r(&value, &out) != nullptr;
}

bool UtcFields(__time64_t t, struct tm& out) {
  time_t value = static_cast<time_t>(t);
  return gmtime_r(&value, &out) != nullptr;
}

// Fields read back as local time; the library decides the daylight flag.
__time64_t FromLocalFields(struct tm fields) {
  fields.tm_isdst = -1;
  return static_cast<__time64_t>(mktime(&fields));
}

__time64_t FromUtcFields(struct tm fields) { return static_cast<__time64_t>(timegm(&fields)); }

// US daylight time by calendar date only: from the second Sunday of March to the day before the
// first Sunday of November. month 1-12, weekday 0 = Sunday.
bool IsUsDaylightDate(int month, int day, int weekday) {
  if (month == 3) return day > 7 && day - weekday > 7;
  if (month > 3 && month < 11) return true;
  if (month == 11) return day <= 6 && weekday >= day;
  return false;
}

bool IsUsDaylightDate(const struct tm& fields) {
  return IsUsDaylightDate(fields.tm_mon + 1, fields.tm_mday, fields.tm_wday);
}

// The Eastern wall clock of real time t as a value whose UTC reading shows it. Daylight time is
// decided on the Beijing date of t: the order panel was made for that zone and its deadlines must
// not move with the zone of the computer it runs on.
bool EasternWallClock(__time64_t t, __time64_t& eastern) {
  struct tm beijing;
  if (!UtcFields(t + kBeijingOffset, beijing)) return false;
  eastern = t + (IsUsDaylightDate(beijing) ? kEasternDaylightOffset : kEasternStandardOffset);
  return true;
}

__time64_t FloorMod(__time64_t a, __time64_t b) { return ((a % b) + b) % b; }

int SecondsOfDay(const struct tm& fields) { return fields.tm_hour * 3600 + fields.tm_min * 60 + fields.tm_sec; }

constexpr int At(int hour, int minute) { return hour * 3600 + minute * 60; }

bool InSession(int secondsOfDay, int open, int close) { return secondsOfDay >= open && secondsOfDay <= close; }

constexpr int Minute(int hour, int minute) { return hour * 60 + minute; }

// Every market's bars are cut on the A-share day: before the open is the open, the lunch break is
// the last minute of the morning, the close and later the last minute of the afternoon. Minutes of
// the day.
int ClampToAshareSessions(int minute) {
  if (minute < Minute(9, 30)) return Minute(9, 30);
  if (minute >= Minute(11, 30) && minute < Minute(13, 0)) return Minute(11, 29);
  if (minute >= Minute(15, 0)) return Minute(14, 59);
  return minute;
}

int AlignSixtyMinutes(int minute) {
  if (minute < Minute(10, 30)) return Minute(9, 30);
  if (minute < Minute(11, 30)) return Minute(10, 30);
  if (minute < Minute(14, 0)) return Minute(13, 0);
  return Minute(14, 0);
}

// Periods 1..9 start their bars on whole minutes; any other period only clamps, keeping the seconds.
bool AlignsToWholeMinutes(int period) { return period >= 1 && period <= 9; }

// The minute of the day the bar of `period` starts at, for a time at `minute` of that day.
int AlignBarMinute(int minute, int period) {
  minute = ClampToAshareSessions(minute);
  switch (period) {
    case 2: return minute - minute % 5;
    case 3: return minute - minute % 15;
    case 4: return minute - minute % 30;
    case 5: return AlignSixtyMinutes(minute);
    case 6: return 0;
    case 7:
    case 8:
    case 9: return Minute(14, 59);
    default: return minute;
  }
}

// The bar start's wall clock: same day, time of day moved.
void AlignBarFields(struct tm& f, int period) {
  const int minute = AlignBarMinute(f.tm_hour * 60 + f.tm_min, period);
  f.tm_hour = minute / 60;
  f.tm_min = minute % 60;
  if (AlignsToWholeMinutes(period)) f.tm_sec = 0;
}

__time64_t FloorDiv(__time64_t a, __time64_t b) { return (a - FloorMod(a, b)) / b; }

// Days from 1970-01-01 to 1 January of `year` in the Gregorian calendar (negative before 1970).
__time64_t DaysBeforeYear(__time64_t year) {
  const __time64_t before = year - 1;  // the years whose leap days come first
  constexpr __time64_t kLeapDaysBefore1970 = 1969 / 4 - 1969 / 100 + 1969 / 400;
  return 365 * (year - 1970) + FloorDiv(before, 4) - FloorDiv(before, 100) + FloorDiv(before, 400) -
         kLeapDaysBefore1970;
}

}  // namespace

bool LocalCalendarTime(__time64_t t, struct tm& out) {
  // tm_year counts from 1900; years 1..9999 keep year x 10000 and every text of a date in range.
  return LocalFields(t, out) && out.tm_year >= 1 - 1900 && out.tm_year <= 9999 - 1900;
}

int TimeToDateNumber(__time64_t t) {
  if (t < 1000) return 0;
  struct tm f;
  if (!LocalCalendarTime(t, f)) return 0;
  return (f.tm_year + 1900) * 10000 + (f.tm_mon + 1) * 100 + f.tm_mday;
}

__time64_t GetUtcClockTime() {
  time_t now = time(nullptr);
  struct tm f;
  if (!localtime_r(&now, &f)) return now;
  return static_cast<__time64_t>(now) - f.tm_gmtoff;
}

__time64_t ShiftToUsEasternTime(__time64_t t) {
  if (t < kDay) return 0;
  struct tm f;
  if (!LocalFields(t, f)) return 0;
  return t + (IsUsDaylightDate(f) ? kEasternDaylightOffset : kEasternStandardOffset);
}

bool IsTradingTime(bool convert, const StockCode& code, __time64_t t) {
  const char* c = code.c_str();
  bool us = c[0] == 'U' && c[1] == 'S';
  bool hk = c[0] == 'H' && c[1] == 'K';
  if (convert) t = us ? ShiftToUsEasternTime(t) : t + kBeijingOffset;

  struct tm f;
  if (!LocalFields(t, f)) return false;
  int now = SecondsOfDay(f);
  if (us) return InSession(now, At(9, 30), At(16, 0));
  if (hk) return InSession(now, At(9, 30), At(12, 0)) || InSession(now, At(13, 0), At(16, 0));
  return InSession(now, At(9, 30), At(11, 30)) || InSession(now, At(13, 0), At(15, 0));
}

__time64_t AlignTimeToKLinePeriod(__time64_t t, int period) {
  struct tm f;
  if (!LocalFields(t, f)) return t;
  AlignBarFields(f, period);
  return FromLocalFields(f);
}

KLineTimeAligner::~KLineTimeAligner() { ReplayLastCount(); }

__time64_t KLineTimeAligner::Align(__time64_t t) {
  // Near the run, t is read as the plain shift by the run's offset once the run holds its day: no
  // library call for a day inside the run, one localtime_r for every other day the run grows by.
  if (m_haveRun && t >= m_runFirst - kReach && t <= m_runLast + kReach) {
    const __time64_t midnight = t - FloorMod(t + m_runOffset, kDay);
    if (CoverDay(midnight)) return Count(midnight, static_cast<int>(t - midnight));
  }
  struct tm f;
  if (!LocalFields(t, f)) return t;
  const __time64_t midnight = t - SecondsOfDay(f);
  if (StartRun(midnight, f.tm_gmtoff) && CoverDay(midnight)) return Count(midnight, SecondsOfDay(f));
  ReplayLastCount();
  AlignBarFields(f, m_period);
  return FromLocalFields(f);
}

__time64_t KLineTimeAligner::Count(__time64_t midnight, int secondsOfDay) {
  // The time of day moves as AlignBarFields moves it.
  const int seconds = AlignsToWholeMinutes(m_period) ? 0 : secondsOfDay % 60;
  m_lastCounted = midnight + AlignBarMinute(secondsOfDay / 60, m_period) * 60 + seconds;
  m_haveCounted = true;
  return m_lastCounted;
}

// mktime starts its search at the offset of its last answer, and for a wall time that the clock
// shows twice (the hour repeated when daylight time ends) that start decides which of the two it
// gives. Converting the last counted bar first leaves mktime where converting every bar left it.
void KLineTimeAligner::ReplayLastCount() {
  if (!m_haveCounted) return;
  m_haveCounted = false;
  struct tm f;
  if (LocalFields(m_lastCounted, f)) FromLocalFields(f);
}

// A new run starts at the day before `midnight` unless the current one, at the same offset, is
// within reach: weekends and holidays between day bars are only a few days.
bool KLineTimeAligner::StartRun(__time64_t midnight, long offset) {
  if (m_haveRun && offset == m_runOffset && FloorMod(midnight - m_runFirst, kDay) == 0 &&
      midnight >= m_runFirst - kReach && midnight <= m_runLast + kReach) {
    return true;
  }
  m_haveRun = IsPlainMidnight(midnight - kDay, offset);
  if (m_haveRun) {
    m_runFirst = m_runLast = midnight - kDay;
    m_runOffset = offset;
  }
  return m_haveRun;
}

// True when `midnight` reads as 00:00:00 local at `offset`, exactly as a plain shift by the offset
// reads (no leap second counted in): one localtime_r, its date checked by arithmetic (the start of
// its year kept, as a run's days mostly share one), as this runs for every other day a run covers.
bool KLineTimeAligner::IsPlainMidnight(__time64_t midnight, long offset) {
  struct tm local;
  if (!LocalFields(midnight, local)) return false;
  const __time64_t shifted = midnight + offset;
  if (local.tm_gmtoff != offset || shifted % kDay != 0) return false;
  if (local.tm_hour != 0 || local.tm_min != 0 || local.tm_sec != 0) return false;
  if (!m_haveYear || local.tm_year != m_year) {
    m_year = local.tm_year;
    m_yearFirstDay = DaysBeforeYear(__time64_t{local.tm_year} + 1900);
    m_haveYear = true;
  }
  return m_yearFirstDay + local.tm_yday == shifted / kDay;
}

// Grows the run until it holds the day before `midnight`'s day and the day after.
bool KLineTimeAligner::CoverDay(__time64_t midnight) {
  while (m_runFirst > midnight - kDay) {
    if (!GrowRun(m_runFirst, -1)) return false;
  }
  while (m_runLast < midnight + 2 * kDay) {
    if (!GrowRun(m_runLast, 1)) return false;
  }
  return true;
}

// Moves one end of the run two days out (`direction` -1 earlier, 1 later) when the midnight there is
// plain at the run's offset: the day between is then plain too, offset changes never coming twice
// within two days. Where it is not, one day out, as a change may fall on the second day.
bool KLineTimeAligner::GrowRun(__time64_t& end, int direction) {
  for (const __time64_t step : {2 * kDay, kDay}) {
    if (IsPlainMidnight(end + direction * step, m_runOffset)) {
      end += direction * step;
      return true;
    }
  }
  return false;
}

__time64_t ToUsEasternTime(__time64_t t) {
  if (t < kDay) return 0;
  __time64_t eastern;
  struct tm f;
  if (!EasternWallClock(t, eastern) || !UtcFields(eastern, f)) return 0;
  return FromLocalFields(f);
}

bool GetOrderExpiryText(int validity, __time64_t& secondsLeft, CString& text) {
  return GetOrderExpiryTextAt(static_cast<__time64_t>(time(nullptr)), validity, secondsLeft, text);
}

bool GetOrderExpiryTextAt(__time64_t now, int validity, __time64_t& secondsLeft, CString& text) {
  static const int kDaysByValidity[] = {0, 1, 6, 13, 29};
  if (validity < 0 || validity > 4) return true;

  // Worked out on the Eastern wall clock read as UTC, so that no local daylight change between now
  // and the deadline bends the count of seconds.
  __time64_t eastern;
  struct tm f;
  if (now < kDay || !EasternWallClock(now, eastern) || !UtcFields(eastern, f)) return true;
  f.tm_hour = 16;
  f.tm_min = 0;
  f.tm_sec = 59;
  __time64_t deadline = FromUtcFields(f);
  int days = kDaysByValidity[validity];
  if (eastern > deadline) ++days;
  deadline += days * kDay;

  struct tm d;
  if (!UtcFields(deadline, d)) return true;
  secondsLeft = deadline - eastern;
  text.Format("%04d/%02d/%02d(美东时间)收盘前", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
  return true;
}

void GetDaysBackRange(__time64_t& start, __time64_t& end, int days) {
  end = static_cast<__time64_t>(time(nullptr));
  start = end - static_cast<__time64_t>(days) * kDay;
}

CString GetWeekdayName(int weekday) {
  static const char* const kNames[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  if (weekday < 1 || weekday > 7) return CString("星期几");
  return CString(kNames[weekday - 1]);
}
