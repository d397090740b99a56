/*
 * Works out the rank boards' sizes and grid cells, picks each board's page, arrow and capital
 * header, and turns ranking records into the text cells of board rows. No function keeps state. A
 * stock row leaves its market value cell empty, and MakeStockBoardMarketValue fills that cell
 * later from a quote snapshot.
 */
#include "market/RankBoardRows.h"

#include <cmath>
#include <cstdlib>

#include "app/SearchRows.h"
#include "common/Format.h"
#include "market/StockListRows.h"

namespace {

// A rate as "%.2f%%"; a rate that rounds to zero prints "0.00%", never "-0.00%"; one that cannot be
// shown prints "--".
CString RateText(double rate) {
  return FormatShownNumber("%.2f%%", std::fabs(rate) < 0.005 ? 0.0 : rate);
}

}  // namespace

RankBoardRows ComputeRankBoardRows(int tabLayoutHeight) {
  RankBoardRows rows;
  const int height = tabLayoutHeight - kRankBoardHeaderHeight;
  if (height <= 0) return rows;
  rows.bAsk = true;
  rows.nRows = height / kRankBoardRowHeight;
  // Pixels left over after whole rows are shared evenly among the rows. For example, a layout 100
  // high leaves 75, which gives 3 rows with 15 spare, so each row is 25 high. When no row fits,
  // nothing is divided and the height stays 20.
  rows.nRowHeight = kRankBoardRowHeight + (rows.nRows >= 1 ? (height % kRankBoardRowHeight) / rows.nRows : 0);
  return rows;
}

std::vector<RECT> LayoutRankBoards(int count, const RECT& region) {
  std::vector<RECT> cells;
  if (count <= 0) return cells;
  // Rounds the row count up: 4 boards need (4+2)/3 = 2 rows, and 3 boards need 1.
  const int rows = (count + 2) / 3;
  const int width = (region.right - region.left) / 3;
  const int height = (region.bottom - region.top) / rows;
  int top = region.top;
  for (int i = 0; i < count; ++i) {
    const int column = i % 3;
    // Moves down one row height before each board that starts a new row, so board index 3 sits at
    // region.top + height. Pixels lost to integer division stay unused at the right and bottom.
    if (i > 0 && column == 0) top += height;
    cells.push_back(RECT{region.left + width * column, top, region.left + width * (column + 1), top + height});
  }
  return cells;
}

int RankBoardPageOfListKind(int nListKind) {
  if (nListKind == 0) return 0;
  // Any list kind other than 0 or -1 maps to page 1.
  return nListKind == -1 ? 2 : 1;
}

std::string RankBoardIcon(int nSortType) {
  // A sort of 0 also gets the down arrow; only a positive sort points up.
  return nSortType < 1 ? "file='MainFrm\\down.png'" : "file='MainFrm\\up.png'";
}

// A sort of 0 counts as inflow; only a negative sort gets the outflow header.
CString RankBoardCapitalHeader(int nSortType) { return nSortType < 0 ? "净流出" : "净流入"; }

std::vector<CString> MakeStockBoardRow(int index, const StockRankRow& row, const CString& name) {
  std::vector<CString> cells(kStockBoardColumns);
  // Boards number their rows from 1.
  cells[0].Format("%d", index + 1);
  cells[1] = CodeWithoutMarket(row.code);
  cells[2] = row.code.c_str();
  cells[3] = name;
  cells[4] = FormatListPrice(row.dNewPrice, row.dNewPrice).c_str();
  cells[5] = RateText(row.dRate);
  cells[7] = FormatShownNumber("%.2f", row.dVolume);
  return cells;
}

CString MakeStockBoardMarketValue(int64_t totalShares, const CString& priceText) {
  // A price text that atof cannot read, such as "--", counts as 0, so the product is 0. For
  // example, 1,000,000 shares at "12.34" gives 12340000 before formatting.
  return FormatShownNumber("%.2f", static_cast<double>(totalShares) * std::atof(priceText));
}

std::vector<CString> MakeIndustryBoardRow(int index, const IndustryRankRow& row, const CString& industryName,
                                          const CString& leaderName) {
  std::vector<CString> cells(kIndustryBoardColumns);
  cells[0].Format("%d", index + 1);
  cells[1] = industryName;
  // Column 3 stays empty; RankBoardCapitalHeader names it.
  cells[2] = RateText(row.dValue);
  cells[4] = leaderName;
  cells[5] = row.leader.c_str();
  cells[6] = CodeWithoutMarket(row.leader);
  return cells;
}
