// The 26-column rows without windows: cell texts from quote and ranking items, display texts, change
// directions, the rank list's row filter and snapshot merge, and the header's sort state.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "market/StockListRows.h"

namespace {

// Builds the facts passed beside every quote or ranking row. In QuoteRowCells, turning flagY off
// makes the buy-1, market-value, P/E and short-rate cells read "--" and leaves the industry cell
// as the given text.
StockFacts Facts(bool flagY, const char* name = "贵州茅台", bool self = false) {
  StockFacts f;
  f.bFlagY = flagY;
  f.name = name;
  f.bSelf = self;
  return f;
}

// Every price field derives from the one price: buy 1 is 0.01 below and sell 1 is 0.01 above.
// dRise 0.12345 shows the rounding: four decimals give 0.1235 and two give 0.12.
QuoteDetailRow Quote(const char* code, double price) {
  QuoteDetailRow q;
  q.code = StockCode(code);
  q.dNewPrice = price;
  q.dRise = 0.12345;
  q.dRate = 1.5;
  q.dBuyPrice1 = price - 0.01;
  q.dSellPrice1 = price + 0.01;
  q.dOpen = price;
  q.dLastClose = price;
  q.dHigh = price * 1.1;
  q.dLow = price * 0.9;
  q.dVolume = 1000;
  q.dAllTrade = 123456.789;
  q.llTotalEquity = 1000;
  q.llFloat = 100000;
  q.dEarningsPerShare = 0.5;
  q.dLiangBi = 1.25;
  q.dYearHigh = 2;
  q.dYearLow = 0.1;
  return q;
}

TEST(StockListRowTest, PriceFormatAroundOne) {
  struct Case {
    double price;
    const char* priceText;
    const char* riseText;
  } cases[] = {{0.5, "0.5000", "0.1235"}, {0.99995, "1.0000", "0.1235"}, {1.0, "1.00", "0.12"}, {12.5, "12.50", "0.12"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    StockListRow row;
    FillQuoteRow(row, Quote("SH600519", c.price), Facts(true), 1);
    EXPECT_EQ(row.cells[SLC_PRICE], c.priceText);
    EXPECT_EQ(row.cells[SLC_RISE], c.riseText);
    EXPECT_EQ(row.cells[SLC_RATE], "1.50%");  // two decimals and the sign, whatever the price
    // Every price column of the row follows the last price's format.
    for (int col : {SLC_BUY1, SLC_SELL1, SLC_OPEN, SLC_LAST_CLOSE, SLC_HIGH, SLC_LOW}) {
      const std::string& cell = row.cells[col];
      // Counts the digits after the point. For "0.5000" that is 6 - 1 - 1 = 4.
      EXPECT_EQ(cell.size() - cell.find('.') - 1, c.price < 1.0 ? 4u : 2u) << col << " " << cell;
    }
    // 52-week figures are always two decimals.
    EXPECT_EQ(row.cells[SLC_YEAR_LOW], "0.10");
  }
}

// Worked numbers for the flag-on case: market value 10 × 1000 = 10000.00, P/E 10 / 0.5 = 20.00,
// amplitude (11 - 9) / 10 = 20.00%. A zero last close gives 0.00% amplitude rather than a division
// result, a zero EPS gives P/E 0.00 and a negative EPS gives "--".
TEST(StockListRowTest, QuoteRowCells) {
  struct Case {
    const char* name;
    bool flag;
    double eps;
    int64_t floatShares;
    double lastClose;
    int32_t limitBus;
    bool hasIndustries;
    const char* industries;
    const char* marketValue;
    const char* pe;
    const char* turnover;
    const char* amplitude;
    const char* shortRate;
    const char* industryCell;
  } cases[] = {
      {"flag on", true, 0.5, 100000, 10, 4, true, "白酒,消费", "10000.00", "20.00", "100.00%", "20.00%", "5.25%", "白酒,消费"},
      {"flag off", false, 0.5, 100000, 10, 0, true, "", "--", "--", "100.00%", "20.00%", "--", ""},
      {"eps zero", true, 0.0, 100000, 10, 0, false, "", "10000.00", "0.00", "100.00%", "20.00%", "--", "--"},
      {"eps negative", true, -1.0, 0, 0, 0, false, "", "10000.00", "--", "0.00%", "0.00%", "--", "--"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QuoteDetailRow q = Quote("SH600519", 10);
    q.dEarningsPerShare = c.eps;
    q.llFloat = c.floatShares;
    q.dLastClose = c.lastClose;
    q.dHigh = 11;
    q.dLow = 9;
    // The short rate reads 5.25% from dAnnulInterest 0.0525 only in the case with nLimitBus 4.
    // Every case with 0 shows "--".
    q.nLimitBus = c.limitBus;
    q.dAnnulInterest = 0.0525;
    StockFacts facts = Facts(c.flag, "贵州茅台", true);
    // With bHasIndustries set, the industry cell is the facts' text as given, even when that text
    // is empty. Without it the cell is "--".
    facts.bHasIndustries = c.hasIndustries;
    facts.industries = c.industries;
    StockListRow row;
    FillQuoteRow(row, q, facts, 7);
    EXPECT_EQ(row.cells[SLC_SELF], "1");
    EXPECT_EQ(row.cells[SLC_NUMBER], "7");
    EXPECT_EQ(row.cells[SLC_FULL_CODE], "SH600519");
    EXPECT_EQ(row.cells[SLC_CODE], "SH600519");
    EXPECT_EQ(row.cells[SLC_NAME], "贵州茅台");
    EXPECT_EQ(row.cells[SLC_BUY1], c.flag ? "9.99" : "--");
    EXPECT_EQ(row.cells[SLC_MARKET_VALUE], c.marketValue);
    EXPECT_EQ(row.cells[SLC_PE], c.pe);
    EXPECT_EQ(row.cells[SLC_TURNOVER], c.turnover);
    EXPECT_EQ(row.cells[SLC_AMPLITUDE], c.amplitude);
    EXPECT_EQ(row.cells[SLC_SHORT_RATE], c.shortRate);
    EXPECT_EQ(row.cells[SLC_INDUSTRY], c.industryCell);
    // The SH code prefix gives the region cell 上海.
    EXPECT_EQ(row.cells[SLC_REGION], "上海");
    // The amount 123456.789 is rounded to two decimals, giving 123456.79.
    EXPECT_EQ(row.cells[SLC_AMOUNT], "123456.79");
    EXPECT_EQ(row.cells[SLC_LIANGBI], "1.25");
  }
}

TEST(StockListRowTest, IndustriesOfClassModeTwoOnly) {
  std::vector<IndustryEntry> entries(3);
  entries[0].nClassMode = 2;
  entries[0].strName = "银行";
  entries[1].nClassMode = 1;
  entries[1].strName = "Banks";
  entries[2].nClassMode = 2;
  entries[2].strName = "金融";
  // Only entries with nClassMode 2 are joined, comma-separated and in vector order. The class-1
  // entry is skipped.
  EXPECT_EQ(JoinClassTwoIndustries(entries), "银行,金融");
  entries.erase(entries.begin() + 2);
  // Leaves only the class-1 entry, so the join has nothing to take and yields an empty string.
  entries.erase(entries.begin());
  EXPECT_EQ(JoinClassTwoIndustries(entries), "");
}

TEST(StockListRowTest, DisplayTexts) {
  struct Case {
    int column;
    const char* cell;
    const char* shown;
  } const cases[] = {
      {SLC_CODE, "SH600519", "600519"},         {SLC_CODE, "SH", ""},
      {SLC_MARKET_VALUE, "--", "--"},           {SLC_MARKET_VALUE, "250000000.00", "2.50亿"},
      {SLC_VOLUME, "50000.00", "5.00万"},       {SLC_VOLUME, "--", "--"},
      {SLC_AMOUNT, "12.00", "12.00"},           {SLC_AMOUNT, "--", "--"},
      {SLC_PRICE, "12.00", "12.00"},            {SLC_PRICE, "--", "--"},
  };
  // The code loses its two-letter market prefix, so a bare "SH" shows as empty. Market value shows
  // in units of 亿 (250000000 gives 2.50亿) and volume in units of 万 (50000 gives 5.00万). The amount
  // 12.00 stays as written, and "--" always passes through unchanged.
  for (const Case& c : cases) EXPECT_EQ(DisplayCellText(c.column, c.cell), c.shown) << c.column << " " << c.cell;

  // Rows of a reply whose volume and amount are no numbers: the cells hold "--", which shows as "--"
  // (the cases above), not a real-looking 0.00.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  QuoteDetailRow quote = Quote("SH600519", 10);
  quote.dVolume = nan;
  quote.dAllTrade = nan;
  StockRankRow rank;
  rank.code = StockCode("SH600519");
  rank.dNewPrice = 10;
  rank.dVolume = nan;
  StockListRow quoteRow, rankRow;
  FillQuoteRow(quoteRow, quote, Facts(true), 1);
  FillRankRow(rankRow, rank, Facts(true), 1);
  for (const auto& [row, column] : {std::pair{&quoteRow, SLC_VOLUME}, std::pair{&quoteRow, SLC_AMOUNT},
                                    std::pair{&rankRow, SLC_VOLUME}}) {
    EXPECT_EQ(row->cells[column], "--") << column;
  }
}

// The direction is 1 when the new number is above the old one, -1 when below, and 0 when equal or
// when there is no earlier text (nullptr). Number, name, short-rate and region cells never report
// a direction, and a "--" cell gives 0. The "3.00%" against "2.00" case shows the percent sign
// does not stop the comparison.
TEST(StockListRowTest, ChangeDirections) {
  const std::string up = "2.00", down = "1.00";
  struct Case {
    int column;
    std::string now;
    const std::string* before;
    int expected;
  } cases[] = {
      {SLC_PRICE, up, &down, 1},         {SLC_PRICE, down, &up, -1},
      {SLC_PRICE, up, &up, 0},           {SLC_PRICE, up, nullptr, 0},
      {SLC_NUMBER, up, &down, 0},        {SLC_NAME, up, &down, 0},
      {SLC_SHORT_RATE, up, &down, 0},    {SLC_REGION, up, &down, 0},
      {SLC_MARKET_VALUE, "--", &down, 0}, {SLC_MARKET_VALUE, up, &down, 1},
      {SLC_AMPLITUDE, "3.00%", &up, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(CellChangeDirection(c.column, c.now, c.before), c.expected);
  }
}

TEST(StockListTableTest, FindGivesTheFirstRowOfACode) {
  StockListTable table;
  for (const char* code : {"SH600000", "SZ000001", "SH600000", "sh600000"}) table.Append().cells[SLC_CODE] = code;
  // Find is only asked after Reindex, which runs once all rows are appended. The duplicate
  // SH600000 at index 2 does not replace index 0.
  table.Reindex();
  EXPECT_EQ(table.Find("SH600000"), 0);
  EXPECT_EQ(table.Find("SZ000001"), 1);
  EXPECT_EQ(table.Find("sh600000"), 3);  // case-sensitive, as the table search is
  EXPECT_EQ(table.Find("SH600001"), -1);
}

// The rank list: a ranking row, then its snapshot, then what the list shows.
TEST(RankRowTest, PlaceholdersUntilTheSnapshotThenMerged) {
  StockRankRow rank;
  rank.code = StockCode("SZ000001");
  rank.dNewPrice = 12.345;
  rank.dLastClose = 12;
  rank.dHigh = 12.6;
  rank.dLow = 11.4;
  StockListRow row;
  // Before any snapshot, a ranking row fills the price (12.345 becomes 12.35) and the amplitude
  // ((12.6 - 11.4) / 12 = 10.00%). It leaves zero placeholders for the quote-only figures and "--"
  // for short rate and industry.
  FillRankRow(row, rank, Facts(true, "平安银行"), 1);
  EXPECT_EQ(row.cells[SLC_PRICE], "12.35");
  for (int col : {SLC_MARKET_VALUE, SLC_AMOUNT, SLC_LIANGBI, SLC_PE}) EXPECT_EQ(row.cells[col], "0.00") << col;
  EXPECT_EQ(row.cells[SLC_TURNOVER], "0.00%");
  EXPECT_EQ(row.cells[SLC_SHORT_RATE], "--");
  EXPECT_EQ(row.cells[SLC_INDUSTRY], "--");
  EXPECT_EQ(row.cells[SLC_AMPLITUDE], "10.00%");

  QuoteDetailRow snap = Quote("SZ000001", 12.345);
  snap.llTotalEquity = 100;
  snap.dEarningsPerShare = 1;
  StockFacts facts = Facts(true, "平安银行");
  facts.bHasIndustries = true;
  facts.industries = "银行";
  // Merging fills only the snapshot-derived cells. Market value is 12.35 × 100 = 1235.00 and P/E
  // is 12.35 / 1 = 12.35.
  MergeSnapshotIntoRow(row, snap, facts);
  // Market value and P/E use the price as shown (12.35), not the raw 12.345.
  EXPECT_EQ(row.cells[SLC_MARKET_VALUE], "1235.00");
  EXPECT_EQ(row.cells[SLC_PE], "12.35");
  EXPECT_EQ(row.cells[SLC_INDUSTRY], "银行");
  EXPECT_EQ(row.cells[SLC_PRICE], "12.35");  // the ranking's cells stay
}

TEST(RankRowTest, ShownRowsLeaveOutRowsWithoutPriceNameOrMarketValue) {
  StockListTable current, previous;
  auto add = [](StockListTable& t, const char* code, const char* price, const char* name, const char* value) {
    StockListRow& r = t.Append();
    r.cells[SLC_CODE] = r.cells[SLC_FULL_CODE] = code;
    r.cells[SLC_PRICE] = price;
    r.cells[SLC_NAME] = name;
    r.cells[SLC_MARKET_VALUE] = value;
    r.cells[SLC_SELF] = "0";
  };
  add(current, "SH1", "1.00", "甲", "100.00");
  add(current, "SH2", "0.00", "乙", "100.00");
  add(current, "SH3", "1.00", "", "100.00");
  add(current, "SH4", "1.00", "丁", "--");
  add(current, "SH5", "1.00", "戊", "0.00");
  add(previous, "SH1", "2.00", "甲", "50.00");
  current.Reindex();
  previous.Reindex();
  // The rank filter drops SH2 (price 0.00), SH3 (empty name), SH4 (market value "--") and SH5
  // (market value 0.00), which leaves SH1. SH1's directions come from the previous table's row of
  // the same code: price 1.00 against 2.00 gives -1, and market value 100 against 50 gives 1.
  auto rank = BuildShownRows(current, previous, RowFilter::RankList);
  ASSERT_EQ(rank.size(), 1u);
  // The shown code is the display text, so "SH1" loses its prefix and reads "1".
  EXPECT_EQ(rank[0].Text(SLC_CODE), "1");
  EXPECT_EQ(rank[0].changes[SLC_PRICE], -1);
  EXPECT_EQ(rank[0].changes[SLC_MARKET_VALUE], 1);
  auto all = BuildShownRows(current, previous, RowFilter::All);
  ASSERT_EQ(all.size(), 5u);
  // SH2 has no row in the previous table, so there is nothing to compare against.
  EXPECT_EQ(all[1].changes[SLC_PRICE], 0);  // new code: no direction
}

TEST(ListSortStateTest, HeaderClicks) {
  ListSortState state = MakeStockListSortState(SLC_CODE);
  // InitialSort makes the construction column, here the code column, the active ascending order.
  state.InitialSort();
  ListSortState::Order order;
  ASSERT_TRUE(state.Active(&order));
  EXPECT_EQ(order.column, SLC_CODE);
  EXPECT_TRUE(order.ascending);
  // The code column is the last sorted one: its first click toggles to descending.
  ASSERT_TRUE(state.Click(SLC_CODE, &order));
  EXPECT_FALSE(order.ascending);
  // Descending orders carry sortType 2 and ascending ones sortType 1, as the price clicks below
  // show.
  EXPECT_EQ(order.sortType, 2);
  // A new column starts ascending and clears the others.
  ASSERT_TRUE(state.Click(SLC_PRICE, &order));
  EXPECT_TRUE(order.ascending);
  EXPECT_EQ(order.sortType, 1);
  // Mode 0 marks a column that is no longer sorted.
  EXPECT_EQ(state.Mode(SLC_CODE), 0);
  ASSERT_TRUE(state.Click(SLC_PRICE, &order));
  EXPECT_FALSE(order.ascending);
  ASSERT_TRUE(state.Click(SLC_PRICE, &order));
  EXPECT_TRUE(order.ascending);
  // Columns that do not sort change nothing.
  for (int col : {int(SLC_SELF), int(SLC_NUMBER), int(SLC_NAME), int(SLC_INDUSTRY), int(SLC_REGION), -1, 99}) EXPECT_FALSE(state.Click(col, &order));
  EXPECT_EQ(state.LastColumn(), SLC_PRICE);
  EXPECT_EQ(state.Mode(SLC_PRICE), 1);
}

TEST(ListSortStateTest, SortShownRowsByAmountsAndRenumbers) {
  std::vector<ShownStockRow> rows(3);
  const char* values[] = {"2.00万", "--", "9000.00"};
  // OwnText hands back a writable pointer to the row's own cell text, so the sort sees these
  // values directly.
  for (int i = 0; i < 3; ++i) *rows[i].OwnText(SLC_VOLUME) = values[i];
  // Sorting is descending here (ascending false). "2.00万" is read as 20000 and so ranks above
  // 9000.00.
  SortShownRows(rows, SLC_VOLUME, 1, false);
  EXPECT_EQ(rows[0].Text(SLC_VOLUME), "2.00万");
  EXPECT_EQ(rows[1].Text(SLC_VOLUME), "9000.00");
  EXPECT_EQ(rows[2].Text(SLC_VOLUME), "--");  // missing values last in either direction
  // The number column is rewritten after the sort to the row's new position, 1-based.
  EXPECT_EQ(rows[2].Text(SLC_NUMBER), "3");
}

TEST(StockListColourTest, CellColours) {
  const DWORD def = 0xFF010203;
  // Code and name cells take the code colour whatever their text.
  EXPECT_EQ(StockListCellColour(SLC_CODE, "SH1", "1", def), kStockListCodeColour);
  EXPECT_EQ(StockListCellColour(SLC_NAME, "x", "1", def), kStockListCodeColour);
  EXPECT_NE(StockListCellColour(SLC_PRICE, "2", "1", def), def);
  EXPECT_NE(StockListCellColour(SLC_PRICE, "2", "1", def), StockListCellColour(SLC_PRICE, "0.5", "1", def));
  // A price above the reference and one below get different colours, while an equal price keeps
  // the default colour passed in.
  EXPECT_EQ(StockListCellColour(SLC_PRICE, "1", "1", def), def);
  // A rate with no reference text is still coloured, going by its own sign.
  EXPECT_NE(StockListCellColour(SLC_RATE, "-1.00%", nullptr, def), def);
  // Volume cells keep the default colour even above the reference.
  EXPECT_EQ(StockListCellColour(SLC_VOLUME, "5", "1", def), def);
}

}  // namespace
