/*
 * Fills a Win32 SYSTEMTIME with the current local time, read from the system clock and broken down
 * by localtime_r. A null pointer is ignored.
 */
#include <chrono>
#include <ctime>

#include "platform/win/CommCtrl.h"

void GetLocalTime(LPSYSTEMTIME st) {
  if (!st) return;
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The milliseconds are the remainder of the count since the epoch, e.g. 5123 ms gives 123.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  st->wYear = static_cast<WORD>(local.tm_year + 1900);
  st->wMonth = static_cast<WORD>(local.tm_mon + 1);
  st->wDayOfWeek = static_cast<WORD>(local.tm_wday);
  st->wDay = static_cast<WORD>(local.tm_mday);
  st->wHour = static_cast<WORD>(local.tm_hour);
  st->wMinute = static_cast<WORD>(local.tm_min);
  st->wSecond = static_cast<WORD>(local.tm_sec);
  st->wMilliseconds = static_cast<WORD>(ms);
}
