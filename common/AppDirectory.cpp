/*
 * Hands the platform's folder and executable path back as CString.
 */
#include "common/AppDirectory.h"

#include "platform/win/AppPath.h"

CString GetAppDirectory() { return CString(GetAppFolder()); }

CString GetModulePath() { return CString(GetExecutablePath()); }
