#pragma once
// Where the program lives. Every file the program keeps is the application folder plus a name.
#include <string>

// Full path of the running executable, read once from /proc/self/exe.
const std::string& GetExecutablePath();

// The application folder with a trailing '/': the environment variable KRV_APP_DIR when it is set
// (tests give each case its own folder), otherwise the executable's folder.
std::string GetAppFolder();
