#pragma once
// The Win32 private-profile functions over INI files, with the Windows behaviour the program relies on:
// - sections in [brackets], one "key=value" per line; blanks around names and values are ignored;
//   lines starting with ';' are comments; a value in matching double or single quotes loses them;
// - section and key names match without regard to letter case;
// - a missing, unreadable or binary file reads as empty: every lookup gives its default.
// A write rewrites the file through a temporary file and a rename, so a crash never loses the settings.
#include "platform/win/WinTypes.h"

// Copies the value of [section] key into `returned` (at most size - 1 bytes and a NUL) and returns the
// number of bytes copied without the NUL; a value that does not fit is cut and size - 1 is returned.
// A missing key gives `defaultText` (null = "", trailing blanks dropped).
// With a null key: the section's key names, with a null section: the section names, each ended by a
// NUL and the list by a second NUL; a list that does not fit is cut and size - 2 is returned.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR returned, DWORD size,
                               LPCSTR fileName);

// The leading decimal number of the value ("12abc" is 12, "-3" is -3 as an unsigned value, "abc" is 0);
// a missing key or an empty value gives `defaultValue`.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);

// Sets [section] key = text, creating the file, the section and the key as needed and keeping every
// other line as it was. A null text removes the key, a null key removes the section. FALSE when the
// file cannot be written, or when a name or value holds a line break, a key holds '=' or starts with
// ';' or '[', or a section holds ']': such a write would change the file's structure.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR fileName);

#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define WritePrivateProfileString WritePrivateProfileStringA
