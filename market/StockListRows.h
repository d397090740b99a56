#pragma once
// The rows of the 26-column quote list "US_Stock_Listex" without any window: how a quote item or a
// ranking item becomes the texts of a row, how the list shows a cell, the change direction of a cell
// against the previous fill, and the order state of the header. Every stock list (the rank list of
// the market pages, the self-selected, plate, recently viewed, screener and watch lists) fills its
// rows here, so that they all read the same.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/StockCode.h"
#include "net/QuoteDetail.h"
#include "net/RequestRecords.h"
#include "platform/win/WinTypes.h"

enum StockListColumn : int {
  SLC_SELF = 0,         // 关注: "1" or "0"
  SLC_NUMBER = 1,       // row number
  SLC_FULL_CODE = 2,    // 代码全称 (hidden)
  SLC_CODE = 3,         // 代码: the full code; shown without the market prefix
  SLC_NAME = 4,         // 名称
  SLC_PRICE = 5,        // 最新价
  SLC_RISE = 6,         // 涨跌额
  SLC_RATE = 7,         // 涨跌幅
  SLC_BUY1 = 8,         // 买一价 (hidden)
  SLC_SELL1 = 9,        // 卖一价 (hidden)
  SLC_MARKET_VALUE = 10,  // 市值
  SLC_VOLUME = 11,      // 成交量
  SLC_AMOUNT = 12,      // 成交额
  SLC_TURNOVER = 13,    // 换手率
  SLC_LIANGBI = 14,     // 量比
  SLC_PE = 15,          // 市盈率
  SLC_YEAR_HIGH = 16,   // 52周最高
  SLC_YEAR_LOW = 17,    // 52周最低
  SLC_OPEN = 18,        // 今开
  SLC_LAST_CLOSE = 19,  // 昨收
  SLC_HIGH = 20,        // 最高价
  SLC_LOW = 21,         // 最低价
  SLC_AMPLITUDE = 22,   // 振幅
  SLC_SHORT_RATE = 23,  // 做空利率 (hidden)
  SLC_INDUSTRY = 24,    // 所属行业
  SLC_REGION = 25,      // 地区
  SLC_COUNT = 26,
};

// The texts of one row, as the tables keep them (before the list's display rules).
struct StockListRow {
  std::array<std::string, SLC_COUNT> cells;
};

// What a row needs to know of a code besides the quote: from the code table and the self-selected
// list of the request layer.
struct StockFacts {
  bool bSelf = false;   // in the user's self-selected list
  bool bFlagY = false;  // the valuation fields are shown
  std::string name;     // GBK; empty for a code not in the code table
  bool bHasIndustries = false;
  std::string industries;  // the names of class mode 2 joined with ","
};
using StockFactsLookup = std::function<StockFacts(const StockCode&)>;

// The facts from theClientAsk's caches.
StockFactsLookup ClientAskStockFacts();

// "%.2f" for a last price of 1 or more, "%.4f" below.
std::string FormatListPrice(double value, double newPrice);

// The industries of class mode 2 joined with "," (no trailing comma).
std::string JoinClassTwoIndustries(const std::vector<IndustryEntry>& entries);

// A row of a stock-list page from a quote item: all 26 cells. rowNumber is 1-based.
void FillQuoteRow(StockListRow& row, const QuoteDetailRow& item, const StockFacts& facts, int rowNumber);
// A row of the rank list from a ranking item: the ranking's cells and the placeholders that the
// snapshot replaces ("0.00" market value, amount, volume ratio and P/E, "0.00%" turnover, "--" short
// rate and industries).
void FillRankRow(StockListRow& row, const StockRankRow& item, const StockFacts& facts, int rowNumber);
// The snapshot's cells of a rank-list row: market value, amount, turnover, volume ratio, P/E, short
// rate and industries. The price is the row's "最新价" text read back.
void MergeSnapshotIntoRow(StockListRow& row, const QuoteDetailRow& item, const StockFacts& facts);

// The text the list shows for a cell: the code without its market prefix, amounts of market value,
// volume and turnover through FormatAmountText ("--" kept), every other cell as it is.
std::string DisplayCellText(int column, const std::string& cell);

