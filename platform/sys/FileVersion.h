#pragma once
// The program's file version. The build writes it into the executable as a tagged text; any file can
// be asked for it, and one without the tag has no version.
#include "platform/mfc/AfxString.h"

// True when the file carries a version: out[0..3] = major, minor, build, revision.
bool GetFileVersion(const char* path, int out[4]);

// "major.minor.build.revision", "0.0.0.0" for a file that carries none or cannot be read.
CString GetFileVersionString(const char* path);
