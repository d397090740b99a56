#pragma once
// What the platform layer reports (skin files it refuses, windows it cannot build, addresses it will
// not open) goes to one sink that the program installs at start-up. The platform knows nothing of the
// program's log: without a sink the reports are dropped.
#include <cstdarg>

enum PlatformLogLevel { PLATFORM_LOG_INFO = 2, PLATFORM_LOG_WARN = 3, PLATFORM_LOG_ERROR = 4 };

// Receives the level and the formatted text (as the caller wrote it, line end included when it has one).
typedef void (*PlatformLogSink)(int level, const char* text);

// Installs the sink (NULL removes it) and answers the one before. Any thread.
PlatformLogSink SetPlatformLogSink(PlatformLogSink sink);

// Formats the report (at most 8000 bytes) and hands it to the sink.
void PlatformLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
