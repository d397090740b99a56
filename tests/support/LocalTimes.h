#pragma once
// Times by calendar fields, for tests that build bar and quote times.
#include <ctime>

#include "platform/win/WinTypes.h"

inline struct tm Fields(int y, int mo, int d, int h, int mi, int s) {
  struct tm f = {};
  f.tm_year = y - 1900;
  f.tm_mon = mo - 1;
  f.tm_mday = d;
  f.tm_hour = h;
  f.tm_min = mi;
  f.tm_sec = s;
  return f;
}

// A local wall time through mktime, the library choosing the daylight flag.
inline __time64_t Local(int y, int mo, int d, int h, int mi, int s) {
  struct tm f = Fields(y, mo, d, h, mi, s);
  f.tm_isdst = -1;
  return mktime(&f);
}

inline __time64_t Utc(int y, int mo, int d, int h, int mi, int s) {
  struct tm f = Fields(y, mo, d, h, mi, s);
  return timegm(&f);
}
