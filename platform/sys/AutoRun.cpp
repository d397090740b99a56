#include "platform/sys/AutoRun.h"

#include <cstdlib>
#include <string>

#include "platform/win/FileSystem.h"

namespace {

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
  if (!CreatePrivateFolders(path.substr(0, path.rfind('/')))) return FALSE;

  std::string entry = "[Desktop Entry]\nType=Application\nName=Korvane\n";
  if (*command) {
    entry += "Exec=" + QuoteDesktopExec(command) + "\n";
    entry += "X-GNOME-Autostart-enabled=true\n";
  } else {
    // Switched off, not removed: the entry stays, as an empty start-up value stays on Windows.
    entry += "Hidden=true\nX-GNOME-Autostart-enabled=false\n";
  }
  // A crash while writing leaves the old entry or the new one, never half of one.
  return ReplaceFileContents(path, entry) ? TRUE : FALSE;
}
