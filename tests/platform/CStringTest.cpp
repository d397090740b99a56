/*
 * Checks CString against MFC behaviour on GBK text: substring bounds clamp instead of failing, and
 * searches, case changes, case-blind comparison and reversal treat a two-byte character as one
 * unit, so a trail byte equal to an ASCII letter is never matched, folded or split.
 */
#include <gtest/gtest.h>

#include "platform/mfc/AfxString.h"

namespace {

// "中文" in GBK is D6 D0 CE C4; "啊" is B0 A1; the trail byte of some characters is an ASCII letter:
// "僪" is 83 61 (trail 'a') and must survive case changes and single-byte searches.
const char kChineseA[] = "\xB0\xA1";
const char kTrailIsLowerA[] = "\x83\x61";

TEST(CStringTest, FormatAndAppendFormat) {
  CString s;
  s.Format("%s-%05d-%.2f", "SH600519", 42, 3.14159);
  EXPECT_EQ(s, "SH600519-00042-3.14");
  s.AppendFormat("|%lld", static_cast<long long>(1) << 40);
  EXPECT_EQ(s, "SH600519-00042-3.14|1099511627776");
  CString big;
  big.Format("%s", std::string(10000, 'x').c_str());
  // A 10000-byte result checks that Format is not cut short at some fixed length.
  EXPECT_EQ(big.GetLength(), 10000);
}

TEST(CStringTest, SubstringsClampLikeMfc) {
  CString s("SH600519");
  // Out-of-range arguments clamp: Mid(-3, 2) starts at 0 and gives "SH", Mid(6, 99) stops at the
  // end and gives "19".
  struct Case { CString got; const char* want; } cases[] = {
      {s.Left(2), "SH"},     {s.Left(0), ""},       {s.Left(99), "SH600519"}, {s.Right(4), "0519"},
      {s.Right(99), "SH600519"}, {s.Mid(2), "600519"}, {s.Mid(2, 3), "600"},    {s.Mid(-3, 2), "SH"},
      {s.Mid(8), ""},        {s.Mid(3, 0), ""},     {s.Mid(6, 99), "19"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(CStringTest, FindSkipsGbkTrailBytes) {
  CString s = CString(kTrailIsLowerA) + "xa";
  // The bytes are 83 61 'x' 'a'; the 'a' at index 1 is a trail byte, so every search lands on
  // index 3.
  EXPECT_EQ(s.Find('a'), 3);
  EXPECT_EQ(s.ReverseFind('a'), 3);
  EXPECT_EQ(s.FindOneOf("ab"), 3);
  EXPECT_EQ(CString("abcabc").Find("ca"), 2);
  EXPECT_EQ(CString("abcabc").Find("ca", 3), -1);
  EXPECT_EQ(CString("abc").Find('z'), -1);
  EXPECT_EQ(CString("abc").Find("c", 9), -1);
}

TEST(CStringTest, CaseChangesLeaveDoubleByteCharactersAlone) {
  CString s = CString("ab") + kTrailIsLowerA + kChineseA + "Cd";
  CString upper = s;
  upper.MakeUpper();
  EXPECT_EQ(upper, CString("AB") + kTrailIsLowerA + kChineseA + "CD");
  CString lower = s;
  lower.MakeLower();
  EXPECT_EQ(lower, CString("ab") + kTrailIsLowerA + kChineseA + "cd");
  EXPECT_EQ(CString("sh600519").CompareNoCase("SH600519"), 0);
  // 0x41 and 0x61 after the lead byte 0xC3 are trail bytes, so they differ; the next line shows
  // that ASCII after such a character still folds.
  EXPECT_NE(CString("\xC3\x41").CompareNoCase("\xC3\x61"), 0) << "trail bytes are not letters";
  EXPECT_EQ(CString("\xC3\x41x").CompareNoCase("\xC3\x41X"), 0);
  EXPECT_LT(CString("a").CompareNoCase("B"), 0);
  EXPECT_GT(CString("b").Compare("a"), 0);
}

TEST(CStringTest, TrimReplaceRemoveInsertDelete) {
  CString s("  \t x y \r\n");
  EXPECT_EQ(s.Trim(), "x y");
  CString t("xxabcxx");
  EXPECT_EQ(t.Trim('x'), "abc");
  CString r("a,b,,c");
  // Replace and Remove return how many replacements or removed characters there were: three
  // commas, then six semicolons.
  EXPECT_EQ(r.Replace(",", ";;"), 3);
  EXPECT_EQ(r, "a;;b;;;;c");
  EXPECT_EQ(r.Remove(';'), 6);
  EXPECT_EQ(r, "abc");
  r.Insert(1, "XY");
  EXPECT_EQ(r, "aXYbc");
  r.Delete(1, 2);
  EXPECT_EQ(r, "abc");
  r.Insert(99, 'z');
  EXPECT_EQ(r, "abcz");
}

TEST(CStringTest, ReverseKeepsCharacters) {
  CString s = CString("a") + kChineseA + "b";
  s.MakeReverse();
  EXPECT_EQ(s, CString("b") + kChineseA + "a");
}

TEST(CStringTest, TokenizeWalksTokens) {
  CString s(",a,,bc,");
  int pos = 0;
  // Empty tokens between adjacent commas are skipped; after the last token Tokenize returns an
  // empty string and sets pos to -1.
  EXPECT_EQ(s.Tokenize(",", pos), "a");
  EXPECT_EQ(s.Tokenize(",", pos), "bc");
  EXPECT_EQ(s.Tokenize(",", pos), "");
  EXPECT_EQ(pos, -1);
}

TEST(CStringTest, BufferAccess) {
  CString s;
  char* p = s.GetBuffer(16);
  std::snprintf(p, 16, "%s", "hello");
  // With no length, ReleaseBuffer takes the length up to the NUL written into the buffer; with 2
  // it cuts the string to two characters.
  s.ReleaseBuffer();
  EXPECT_EQ(s.GetLength(), 5);
  p = s.GetBuffer(0);
  p[1] = 'E';
  s.ReleaseBuffer(2);
  EXPECT_EQ(s, "hE");
}

}  // namespace
