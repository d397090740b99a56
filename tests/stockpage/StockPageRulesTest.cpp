// The stock page's rules without windows: trade-list texts, the order book's texts, height and split
// bar, rows from pushed snapshots, paging of the trade list, the refresh-kind table, the header and
// the industry line.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "common/AppSettings.h"
#include "common/LRRecord.h"
#include "net/TradeListRules.h"
#include "stockpage/OrderBookTexts.h"
#include "stockpage/StockPageModel.h"
#include "stockpage/TradeTicks.h"

namespace {

CStockPanKou Quote(const char* code, double price, double lastClose, int64_t volume) {
  CStockPanKou q;
  q.m_Code = StockCode(code);
  q.m_NewPrice = price;
  q.m_LastClose = lastClose;
  q.m_Volume = volume;
  q.m_Time = 1700000000;
  q.m_Buy[0].m_Price = price - 0.01;
  q.m_Sell[0].m_Price = price + 0.01;
  return q;
}

class ColourSetting : public ::testing::Test {
 protected:
  void SetUp() override { m_saved = g_AppSettings.Color.load(); }
  void TearDown() override { g_AppSettings.Color = m_saved; }
  int m_saved = 1;
};

}  // namespace

// --- trade list and statistics texts ---------------------------------------------------------------

TEST(TradeListRulesTest, VolumeTextsAndPriceDecimals) {
  const struct {
    double volume;
    const char* text;
  } volumes[] = {{123456, "12.35万"}, {9999, "9999"}, {10000, "10000"}, {10001, "1.00万"},
                 {300000000, "3.00亿"}, {100000000, "10000.00万"}, {0, "0"}};
  for (const auto& c : volumes) EXPECT_STREQ(FormatTradeVolume(c.volume), c.text) << c.volume;

  TradeDetailRow cheap{1700000000, 0.49, 0.51, 0.5, 300};
  CString cells[TRADE_COL_COUNT];
  FormatTradeRow(cheap, cells);
  EXPECT_STREQ(cells[TRADE_COL_PRICE], "0.5000");
  EXPECT_STREQ(cells[TRADE_COL_BID], "0.4900");
  EXPECT_STREQ(cells[TRADE_COL_ASK], "0.5100");
  EXPECT_STREQ(cells[TRADE_COL_VOLUME], "300");
  EXPECT_EQ(cells[TRADE_COL_TIME].GetLength(), 8);
  TradeDetailRow dear{1700000000, 12.29, 12.31, 12.3, 123456};
  FormatTradeRow(dear, cells);
  EXPECT_STREQ(cells[TRADE_COL_PRICE], "12.30");
  EXPECT_STREQ(cells[TRADE_COL_BID], "12.29");
  EXPECT_STREQ(cells[TRADE_COL_VOLUME], "12.35万");
  EXPECT_EQ(TradePriceDecimals(1.0), 2);
  EXPECT_EQ(TradePriceDecimals(0.9999), 4);
}

TEST(TradeListRulesTest, StatisticsShareAndWhichRowsShow) {
  CString cells[PRICEVOL_COL_COUNT];
  FormatPriceVolumeRow({10.5, 2500}, 10000, cells);
  EXPECT_STREQ(cells[PRICEVOL_COL_PRICE], "10.50");
  EXPECT_STREQ(cells[PRICEVOL_COL_SHARE], "25.00%");
  EXPECT_TRUE(IsPriceVolumeRowShown(cells[PRICEVOL_COL_VOLUME], cells[PRICEVOL_COL_SHARE]));
  // No pushed day volume yet: the share cannot be computed and the row stays hidden.
  FormatPriceVolumeRow({10.5, 2500}, 0, cells);
  EXPECT_STREQ(cells[PRICEVOL_COL_SHARE], "0.00%");
  EXPECT_FALSE(IsPriceVolumeRowShown(cells[PRICEVOL_COL_VOLUME], cells[PRICEVOL_COL_SHARE]));
  // A level that holds more than the day (the statistics ahead of the last push) is left out.
  FormatPriceVolumeRow({10.5, 10050}, 10000, cells);
  EXPECT_STREQ(cells[PRICEVOL_COL_SHARE], "100.50%");
  EXPECT_FALSE(IsPriceVolumeRowShown(cells[PRICEVOL_COL_VOLUME], cells[PRICEVOL_COL_SHARE]));
  EXPECT_TRUE(IsPriceVolumeRowShown("1.00万", "100.00%"));
  EXPECT_FALSE(IsPriceVolumeRowShown("0", "12.00%"));
  EXPECT_FALSE(IsPriceVolumeRowShown("12", "-1.00%"));
  EXPECT_FALSE(IsPriceVolumeRowShown(nullptr, "1%"));
}

