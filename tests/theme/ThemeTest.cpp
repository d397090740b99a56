// The theme's choice of face and sizes, the fonts it builds, the process-wide theTheme and the
// text conversions beside it. Literals are GBK, as in the program.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/Theme.h"

namespace {

struct SizeCase {
  bool yahei;
  int workArea;
  int heights[3];
};

TEST(Theme, SlotHeightsFollowTheFaceAndTheWorkArea) {
  const SizeCase cases[] = {
      {true, 900, {17, 16, 18}},
      {true, 901, {17, 16, 19}},
      {true, 0, {17, 16, 18}},
      {true, 1040, {17, 16, 19}},
      {false, 900, {13, 13, 14}},
      {false, 1040, {13, 13, 14}},
  };
  for (const SizeCase& c : cases) {
    int heights[3];
    CTheme::SlotHeights(c.yahei, c.workArea, heights);
    for (int slot = 0; slot < 3; ++slot) {
      EXPECT_EQ(heights[slot], c.heights[slot]) << "yahei " << c.yahei << " work area " << c.workArea << " slot " << slot;
    }
  }
}

TEST(Theme, OnlyANameWithTextBeforeTheFaceSelectsIt) {
  struct Case {
    std::vector<CString> names;
    bool yahei;
  } cases[] = {
      {{}, false},
      {{"微软雅黑"}, false},
      {{"Arial", "微软雅黑", "宋体"}, false},
      {{"微软雅黑", "@微软雅黑"}, true},
      {{"x微软雅黑"}, true},
      {{"@宋体"}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CTheme::HasYaheiEntry(c.names), c.yahei) << c.names.size();
  }
}

LOGFONTA SlotFont(const CTheme& theme, int slot) {
  LOGFONTA log{};
  EXPECT_GT(theme.m_fonts[slot].GetLogFont(&log), 0) << "slot " << slot;
  return log;
}

TEST(Theme, FontsAreBuiltInTheChosenFaceWithTheirFixedAttributes) {
  const CTheme yahei({"Arial", "@微软雅黑"}, 1080);
  const CTheme songti({"微软雅黑"}, 1080);
  const int yaheiHeights[] = {17, 16, 19};
  const int songtiHeights[] = {13, 13, 14};
  for (int slot = 0; slot < 3; ++slot) {
    const LOGFONTA a = SlotFont(yahei, slot);
    EXPECT_STREQ(a.lfFaceName, "微软雅黑");
    EXPECT_EQ(a.lfHeight, yaheiHeights[slot]);
    EXPECT_EQ(a.lfWeight, 300);
    EXPECT_EQ(a.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(a.lfPitchAndFamily, FF_SWISS);
    EXPECT_EQ(a.lfItalic, 0);
    const LOGFONTA b = SlotFont(songti, slot);
    EXPECT_STREQ(b.lfFaceName, "宋体");
    EXPECT_EQ(b.lfHeight, songtiHeights[slot]);
  }
  EXPECT_EQ(yahei.m_crColors[2], 0xAD7529u);
  EXPECT_EQ(yahei.m_crColors[5], 0x242498u);
  EXPECT_EQ(yahei.m_crColors[0], 0u);
}

TEST(Theme, ProcessThemeIsBuiltFromTheInstalledFonts) {
  // The CJK font stands in for "微软雅黑", whose vertical entry the font list carries.
  ASSERT_FALSE(CTheme::m_vecFontNames.empty());
  EXPECT_TRUE(CTheme::HasYaheiEntry(CTheme::m_vecFontNames));
  const LOGFONTA slot0 = SlotFont(theTheme, 0);
  EXPECT_STREQ(slot0.lfFaceName, "微软雅黑");
  EXPECT_EQ(slot0.lfHeight, 17);
  const LOGFONTA slot2 = SlotFont(theTheme, 2);
  EXPECT_TRUE(slot2.lfHeight == 18 || slot2.lfHeight == 19) << slot2.lfHeight;

  // The slot fonts measure as cell heights.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, theTheme.m_fonts[0]);
  TEXTMETRICA tm{};
  ASSERT_TRUE(GetTextMetricsA(dc, &tm));
  EXPECT_NEAR(tm.tmHeight, 17, 1);
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteDC(dc);
}

TEST(Theme, TextConversions) {
  EXPECT_EQ(Utf8ToGbk(static_cast<const char*>(nullptr)), CString(""));
  EXPECT_EQ(Utf8ToGbk(""), CString(""));
  // "公告" in UTF-8 becomes its GBK bytes.
  EXPECT_EQ(Utf8ToGbk("\xE5\x85\xAC\xE5\x91\x8A").str(), std::string("公告"));
  EXPECT_EQ(Utf8ToGbk("abc 123").str(), "abc 123");
  EXPECT_EQ(Utf8ToWide("\xE5\x85\xAC"), std::wstring(1, static_cast<wchar_t>(0x516C)));
  EXPECT_TRUE(Utf8ToWide(nullptr).empty());
  EXPECT_EQ(WideToGbk(L"A"), CString("A"));
  EXPECT_TRUE(WideToGbk(nullptr).IsEmpty());
  // A character without a GBK form becomes '?'.
  EXPECT_EQ(Utf8ToGbk("\xF0\x9F\x98\x80").str(), "?");
}

// Broken UTF-8 gives one '?' per bad sequence and keeps what follows; a sequence cut off by the end of
// the text is not read past (ASan sees the read beyond the terminator).
TEST(Theme, BrokenUtf8BecomesOneReplacementAndKeepsTheNextCharacter) {
  struct Case {
    const char* name;
    const char* utf8;
    std::wstring wide;
    std::string gbk;
  } cases[] = {
      {"lead byte alone at the end", "\xE4", L"?", "?"},
      {"two of three bytes at the end", "a\xE5\x85", L"a?", "a?"},
      {"bad lead byte before a letter", "\xE4" "A", L"?A", "?A"},
      {"stray continuation byte", "x\x85y", L"x?y", "x?y"},
      {"cut sequence before a whole character", "\xE5\xE5\x85\xAC", std::wstring(L"?") + wchar_t(0x516C), "?公"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A heap copy of exactly the text's size, so a read past its end is caught.
    std::vector<char> heap(c.utf8, c.utf8 + std::strlen(c.utf8) + 1);
    EXPECT_EQ(Utf8ToWide(heap.data()), c.wide);
    EXPECT_EQ(Utf8ToGbk(heap.data()).str(), c.gbk);
  }
}

}  // namespace
