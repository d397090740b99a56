#pragma once
// The UI thread and its loops: what the Windows message loop, MFC's modal loops and the cross-thread
// calls of the program stand on. The UI thread is the thread that called InitUi (the process's main
// thread); every window lives there.
#include <functional>

#include "platform/win/WinUser.h"

// Creates the toolkit's application object on the calling thread, once. Safe to call again. Tests and
// tools call it first; CWinApp's start-up calls it for the program.
void InitUi(int* argc = nullptr, char** argv = nullptr);
bool IsUiReady();
bool IsUiThread();

// Runs fn on the UI thread while the caller waits; on the UI thread itself fn runs at once. false when
// there is no UI thread (InitUi has not run) or the call could not be carried.
bool RunOnUiThread(const std::function<void()>& fn);
// The same, waiting at most timeoutMs; false when the UI thread did not take the call in time (it then
// never runs).
bool RunOnUiThreadFor(const std::function<void()>& fn, int timeoutMs);

// The filter every queued message passes before it reaches its window: posted messages, keyboard,
// mouse, input-method and timer messages (not sent ones, not WM_PAINT). TRUE from the filter consumes
// the message. MFC's application object installs its PreTranslateMessage chain here.
typedef BOOL (*MessageFilterProc)(MSG* msg);
MessageFilterProc SetMessageFilter(MessageFilterProc filter);

// The main loop: runs until PostQuitMessage and returns its exit code.
int RunMessageLoop();
// A modal loop for hwnd: runs until EndModalLoop(hwnd, ...) or until hwnd is destroyed (result -1) or
// PostQuitMessage (result -1, and the quit stays pending for the loops outside). Loops nest; an outer
// loop ended while an inner one runs returns after the inner one has.
int RunModalLoop(HWND hwnd);
// Ends the innermost modal loop of hwnd with the result; FALSE when hwnd runs none.
BOOL EndModalLoop(HWND hwnd, int result);
bool IsInModalLoop(HWND hwnd);

// The owner of a modal window is disabled while the window runs, so that input goes only to it. It is
// given back (enabled, made active, the keyboard back in the window inside it that had it) the moment
// the modal window leaves the screen, hidden or destroyed, just before it goes: so that no moment
// exists where the owner is shown, disabled and alone, and a click on it right after is its own.
// SetModalOwner hands over an owner that the caller has just disabled for modal.
void SetModalOwner(HWND modal, HWND owner);
// Gives the owner of modal back now, when that has not happened yet (a loop ended while the window
// is still shown); nothing when modal has none.
void GiveBackModalOwner(HWND modal);

// Delivers what is waiting (posted messages, input, timers, paints) and returns.
void PumpMessages();
// Delivers messages until done() is true or timeoutMs has passed; the result is done()'s last answer.
bool PumpMessagesUntil(const std::function<bool()>& done, int timeoutMs);

// Renders the window and its children as they would paint now into a PNG file. FALSE for a bad handle
// or an unwritable path.
BOOL CaptureWindowToPng(HWND hwnd, const char* path);
