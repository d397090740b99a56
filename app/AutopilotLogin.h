#pragma once
// The headless drive's steps over the login window and typing into a window's edits: see
// app/AutopilotTours.h for the tours themselves.
#include <string>

#include "app/AutopilotTours.h"

// Adds a tour over the login window, run before the drive signs in (mainWindow is null for it).
void AddLoginWindowTour(const std::string& name, AutopilotTour tour, int timeoutMs = 60000);

// Types ASCII or GBK text into an edit as the user does (a click, then key presses through the
// toolkit's input); true when the edit then holds the text.
bool AutopilotType(CPaintManagerUI* pm, CControlUI* edit, const std::string& text);