TEST(TradeListRulesTest, PagingAsksOlderPagesUntilAPageComesShort) {
  CListPager pager;
  pager.m_nPageSize = kTradeListPageSize;
  pager.Reset(true);
  EXPECT_EQ(pager.m_nPage, -1);
  pager.m_nRowCount = 200;  // the newest page came full
  ASSERT_TRUE(pager.NextPage());
  EXPECT_EQ(pager.m_nPage, -2);
  EXPECT_FALSE(pager.NextPage());  // -2 is asked already: no second request while it is on its way
  pager.m_nRowCount = 350;         // page -2 brought 150: the day is complete
  EXPECT_FALSE(pager.NextPage());
  EXPECT_EQ(pager.m_nPage, -2);
  pager.m_nRowCount = 400;
  ASSERT_TRUE(pager.NextPage());
  EXPECT_EQ(pager.m_nPage, -3);
}

// --- order book ------------------------------------------------------------------------------------

TEST(OrderBookTextsTest, LevelVolumeTexts) {
  const struct {
    int32_t volume;
    const char* text;
  } cases[] = {{10000, "10000手"}, {10001, "1.00万手"}, {10000000, "1000.00万手"}, {10000001, "1000.0万手"},
               {100000000, "10000.0万手"}, {100000001, "1.00亿手"}, {0, "0手"}, {-5, "-5手"}};
  for (const auto& c : cases) EXPECT_STREQ(FormatLevelVolume(c.volume), c.text) << c.volume;
}

TEST(OrderBookTextsTest, HeightFollowsTheDeeperSide) {
  CStockPanKou empty;
  OrderBookTexts texts = BuildOrderBookTexts(empty);
  EXPECT_EQ(texts.height, 40);  // one row and the bar
  EXPECT_STREQ(texts.buyPrice[0], "0.0000");
  EXPECT_STREQ(texts.sellNum[9], "0手");

  CStockPanKou book;
  book.m_NewPrice = 0.85;
  for (int i = 0; i < 3; ++i) book.m_Buy[i] = {100 * (i + 1), 0.84 - i * 0.01, 0};
  for (int i = 0; i < 6; ++i) book.m_Sell[i] = {50, 0.86 + i * 0.01, 0};
  book.m_Sell[6].m_Price = 0.92;  // a level with a price and no volume still takes a row
  texts = BuildOrderBookTexts(book);
  EXPECT_EQ(texts.height, 160);
  EXPECT_EQ(texts.buyTotal, 600);
  EXPECT_EQ(texts.sellTotal, 300);
  EXPECT_STREQ(texts.buyPrice[0], "0.8400");
  EXPECT_STREQ(texts.sellPrice[6], "0.9200");
  EXPECT_STREQ(texts.buyNum[2], "300手");

  // Ten full levels near the 32-bit limit add up without wrapping.
  CStockPanKou deep;
  deep.m_NewPrice = 12;
  for (auto& level : deep.m_Buy) level = {2000000000, 11.9, 0};
  texts = BuildOrderBookTexts(deep);
  EXPECT_EQ(texts.buyTotal, 20000000000LL);
  EXPECT_EQ(texts.height, 220);
  EXPECT_STREQ(texts.buyPrice[0], "11.90");
}

TEST(OrderBookTextsTest, SplitBarWithAFakeMeasurer) {
  // Eight pixels a character, as a narrow font would give.
  auto measure = [](const CString& text, bool) { return text.GetLength() * 8; };
  SplitBar bar = ComputeSplitBar(0, 0, 300, measure);
  EXPECT_STREQ(bar.buyText, "50.00%");
  EXPECT_STREQ(bar.sellText, "50.00%");
  EXPECT_EQ(bar.buyWidth, 150);
  EXPECT_EQ(bar.sellWidth, 150);
  bar = ComputeSplitBar(0, 0, 0, measure);  // not laid out yet: the column's width
  EXPECT_EQ(bar.buyWidth, 175);

  bar = ComputeSplitBar(99, 1, 350, measure);  // "1.00%" needs 40 pixels, 1 % of the bar is 3.5
  EXPECT_STREQ(bar.buyText, "99.00%");
  EXPECT_STREQ(bar.sellText, "1.00%");
  EXPECT_EQ(bar.sellWidth, 40);
  EXPECT_EQ(bar.buyWidth, 310);

  bar = ComputeSplitBar(1, 99, 350, measure);  // the buy side's text is too wide for its share
  EXPECT_EQ(bar.buyWidth, 40);
  EXPECT_EQ(bar.sellWidth, 310);

  bar = ComputeSplitBar(600, 400, 350, measure);
  EXPECT_STREQ(bar.buyText, "60.00%");
  EXPECT_EQ(bar.buyWidth, 210);
  EXPECT_EQ(bar.sellWidth, 140);

  // A text wider than the whole bar never leaves the other side a negative width.
  bar = ComputeSplitBar(1, 99, 20, measure);
  EXPECT_EQ(bar.buyWidth, 40);
  EXPECT_EQ(bar.sellWidth, 0);
}

