#pragma once
// Times by calendar fields, for tests that build bar and quote times.
#include <ctime>
#include <string>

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

// A wall time as the protocol's fixed frame reads it (the calendar at UTC+8), whatever this
// computer's zone: the times the server stamps and the terminal shows.
inline __time64_t Market(int y, int mo, int d, int h, int mi, int s) { return Utc(y, mo, d, h, mi, s) - 8 * 3600; }

// The reading of t at UTC+8 as text, worked out apart from the product's helpers (gmtime of t + 8 h).
inline std::string MarketText(__time64_t t, const char* format = "%Y-%m-%d %H:%M:%S") {
  const time_t shifted = static_cast<time_t>(t + 8 * 3600);
  struct tm f = {};
  char text[64] = {};
  if (!gmtime_r(&shifted, &f) || strftime(text, sizeof(text), format, &f) == 0) return "?";
  return text;
}
