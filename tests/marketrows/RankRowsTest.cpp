// The rank list's tables: the name filters, rows from a ranking reply and the snapshot merge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "market/RankListParam.h"
#include "market/RankRows.h"

namespace {

// A name holding "ST" is dropped. A non-empty filter lists only names containing it, and an empty
// name with no filter is listed.
TEST(RankRowsTest, NameFilters) {
  struct Case {
    const char* name;
    const char* filter;
    bool listed;
  } cases[] = {
      {"平安银行", "", true},        {"*ST康美", "", false},     {"ST海润", "", false},
      {"Best Corp", "", false},  // any name holding the two letters after upper-casing
      {"stable", "", false},       {"恒生指数", "指数", true},  {"腾讯控股", "指数", false},
      {"", "", true},
  };
  for (const auto& c : cases) EXPECT_EQ(RankNameListed(c.name, c.filter), c.listed) << c.name << "/" << c.filter;
}

// Price and last close are set equal so that no change is shown.
StockRankRow Rank(const char* code, double price) {
  StockRankRow row;
  row.code = StockCode(code);
  row.dNewPrice = price;
  row.dLastClose = price;
  return row;
}

// The flag defaults to set; the snapshot test clears it for a row that must show no market value.
StockFacts Named(const char* name, bool flag = true) {
  StockFacts f;
  f.name = name;
  f.bFlagY = flag;
  return f;
}

// Facts pair with items by index. The stale "OLD" row must be gone after the build, and the *ST
// row is dropped, so SZ000002 is numbered 2, not 3.
TEST(RankRowsTest, RowsInRankingOrderNumberedAfterFiltering) {
  std::vector<StockRankRow> items = {Rank("SH600000", 10), Rank("SH600001", 11), Rank("SZ000002", 12)};
  std::vector<StockFacts> facts = {Named("浦发银行"), Named("*ST邯钢"), Named("万科A")};
  StockListTable table;
  table.Append().cells[SLC_CODE] = "OLD";
  BuildRankTable(items, facts, "", &table);
  ASSERT_EQ(table.Size(), 2u);
  EXPECT_EQ(table.Rows()[0].cells[SLC_CODE], "SH600000");
  EXPECT_EQ(table.Rows()[1].cells[SLC_CODE], "SZ000002");
  EXPECT_EQ(table.Rows()[1].cells[SLC_NUMBER], "2");
  EXPECT_EQ(table.Find("OLD"), -1);
}

// Snapshot rows are matched by code, and SH688888 has no row, so the merge counts 3.
TEST(RankRowsTest, SnapshotMergeByCodeSkipsUnknownCodes) {
  std::vector<StockRankRow> items = {Rank("SH600000", 10), Rank("SZ000002", 12), Rank("USFLAG", 5)};
  std::vector<StockFacts> facts = {Named("浦发银行"), Named("万科A"), Named("无标志", false)};
  StockListTable table;
  BuildRankTable(items, facts, "", &table);
  std::vector<QuoteDetailRow> snap(4);
  snap[0].code = StockCode("SZ000002");
  snap[0].llTotalEquity = 100;
  snap[1].code = StockCode("SH688888");  // filtered out or never ranked
  snap[2].code = StockCode("USFLAG");
  snap[2].llTotalEquity = 100;
  snap[3].code = StockCode("SH600000");
  snap[3].llTotalEquity = 3;
  snap[3].nLimitBus = 4;
  snap[3].dAnnulInterest = 0.0525;
  std::vector<StockFacts> snapFacts = {Named("万科A"), Named("x"), Named("无标志", false), Named("浦发银行")};
  EXPECT_EQ(MergeSnapshotIntoTable(snap, snapFacts, &table), 3);
  // Price times equity: 12 × 100 = 1200.00 for SZ000002 and 10 × 3 = 30.00 for SH600000, whose bit
  // 4 and interest of 0.0525 give 5.25%.
  EXPECT_EQ(table.Rows()[1].cells[SLC_MARKET_VALUE], "1200.00");
  EXPECT_EQ(table.Rows()[0].cells[SLC_MARKET_VALUE], "30.00");
  EXPECT_EQ(table.Rows()[0].cells[SLC_SHORT_RATE], "5.25%");
  // USFLAG's facts have the flag cleared, so its market value stays "--" despite its equity.
  EXPECT_EQ(table.Rows()[2].cells[SLC_MARKET_VALUE], "--");
  // What the list shows: the row without the flag has no market value and is left out.
  StockListTable previous;
  // The shown code drops the market prefix, so "SH600000" appears as "600000".
  auto shown = BuildShownRows(table, previous, RowFilter::RankList);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].Text(SLC_CODE), "600000");
}

TEST(RankListParamTest, TextsAreCutToTheirFields) {
  // The market type is cut to 3 characters and both IDs to 31. The sort type defaults to 2 and the
  // list kind to 0.
  RankListParam param = MakeListParam("CNSX", std::string(100, 'A'), std::string(40, 'B'));
  EXPECT_STREQ(param.szMarketType, "CNS");
  EXPECT_EQ(std::string(param.szMarketID).size(), 31u);
  EXPECT_EQ(std::string(param.szSonMarketID).size(), 31u);
  EXPECT_EQ(param.nSortType, 2);
  EXPECT_EQ(param.nListKind, 0);
  // SnapshotCode takes the son market ID and falls back to the market ID when the son ID is empty.
  EXPECT_EQ(param.SnapshotCode(), std::string(31, 'B'));
  param.SetSonMarketID("");
  EXPECT_EQ(param.SnapshotCode(), std::string(31, 'A'));
  param.SetTitle(std::string(200, 'T'));
  EXPECT_EQ(std::string(param.szTitle).size(), 63u);
  EXPECT_EQ(param.szMarketType[3], '\0');
}

}  // namespace
