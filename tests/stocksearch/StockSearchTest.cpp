#include "app/StockSearch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// A small code table in the request layer's order.
std::vector<StockSearchCandidate> CodeTable() {
  return {
      {StockCode("SZ000001"), "平安银行"}, {StockCode("SH600519"), "贵州茅台"}, {StockCode("SZ300600"), "国瑞科技"},
      {StockCode("SH600000"), "浦发银行"}, {StockCode("SZ399001"), "6G概念"},    {StockCode("SH688126"), "沪硅产业"},
      {StockCode("HK00700"), "腾讯控股"},  {StockCode("SH60"), "短码"},          {StockCode("SH600999"), ""},
  };
}

std::vector<std::string> Codes(const std::vector<StockSearchItem>& items) {
  std::vector<std::string> codes;
  for (const StockSearchItem& item : items) codes.emplace_back(item.code.view());
  return codes;
}

TEST(StockSearchTest, RankingTable) {
  struct Case {
    const char* typed;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Prefix matches first, shortest first, equal lengths in table order; then the other matches
      // (code containing the text, a name beginning with it) the same way.
      {"6", {"SH60", "SH600519", "SH600000", "SH688126", "SZ300600", "SZ399001"}},
      {"600", {"SH600519", "SH600000", "SZ300600"}},
      {"00", {"HK00700", "SZ000001", "SH600519", "SZ300600", "SH600000", "SZ399001"}},
      // Pinyin initials, typed in either case.
      {"GZMT", {"SH600519"}},
      {"gzmt", {"SH600519"}},
      {"txkg", {"HK00700"}},
      // A Chinese text is found in the names.
      {"银行", {"SZ000001", "SH600000"}},
      // The market prefix is part of the code for matching but not for the prefix rule.
      {"SH6", {"SH60", "SH600519", "SH600000", "SH688126"}},
      {"sh60", {"SH60", "SH600519", "SH600000"}},
      // A stock with an empty name is never found, not even by its code.
      {"600999", {}},
      {"XYZ", {}},
      {"", {}},
  };
  CRomSpell spell;
  const std::vector<StockSearchCandidate> table = CodeTable();
  for (const Case& c : cases) EXPECT_EQ(Codes(RankStockSearch(table, c.typed, spell)), c.expected) << c.typed;
}

TEST(StockSearchTest, ItemsCarryNameAndWholeCode) {
  CRomSpell spell;
  std::vector<StockSearchItem> items = RankStockSearch(CodeTable(), "gzmt", spell);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_STREQ(items[0].name.GetString(), "贵州茅台");
  EXPECT_EQ(items[0].code, StockCode("SH600519"));
}

// Initials and pairs prepared once per code table only skip names Match would refuse: over random GBK
// names (with letters and digits among them) and typed texts, the prepared and the unprepared table
// give the same rows.
TEST(StockSearchTest, PreparedInitialsNeverChangeTheResult) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> lead(0xB0, 0xD6), trail(0xA1, 0xFE), pick(0, 9), length(1, 4);
  const char ascii[] = "AGMTZ06*a ";
  std::vector<StockSearchCandidate> table;
  for (int i = 0; i < 3000; ++i) {
    std::string name;
    for (int n = length(random); n > 0; --n) {
      if (pick(random) < 2) {
        name.push_back(ascii[pick(random)]);
      } else {
        name.push_back(static_cast<char>(lead(random)));
        name.push_back(static_cast<char>(trail(random)));
      }
    }
    char code[16];
    std::snprintf(code, sizeof code, "%s%06d", i % 2 ? "SZ" : "SH", (i * 7919) % 1000000);
    table.push_back({StockCode(code), CString(name)});
  }
  std::vector<StockSearchCandidate> prepared = table;
  CRomSpell spell;
  PrepareSearchCandidates(prepared, spell);
  const char* typed[] = {"G", "GZ", "gzmt", "MT", "6", "600", "06", "A0", "T*", "G M", "SH6", "\xB9\xF3", "Z\xB9\xF3"};
  for (const char* t : typed) {
    SCOPED_TRACE(t);
    EXPECT_EQ(Codes(RankStockSearch(prepared, t, spell)), Codes(RankStockSearch(table, t, spell)));
  }
  // Typed Chinese characters taken from the names: one or two characters, from any byte offset (a
  // pair across two characters, a lead byte with an ASCII byte), alone or after letters and spaces.
  std::uniform_int_distribution<size_t> which(0, table.size() - 1);
  const char* before[] = {"", "", "G", " ", "6"};
  for (int k = 0; k < 300; ++k) {
    const std::string name = table[which(random)].name.GetString();
    if (name.size() < 2) continue;
    const size_t at = static_cast<size_t>(k) % (name.size() - 1);
    const std::string t = before[k % 5] + name.substr(at, k % 3 == 2 ? 4 : 2);
    SCOPED_TRACE(t);
    EXPECT_EQ(Codes(RankStockSearch(prepared, t.c_str(), spell)), Codes(RankStockSearch(table, t.c_str(), spell)));
  }
  // Random two- and three-letter initials too.
  std::uniform_int_distribution<int> letter('A', 'Z');
  for (int k = 0; k < 200; ++k) {
    std::string t(static_cast<size_t>(2 + k % 2), ' ');
    for (char& c : t) c = static_cast<char>(letter(random));
    SCOPED_TRACE(t);
    EXPECT_EQ(Codes(RankStockSearch(prepared, t.c_str(), spell)), Codes(RankStockSearch(table, t.c_str(), spell)));
  }
}

TEST(StockSearchTest, EmptyCodeTableGivesNothing) {
  CRomSpell spell;
  EXPECT_TRUE(RankStockSearch({}, "6", spell).empty());
}

std::vector<std::string> Names(const std::vector<StockSearchItem>& items) {
  std::vector<std::string> names;
  for (const StockSearchItem& item : items) names.emplace_back(item.name.GetString());
  return names;
}

TEST(StockSearchTest, ChannelRankingTable) {
  const std::vector<CString> channels = {"ARCAX", "ARCA", "NASDAQ", "AR", "NYSE"};
  struct Case {
    const char* typed;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"", {"ARCAX", "ARCA", "NASDAQ", "AR", "NYSE"}},  // everything, in table order
      {"arca", {"ARCA", "ARCAX"}},                      // the exact channel first
      {"A", {"AR", "ARCA", "ARCAX", "NASDAQ"}},         // no exact match: shorter first
      {"Q", {"NASDAQ"}},
      {"ZZ", {}},
  };
  CRomSpell spell;
  for (const Case& c : cases) EXPECT_EQ(Names(RankChannelSearch(channels, c.typed, spell)), c.expected) << c.typed;
}

}  // namespace
