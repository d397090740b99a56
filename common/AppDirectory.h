#pragma once
// The program's folder, its own path and the version compiled into it.
#include "platform/mfc/AfxString.h"

// The application folder with a trailing '/' (KRV_APP_DIR when set): every file the program keeps
// is this folder plus a name.
CString GetAppDirectory();

// Full path of the running executable, worked out once for the process.
CString GetModulePath();
