#pragma once
// Start with the desktop session: the program's autostart entry.
#include "platform/win/WinTypes.h"

// Sets the start-up entry to run `command`; "" switches it off. FALSE for a null command or when the
// entry cannot be written.
BOOL SetAutoRunValue(const char* command);
