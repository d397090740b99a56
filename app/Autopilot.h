#pragma once
// The unattended drive behind `scripts/run --headless`: on only when the environment variable
// KRV_AUTOPILOT names a folder (and KRV_AUTOPILOT_LOGIN gives "user:password"). It works the windows
// the way a user would: types into the login window's edits, clicks its sign-in button, waits for
// the main window's first index quote, saves login.png and main.png into the folder, then quits.
// Every step and the outcome go to autopilot.log there; the last line is "result: ok" or
// "result: failed: <why>". Without the variable none of this runs.
// With KRV_AUTOPILOT_ON_REQUEST=1 as well (the desktop walk), the person at the screen signs in, and
// once the main window has its first quote the drive runs the tour named in the file "request" of the
// folder each time one appears (it removes the file), noting it in autopilot.log; it never quits.

// Called once the UI and the log are up; starts the drive when it is asked for.
void StartAutopilot();
// Called as the program ends: writes the outcome.
void FinishAutopilot();
