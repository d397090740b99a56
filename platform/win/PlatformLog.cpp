/*
 * Formats reports and hands them to the sink set through SetPlatformLogSink, which is held in an
 * atomic so that any thread may swap it.
 */
#include "platform/win/PlatformLog.h"

#include <atomic>
#include <cstdio>

namespace {

constexpr size_t kMessageLimit = 8000;

std::atomic<PlatformLogSink> g_sink{nullptr};

}  // namespace

PlatformLogSink SetPlatformLogSink(PlatformLogSink sink) { return g_sink.exchange(sink); }

void PlatformLog(int level, const char* format, ...) {
  PlatformLogSink sink = g_sink.load();
  // Without a sink, nothing is formatted.
  if (!sink || !format) return;
  char text[kMessageLimit + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  sink(level, text);
}
