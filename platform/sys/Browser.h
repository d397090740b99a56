#pragma once
// Opening a web page in the desktop's browser, and starting a program as the desktop's shell does.

// "" does nothing. An http or https address is handed to xdg-open as a single argument (no shell
// in between); any other address is refused and logged.
void OpenUrlInBrowser(const char* url);

// True for an address that may be opened: it starts with "http://" or "https://" (any case) and
// holds no control character.
bool IsBrowsableUrl(const char* url);

// Starts the program at that path as a new process with no arguments and this environment
// (the shell's "open" of an executable); false when it could not be started (logged).
bool StartProgram(const char* path);
