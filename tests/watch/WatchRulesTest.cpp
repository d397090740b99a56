// The watch page's list rules and the alert pop-up's table, colours and place, without windows.
#include <gtest/gtest.h>

#include <string>

#include "watch/WatchBook.h"
#include "watch/WatchMasks.h"
#include "watch/WatchRemindRules.h"

namespace {

// Codes SH600000 to SH600009 fill the book; the duplicate check comes before the full check, and
// Remove matches the code whatever its case.
TEST(WatchBook, TheEleventhStockIsRefusedAndADuplicateIsRefusedWhateverItsCase) {
  CWatchBook book;
  for (int i = 0; i < 10; ++i) {
    CString code;
    code.Format("SH6000%02d", i);
    ASSERT_EQ(book.Add(code), WatchAddResult::Added) << i;
  }
  EXPECT_EQ(book.Add("SZ000001"), WatchAddResult::Full);
  EXPECT_EQ(book.Add("sh600003"), WatchAddResult::Duplicate) << "a watched stock is a duplicate even when full";
  EXPECT_EQ(book.Count(), 10);
  EXPECT_TRUE(book.Remove("Sh600000"));
  // The freed place takes the new stock, which is appended at the end, so the former second stock
  // is now first.
  EXPECT_EQ(book.Add("SZ000001"), WatchAddResult::Added);
  EXPECT_STREQ(book.At(9)->m_strCode, "SZ000001") << "new stocks go to the end";
  EXPECT_STREQ(book.First()->m_strCode, "SH600001");
}

// Find returns the same pointer Add handed out; a code never added is neither found nor removed.
TEST(WatchBook, FindIsCaseBlindAndRemoveTakesTheFirstRecordOnly) {
  CWatchBook book;
  CWatchingContent* added = nullptr;
  ASSERT_EQ(book.Add("SH600519", &added), WatchAddResult::Added);
  EXPECT_EQ(book.Find("sh600519"), added);
  EXPECT_EQ(book.Find("SH600520"), nullptr);
  EXPECT_FALSE(book.Remove("SH600520"));
  EXPECT_TRUE(book.Remove("SH600519"));
  EXPECT_EQ(book.Count(), 0);
  EXPECT_EQ(book.First(), nullptr);
}

// WatchStartRefusal checks in this order: no records, an empty periods text, no condition bit
// above bit 0, then the stock not found; only when every check passes does it return null.
TEST(WatchBook, StartIsRefusedInThePagesOrder) {
  struct Case {
    int records;
    const char* periods;
    int conditions;
    bool found;
    const char* message;  // null: starts
  } cases[] = {
      {0, "", 0, false, "请添加盯盘股票"},          {1, "", 0x26, true, "请添加选股周期"},
      {1, "64", 0, true, "请选择选股条件"},         {1, "64", 0x01, true, "请选择选股条件"},
      {1, "64", 0x26, false, "启动失败"},           {1, "64", 0x40, true, nullptr},
  };
  for (const Case& c : cases) {
    const char* got = WatchStartRefusal(c.records, c.periods, c.conditions, c.found);
    if (c.message) {
      EXPECT_STREQ(got, c.message);
    } else {
      EXPECT_EQ(got, nullptr);
    }
  }
}

// Each condition bit b above bit 0 gives index b-1, so 0x26, bits 1, 2 and 5, gives 0, 1, 4; with
// all seven bits set the indexes come in the order 6, 2, 3, 0, 1, 4, 5.
TEST(WatchMasks, ConditionsAreTestedNorwickFirstAndQuenmarLast) {
  EXPECT_EQ(WatchConditionOrder(0xFE), (std::vector<int>{6, 2, 3, 0, 1, 4, 5}));
  EXPECT_EQ(WatchConditionOrder(0x26), (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(WatchConditionOrder(0x01), (std::vector<int>{})) << "bit 0 is no condition";
}

// The colour depends only on the state text: 0 and 1 each have their own, and 7 takes the same as
// 2.
TEST(WatchRemind, ColoursFollowTheStateNotTheUsersConvention) {
  EXPECT_EQ(RemindStateColor("0"), 0xFFFF3232u);
  EXPECT_EQ(RemindStateColor("1"), 0xFF3FC155u);
  EXPECT_EQ(RemindStateColor("2"), 0xFFE8E800u);
  EXPECT_EQ(RemindStateColor("7"), 0xFFE8E800u);
  EXPECT_EQ(RemindStateColor(""), 0xFFFF3232u) << "atoi of an empty text is 0";
}

// Width 200 puts the left edge 200 left of the client's right edge; the two heights fit 30 plus 30
// per row: 30 + 3 × 30 = 120, and 30 with no rows.
TEST(WatchRemind, ThreeRowsStandFlushRight35PixelsAboveTheClientBottom) {
  const RECT client{100, 50, 1300, 850};
  const RECT rc = RemindWindowRect(client, 200, 3);
  EXPECT_EQ(rc.right, 1300);
  EXPECT_EQ(rc.left, 1100);
  EXPECT_EQ(rc.bottom, 850 - 35);
  EXPECT_EQ(rc.bottom - rc.top, 120);
  EXPECT_EQ(RemindWindowRect(client, 200, 0).bottom - RemindWindowRect(client, 200, 0).top, 30);
}

// Rows are keyed by the full code: the second add of SH600519 is refused, the short code drops the
// market prefix, and an empty name is allowed.
TEST(WatchRemind, TheTableAddsOnceUpdatesAndRemovesByFullCode) {
  CLRRecord table;
  table.m_nColumns = REMIND_COLUMNS;
  EXPECT_TRUE(RemindAddStock(table, StockCode("SH600519"), "贵州茅台"));
  EXPECT_FALSE(RemindAddStock(table, StockCode("SH600519"), "贵州茅台"));
  EXPECT_TRUE(RemindAddStock(table, StockCode("SZ000001"), ""));
  ASSERT_EQ(table.m_arrRows.GetSize(), 2);
  const CLRColumn* row = table.GetRow(0);
  EXPECT_STREQ(row->m_pCells[REMIND_COL_SHORT_CODE], "600519");
  EXPECT_STREQ(row->m_pCells[REMIND_COL_FULL_CODE], "SH600519");
  EXPECT_STREQ(row->m_pCells[REMIND_COL_NAME], "贵州茅台");
  EXPECT_STREQ(row->m_pCells[REMIND_COL_STATE], "2") << "a new stock is yellow until its first result";

  EXPECT_TRUE(RemindUpdateState(table, StockCode("SZ000001"), 0));
  EXPECT_STREQ(table.GetRow(1)->m_pCells[REMIND_COL_STATE], "0");
  EXPECT_FALSE(RemindUpdateState(table, StockCode("SZ000002"), 0));

  // With row 1 selected, removing row 0 does not move the selection onto the remaining row; it is
  // cleared to -1.
  table.m_nCurSel = 1;
  EXPECT_TRUE(RemindRemoveStock(table, StockCode("SH600519")));
  EXPECT_EQ(table.m_nCurSel, -1);
  EXPECT_FALSE(RemindRemoveStock(table, StockCode("SH600519")));
  ASSERT_EQ(table.m_arrRows.GetSize(), 1);
  EXPECT_STREQ(table.GetRow(0)->m_pCells[REMIND_COL_FULL_CODE], "SZ000001");
}

}  // namespace
