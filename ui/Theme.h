#pragma once
// The theme: the fonts with which the self-drawn charts and controls write their texts, and the two
// colours of the K-line chart's candle bodies. One process-wide object, theTheme, built before the
// program starts and only read afterwards.
#include <string>
#include <vector>

#include "platform/gdi/AfxGdi.h"
#include "platform/mfc/AfxString.h"

class CTheme {
 public:
  // Reads the desktop's work area and the installed font families and builds the fonts from them.
  CTheme();
  // Builds the fonts from the given family names and work-area height, as the default constructor
  // does from the system's.
  CTheme(const std::vector<CString>& fontNames, int workAreaHeight);
  ~CTheme() = default;
  CTheme(const CTheme&) = delete;
  CTheme& operator=(const CTheme&) = delete;

  // Full names of the installed font families in enumeration order (filled by CollectFontNameProc).
  static std::vector<CString> m_vecFontNames;

  // Slot 0: ordinary chart text; 1: trade-distribution labels; 2: larger pane and statistics texts.
  CFont m_fonts[3];
  // Word 2: fill of candle bodies (0xAD7529); word 5: their frame (0x242498). COLORREF 0x00BBGGRR.
  COLORREF m_crColors[6] = {};

  // True when the list holds "微软雅黑" after at least one other character (the vertical-writing
  // entry "@微软雅黑" that Windows lists for the installed face); the exact name alone is not enough.
  static bool HasYaheiEntry(const std::vector<CString>& fontNames);
  // The cell heights of the three slots for the face chosen and the work-area height.
  static void SlotHeights(bool yahei, int workAreaHeight, int heights[3]);

 private:
  void Build(const std::vector<CString>& fontNames, int workAreaHeight);
};

extern CTheme theTheme;

// EnumFontFamiliesA callback: appends the family's full name to CTheme::m_vecFontNames, goes on.
int CollectFontNameProc(const LOGFONTA* logFont, const TEXTMETRICA* metrics, DWORD fontType, LPARAM lParam);

// Text conversions beside the theme, on the platform's own conversion. The wide form holds UTF-16
// code units (UTF-32 on this system's wchar_t). Null or empty input gives an empty result; a bad or
// cut-off sequence becomes one '?' and the character after it is kept.
std::wstring Utf8ToWide(const char* utf8);
CString WideToGbk(const wchar_t* wide);
CString Utf8ToGbk(const char* utf8);