// --- trade ticks from pushes -------------------------------------------------------------------------

TEST(TradeTicksTest, RowsFromPushedSnapshots) {
  CTradeTicks ticks;
  ticks.SetStockCode(StockCode("SH600519"));
  TickPushRow row;
  // The first snapshot of the stock loads both lists and adds no row.
  EXPECT_EQ(ticks.OnPush(Quote("sh600519", 12.3, 12, 5000), &row), TickPushAction::Reload);
  EXPECT_EQ(ticks.DayVolume(), 5000);
  // The same day volume: nothing traded since.
  EXPECT_EQ(ticks.OnPush(Quote("SH600519", 12.3, 12, 5000), &row), TickPushAction::NoRow);
  // Another stock neither adds a row nor replaces the stored snapshot.
  EXPECT_EQ(ticks.OnPush(Quote("SZ000001", 9, 9, 90000), &row), TickPushAction::Ignored);
  EXPECT_EQ(ticks.DayVolume(), 5000);
  // A grown volume adds a row of the difference.
  ASSERT_EQ(ticks.OnPush(Quote("SH600519", 12.31, 12, 5250), &row), TickPushAction::AddRow);
  EXPECT_STREQ(row.cells[TRADE_COL_VOLUME], "250");
  EXPECT_STREQ(row.cells[TRADE_COL_PRICE], "12.31");
  EXPECT_STREQ(row.cells[TRADE_COL_BID], "12.30");
  EXPECT_STREQ(row.cells[TRADE_COL_ASK], "12.32");
  EXPECT_EQ(row.priceChange, 1);
  // A shrinking volume (a new day's first push) adds nothing.
  EXPECT_EQ(ticks.OnPush(Quote("SH600519", 12.31, 12, 100), &row), TickPushAction::NoRow);
  // A new stock starts over.
  ticks.SetStockCode(StockCode("SZ000001"));
  EXPECT_EQ(ticks.DayVolume(), 0);
  EXPECT_EQ(ticks.OnPush(Quote("SZ000001", 9, 9, 90000), &row), TickPushAction::Reload);
}

TEST(TradeTicksTest, PushRowTextsAndDirection) {
  CStockPanKou q = Quote("SH600519", 0.5, 0.48, 0);
  q.m_Buy[0].m_Price = 0.50004;  // reads as the trade price once formatted: no direction
  TickPushRow row = MakeTickPushRow(q, 6000000000LL);
  EXPECT_STREQ(row.cells[TRADE_COL_PRICE], "0.5000");
  EXPECT_STREQ(row.cells[TRADE_COL_BID], "0.5000");
  EXPECT_EQ(row.priceChange, 0);
  EXPECT_STREQ(row.cells[TRADE_COL_VOLUME], "6000000000");  // a 64-bit difference is printed whole
  q.m_Buy[0].m_Price = 0.51;
  EXPECT_EQ(MakeTickPushRow(q, 1).priceChange, -1);
}

TEST(TradeTicksTest, TrimKeepsTheQuirkOf201Rows) {
  EXPECT_FALSE(TickListNeedsTrim(200));  // a list of exactly 200 rows grows to 201
  EXPECT_TRUE(TickListNeedsTrim(201));
}

TEST(TradeTicksTest, ReplyTables) {
  CLRRecord trades;
  FillTradeTable({{1700000000, 9.99, 10.01, 10, 500}, {1700000060, 0.49, 0.51, 0.5, 20000}}, &trades);
  ASSERT_EQ(trades.m_arrRows.GetSize(), 2);
  EXPECT_STREQ(trades.GetRow(0)->m_pCells[TRADE_COL_PRICE], "10.00");
  EXPECT_STREQ(trades.GetRow(1)->m_pCells[TRADE_COL_VOLUME], "2.00万");
  FillTradeTable({}, &trades);  // an empty page empties the table
  EXPECT_EQ(trades.m_arrRows.GetSize(), 0);

  CLRRecord levels;
  FillPriceVolumeTable({{10, 300}, {10.01, 700}}, 1000, &levels);
  ASSERT_EQ(levels.m_arrRows.GetSize(), 2);
  EXPECT_STREQ(levels.GetRow(1)->m_pCells[PRICEVOL_COL_SHARE], "70.00%");
}

// --- the page's refresh kinds ----------------------------------------------------------------------

