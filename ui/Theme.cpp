#include "ui/Theme.h"

#include <string>

#include "platform/gdi/Gdi.h"
#include "platform/win/Encoding.h"
#include "platform/win/WinUser.h"

namespace {

const char kYahei[] = "微软雅黑";
const char kSongti[] = "宋体";
constexpr int kWorkAreaBreak = 900;  // work areas above this height get the larger slot-2 font

int DesktopWorkAreaHeight() {
  RECT area{0, 0, 0, 0};
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) return 0;
  return area.bottom - area.top;
}

}  // namespace

// Constructed before theTheme: both are defined in this file, in this order.
std::vector<CString> CTheme::m_vecFontNames;
CTheme theTheme;

int CollectFontNameProc(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD, LPARAM) {
  const auto* full = reinterpret_cast<const ENUMLOGFONTA*>(logFont);
  CTheme::m_vecFontNames.emplace_back(reinterpret_cast<const char*>(full->elfFullName));
  return 1;
}

CTheme::CTheme() {
  // The family list is read first: reading it starts the Qt application that the work-area query
  // needs; the two do not depend on each other.
  EnumFontFamiliesA(nullptr, nullptr, CollectFontNameProc, 0);
  Build(m_vecFontNames, DesktopWorkAreaHeight());
}

CTheme::CTheme(const std::vector<CString>& fontNames, int workAreaHeight) { Build(fontNames, workAreaHeight); }

bool CTheme::HasYaheiEntry(const std::vector<CString>& fontNames) {
  for (const CString& name : fontNames) {
    if (name.Find(kYahei) > 0) return true;
  }
  return false;
}

void CTheme::SlotHeights(bool yahei, int workAreaHeight, int heights[3]) {
  heights[0] = yahei ? 17 : 13;
  heights[1] = yahei ? 16 : 13;
  heights[2] = yahei ? (workAreaHeight > kWorkAreaBreak ? 19 : 18) : 14;
}

void CTheme::Build(const std::vector<CString>& fontNames, int workAreaHeight) {
  const bool yahei = HasYaheiEntry(fontNames);
  int heights[3];
  SlotHeights(yahei, workAreaHeight, heights);
  for (int slot = 0; slot < 3; ++slot) {
    // A font that cannot be made leaves its slot empty; nothing is reported.
    m_fonts[slot].CreateFont(heights[slot], 0, 0, 0, 300, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, yahei ? kYahei : kSongti);
  }
  m_crColors[2] = 0xAD7529;
  m_crColors[5] = 0x242498;
}

std::wstring Utf8ToWide(const char* utf8) {
  std::wstring wide;
  if (!utf8 || !*utf8) return wide;
  // Decoded by hand: the system's wide characters are UTF-32 and no locale is needed for this.
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    unsigned int c = *s;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c >= 0x80 && c < 0xC0) extra = -1;  // stray continuation byte
    unsigned int code = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    ++s;
    bool valid = extra >= 0;
    for (int i = 0; i < extra && valid; ++i, ++s) {
      if ((*s & 0xC0) != 0x80) valid = false;
      else code = (code << 6) | (*s & 0x3F);
    }
    wide.push_back(valid ? static_cast<wchar_t>(code) : static_cast<wchar_t>(0xFFFD));
  }
  return wide;
}

CString WideToGbk(const wchar_t* wide) {
  if (!wide || !*wide) return CString();
  std::string utf8;
  for (const wchar_t* p = wide; *p; ++p) {
    const auto c = static_cast<unsigned int>(*p);
    if (c < 0x80) {
      utf8.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      utf8.push_back(static_cast<char>(0xE0 | (c >> 12)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      utf8.push_back(static_cast<char>(0xF0 | (c >> 18)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return CString(Utf8ToGbk(std::string_view(utf8)));
}

CString Utf8ToGbk(const char* utf8) {
  const std::wstring wide = Utf8ToWide(utf8);
  return WideToGbk(wide.c_str());
}
