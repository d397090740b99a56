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

std::wstring Utf8ToWide(const char* utf8) { return utf8 ? ::Utf8ToWide(std::string_view(utf8)) : std::wstring(); }

CString WideToGbk(const wchar_t* wide) { return wide ? CString(::WideToGbk(std::wstring_view(wide))) : CString(); }

CString Utf8ToGbk(const char* utf8) { return utf8 ? CString(::Utf8ToGbk(std::string_view(utf8))) : CString(); }
