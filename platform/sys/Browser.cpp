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
  char program[] = "xdg-open";
  char* argv[] = {program, const_cast<char*>(url), nullptr};
  pid_t child = 0;
  int rc = posix_spawnp(&child, program, nullptr, nullptr, argv, environ);
  if (rc != 0) {
    PlatformLog(PLATFORM_LOG_ERROR, "打开网页失败:%s(%s)\n", url, strerror(rc));
    return;
  }
  // xdg-open returns once the browser has the page; reap it off the UI thread.
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
}
