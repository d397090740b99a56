/*
 * Checks conversions among UTF-8, GBK and wide strings: a known Chinese name round-trips, and each
 * unmappable or broken sequence becomes a single '?' without swallowing the ASCII or control byte
 * after it.
 */
#include <gtest/gtest.h>

#include "platform/win/Encoding.h"

namespace {

TEST(EncodingTest, RoundTripsChineseText) {
  const std::string utf8 = "\xE8\xB4\xB5\xE5\xB7\x9E\xE8\x8C\x85\xE5\x8F\xB0";  // 贵州茅台 in UTF-8
  const std::string gbk = "\xB9\xF3\xD6\xDD\xC3\xA9\xCC\xA8";
  EXPECT_EQ(Utf8ToGbk(utf8), gbk);
  EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(EncodingTest, UnmappableAndBrokenInputBecomesQuestionMark) {
  // A lead byte followed by a byte that cannot continue it yields '?' for the lead alone, and the
  // next byte is decoded afresh.
  struct Case { const char* name; std::string in; std::string want; bool toGbk; } cases[] = {
      {"emoji has no GBK form", "a\xF0\x9F\x98\x80" "b", "a?b", true},
      {"stray continuation byte", "a\x80" "b", "a?b", true},
      {"truncated UTF-8 at end", "ab\xE8\xB4", "ab?", true},
      {"lone GBK lead byte at end", "ab\xB9", "ab?", false},
      {"bad UTF-8 lead keeps the next letter", "\xE8" "A", "?A", true},
      {"GBK lead before a control byte keeps it", "\xB9\x0A" "b", "?\nb", false},
      {"ASCII passes", "SH600519", "SH600519", true},
      {"empty", "", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.toGbk ? Utf8ToGbk(c.in) : GbkToUtf8(c.in), c.want) << c.name;
  }
}

TEST(EncodingTest, WideFormIsUtf32AndGoesToGbk) {
  // wchar_t holds a whole code point per element here, so U+8D35 is one element and a cut-off
  // sequence becomes one '?'.
  EXPECT_EQ(Utf8ToWide("\xE8\xB4\xB5" "A"), std::wstring(L"\x8D35" L"A"));
  EXPECT_EQ(Utf8ToWide("A\xE8\xB4"), std::wstring(L"A?"));
  EXPECT_EQ(WideToGbk(L"\x8D35" L"A"), std::string("\xB9\xF3" "A"));
  EXPECT_EQ(WideToGbk(std::wstring(1, wchar_t(0x1F600))), "?");
  EXPECT_TRUE(Utf8ToWide("").empty());
}

}  // namespace
