#include "platform/sys/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <strings.h>
#include <thread>

#include "platform/win/PlatformLog.h"

extern char** environ;

namespace {

// The refused text goes into the log as one line: control characters would let it forge others.
std::string LoggableText(const char* text) {
  std::string out(text, strnlen(text, 512));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

// Starts program (looked up on PATH when it has no '/') with at most one argument, as an argument
// vector: no shell sees either. The child is reaped off the UI thread.
bool SpawnDetached(const char* program, const char* argument) {
  char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
  pid_t child = 0;
  int rc = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
  if (rc != 0) {
    PlatformLog(PLATFORM_LOG_ERROR, "%s: %s\n", LoggableText(program).c_str(), strerror(rc));
    return false;
  }
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}

}  // namespace

bool IsBrowsableUrl(const char* url) {
  if (!url) return false;
  if (strncasecmp(url, "http://", 7) != 0 && strncasecmp(url, "https://", 8) != 0) return false;
  for (const char* p = url; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

void OpenUrlInBrowser(const char* url) {
  if (!url || !*url) return;
  if (!IsBrowsableUrl(url)) {
    // Links come from the server's replies and from config.ini: only web pages are opened, never a
    // local file or another handler.
    PlatformLog(PLATFORM_LOG_WARN, "拒绝打开非网页地址:%s\n", LoggableText(url).c_str());
    return;
  }
  // xdg-open returns once the browser has the page.
  if (!SpawnDetached("xdg-open", url)) PlatformLog(PLATFORM_LOG_ERROR, "打开网页失败:%s\n", url);
}

bool StartProgram(const char* path) {
  if (!path || !*path) return false;
  if (SpawnDetached(path, nullptr)) return true;
  PlatformLog(PLATFORM_LOG_ERROR, "启动程序失败:%s\n", LoggableText(path).c_str());
  return false;
}
