/*
 * Tests StockCode, a fixed 32-byte code record. A fresh code reads "US", and copies from text stop
 * at 31 bytes, at the first NUL, or on null input. Comparison, equality and map ordering fold
 * ASCII case and stop at the first NUL or at the end of the record.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "common/StockCode.h"

namespace {

TEST(StockCodeTest, FreshCodeIsUsFollowedByZeros) {
  StockCode code;
  EXPECT_EQ(code.view(), "US");
  // Every byte after "US" must be zero, not just the terminator.
  for (size_t i = 2; i < sizeof(code.m_szCode); ++i) EXPECT_EQ(code.m_szCode[i], 0) << i;
}

TEST(StockCodeTest, CopyFromServerTextIsBoundedAndPadded) {
  std::string longText(40, 'A');
  StockCode cut(longText);
  // Forty characters are cut to 31, leaving byte 31 for the NUL.
  EXPECT_EQ(cut.Length(), 31u);
  EXPECT_EQ(cut.m_szCode[31], 0);

  // A bytes field may carry the 32-byte record itself: the text ends at the first NUL.
  std::string wire("SH600519", 8);
  // Padded to the full record size, so the text ends at the first NUL rather than at the string's
  // length.
  wire.resize(32, '\0');
  StockCode fromWire(wire);
  EXPECT_EQ(fromWire.view(), "SH600519");

  StockCode reused("SZ000001XYZ");
  reused.Assign("SH6");
  EXPECT_EQ(reused.view(), "SH6");
  // Assign zeroes the bytes the longer previous code left behind.
  for (size_t i = 3; i < 32; ++i) EXPECT_EQ(reused.m_szCode[i], 0) << i;

  EXPECT_TRUE(StockCode(static_cast<const char*>(nullptr)).IsEmpty());
}

TEST(StockCodeTest, ComparisonFoldsAsciiCaseUpToFirstNul) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {
      {"SH600519", "sh600519", 0}, {"SH600519", "SH600520", -1}, {"SZ000001", "SH600519", 1},
      {"SH", "SH600519", -1},      {"hk00700", "HK00700", 0},     {"", "US", -1},
  };
  for (const Case& c : cases) {
    int got = StockCode(c.a).CompareNoCase(StockCode(c.b));
    // Reduces any comparison result to -1, 0 or 1 before matching the case.
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ(StockCode(c.a) == StockCode(c.b), c.sign == 0) << c.a << " vs " << c.b;
  }

  // Bytes behind the first NUL never take part.
  StockCode a("SH1");
  StockCode b("SH1");
  b.m_szCode[10] = 'Z';
  EXPECT_EQ(a, b);
}

TEST(StockCodeTest, MapsFindKeysWithoutRegardToCase) {
  std::map<StockCode, int, StockCodeLess> byCode;
  byCode[StockCode("SH600519")] = 1;
  byCode[StockCode("sh600519")] = 2;
  byCode[StockCode("SZ000001")] = 3;
  EXPECT_EQ(byCode.size(), 2u);
  EXPECT_EQ(byCode.at(StockCode("Sh600519")), 2);

  std::map<StockCode, int> plain;
  plain[StockCode("hk00700")] = 7;
  // The default std::less ordering also ignores case.
  EXPECT_EQ(plain.count(StockCode("HK00700")), 1u);
}

TEST(StockCodeTest, UnterminatedRecordIsReadWithinItsBytes) {
  StockCode full;
  std::memset(full.m_szCode, 'A', sizeof(full.m_szCode));
  // With no NUL anywhere, the length is capped at the record's 32 bytes.
  EXPECT_EQ(full.Length(), 32u);
  StockCode other = full;
  EXPECT_EQ(full.CompareNoCase(other), 0);
}

}  // namespace
