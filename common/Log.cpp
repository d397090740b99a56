/*
 * Writes time-stamped, level-tagged lines to stdout, stderr and a daily file under the application
 * folder's Logs directory, as chosen by four global flags. Logging stays off until InitLog, which
 * enables file output only, creates the folder and routes platform reports and crash logging here.
 * Each WriteLog builds its line in a stack buffer, and file appends are serialised under one
 * mutex.
 */
#include "common/Log.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/sys/CrashHandler.h"
#include "platform/win/AppPath.h"
#include "platform/win/PlatformLog.h"

// With these defaults every WriteLog returns at once until InitLog runs.
unsigned char g_bLogDisabled = 1;
unsigned char g_bLogToConsole = 0;
unsigned char g_bLogToDebugger = 1;
unsigned char g_bLogToFile = 0;

namespace {

constexpr size_t kLineBuffer = 8192;
// The message limit plus the 19-character date and 9-character tag stays inside the 8192-byte
// line.
constexpr size_t kMessageLimit = 8000;

// Appends from several threads are serialised so that lines never interleave within a line.
std::mutex& AppendMutex() {
  static std::mutex m;
  return m;
}

const char* LevelTag(int level) {
  switch (level) {
    case LOG_DEBUG: return " [DEBUG] ";
    case LOG_INFO: return " [INFO]  ";
    case LOG_WARN: return " [WARN]  ";
    case LOG_ERROR: return " [ERROR] ";
    default: return "";
  }
}

std::string LogFolder() { return GetAppFolder() + "Logs/"; }

// The platform layer's reports become lines of this log, at the same levels.
static_assert(PLATFORM_LOG_INFO == LOG_INFO && PLATFORM_LOG_WARN == LOG_WARN && PLATFORM_LOG_ERROR == LOG_ERROR);
void WritePlatformReport(int level, const char* text) { WriteLog(level, "%s", text); }

}  // namespace

void InitLog() {
  g_bLogDisabled = 0;
  g_bLogToConsole = 0;
  g_bLogToDebugger = 0;
  g_bLogToFile = 1;
  // A failed mkdir, for example on an existing folder, is ignored; appends then fail quietly if
  // the folder is absent.
  mkdir(LogFolder().c_str(), 0755);
  SetPlatformLogSink(&WritePlatformReport);
  SetCrashLogEnabled(true);
}

void WriteLog(int level, const char* format, ...) {
  if (g_bLogDisabled) return;
  char line[kLineBuffer];
  std::memset(line, 0, sizeof(line));

  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  int used = std::snprintf(line, sizeof(line), "%04d-%02d-%02d %02d:%02d:%02d%s", local.tm_year + 1900,
                           local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                           LevelTag(level));
  if (format) {
    va_list args;
    va_start(args, format);
    // Longer messages are truncated here, and vsnprintf still ends the line with a NUL.
    std::vsnprintf(line + used, kMessageLimit + 1, format, args);
    va_end(args);
  }

  if (g_bLogToConsole) std::fputs(line, stdout);
  if (g_bLogToDebugger) std::fputs(line, stderr);
  // Level 0 and debug lines reach only the console and the debugger.
  if (!g_bLogToFile || level == 0 || level == LOG_DEBUG) return;

  char name[32];
  // The name comes from each line's local date, so lines written after midnight go to the next
  // day's file; the file is opened and closed for every line.
  std::snprintf(name, sizeof(name), "%04d-%02d-%02d.log", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  std::string path = LogFolder() + name;
  std::lock_guard<std::mutex> hold(AppendMutex());
  if (FILE* f = std::fopen(path.c_str(), "a")) {
    std::fwrite(line, 1, std::strlen(line), f);
    std::fclose(f);
  }
}
