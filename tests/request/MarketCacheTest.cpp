/*
 * Exercises CMarketCache, which holds the stock table, the tradable table, a browse list, boards,
 * corporate actions, industries, float shares and the self-selected list, all looked up by
 * StockCode. Setters replace a whole table, and look-ups match codes without regard to case, which
 * is why the tests mix the case of keys and queries. On a miss, depending on the getter, the
 * output is zeroed, kept, cleared or a fallback is returned. Walking to an adjacent stock wraps
 * around at both ends. The helpers build records and tables through CopyBoundedText so each text
 * stays within its array.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "net/MarketCache.h"

namespace {

// Builds a record with only code and varieties set; the default varieties text is too short to
// reach character 28, so the stock flag stays off.
CStockInfo Info(const char* code, const char* varieties = "0") {
  CStockInfo info;
  CopyBoundedText(info.szCode, sizeof(info.szCode), code);
  CopyBoundedText(info.szVarieties, sizeof(info.szVarieties), varieties);
  return info;
}

// Keys each record under its own code; table[] overwrites, so a repeated code would keep its last
// record.
StockInfoMap Table(std::initializer_list<const char*> codes) {
  StockInfoMap table;
  for (const char* code : codes) table[StockCode(code)] = Info(code);
  return table;
}

// Collects codes in list order, so comparing vectors also checks the order.
std::vector<std::string> Codes(const std::list<CStockInfo>& list) {
  std::vector<std::string> codes;
  for (const CStockInfo& info : list) codes.emplace_back(info.szCode);
  return codes;
}

}  // namespace

TEST(MarketCacheTest, GetStockInfoIsCaseBlindAndZeroesOnMiss) {
  CMarketCache cache;
  StockInfoMap table = Table({"SH600519"});
  // Names the single entry before SetStockTable, so the hit below has a known name to compare.
  CopyBoundedText(table.begin()->second.szName, 64, "Moutai");
  cache.SetStockTable(table);

  CStockInfo out;
  // The lower-case request must match the upper-case key; this overload takes the output first.
  ASSERT_TRUE(cache.GetStockInfo(&out, StockCode("sh600519")));
  EXPECT_STREQ("Moutai", out.szName);
  // The other overload, code first, is asked for a code that is not in the table.
  EXPECT_FALSE(cache.GetStockInfo(StockCode("SZ000001"), &out));
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&out);
  // Every byte of the record, padding included, must be zero after a miss, not only the text
  // fields.
  for (size_t i = 0; i < sizeof(out); ++i) ASSERT_EQ(0, bytes[i]) << i;
}

// A replaced table is what later look-ups see, whatever the case of its keys and of the code asked.
TEST(MarketCacheTest, GetStockInfoFollowsAReplacedTable) {
  CMarketCache cache;
  cache.SetStockTable(Table({"SH600519", "SZ000001"}));
  // The second table holds none of the first table's codes, and its keys are in lower and mixed
  // case.
  cache.SetStockTable(Table({"sz000002", "Hk00700"}));
  CStockInfo out;
  EXPECT_FALSE(cache.GetStockInfo(&out, StockCode("SH600519")));
  EXPECT_FALSE(cache.GetStockInfo(&out, StockCode("SZ000001")));
  for (const char* code : {"SZ000002", "sz000002", "HK00700", "hk00700"}) {
    ASSERT_TRUE(cache.GetStockInfo(&out, StockCode(code))) << code;
    // StockCode compares case-blind, so the returned code matches whichever spelling was asked.
    EXPECT_EQ(out.Code(), StockCode(code)) << code;
  }
  // An empty table makes every look-up miss.
  cache.SetStockTable({});
  EXPECT_FALSE(cache.GetStockInfo(&out, StockCode("SZ000002")));
}

TEST(MarketCacheTest, StockFlag) {
  CMarketCache cache;
  StockInfoMap table;
  // Character 28 counted from zero is the 29th: 28 zeros followed by 'Y' set the flag.
  table[StockCode("USAAPL")] = Info("USAAPL", "0000000000000000000000000000Y");
  // A lower-case 'y' does not count, and in the next row the 'Y' sits at index 27.
  table[StockCode("USMSFT")] = Info("USMSFT", "0000000000000000000000000000y");
  table[StockCode("USIBM")] = Info("USIBM", "000000000000000000000000000Y");
  cache.SetStockTable(table);
  EXPECT_TRUE(cache.IsStockFlagY(StockCode("usaapl")));
  EXPECT_FALSE(cache.IsStockFlagY(StockCode("USMSFT")));
  EXPECT_FALSE(cache.IsStockFlagY(StockCode("USIBM")));
  // A code missing from the table reads as not flagged.
  EXPECT_FALSE(cache.IsStockFlagY(StockCode("USNONE")));
}

TEST(MarketCacheTest, MarketFiltersInCodeOrderWithCaseSensitivePrefix) {
  CMarketCache cache;
  cache.SetStockTable(Table({"SZ000001", "USAAPL", "HK00700", "SH600519", "BJ430047", "sh600000"}));
  const struct {
    int market;
    std::vector<std::string> codes;
  } cases[] = {
      {CMarketCache::MARKET_US, {"USAAPL"}},
      {CMarketCache::MARKET_HK, {"HK00700"}},
      {CMarketCache::MARKET_CN, {"BJ430047", "SH600519", "SZ000001"}},
      {7, {"BJ430047", "HK00700", "sh600000", "SH600519", "SZ000001", "USAAPL"}},
  };
  // The list starts with a stale entry that each call must discard, because GetStockInfoList
  // replaces the contents instead of appending.
  std::list<CStockInfo> list = {CStockInfo()};
  for (const auto& c : cases) {
    cache.GetStockInfoList(&list, c.market);
    // Results follow case-blind code order, yet the market prefix is matched case-sensitively:
    // "sh600000" is left out of MARKET_CN but comes back for 7, which returns every stock.
    EXPECT_EQ(c.codes, Codes(list)) << c.market;
  }
}

TEST(MarketCacheTest, AdjacentStockWrapsInBrowseListAndTradableTable) {
  CMarketCache cache;
  // The table iterates in code order SH600000, SH600519, SZ000002, and the flag-0 walk follows
  // that order.
  cache.SetTradableStockTable(Table({"SZ000002", "SH600000", "SH600519"}));
  cache.SetBrowseList({StockCode("A"), StockCode("B"), StockCode("C")});
  const struct {
    int flag;
    const char* code;
    bool next;
    const char* expected;
  } cases[] = {
      {1, "C", true, "A"},          {1, "a", false, "C"},        {1, "B", true, "C"},
      {1, "B", false, "A"},         {1, "Z", true, "A"},         {1, "Z", false, "A"},
      {0, "SZ000002", true, "SH600000"}, {0, "sh600000", false, "SZ000002"},
      {0, "SH600000", true, "SH600519"}, {0, "SH600519", true, "SZ000002"},
      {0, "SH600519", false, "SH600000"}, {0, "XX", false, "SH600000"},
  };
  for (const auto& c : cases) {
    // Flag 1 walks the browse list and flag 0 the tradable table; next after the last entry gives
    // the first, previous of the first gives the last, and a code not found, such as "Z" or "XX",
    // gives the first entry in either direction.
    cache.SetBrowseListFlag(c.flag);
    // Pre-filled so the check shows the result was written, and the returned pointer must be the
    // output itself.
    StockCode out("garbage");
    EXPECT_EQ(&out, cache.GetAdjacentStock(&out, c.next, StockCode(c.code)));
    EXPECT_STREQ(c.expected, out.c_str()) << c.flag << " " << c.code << " " << c.next;
  }

  // With nothing loaded, either mode returns the code it was given.
  CMarketCache empty;
  empty.SetBrowseListFlag(1);
  EXPECT_STREQ("SH1", empty.GetAdjacentStock(StockCode("SH1"), true).c_str());
  empty.SetBrowseListFlag(0);
  EXPECT_STREQ("SH1", empty.GetAdjacentStock(StockCode("SH1"), false).c_str());
}

// Each branch on its own, whatever the flag: the K-line window's wheel chooses the branch itself.
TEST(MarketCacheTest, AdjacentInListAndInTableIgnoreTheFlag) {
  CMarketCache cache;
  cache.SetTradableStockTable(Table({"SZ000002", "SH600000", "SH600519"}));
  cache.SetBrowseList({StockCode("A"), StockCode("B"), StockCode("C")});
  // The same calls must give the same results under both flag values.
  for (int flag : {0, 1}) {
    SCOPED_TRACE(flag);
    cache.SetBrowseListFlag(flag);
    EXPECT_STREQ("A", cache.GetAdjacentInList(StockCode("C"), true).c_str());
    EXPECT_STREQ("C", cache.GetAdjacentInList(StockCode("a"), false).c_str());
    // A table code is not in the browse list, so the list walk falls back to its first entry; in
    // the same way "B" in the table walk gives SH600000.
    EXPECT_STREQ("A", cache.GetAdjacentInList(StockCode("SH600000"), true).c_str());
    EXPECT_STREQ("SH600519", cache.GetAdjacentInTable(StockCode("sh600000"), true).c_str());
    EXPECT_STREQ("SZ000002", cache.GetAdjacentInTable(StockCode("SH600519"), true).c_str());
    EXPECT_STREQ("SH600000", cache.GetAdjacentInTable(StockCode("B"), true).c_str());
  }
  CMarketCache empty;
  EXPECT_STREQ("SH1", empty.GetAdjacentInList(StockCode("SH1"), true).c_str());
  EXPECT_STREQ("SH1", empty.GetAdjacentInTable(StockCode("SH1"), false).c_str());
}

TEST(MarketCacheTest, CorpActionsBoardsIndustriesAndLookupsThatMiss) {
  CMarketCache cache;
  CorpActionTable actions;
  CorpActionRecord record;
  record.nDividenDate = 20230620;
  actions[StockCode("SH600519")][20230620] = record;
  cache.SetCorpActionTable(actions);

  CorpActionMap out;
  out[1] = CorpActionRecord();
  // On a miss the output keeps what it held before.
  EXPECT_FALSE(cache.GetCorpActions(StockCode("SZ000001"), &out));
  EXPECT_EQ(1u, out.count(1));  // left as it was
  // On a hit the output is replaced by the code's date map, so the pre-set key 1 is gone.
  ASSERT_TRUE(cache.GetCorpActions(StockCode("sh600519"), &out));
  ASSERT_EQ(1u, out.size());
  // Unary plus turns the field into a plain value for the comparison.
  EXPECT_EQ(20230620, +out.begin()->second.nDividenDate);

  cache.SetBoardList(2, {StockCode("SZ000001")});
  std::vector<StockCode> board = {StockCode("keep")};
  // An unknown board leaves the vector as it was, while a known one overwrites it.
  cache.GetBoardList(9, &board);
  EXPECT_EQ(StockCode("keep"), board[0]);
  cache.GetBoardList(2, &board);
  EXPECT_EQ(StockCode("SZ000001"), board[0]);
  // Unlike GetBoardList, an unknown group empties the vector passed by reference.
  cache.GetMarketGroupList(9, board);
  EXPECT_TRUE(board.empty());

  // An industry code without a name gives a fixed fallback text until names are set.
  EXPECT_EQ("未知行业", cache.GetIndustryName("IND9"));
  cache.SetIndustryNames({{"IND9", "Software"}});
  EXPECT_EQ("Software", cache.GetIndustryName("IND9"));

  EXPECT_TRUE(cache.GetStockIndustries(StockCode("SH600519")).empty());
  StockIndustryMap industries;
  industries[StockCode("SH600519")].push_back(IndustryEntry{CString("IND"), 2, CString("en"), CString("name")});
  cache.SetStockIndustries(industries);
  EXPECT_EQ(1u, cache.GetStockIndustries(StockCode("sh600519")).size());

  // Zero for a code whose float shares were never set; once set, the look-up is case-blind.
  EXPECT_EQ(0, cache.GetFloatShares(StockCode("SH600519")));
  cache.SetFloatShares(StockCode("SH600519"), 1256197800LL);
  EXPECT_EQ(1256197800LL, cache.GetFloatShares(StockCode("sh600519")));

  EXPECT_TRUE(cache.IsTradeChannel(""));
  EXPECT_FALSE(cache.IsTradeChannel("US"));
}

TEST(MarketCacheTest, SelfListIsReplacedWholeAndSearchedCaseBlind) {
  CMarketCache cache;
  // Replaces whatever list was there, and CopySelfStockList keeps the order given.
  cache.SetSelfStockList({StockCode("SH600519"), StockCode("SZ000001"), StockCode("USAAPL")});
  EXPECT_TRUE(cache.IsSelfStock(StockCode("sz000001")));
  EXPECT_FALSE(cache.IsSelfStock(StockCode("SZ000002")));
  std::vector<StockCode> copy;
  cache.CopySelfStockList(&copy);
  ASSERT_EQ(3u, copy.size());
  EXPECT_EQ(StockCode("USAAPL"), copy[2]);
  // An empty list removes every code.
  cache.SetSelfStockList({});
  EXPECT_FALSE(cache.IsSelfStock(StockCode("SH600519")));
}
