#include "common/DateTime.h"

#include <ctime>

namespace {

constexpr __time64_t kDay = 86400;
constexpr __time64_t kEasternDaylightOffset = -4 * 3600;
constexpr __time64_t kEasternStandardOffset = -5 * 3600;

__time64_t FloorMod(__time64_t a, __time64_t b) { return ((a % b) + b) % b; }

__time64_t FloorDiv(__time64_t a, __time64_t b) { return (a - FloorMod(a, b)) / b; }

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar (month 1-12), counted in 400-year
// eras of 146,097 days with the year starting in March, so that the leap day ends it.
__time64_t DaysFromCivil(__time64_t year, int month, int day) {
  year -= month <= 2;
  const __time64_t era = FloorDiv(year, 400);
  const __time64_t yearOfEra = year - era * 400;
  const __time64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const __time64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The values whose reading at UTC+8 lies in the years 1..9999.
const __time64_t kFirstDated = DaysFromCivil(1, 1, 1) * kDay - kProtocolZoneOffset;
const __time64_t kLastDated = DaysFromCivil(10000, 1, 1) * kDay - kProtocolZoneOffset - 1;

bool IsDated(__time64_t t) { return t >= kFirstDated && t <= kLastDated; }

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
// decided on the Beijing date of t, the date the protocol's frame reads.
bool EasternWallClock(__time64_t t, __time64_t& eastern) {
  struct tm beijing;
  if (!MarketCalendarTime(t, beijing)) return false;
  eastern = t + (IsUsDaylightDate(beijing) ? kEasternDaylightOffset : kEasternStandardOffset);
  return true;
}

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

}  // namespace

void CivilFromDays(__time64_t days, __time64_t& year, int& month, int& day) {
  days += 719468;
  const __time64_t era = FloorDiv(days, 146097);
  const __time64_t dayOfEra = days - era * 146097;
  const __time64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const __time64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const __time64_t shiftedMonth = (5 * dayOfYear + 2) / 153;  // 0 = March
  day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  year = yearOfEra + era * 400 + (month <= 2);
}

bool MarketCalendarTime(__time64_t t, struct tm& out) {
  if (!IsDated(t)) return false;
  const __time64_t shifted = t + kProtocolZoneOffset;
  const __time64_t days = FloorDiv(shifted, kDay);
  const int seconds = static_cast<int>(shifted - days * kDay);
  __time64_t year = 0;
  int month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  out = {};
  out.tm_year = static_cast<int>(year - 1900);
  out.tm_mon = month - 1;
  out.tm_mday = day;
  out.tm_hour = seconds / 3600;
  out.tm_min = seconds / 60 % 60;
  out.tm_sec = seconds % 60;
  out.tm_wday = static_cast<int>(FloorMod(days + 4, 7));  // 1970-01-01 was a Thursday
  out.tm_yday = static_cast<int>(days - DaysFromCivil(year, 1, 1));
  out.tm_isdst = 0;
  out.tm_gmtoff = kProtocolZoneOffset;
  out.tm_zone = "UTC+8";
  return true;
}

bool MarketTimeOfFields(const struct tm& fields, __time64_t& out) {
  // Months beyond 0..11 carry into the year, days, hours, minutes and seconds into the count.
  const __time64_t months = __time64_t{fields.tm_year} * 12 + fields.tm_mon;
  const __time64_t year = FloorDiv(months, 12) + 1900;
  if (year < 1 || year > 9999) return false;
  const __time64_t days = DaysFromCivil(year, static_cast<int>(FloorMod(months, 12)) + 1, 1) + fields.tm_mday - 1;
  const __time64_t t = days * kDay + __time64_t{fields.tm_hour} * 3600 + __time64_t{fields.tm_min} * 60 +
                       fields.tm_sec - kProtocolZoneOffset;
  if (!IsDated(t)) return false;
  out = t;
  return true;
}

__time64_t MarketDayStart(__time64_t t) {
  if (!IsDated(t)) return t;
  return t - FloorMod(t + kProtocolZoneOffset, kDay);
}

int TimeToDateNumber(__time64_t t) {
  if (t < 1000) return 0;
  struct tm f;
  if (!MarketCalendarTime(t, f)) return 0;
  return (f.tm_year + 1900) * 10000 + (f.tm_mon + 1) * 100 + f.tm_mday;
}

__time64_t GetUtcClockTime() { return static_cast<__time64_t>(time(nullptr)) - kProtocolZoneOffset; }

__time64_t ShiftToUsEasternTime(__time64_t t) {
  if (t < kDay) return 0;
  struct tm f;
  if (!MarketCalendarTime(t, f)) return 0;
  return t + (IsUsDaylightDate(f) ? kEasternDaylightOffset : kEasternStandardOffset);
}

bool IsTradingTime(bool convert, const StockCode& code, __time64_t t) {
  const char* c = code.c_str();
  bool us = c[0] == 'U' && c[1] == 'S';
  bool hk = c[0] == 'H' && c[1] == 'K';
  if (convert) {
    if (!IsDated(t)) return false;
    t = us ? ShiftToUsEasternTime(t) : t + kProtocolZoneOffset;
  }

  struct tm f;
  if (!MarketCalendarTime(t, f)) return false;
  int now = SecondsOfDay(f);
  if (us) return InSession(now, At(9, 30), At(16, 0));
  if (hk) return InSession(now, At(9, 30), At(12, 0)) || InSession(now, At(13, 0), At(16, 0));
  return InSession(now, At(9, 30), At(11, 30)) || InSession(now, At(13, 0), At(15, 0));
}

__time64_t AlignTimeToKLinePeriod(__time64_t t, int period) {
  if (!IsDated(t)) return t;
  const __time64_t midnight = MarketDayStart(t);
  const int secondsOfDay = static_cast<int>(t - midnight);
  const int seconds = AlignsToWholeMinutes(period) ? 0 : secondsOfDay % 60;
  return midnight + AlignBarMinute(secondsOfDay / 60, period) * 60 + seconds;
}

__time64_t ToUsEasternTime(__time64_t t) {
  if (t < kDay) return 0;
  __time64_t eastern;
  if (!EasternWallClock(t, eastern)) return 0;
  return eastern - kProtocolZoneOffset;
}

bool GetOrderExpiryText(int validity, __time64_t& secondsLeft, CString& text) {
  return GetOrderExpiryTextAt(static_cast<__time64_t>(time(nullptr)), validity, secondsLeft, text);
}

bool GetOrderExpiryTextAt(__time64_t now, int validity, __time64_t& secondsLeft, CString& text) {
  static const int kDaysByValidity[] = {0, 1, 6, 13, 29};
  if (validity < 0 || validity > 4) return true;

  // Worked out on the Eastern wall clock as the frame reads it, where no daylight change of any zone
  // between now and the deadline bends the count of seconds.
  const __time64_t eastern = ToUsEasternTime(now);
  struct tm f;
  if (eastern == 0 || !MarketCalendarTime(eastern, f)) return true;
  f.tm_hour = 16;
  f.tm_min = 0;
  f.tm_sec = 59;
  __time64_t deadline;
  if (!MarketTimeOfFields(f, deadline)) return true;
  int days = kDaysByValidity[validity];
  if (eastern > deadline) ++days;
  deadline += days * kDay;

  struct tm d;
  if (!MarketCalendarTime(deadline, d)) return true;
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