TEST(StockPageModelTest, RefreshKindTable) {
  struct Case {
    int kind, mainTab, subTab;
    bool full;
    std::vector<RefreshDelivery> deliveries;
  };
  const Case cases[] = {
      {REFRESH_ALL, 0, 0, true, {{CHILD_CHART, false, false}, {CHILD_TICKS, true, false}}},
      {REFRESH_ALL, 2, 1, true, {{CHILD_NOTICE, true, true}, {CHILD_MONEY_FLOW, true, false}}},
      {REFRESH_MAIN_TAB, 0, 0, false, {{CHILD_CHART, false, false}}},
      {REFRESH_MAIN_TAB, 5, 2, false, {{CHILD_HOLDER, true, true}}},
      {REFRESH_MAIN_TAB, 3, 0, false, {{CHILD_NEWS, true, true}}},
      {REFRESH_SUB_TAB, 0, 2, false, {{CHILD_SHORT, true, false}}},
      {REFRESH_SUB_TAB, 4, 0, false, {{CHILD_TICKS, true, false}}},
      {REFRESH_ALL, 6, 3, true, {}},  // tab indices that hold no page refresh nothing
      {7, 0, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.mainTab << " " << c.subTab);
    RefreshPlan plan = PlanStockPageRefresh(c.kind, c.mainTab, c.subTab);
    EXPECT_EQ(plan.fullRefresh, c.full);
    ASSERT_EQ(plan.deliveries.size(), c.deliveries.size());
    for (size_t i = 0; i < c.deliveries.size(); ++i) {
      EXPECT_EQ(plan.deliveries[i].child, c.deliveries[i].child);
      EXPECT_EQ(plan.deliveries[i].posted, c.deliveries[i].posted);
      EXPECT_EQ(plan.deliveries[i].codeInWParam, c.deliveries[i].codeInWParam);
    }
  }
}

TEST(StockPageModelTest, ChildTags) {
  EXPECT_EQ(FindStockPageChild("chartdlg"), CHILD_CHART);
  EXPECT_EQ(FindStockPageChild("HOLDERDLG"), CHILD_HOLDER);
  EXPECT_EQ(FindStockPageChild("KLineDialog"), -1);
  EXPECT_EQ(FindStockPageChild(nullptr), -1);
  for (int child = 0; child < CHILD_COUNT; ++child) EXPECT_EQ(FindStockPageChild(StockPageChildTag(child)), child);
}

TEST(StockPageModelTest, IndustryLine) {
  EXPECT_STREQ(BuildIndustryLine({}), "所属行业：--");
  std::vector<IndustryEntry> entries(3);
  entries[0].nClassMode = 1;
  entries[0].strName = "上证A股";
  EXPECT_STREQ(BuildIndustryLine({entries[0]}), "所属行业：");
  entries[1].nClassMode = 2;
  entries[1].strName = "银行";
  entries[2].nClassMode = 2;
  entries[2].strName = "证券";
  EXPECT_STREQ(BuildIndustryLine(entries), "所属行业：银行,证券");
}

TEST_F(ColourSetting, HeaderTextsColoursAndArrow) {
  g_AppSettings.Color = 1;
  StockHeaderTexts h = BuildStockHeader(Quote("SH600519", 12.3, 12, 0), "贵州茅台");
  EXPECT_STREQ(h.name, "贵州茅台(SH.600519)");
  EXPECT_STREQ(h.price, "12.30");
  EXPECT_STREQ(h.rise, "0.30");
  EXPECT_STREQ(h.rate, "2.50%");
  EXPECT_EQ(h.colour, 0xFFFF3232u);
  EXPECT_TRUE(h.arrowVisible);
  EXPECT_TRUE(h.arrowRise);
  EXPECT_STREQ(StockArrowImage(true), "file='MainFrm\\redRise.png'");
  EXPECT_STREQ(StockArrowImage(false), "file='MainFrm\\greenFall.png'");

  h = BuildStockHeader(Quote("SH600519", 0.5, 0.52, 0), "");
  EXPECT_STREQ(h.price, "0.5000");
  EXPECT_STREQ(h.rise, "-0.0200");
  EXPECT_EQ(h.colour, 0xFF3FC155u);
  EXPECT_FALSE(h.arrowRise);

  h = BuildStockHeader(Quote("SH600519", 3, 0, 0), "");
  EXPECT_STREQ(h.rate, "0.00%");  // no last close

  h = BuildStockHeader(Quote("SH600519", 12, 12, 0), "");
  EXPECT_EQ(h.colour, 0xFFFFFFFFu);
  EXPECT_FALSE(h.arrowVisible);

  g_AppSettings.Color = 0;  // green rises
  EXPECT_EQ(StockChangeColour(1), 0xFF3FC155u);
  EXPECT_EQ(StockChangeColour(-1), 0xFFFF3232u);
  EXPECT_STREQ(StockArrowImage(true), "file='MainFrm\\greenRise.png'");
  EXPECT_STREQ(StockArrowImage(false), "file='MainFrm\\redFall.png'");
  // An unknown code gives an empty name.
  EXPECT_STREQ(FormatStockTitle("", StockCode("SZ000001")), "(SZ.000001)");
}
