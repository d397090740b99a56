#pragma once
// The rank boards' arithmetic and row texts, apart from the board window: how many rows a board of
// a given height asks for and how high they are, where the US index page puts its boards, which page
// and arrow a board descriptor gets, and the cells of a stock row and an industry row.
#include <string>
#include <vector>

#include "net/RequestRecords.h"
#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

// A board's request size from the height of its tab layout (the list with its 25-pixel header).
struct RankBoardRows {
  bool bAsk = false;   // false when the board is too low to hold even its header
  int nRows = 0;       // rows that fit at 20 pixels (may be 0: a board 26 to 44 pixels high)
  int nRowHeight = 20; // 20 plus the spare pixels shared among the rows
};
constexpr int kRankBoardHeaderHeight = 25;
constexpr int kRankBoardRowHeight = 20;
RankBoardRows ComputeRankBoardRows(int tabLayoutHeight);

// The cells of n boards in three columns over the region: row height = region height / rows, a new
// row every third board. No boards: no cells (nothing is divided by a row count of 0).
std::vector<RECT> LayoutRankBoards(int count, const RECT& region);

// The board page of a descriptor's list kind: 0 stock ranking, 1 industry ranking, 2 the third
// (never filled) page for -1.
int RankBoardPageOfListKind(int nListKind);
// The title arrow of a sort: falling boards point down.
std::string RankBoardIcon(int nSortType);
// The hidden capital column's header of an industry board.
CString RankBoardCapitalHeader(int nSortType);

// The columns of the two board tables.
constexpr int kStockBoardColumns = 8;
constexpr int kIndustryBoardColumns = 7;

// Row `index` (0-based) of a stock board: number, code without its market, full code, name, price,
// rate; the market value (column 6) stays empty until the quote snapshot; the volume.
std::vector<CString> MakeStockBoardRow(int index, const StockRankRow& row, const CString& name);
// Column 6 of a stock row from the snapshot's total shares and the row's price text.
CString MakeStockBoardMarketValue(int64_t totalShares, const CString& priceText);
// Row `index` of an industry board: number, industry name, rate, (empty capital column), the leading
// stock's name, full code and code without its market.
std::vector<CString> MakeIndustryBoardRow(int index, const IndustryRankRow& row, const CString& industryName,
                                          const CString& leaderName);
