#include "platform/sys/AutoRun.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool MakeFolders(const std::string& path) {
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Written to a temporary file and renamed over the old entry, so a half-written entry is never read.
bool WriteWhole(const std::string& path, const std::string& text) {
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = (std::fflush(f) == 0) && ok;
  ok = (fsync(fileno(f)) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool HasControlCharacter(const char* text) {
  for (const char* p = text; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

}  // namespace

std::string GetAutoRunEntryPath() {
  std::string base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && *xdg == '/') {
    base = xdg;
  } else if (home && *home) {
    base = std::string(home) + "/.config";
  } else {
    return "";
  }
  return base + "/autostart/KORVANE.desktop";
}

std::string QuoteDesktopExec(const std::string& program) {
  // Inside a quoted argument '"', '`', '$' and '\' take a backslash; the value as a whole is then a
  // desktop-entry string, where every backslash is written twice. '%' starts a field code: "%%".
  std::string out = "\"";
  for (char c : program) {
    if (c == '"' || c == '`' || c == '$') {
      out += "\\\\";
      out += c;
    } else if (c == '\\') {
      out += "\\\\\\\\";
    } else if (c == '%') {
      out += "%%";
    } else {
      out += c;
    }
  }
  out += "\"";
  return out;
}

BOOL SetAutoRunValue(const char* command) {
  if (!command || HasControlCharacter(command)) return FALSE;
  std::string path = GetAutoRunEntryPath();
  if (path.empty()) return FALSE;
  if (!MakeFolders(path.substr(0, path.rfind('/')))) return FALSE;

  std::string entry = "[Desktop Entry]\nType=Application\nName=Korvane\n";
  if (*command) {
    entry += "Exec=" + QuoteDesktopExec(command) + "\n";
    entry += "X-GNOME-Autostart-enabled=true\n";
  } else {
    // Switched off, not removed: the entry stays, as an empty start-up value stays on Windows.
    entry += "Hidden=true\nX-GNOME-Autostart-enabled=false\n";
  }
  return WriteWhole(path, entry) ? TRUE : FALSE;
}
