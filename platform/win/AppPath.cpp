/*
 * Reads the running executable's path once and derives the application folder from it, unless
 * KRV_APP_DIR overrides; either way the result always ends in '/'.
 */
#include "platform/win/AppPath.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

const std::string& GetExecutablePath() {
  static const std::string path = [] {
    char buffer[PATH_MAX + 1] = {};
    ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
  }();
  return path;
}

std::string GetAppFolder() {
  const char* overridden = std::getenv("KRV_APP_DIR");
  std::string folder;
  if (overridden && *overridden) {
    folder = overridden;
  } else {
    const std::string& exe = GetExecutablePath();
    size_t slash = exe.rfind('/');
    // An empty or slash-less path, as when readlink fails, falls back to "./".
    folder = slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
  }
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}
