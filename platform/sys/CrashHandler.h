#pragma once
// Crash dumps. A fault that ends the process (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, or
// std::terminate) leaves a text dump in Dmps/ of the application folder: the signal, the fault
// address, the registers, the backtrace and the module that held the failing instruction. The log
// gets "dump path:...", "dump start", "dump success" (or the failures) and the fault line.
//
// Run InstallCrashHandler from a static initialiser of the program, so that it covers the whole
// run. The folders, the clock's zone offset and the alternate signal stack are prepared there; the
// handler itself only makes system calls that are safe in a signal handler.
#include <csignal>

// The handler's lines go into Logs/ only while the program's log writes to its file; the program's
// log says so here when it starts (off until then).
void SetCrashLogEnabled(bool enabled);

// Creates the Dmps folder (result ignored) and installs the handler for the five signals and
// std::terminate. Safe to call again (tests point KRV_APP_DIR at a fresh folder first).
void InstallCrashHandler();

// The handler: writes the dump and the log lines, then lets the signal end the process as it would
// have without a handler. `context` is the ucontext_t of the fault, or null (std::terminate).
void CrashDumpFilter(int signal, siginfo_t* info, void* context);
