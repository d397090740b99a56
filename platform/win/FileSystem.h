#pragma once
// Files and folders, in the Win32 names the program is written against, plus the two whole-file
// helpers that every settings or data file goes through.
#include <string>
#include <string_view>

#include "platform/win/WinTypes.h"

// Creates one folder (not its parents). FALSE when it exists already or cannot be made.
BOOL CreateDirectoryA(LPCSTR path, void* securityAttributes);
// Removes a file (not a folder). FALSE when it is missing or cannot be removed.
BOOL DeleteFileA(LPCSTR path);
// TRUE when a file or folder of that name exists.
BOOL PathFileExistsA(LPCSTR path);
// TRUE when the name is an existing folder.
BOOL PathIsDirectoryA(LPCSTR path);

#define CreateDirectory CreateDirectoryA
#define DeleteFile DeleteFileA
#define PathFileExists PathFileExistsA
#define PathIsDirectory PathIsDirectoryA

// Creates a folder and the missing folders above it, each new one private to this user; folders that
// exist are left as they are. false when one cannot be made or a file stands where a folder should.
bool CreatePrivateFolders(const std::string& path);

// Reads a whole file. false when it cannot be opened or read; `bytes` is then empty.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Replaces a file's contents so that a crash at any moment leaves either the old or the new file:
// the bytes go to a temporary file in the same folder, which is flushed to disk and renamed over the
// target. An existing file keeps its permission bits. false on any failure (the old file is intact).
bool ReplaceFileContents(const std::string& path, std::string_view bytes);
