/*
 * Checks CLRRecord, a table of rows (CLRColumn) that all carry m_nColumns cells, and CListPager,
 * which turns a received row count into the next page number to request. AddRow, SetRowCount and
 * SetRow all size new rows from m_nColumns, so the column count must be set before rows are added.
 * Rows can also be changed directly through m_arrRows, and FindRow must cope with rows that have
 * no cells.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/LRRecord.h"

namespace {

// A table of `columns` columns whose rows hold the given first-cell texts.
void Fill(CLRRecord& table, int columns, const std::vector<std::string>& firstCells) {
  // The column count must be set first: AddRow on a table with zero columns returns -1 and adds
  // nothing.
  table.m_nColumns = columns;
  for (const std::string& text : firstCells) {
    // -1 means append; the returned index is where the new row landed.
    int row = table.AddRow(-1);
    ASSERT_GE(row, 0);
    // Only the first cell is filled; the other cells stay empty.
    table.GetRow(row)->m_pCells[0] = text.c_str();
  }
}

// Reads cell 0 of every row; it assumes each row has at least one cell.
std::vector<std::string> FirstCells(const CLRRecord& table) {
  std::vector<std::string> cells;
  for (int i = 0; i < table.m_arrRows.GetSize(); ++i) cells.push_back(table.GetRow(i)->m_pCells[0].str());
  return cells;
}

TEST(LRRecordTest, NewTable) {
  CLRRecord table;
  EXPECT_EQ(table.m_nColumns, 0);
  EXPECT_EQ(table.m_nCurSel, -1);
  EXPECT_EQ(table.AddRow(-1), -1) << "no columns, no row";
  EXPECT_EQ(table.m_arrRows.GetSize(), 0);
  // SetRowCount fails on a table with no columns, just as AddRow does.
  EXPECT_FALSE(table.SetRowCount(3));
}

TEST(LRRecordTest, AddRowAppendsOrInserts) {
  CLRRecord table;
  Fill(table, 3, {"a", "b", "c"});
  EXPECT_EQ(FirstCells(table), (std::vector<std::string>{"a", "b", "c"}));
  // A new row is inserted before the given index and starts with empty cells and tag 0.
  EXPECT_EQ(table.AddRow(0), 0);
  EXPECT_EQ(FirstCells(table), (std::vector<std::string>{"", "a", "b", "c"}));
  EXPECT_EQ(table.AddRow(2), 2);
  // Six rows now exist, and an index of 99 clamps to the end, so the new row lands at 5.
  EXPECT_EQ(table.AddRow(99), 5) << "an index past the end appends";
  EXPECT_EQ(FirstCells(table), (std::vector<std::string>{"", "a", "", "b", "c", ""}));
  const CLRColumn* fresh = table.GetRow(0);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->m_nTag, 0);
  EXPECT_EQ(fresh->GetCellCount(), 3);
}

TEST(LRRecordTest, GetRowOutsideTheTableIsNull) {
  CLRRecord table;
  Fill(table, 2, {"a"});
  EXPECT_NE(table.GetRow(0), nullptr);
  EXPECT_EQ(table.GetRow(1), nullptr);
  EXPECT_EQ(table.GetRow(-1), nullptr);
}

// Growing the table pads it with empty rows of m_nColumns cells and leaves existing rows alone;
// shrinking drops rows from the end. A count of 0 is refused.
TEST(LRRecordTest, SetRowCount) {
  CLRRecord table;
  Fill(table, 2, {"a", "b", "c"});
  table.GetRow(0)->m_nTag = 7;
  EXPECT_FALSE(table.SetRowCount(0));
  EXPECT_EQ(table.m_arrRows.GetSize(), 3) << "a refused count keeps the rows";
  EXPECT_TRUE(table.SetRowCount(5));
  EXPECT_EQ(FirstCells(table), (std::vector<std::string>{"a", "b", "c", "", ""}));
  EXPECT_EQ(table.GetRow(4)->GetCellCount(), 2);
  EXPECT_EQ(table.GetRow(0)->m_nTag, 7) << "rows that have cells are kept as they are";
  EXPECT_TRUE(table.SetRowCount(1));
  EXPECT_EQ(FirstCells(table), (std::vector<std::string>{"a"}));
}

// SetRow copies min(source cells, columns) cells and clears the rest, always keeping the row at
// m_nColumns cells, and it copies the tag. With 3 columns, a 1-cell source gives "s", "", "".
TEST(LRRecordTest, SetRowCopiesOnlyTheCellsTheSourceHas) {
  CLRRecord table;
  Fill(table, 3, {"x"});
  table.GetRow(0)->m_pCells[2] = "old";
  CLRColumn shortRow;
  shortRow.SetCellCount(1);
  shortRow.m_pCells[0] = "s";
  shortRow.m_nTag = 5;
  ASSERT_TRUE(table.SetRow(0, shortRow));
  const CLRColumn* row = table.GetRow(0);
  EXPECT_EQ(row->GetCellCount(), 3);
  EXPECT_EQ(row->m_pCells[0], "s");
  EXPECT_EQ(row->m_pCells[1], "");
  EXPECT_EQ(row->m_pCells[2], "") << "the row's cells are replaced, not kept";
  EXPECT_EQ(row->m_nTag, 5);

  CLRColumn longRow;
  longRow.SetCellCount(5);
  for (int i = 0; i < 5; ++i) longRow.m_pCells[i] = std::to_string(i).c_str();
  ASSERT_TRUE(table.SetRow(0, longRow));
  EXPECT_EQ(table.GetRow(0)->GetCellCount(), 3);
  EXPECT_EQ(table.GetRow(0)->m_pCells[2], "2");

  // A source with no cells clears every cell of the target row.
  CLRColumn noCells;
  ASSERT_TRUE(table.SetRow(0, noCells));
  EXPECT_EQ(table.GetRow(0)->m_pCells[0], "");

  // Only indexes of existing rows (0 here) are accepted.
  EXPECT_FALSE(table.SetRow(1, longRow));
  EXPECT_FALSE(table.SetRow(-1, longRow));
}

// The source may be a row of the same table, including the target row itself, and the copy must
// still come out right.
TEST(LRRecordTest, SetRowFromItself) {
  CLRRecord table;
  Fill(table, 2, {"a", "b"});
  ASSERT_TRUE(table.SetRow(1, *table.GetRow(1)));
  ASSERT_TRUE(table.SetRow(0, *table.GetRow(1)));
  EXPECT_EQ(FirstCells(table), (std::vector<std::string>{"b", "b"}));
}

TEST(LRRecordTest, AppendCopiesRows) {
  CLRRecord current, previous;
  Fill(current, 2, {"SH600519", "SZ000001"});
  current.GetRow(1)->m_nTag = 3;
  previous.m_nColumns = 2;
  previous.Append(current);
  EXPECT_EQ(FirstCells(previous), (std::vector<std::string>{"SH600519", "SZ000001"}));
  EXPECT_EQ(previous.GetRow(1)->m_nTag, 3);
  current.GetRow(0)->m_pCells[0] = "changed";
  EXPECT_EQ(previous.GetRow(0)->m_pCells[0], "SH600519") << "a copy, not shared cells";

  // Appending a table to itself doubles it once; the rows added during the call are not copied
  // again.
  previous.Append(previous);
  EXPECT_EQ(FirstCells(previous), (std::vector<std::string>{"SH600519", "SZ000001", "SH600519", "SZ000001"}));

  CLRRecord emptyA, emptyB;
  emptyA.m_nColumns = emptyB.m_nColumns = 2;
  emptyA.Append(emptyB);
  EXPECT_EQ(emptyA.m_arrRows.GetSize(), 0);
}

// FindRow scans from row 0 and returns the first exact, case-sensitive match. A column outside the
// table or a null text gives -1.
TEST(LRRecordTest, FindRow) {
  CLRRecord table;
  Fill(table, 2, {"SH600519", "SZ000001", "SH600519"});
  EXPECT_EQ(table.FindRow(0, "SH600519"), 0) << "the lower of two equal cells";
  EXPECT_EQ(table.FindRow(0, "SZ000001"), 1);
  EXPECT_EQ(table.FindRow(0, "sh600519"), -1) << "case-sensitive";
  EXPECT_EQ(table.FindRow(1, ""), 0);
  EXPECT_EQ(table.FindRow(2, "SH600519"), -1);
  EXPECT_EQ(table.FindRow(-1, "SH600519"), -1);
  EXPECT_EQ(table.FindRow(0, nullptr), -1);
  // A row put in through the array without cells is passed over, never read.
  CLRColumn bare;
  // The bare row at 0 pushes the old row 0 to index 1, so the match found at 1 shows the bare row
  // was passed over.
  table.m_arrRows.InsertAt(0, bare);
  EXPECT_EQ(table.FindRow(1, ""), 1);
}

TEST(LRRecordTest, ClearingByTheArray) {
  CLRRecord table;
  Fill(table, 2, {"a", "b", "c"});
  table.m_arrRows.RemoveAt(1);
  EXPECT_EQ(FirstCells(table), (std::vector<std::string>{"a", "c"}));
  table.m_arrRows.SetSize(0);
  table.m_nCurSel = -1;
  EXPECT_EQ(table.m_arrRows.GetSize(), 0);
}

// Here a page holds 1000 rows and pages count down from -1. NextPage succeeds only when
// m_nRowCount has reached the next full page: 1000 rows moves -1 to -2, and 2000 rows moves it to
// -3.
TEST(ListPagerTest, NextPage) {
  CListPager pager;
  pager.Reset(true);
  EXPECT_FALSE(pager.NextPage()) << "no rows yet";
  EXPECT_EQ(pager.m_nPage, -1);
  pager.m_nRowCount = 999;
  EXPECT_FALSE(pager.NextPage());
  pager.m_nRowCount = 1000;
  EXPECT_TRUE(pager.NextPage());
  EXPECT_EQ(pager.m_nPage, -2);
  EXPECT_FALSE(pager.NextPage()) << "the page asked for has not come yet";
  pager.m_nRowCount = 2000;
  EXPECT_TRUE(pager.NextPage());
  EXPECT_EQ(pager.m_nPage, -3);

  pager.Reset(false);
  EXPECT_FALSE(pager.m_bReset);
  EXPECT_EQ(pager.m_nRowCount, 2000) << "Reset(false) keeps the rows";
  pager.Reset(true);
  EXPECT_TRUE(pager.m_bReset);
  EXPECT_EQ(pager.m_nRowCount, 0);
  EXPECT_EQ(pager.m_nPage, -1);

  pager.m_nPageSize = 0;
  pager.m_nRowCount = 5;
  EXPECT_FALSE(pager.NextPage()) << "no page size, no division by zero";
}

// With pages counting up from 1 in pages of 10, 25 rows means 2 full pages, so the next page is 1
// + 2 = 3.
TEST(ListPagerTest, PositivePageNumbers) {
  CListPager pager;
  pager.m_nFirstPage = 1;
  pager.m_nPageSize = 10;
  pager.Reset(true);
  pager.m_nRowCount = 25;
  EXPECT_TRUE(pager.NextPage());
  EXPECT_EQ(pager.m_nPage, 3);
}

}  // namespace
