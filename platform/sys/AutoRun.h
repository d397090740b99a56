#pragma once
// Start with the desktop session: the program's autostart entry,
// $XDG_CONFIG_HOME/autostart/KORVANE.desktop ($HOME/.config when XDG_CONFIG_HOME is unset).
#include <string>

#include "platform/win/WinTypes.h"

// Sets the start-up entry to run `command` (the program's path, started with no arguments); ""
// leaves the entry in place but switched off. FALSE for a null command, a command with control
// characters, or when the entry cannot be written.
BOOL SetAutoRunValue(const char* command);

// Where the entry lives; "" when neither XDG_CONFIG_HOME nor HOME is set.
std::string GetAutoRunEntryPath();

// The Exec value for one program path: quoted and escaped per the desktop-entry rules, so that
// blanks, quotes, '$', '`', '\' and '%' in the path reach the program unchanged.
std::string QuoteDesktopExec(const std::string& program);