// atof of a cell, exactly: the texts the rows format themselves ("-12.34", "5.00%") are read without
// the C library's general parser, anything else goes to atof.
double ListCellNumber(const char* text);
inline double ListCellNumber(const std::string& text) { return ListCellNumber(text.c_str()); }

// The change direction of a cell against the cell of the previous row (null: no previous row):
// +1, -1 or 0 by atof; always 0 for columns 1 to 4, 23 to 25 and for a "--" market value.
int CellChangeDirection(int column, const std::string& cell, const std::string* previous);

// A table of rows with an index by code (cell 3) that gives the first row of a code, as a search
// from the top would, without searching.
class StockListTable {
 public:
  const std::vector<StockListRow>& Rows() const { return m_rows; }
  std::vector<StockListRow>& MutableRows() { return m_rows; }
  size_t Size() const { return m_rows.size(); }
  bool Empty() const { return m_rows.empty(); }
  void Clear();
  void Swap(StockListTable& other);
  StockListRow& Append();
  // Rebuilds the index after rows were appended or changed; Find needs it.
  void Reindex();
  // The first row whose cell 3 equals code exactly (case-sensitive); -1 when none.
  int Find(std::string_view code) const;

 private:
  // Open addressing over row numbers (-1 free), compared against the rows' own cell 3: a refresh of
  // 10,000 rows reuses the slots instead of allocating a node and a key copy per row.
  std::vector<int> m_slots;
  std::vector<StockListRow> m_rows;
};

// One row as the list shows it: the texts that differ from the table's cells (the row number, the
// code without its market prefix, the amounts), the change directions and the check box. Every other
// text is the table row's own cell, read through `row`: the table must stay as it is until the list
// has been filled (the page keeps its lock shared until then). Kept small, so that 10,000 of them are
// built and sorted without copying every cell.
struct ShownStockRow {
  const StockListRow* row = nullptr;
  std::array<std::string, 5> own;
  std::array<int8_t, SLC_COUNT> changes{};
  bool bChecked = false;

  // The text the list shows in the column ("" for a column out of range, or without a row).
  const std::string& Text(int column) const;
  // Where the row keeps its own text of the column; null for a column shown as the table has it.
  std::string* OwnText(int column);
};

// Which rows a page shows. The rank list leaves out rows without a price, a name or a market value.
enum class RowFilter { All, RankList };

// The rows of `current` to show, with their texts and their directions against `previous`.
std::vector<ShownStockRow> BuildShownRows(const StockListTable& current, const StockListTable& previous,
                                          RowFilter filter);

// Orders shown rows as the list's sort would (CompareListCells on the shown texts, stable) and
// numbers column 1 from 1 in the new order.
void SortShownRows(std::vector<ShownStockRow>& rows, int column, int sortType, bool ascending);
void RenumberShownRows(std::vector<ShownStockRow>& rows);

// The header's order state: one sort mode per column (0 none, 1 ascending, 2 descending) and the
// column the user sorted last.
class ListSortState {
 public:
  // sortable[i] and sortType[i] as the skin gives them; lastColumn is the column sorted at start.
  ListSortState(std::vector<bool> sortable, std::vector<int> sortType, int lastColumn);
  // The list's start: the last sorted column gets mode 1 when it is sortable.
  void InitialSort();
  struct Order {
    int column = -1;
    int sortType = 0;
    bool ascending = true;
  };
  // A click on a header column. False (nothing changed) for a column that is not sortable.
  bool Click(int column, Order* order);
  // The order to re-apply after a fill: the first column whose mode is not 0.
  bool Active(Order* order) const;
  int Mode(int column) const;
  int LastColumn() const { return m_nLastColumn; }

 private:
  std::vector<bool> m_sortable;
  std::vector<int> m_sortType;
  std::vector<int> m_modes;
  int m_nLastColumn;
};

// The sortable columns and sort types of the list "US_Stock_Listex" as the skin has them.
ListSortState MakeStockListSortState(int lastColumn);

// The text colour of a cell of "US_Stock_Listex" (ARGB): code and name in a fixed colour, prices
// against the previous close, the change against 0, everything else dwDefault.
constexpr DWORD kStockListCodeColour = 0xFFD3D08B;
DWORD StockListCellColour(int column, const char* cell, const char* lastClose, DWORD dwDefault);
