/*
 * Turns line-based dialog template text into DialogTemplate values and caches them by id.
 * FindDialogTemplate looks in the cache under g_mutex first. Otherwise it fetches the "DIALOG"
 * resource, parses it with ParseDialogTemplate and stores the result for later lookups.
 * RegisterDialogTemplate can also put a template in directly. DialogUnitsToPixels turns the
 * template's dialog units into the pixel rectangle CDialog creates.
 */
#include "platform/mfc/DialogTemplate.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "platform/win/Encoding.h"
#include "platform/win/Resources.h"

namespace {

std::mutex g_mutex;
// A function-local static, created on first use. Every access goes through g_mutex.
std::map<UINT, DialogTemplate>& Registered() {
  static std::map<UINT, DialogTemplate> templates;
  return templates;
}

struct StyleName {
  const char* name;
  DWORD value;
};

const StyleName kStyles[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP},           {"WS_CHILD", WS_CHILD},
    {"WS_MINIMIZE", WS_MINIMIZE},     {"WS_VISIBLE", WS_VISIBLE},       {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_MAXIMIZE", WS_MAXIMIZE},
    {"WS_CAPTION", WS_CAPTION},       {"WS_BORDER", WS_BORDER},         {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_VSCROLL", WS_VSCROLL},       {"WS_HSCROLL", WS_HSCROLL},       {"WS_SYSMENU", WS_SYSMENU},
    {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"WS_GROUP", WS_GROUP},           {"WS_TABSTOP", WS_TABSTOP},       {"DS_SETFONT", DS_SETFONT},
    {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_FIXEDSYS", DS_FIXEDSYS},     {"DS_CENTER", DS_CENTER},
    {"DS_SHELLFONT", DS_SHELLFONT},   {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW}, {"WS_EX_TOPMOST", WS_EX_TOPMOST},
    {"WS_EX_APPWINDOW", WS_EX_APPWINDOW}, {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME},
    {"WS_EX_WINDOWEDGE", WS_EX_WINDOWEDGE}, {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
};

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  size_t e = s.find_last_not_of(" \t\r");
  // A line of only blanks trims to the empty string.
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// "A | B | 0x10" -> the flags; false for an unknown name.
bool ParseFlags(const std::string& text, DWORD* out) {
  DWORD value = 0;
  std::stringstream parts(text);
  std::string part;
  // Parts are applied left to right: NOT clears only what earlier parts set, and a later part can
  // set the flag again.
  while (std::getline(parts, part, '|')) {
    std::string name = Trim(part);
    bool negate = name.rfind("NOT ", 0) == 0;
    if (negate) name = Trim(name.substr(4));
    DWORD flag = 0;
    bool known = false;
    for (const StyleName& s : kStyles)
      if (name == s.name) {
        flag = s.value;
        known = true;
      }
    if (!known) {
      char* end = nullptr;
      // Base 0 accepts decimal, 0x hex and leading-zero octal. An empty part or trailing
      // characters reject the whole text.
      flag = static_cast<DWORD>(std::strtoul(name.c_str(), &end, 0));
      if (name.empty() || *end) return false;
    }
    value = negate ? (value & ~flag) : (value | flag);
  }
  *out = value;
  return true;
}

bool ParseQuoted(const std::string& text, std::string* out) {
  size_t b = text.find('"');
  // The first and the last quote are used, so quotes inside the text stay in the result.
  size_t e = text.rfind('"');
  if (b == std::string::npos || e == b) return false;
  *out = text.substr(b + 1, e - b - 1);
  return true;
}

}  // namespace

void RegisterDialogTemplate(const DialogTemplate& dlg) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Replaces any earlier template with the same id.
  Registered()[dlg.id] = dlg;
}

bool ParseDialogTemplate(const char* text, size_t length, DialogTemplate* out) {
  if (!text || !out) return false;
  std::stringstream lines(std::string(text, length));
  std::string line;
  DialogTemplate dlg;
  bool header = false;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (line.empty() || line.rfind("//", 0) == 0) continue;
    if (!header) {
      char kind[16] = {};
      unsigned id = 0;
      int x, y, cx, cy;
      // Expects a header such as "100 DIALOGEX 0, 0, 200, 120" for id, kind, x, y, cx and cy. %15s
      // keeps the kind within its buffer.
      if (std::sscanf(line.c_str(), "%u %15s %d , %d , %d , %d", &id, kind, &x, &y, &cx, &cy) != 6) return false;
      if (std::strcmp(kind, "DIALOGEX") != 0 && std::strcmp(kind, "DIALOG") != 0) return false;
      if (cx < 0 || cy < 0) return false;
      dlg.id = id;
      dlg.x = x;
      dlg.y = y;
      dlg.cx = cx;
      dlg.cy = cy;
      header = true;
    } else if (line.rfind("STYLE", 0) == 0) {
      // Only the prefix is matched. The keyword is cut off and the rest is parsed as flags.
      if (!ParseFlags(line.substr(5), &dlg.style)) return false;
    } else if (line.rfind("EXSTYLE", 0) == 0) {
      if (!ParseFlags(line.substr(7), &dlg.exStyle)) return false;
    } else if (line.rfind("CAPTION", 0) == 0) {
      std::string caption;
      if (!ParseQuoted(line, &caption)) return false;
      // Template text is UTF-8 and is stored as GBK for CString and window captions.
      dlg.caption = Utf8ToGbk(caption);
    } else if (line.rfind("FONT", 0) == 0) {
      std::string face;
      if (!ParseQuoted(line, &face)) return false;
      // atoi after "FONT" reads the point size before the comma: "FONT 9, ..." gives 9.
      dlg.fontPoints = std::atoi(line.c_str() + 4);
      dlg.fontFace = Utf8ToGbk(face);
    } else if (line == "BEGIN" || line == "END" || line == "{" || line == "}") {
      // Templates of this program hold no controls.
    } else {
      return false;
    }
  }
  // Text with only blanks or comments has no header and is rejected.
  if (!header) return false;
  *out = dlg;
  return true;
}

bool FindDialogTemplate(UINT id, DialogTemplate* out) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = Registered().find(id);
    if (it != Registered().end()) {
      *out = it->second;
      return true;
    }
  }
  const void* data = nullptr;
  size_t size = 0;
  if (!KrvFindResource("DIALOG", id, &data, &size)) return false;
  // A resource whose header names another id is rejected and not cached.
  if (!ParseDialogTemplate(static_cast<const char*>(data), size, out) || out->id != id) return false;
  RegisterDialogTemplate(*out);
  return true;
}

RECT DialogUnitsToPixels(const DialogTemplate& dlg) {
  const int baseX = 6, baseY = 13;
  // Integer division truncates: cx 200 gives 200*6/4 = 300 pixels, and cy 120 gives 120*13/8 =
  // 195.
  auto px = [](int units, int base, int divisor) { return units * base / divisor; };
  int left = px(dlg.x, baseX, 4), top = px(dlg.y, baseY, 8);
  return RECT{left, top, left + px(dlg.cx, baseX, 4), top + px(dlg.cy, baseY, 8)};
}
