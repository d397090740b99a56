#pragma once
// The program's daily log: Logs/YYYY-MM-DD.log in the application folder.
// Nothing is written before InitLog; LOG_DEBUG lines never reach the file.

#define LOG_DEBUG 1
#define LOG_INFO 2
#define LOG_WARN 3
#define LOG_ERROR 4

extern unsigned char g_bLogDisabled;
extern unsigned char g_bLogToConsole;
extern unsigned char g_bLogToDebugger;
extern unsigned char g_bLogToFile;

// Switches logging on (file only) and creates the Logs folder.
void InitLog();

// Appends one line: date, time, the level's tag and the printf-formatted message (cut at 8000 bytes).
// Adds no line end; callers end their formats with "\n".
void WriteLog(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
