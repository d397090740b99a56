#pragma once
// The headless drive's tours over the login window, before it signs in; see app/AutopilotTours.h.
#include <string>

#include "app/AutopilotTours.h"

// Adds a tour over the login window, run before the drive signs in (mainWindow is null for it).
void AddLoginWindowTour(const std::string& name, AutopilotTour tour);

