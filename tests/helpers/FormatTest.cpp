/*
 * Tests the shared formatting helpers: volume and amount texts with their 万 and 亿 units and
 * parsing them back, number-input checks, list-cell sorting, rise/fall colours, the red/blue byte
 * swap, market region names and in-place UTF-8 to GBK conversion. Most tests are table-driven and
 * stream the input into the failure message, so a failing row names itself. The colour test
 * changes the global g_AppSettings.Color and puts the saved value back at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "common/Format.h"
#include "platform/win/Encoding.h"

namespace {

TEST(FormatTest, VolumeTexts) {
  struct Case {
    int64_t value;
    const char* text;
  } cases[] = {
      {50, "0.005万"},         {100, "0.010万"},          {101, "0.01万"},       {0, "0.000万"},
      {123456789, "1.23亿"},   {100000000, "10000.00万"}, {100000001, "1.00亿"}, {-5, "-0.001万"},
      {-123456789, "-12345.679万"},
  };
  // The table pins the boundaries. Exactly 100000000 still prints as 10000.00万, and one more
  // switches to 亿. Values below 1万 keep three decimals, yet 101 gives 0.01万 while 100 gives
  // 0.010万. Negatives stay in 万 even past 1亿: -123456789 / 10000 = -12345.6789, which is printed
  // as -12345.679万.
  for (const Case& c : cases) EXPECT_STREQ(FormatVolumeText(c.value), c.text) << c.value;
}

TEST(FormatTest, AmountTextsAndTheirInverse) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {10000, "10000.00"}, {10001, "1.00万"}, {-50000, "-50000.00"}, {1e8, "10000.00万"},
      {2.5e8, "2.50亿"},   {0, "0.00"},
  };
  // Amounts switch to 万 only above 10000: 10000 stays "10000.00" and 10001 becomes "1.00万".
  // Negative amounts stay plain.
  for (const Case& c : cases) EXPECT_STREQ(FormatAmountText(c.value), c.text) << c.value;

  EXPECT_DOUBLE_EQ(ParseAmountText("1.5亿"), 1.5e8);
  EXPECT_DOUBLE_EQ(ParseAmountText("3.2万"), 32000);
  EXPECT_DOUBLE_EQ(ParseAmountText("-7.25"), -7.25);
  // "--" and a null pointer both parse as 0.
  EXPECT_DOUBLE_EQ(ParseAmountText("--"), 0);
  EXPECT_DOUBLE_EQ(ParseAmountText(nullptr), 0);
}

TEST(FormatTest, AmountUnitIsFoundOnCharacterBoundariesOnly) {
  // "亿" is 0xD2 0xDA in GBK. A text whose characters straddle those bytes must not count as 亿.
  std::string straddle = std::string("2") + "\xB0\xD2" + "\xDA\xB0";
  // Only the leading "2" is read as the number, and with the unit rejected no 1e8 multiplier is
  // applied.
  EXPECT_DOUBLE_EQ(ParseAmountText(straddle.c_str()), 2);
}

TEST(FormatTest, NumberTexts) {
  struct Case {
    const char* text;
    bool noNegative;
    bool valid;
  } cases[] = {
      {"", false, true},     {"+1.5", false, true}, {"1+5", false, false}, {"1.2.3", false, false},
      {"-3", true, false},   {"-3", false, true},   {"+3", true, true},    {"12a", false, false},
      {"--3", false, false}, {".5", true, true},    {" 1", false, false},
  };
  // Empty text counts as valid. A sign is allowed once and only in front, one dot at most, no
  // spaces. noNegative rejects "-" but still accepts "+".
  for (const Case& c : cases) EXPECT_EQ(IsNumberText(c.text, c.noNegative), c.valid) << c.text;

  EXPECT_TRUE(IsIntegerText("-12"));
  EXPECT_FALSE(IsIntegerText("1.0"));
}

TEST(FormatTest, TypedNumberInput) {
  struct Case {
    const char* text;
    int decimals;
    bool valid;
  } cases[] = {
      {"1.234", 2, false},           {"1.23", 2, true},  {"", 2, true},   {"1234567890123456", 2, false},
      {"123456789012345", 0, true},  {"-5", 0, true},    {"-5", 2, false}, {"5.", 2, true},
      {"1.5", 0, false},             {"12.5", 1, true},
  };
  // decimals bounds the digits after the dot, so "1.234" fails at 2. A trailing dot such as "5."
  // passes. "-5" passes at 0 decimals but fails at 2, and sixteen digits fail at 2 while fifteen
  // pass at 0.
  for (const Case& c : cases) EXPECT_EQ(IsValidNumberInput(c.text, c.decimals), c.valid) << c.text;
}

// Gives CompareListItems its cells by column. Column 0 holds a filler "x", so the value under test
// always sits in column 1.
struct Row {
  std::vector<std::string> cells;
  const char* GetText(int column) const { return cells[static_cast<size_t>(column)].c_str(); }
};

std::vector<std::string> SortColumn(std::vector<std::string> values, int sortType, bool ascending) {
  std::vector<Row> rows;
  for (auto& v : values) rows.push_back(Row{{"x", v}});
  // A stable sort keeps cells that compare equal, such as "--" and "", in their input order, which
  // the expected vectors below depend on.
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    return CompareListItems(&a, &b, 1, sortType, ascending) < 0;
  });
  std::vector<std::string> out;
  for (auto& r : rows) out.push_back(r.cells[1]);
  return out;
}

TEST(FormatTest, ListSortKeepsMissingValuesLast) {
  using V = std::vector<std::string>;
  // With sort type 0, the missing values "--" and "" end up last in both directions, and numbers
  // order by value.
  EXPECT_EQ(SortColumn({"5", "--", "3", ""}, 0, false), (V{"5", "3", "--", ""}));
  EXPECT_EQ(SortColumn({"5", "--", "3", ""}, 0, true), (V{"3", "5", "--", ""}));
  // Type 1 applies the units before comparing: 20000 < 9000万 = 9e7 < 1.5亿 = 1.5e8.
  EXPECT_EQ(SortColumn({"1.5亿", "--", "9000万", "20000"}, 1, true), (V{"20000", "9000万", "1.5亿", "--"}));
  // Type 2 does not hold missing values back: ascending puts "" and "--" first.
  EXPECT_EQ(SortColumn({"b", "--", "A", ""}, 2, true), (V{"", "--", "A", "b"}));
  EXPECT_EQ(SortColumn({"b", "A", "c"}, 3, false), (V{"c", "b", "A"}));
  EXPECT_EQ(CompareListCells("--", "", 0, true), 0);
  EXPECT_EQ(CompareListCells("7", "7", 0, false), 0);
}

TEST(FormatTest, RiseFallColourFollowsTheConvention) {
  // Saved so the global setting can be restored after the loop.
  int saved = g_AppSettings.Color.load();
  struct Case {
    int convention;
    double value, base;
    DWORD colour;
  } cases[] = {
      {1, 10.5, 10, 0xFFFF3232}, {1, 9.5, 10, 0xFF3FC155}, {0, 10.5, 10, 0xFF3FC155},
      {0, 9.5, 10, 0xFFFF3232},  {1, 10, 10, 0x12345678},  {0, 10, 10, 0x12345678},
  };
  for (const Case& c : cases) {
    g_AppSettings.Color = c.convention;
    // The preset 0x12345678 shows that a value equal to its base leaves the colour untouched under
    // both conventions.
    DWORD colour = 0x12345678;
    GetRiseFallColor(colour, c.value, c.base);
    EXPECT_EQ(colour, c.colour) << c.convention << " " << c.value;
  }
  g_AppSettings.Color = saved;
}

TEST(FormatTest, ColoursAndRegions) {
  // The first and third bytes trade places and the top byte is cleared: 0xFF0000FF becomes
  // 0x00FF0000.
  EXPECT_EQ(SwapRedBlue(0x00123456), 0x00563412u);
  EXPECT_EQ(SwapRedBlue(0xFF0000FF), 0x00FF0000u);

  struct Case {
    const char* code;
    const char* region;
  } cases[] = {{"US", "美国"}, {"HK00700", "香港"}, {"SZ000001", "深圳"}, {"SH600519", "上海"},
               {"BJ830799", "北京"}, {"sh600519", "未知"}, {"", "未知"}, {"S", "未知"}};
  // Only the upper-case prefixes are recognised, so "sh600519", "" and a lone "S" give 未知. "US"
  // matches without any digits.
  for (const Case& c : cases) EXPECT_STREQ(GetMarketRegionName(StockCode(c.code)), c.region) << c.code;
}

TEST(FormatTest, Utf8ReplyConvertedInPlace) {
  std::string reply = GbkToUtf8("贵州茅台") + "{\"a\":1}";
  std::vector<char> buffer(reply.begin(), reply.end());
  buffer.push_back('\0');
  // The GBK text is shorter than the UTF-8 it replaces. The loop below checks that every byte past
  // the new end is zeroed.
  Utf8ToGbkInPlace(buffer.data(), static_cast<int>(reply.size()));
  std::string expected = std::string("贵州茅台") + "{\"a\":1}";
  EXPECT_STREQ(buffer.data(), expected.c_str());
  for (size_t i = expected.size(); i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0) << i;

  // A buffer without a terminator inside its size is read only within it.
  char full[4] = {'a', 'b', 'c', 'd'};
  Utf8ToGbkInPlace(full, 4);
  EXPECT_EQ(std::string(full, 4), "abcd");
}

}  // namespace
