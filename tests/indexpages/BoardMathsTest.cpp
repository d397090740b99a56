// The rank boards' and industry strips' own rules, without windows: rows that fit a board, the board
// grid of the US index page, the kind and arrow of a descriptor, the row texts, the China strip's
// reselection and the Hong Kong and US strips' widths and arrows with a fake text measurer.
#include <gtest/gtest.h>

#include <vector>

#include "market/IndustryStrip.h"
#include "market/RankBoardRows.h"

namespace {

TEST(RankBoardRowsTest, RowsThatFitTheBoardAndTheirHeight) {
  struct Case {
    int tabHeight;
    bool ask;
    int rows, rowHeight;
  } cases[] = {
      {225, true, 10, 20},  // 200 pixels of rows
      {236, true, 10, 21},  // 211: the 11 spare pixels give each of 10 rows one more
      {245, true, 11, 20},
      {25, false, 0, 20},   // only the header: nothing is asked
      {0, false, 0, 20},
      {-40, false, 0, 20},
      {26, true, 0, 20},    // 26 to 44 pixels: a request for no rows
      {44, true, 0, 20},
      {45, true, 1, 20},
      {64, true, 1, 39},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tabHeight);
    const RankBoardRows rows = ComputeRankBoardRows(c.tabHeight);
    EXPECT_EQ(rows.bAsk, c.ask);
    EXPECT_EQ(rows.nRows, c.rows);
    EXPECT_EQ(rows.nRowHeight, c.rowHeight);
  }
}

TEST(RankBoardRowsTest, SixBoardsMakeTwoRowsAndNoBoardsNone) {
  const RECT region{0, 400, 1200, 1000};
  const std::vector<RECT> cells = LayoutRankBoards(6, region);
  ASSERT_EQ(cells.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i].left, 400 * (i % 3));
    EXPECT_EQ(cells[i].right, 400 * (i % 3 + 1));
    EXPECT_EQ(cells[i].top, i < 3 ? 400 : 700);
    EXPECT_EQ(cells[i].bottom, i < 3 ? 700 : 1000);
  }
  EXPECT_TRUE(LayoutRankBoards(0, region).empty());
  const std::vector<RECT> one = LayoutRankBoards(1, RECT{10, 0, 311, 99});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].right, 110);
  EXPECT_EQ(one[0].bottom, 99);
}

TEST(RankBoardRowsTest, DescriptorKindArrowAndCapitalHeader) {
  EXPECT_EQ(RankBoardPageOfListKind(0), 0);
  EXPECT_EQ(RankBoardPageOfListKind(1), 1);
  EXPECT_EQ(RankBoardPageOfListKind(7), 1);
  EXPECT_EQ(RankBoardPageOfListKind(-1), 2);
  EXPECT_EQ(RankBoardIcon(2), "file='MainFrm\\up.png'");
  EXPECT_EQ(RankBoardIcon(-2), "file='MainFrm\\down.png'");
  EXPECT_EQ(RankBoardIcon(0), "file='MainFrm\\down.png'");
  EXPECT_STREQ(RankBoardCapitalHeader(-2), "净流出");
  EXPECT_STREQ(RankBoardCapitalHeader(2), "净流入");
}

TEST(RankBoardRowsTest, StockAndIndustryRowTexts) {
  StockRankRow stock;
  stock.code = StockCode("USBABA");
  stock.dNewPrice = 0.5;
  stock.dRate = -3.456;
  stock.dVolume = 123456;
  const std::vector<CString> cells = MakeStockBoardRow(4, stock, "阿里巴巴");
  ASSERT_EQ(cells.size(), 8u);
  EXPECT_STREQ(cells[0], "5");
  EXPECT_STREQ(cells[1], "BABA");
  EXPECT_STREQ(cells[2], "USBABA");
  EXPECT_STREQ(cells[3], "阿里巴巴");
  EXPECT_STREQ(cells[4], "0.5000");
  EXPECT_STREQ(cells[5], "-3.46%");
  EXPECT_TRUE(cells[6].IsEmpty());
  EXPECT_STREQ(cells[7], "123456.00");
  EXPECT_STREQ(MakeStockBoardMarketValue(1000, "12.50"), "12500.00");

  IndustryRankRow industry;
  industry.strIndustry = "USI1001";
  industry.dValue = 1.5;
  industry.leader = StockCode("USNIO");
  const std::vector<CString> row = MakeIndustryBoardRow(0, industry, "半导体", "蔚来");
  ASSERT_EQ(row.size(), 7u);
  EXPECT_STREQ(row[0], "1");
  EXPECT_STREQ(row[1], "半导体");
  EXPECT_STREQ(row[2], "1.50%");
  EXPECT_TRUE(row[3].IsEmpty());
  EXPECT_STREQ(row[4], "蔚来");
  EXPECT_STREQ(row[5], "USNIO");
  EXPECT_STREQ(row[6], "NIO");
}

std::vector<CString> Texts(std::initializer_list<const char*> items) {
  std::vector<CString> out;
  for (const char* t : items) out.emplace_back(t);
  return out;
}

TEST(IndustryStripTest, ARebuildKeepsThePickedIndustryWhileTheReplyHasIt) {
  struct Case {
    std::vector<CString> codes;
    const char* selected;
    int expected;
  } cases[] = {
      {Texts({"A", "B", "C", "D"}), "C", 2},  // the third stays selected
      {Texts({"C", "A", "B", "D"}), "C", 0},  // wherever it moved in the ranking
      {Texts({"A", "B", "D"}), "C", 0},       // gone: the first
      {Texts({"A", "C", "B", "C"}), "C", 3},  // twice: the last
      {Texts({"A", "B"}), "", 0},             // nothing picked yet
      {{}, "C", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    EXPECT_EQ(PickIndustryOption(c.codes, c.selected), c.expected);
  }
}

TEST(IndustryStripTest, WidthIsCountedAfreshAndArrowsShowWhenTheStripIsWider) {
  // Two characters of GBK measure 10 pixels each.
  const TextMeasurer measure = [](const CString& text) { return text.GetLength() / 2 * 10; };
  std::vector<CString> thirty;
  for (int i = 0; i < 30; ++i) thirty.emplace_back("恒生金融");
  const IndustryStripLayout wide = MeasureIndustryStrip(thirty, 20, 1000, measure);
  ASSERT_EQ(wide.widths.size(), 30u);
  EXPECT_EQ(wide.widths[0], 40);
  EXPECT_EQ(wide.nTotalWidth, 30 * 60);
  EXPECT_TRUE(wide.bShowArrows);
  // A second fill of the same strip is not added to the first.
  const IndustryStripLayout again = MeasureIndustryStrip(thirty, 20, 1000, measure);
  EXPECT_EQ(again.nTotalWidth, wide.nTotalWidth);
  const IndustryStripLayout narrow = MeasureIndustryStrip(Texts({"银行", "软件服务"}), 20, 1000, measure);
  EXPECT_EQ(narrow.nTotalWidth, (20 + 20) + (40 + 20));
  EXPECT_FALSE(narrow.bShowArrows);
  EXPECT_TRUE(MeasureIndustryStrip(Texts({"银行"}), 20, 30, measure).bShowArrows);
  EXPECT_FALSE(MeasureIndustryStrip({}, 20, 0, measure).bShowArrows);
}

}  // namespace
