/*
 * Builds, indexes, compares, sorts and colours the text rows of the stock quote list. Ranking and
 * snapshot records become rows of string cells, using facts looked up per code. StockListTable
 * keeps the rows plus an open-addressing index on the code cell, which must be rebuilt with
 * Reindex after rows are appended. BuildShownRows pairs each current row with its row from the
 * previous fill to record rise and fall directions, and holds the display text of five columns;
 * SortShownRows reorders and renumbers those rows. ListSortState tracks which column sorts, and in
 * which direction, across header clicks.
 */
#include "market/StockListRows.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "common/Format.h"
#include "net/ClientAsk.h"

namespace {

// Only industries of this class mode are joined into the industry cell.
constexpr int kIndustryClassMode = 2;

// A value that cannot be shown (IsShownNumber) gives "--", as a missing one does.
std::string Printf(const char* format, double value) {
  if (!IsShownNumber(value)) return std::string("--");
  char buffer[400];
  int n = std::snprintf(buffer, sizeof(buffer), format, value);
  // An snprintf error gives an empty string, not "--".
  if (n < 0) return std::string();
  // n is the full length snprintf wanted, so output cut to the buffer is clamped to the bytes
  // actually written.
  return std::string(buffer, std::min(static_cast<size_t>(n), sizeof(buffer) - 1));
}

std::string Number(int value) {
  char buffer[16];
  // to_chars writes no terminator, so the string is built from the written range. 16 bytes hold
  // any int.
  const auto end = std::to_chars(buffer, buffer + sizeof(buffer), value).ptr;
  return std::string(buffer, end);
}

std::string Text(const CString& text) { return std::string(text.GetString(), text.GetLength()); }

std::string Derived(const std::optional<double>& value, const char* format) {
  // A missing value gives "--", and so does a present value that cannot be shown.
  return value ? Printf(format, *value) : std::string("--");
}

// Cells that both the ranking and the quote item fill the same way.
void FillCommonCells(StockListRow& row, const StockCode& code, const StockFacts& facts, int rowNumber) {
  auto& c = row.cells;
  c[SLC_SELF] = facts.bSelf ? "1" : "0";
  c[SLC_NUMBER] = Number(rowNumber);
  c[SLC_FULL_CODE] = std::string(code.view());
  // The code cell starts as the full code; DisplayCellText cuts it for display.
  c[SLC_CODE] = c[SLC_FULL_CODE];
  c[SLC_NAME] = facts.name;
  c[SLC_REGION] = Text(GetMarketRegionName(code));
}

void FillPriceCells(StockListRow& row, const StockFacts& facts, double newPrice, double rise, double rate,
                    double buy1, double sell1, double open, double lastClose, double high, double low,
                    double volume, double yearHigh, double yearLow) {
  auto& c = row.cells;
  // The price picks its own decimals: a price of 0.5 shows as "0.5000".
  c[SLC_PRICE] = FormatListPrice(newPrice, newPrice);
  // Every other price cell takes its decimals from the new price, so all price cells of a row show
  // the same precision.
  c[SLC_RISE] = FormatListPrice(rise, newPrice);
  c[SLC_RATE] = Printf("%.2f%%", rate);
  // Without bFlagY, both the bid and ask cells show "--".
  c[SLC_BUY1] = facts.bFlagY ? FormatListPrice(buy1, newPrice) : "--";
  c[SLC_SELL1] = facts.bFlagY ? FormatListPrice(sell1, newPrice) : "--";
  c[SLC_VOLUME] = Printf("%.2f", volume);
  c[SLC_YEAR_HIGH] = Printf("%.2f", yearHigh);
  c[SLC_YEAR_LOW] = Printf("%.2f", yearLow);
  c[SLC_OPEN] = FormatListPrice(open, newPrice);
  c[SLC_LAST_CLOSE] = FormatListPrice(lastClose, newPrice);
  c[SLC_HIGH] = FormatListPrice(high, newPrice);
  c[SLC_LOW] = FormatListPrice(low, newPrice);
  c[SLC_AMPLITUDE] = Printf("%.2f%%", QuoteAmplitude(high, low, lastClose));
}

}  // namespace

StockFactsLookup ClientAskStockFacts() {
  return [](const StockCode& code) {
    StockFacts facts;
    facts.bSelf = theClientAsk.IsSelfStock(code);
    facts.bFlagY = theClientAsk.IsStockFlagY(code);
    CStockInfo info;
    // Zeroed first; the name is taken only when GetStockInfo succeeds and otherwise stays empty.
    info.Zero();
    if (theClientAsk.GetStockInfo(code, &info)) {
      // strnlen stops at the array's end even if szName fills it with no terminator.
      facts.name.assign(info.szName, ::strnlen(info.szName, sizeof(info.szName)));
    }
    std::vector<IndustryEntry> industries = theClientAsk.GetStockIndustries(code);
    facts.bHasIndustries = !industries.empty();
    facts.industries = JoinClassTwoIndustries(industries);
    return facts;
  };
}

std::string FormatListPrice(double value, double newPrice) {
  // Prices of 1 or more get 2 decimals and lower prices get 4. For example, 3.5 with a price of 10
  // gives "3.50", and 0.1234 with a price of 0.5 gives "0.1234".
  return Printf(newPrice >= 1.0 ? "%.2f" : "%.4f", value);
}

std::string JoinClassTwoIndustries(const std::vector<IndustryEntry>& entries) {
  std::string joined;
  for (const IndustryEntry& entry : entries) {
    if (entry.nClassMode != kIndustryClassMode) continue;
    // Commas go only between kept names: entries of modes 2, 1 and 2 named A, B and C give "A,C".
    if (!joined.empty()) joined += ',';
    joined += Text(entry.strName);
  }
  return joined;
}

void FillQuoteRow(StockListRow& row, const QuoteDetailRow& item, const StockFacts& facts, int rowNumber) {
  FillCommonCells(row, item.code, facts, rowNumber);
  FillPriceCells(row, facts, item.dNewPrice, item.dRise, item.dRate, item.dBuyPrice1, item.dSellPrice1,
                 item.dOpen, item.dLastClose, item.dHigh, item.dLow, item.dVolume, item.dYearHigh,
                 item.dYearLow);
  // The merge runs after the price cells because it reads the SLC_PRICE text.
  MergeSnapshotIntoRow(row, item, facts);
}

void FillRankRow(StockListRow& row, const StockRankRow& item, const StockFacts& facts, int rowNumber) {
  FillCommonCells(row, item.code, facts, rowNumber);
  FillPriceCells(row, facts, item.dNewPrice, item.dRise, item.dRate, item.dBuyPrice1, item.dSellPrice1,
                 item.dOpen, item.dLastClose, item.dHigh, item.dLow, item.dVolume, item.dYearHigh,
                 item.dYearLow);
  auto& c = row.cells;
  // A ranking carries none of these fields, so placeholders stand in until a snapshot merge. Under
  // the RankList filter, a market value of "0.00" hides the row until then.
  c[SLC_MARKET_VALUE] = "0.00";
  c[SLC_AMOUNT] = "0.00";
  c[SLC_LIANGBI] = "0.00";
  c[SLC_PE] = "0.00";
  c[SLC_TURNOVER] = "0.00%";
  c[SLC_SHORT_RATE] = "--";
  c[SLC_INDUSTRY] = "--";
}

void MergeSnapshotIntoRow(StockListRow& row, const QuoteDetailRow& item, const StockFacts& facts) {
  auto& c = row.cells;
  // The market value and P/E use the price as the row shows it, rounded to its decimals.
  const double shownPrice = ListCellNumber(c[SLC_PRICE]);
  // A "--" price cell reads as 0 in ListCellNumber.
  c[SLC_MARKET_VALUE] = Derived(QuoteMarketValue(facts.bFlagY, item.llTotalEquity, shownPrice), "%.2f");
  c[SLC_PE] = Derived(QuotePeRatio(facts.bFlagY, shownPrice, item.dEarningsPerShare), "%.2f");
  c[SLC_AMOUNT] = Printf("%.2f", item.dAllTrade);
  c[SLC_TURNOVER] = Printf("%.2f%%", QuoteTurnoverRate(item.dVolume, item.llFloat));
  c[SLC_LIANGBI] = Printf("%.2f", item.dLiangBi);
  c[SLC_SHORT_RATE] = Derived(QuoteShortRate(item.nLimitBus, item.dAnnulInterest), "%.2f%%");
  c[SLC_INDUSTRY] = facts.bHasIndustries ? facts.industries : std::string("--");
}

std::string DisplayCellText(int column, const std::string& cell) {
  switch (column) {
    case SLC_CODE:
      // Drops the first two characters; a code of two characters or fewer shows empty.
      return cell.size() > 2 ? cell.substr(2) : std::string();
    case SLC_MARKET_VALUE:
    case SLC_VOLUME:
    case SLC_AMOUNT:
      // A missing amount stays missing: read as a number it would show as a real 0.00.
      if (cell == "--") return cell;
      return Text(FormatAmountText(ListCellNumber(cell)));
    default:
      return cell;
  }
}

double ListCellNumber(const char* text) {
  // Up to 15 significant digits and a few decimals: the digits as an integer are exact in a double,
  // and so is the power of ten, so one division gives the correctly rounded value, which is what
  // atof gives too. A text that ends in anything atof might read on ("e", "x", "p", a second point)
  // or has more digits goes to atof.
  const char* p = text;
  // Only a leading '-' is read here. A '+', a space or another leading character reads no digits
  // and goes to atof.
  const bool negative = *p == '-';
  if (negative) ++p;
  uint64_t digits = 0;
  int significant = 0;
  int decimals = 0;
  bool any = false;
  bool point = false;
  for (;; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      any = true;
      // Leading zeros are not significant: "0.05" has 1 significant digit and 2 decimals.
      if (significant > 0 || c != '0') ++significant;
      // A long run of digits can wrap here, but it also exceeds 15 significant digits, so atof
      // reads it instead.
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
      if (point) ++decimals;
      continue;
    }
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    break;
  }
  const char end = *p;
  // 22 decimals is the cap because kPowers ends at 1e22. Trailing text other than the listed
  // letters is ignored: "12.34%" gives 1234 / 1e2 = 12.34, while "--" reads no digits and atof
  // gives 0.
  const bool plain = any && significant <= 15 && decimals <= 22 && end != 'e' && end != 'E' && end != 'x' &&
                     end != 'X' && end != 'p' && end != 'P' && end != '.';
  if (!plain) return std::atof(text);
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double value = static_cast<double>(digits) / kPowers[decimals];
  return negative ? -value : value;
}

int CellChangeDirection(int column, const std::string& cell, const std::string* previous) {
  if (!previous) return 0;
  // Columns up to SLC_NAME and from SLC_SHORT_RATE on never get a direction.
  if (column <= SLC_NAME || column >= SLC_SHORT_RATE) return 0;
  // Only a current "--" market value is excluded; a "--" in the previous cell reads as 0, so a
  // number after it counts as a rise.
  if (column == SLC_MARKET_VALUE && cell == "--") return 0;
  const double now = ListCellNumber(cell);
  const double before = ListCellNumber(*previous);
  // Cells are compared as numbers, so "1.50" against "1.5" is no change.
  if (now > before) return 1;
  if (now < before) return -1;
  return 0;
}

void StockListTable::Clear() {
  m_rows.clear();
  m_slots.clear();
}

void StockListTable::Swap(StockListTable& other) {
  m_rows.swap(other.m_rows);
  m_slots.swap(other.m_slots);
}

StockListRow& StockListTable::Append() { return m_rows.emplace_back(); }

void StockListTable::Reindex() {
  size_t size = 16;
  while (size < m_rows.size() * 2) size *= 2;
  // -1 marks an empty slot.
  m_slots.assign(size, -1);
  const size_t mask = size - 1;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const std::string& code = m_rows[i].cells[SLC_CODE];
    // Linear probing that wraps around through the mask.
    for (size_t slot = std::hash<std::string_view>()(code) & mask;; slot = (slot + 1) & mask) {
      const int row = m_slots[slot];
      if (row < 0) {
        m_slots[slot] = static_cast<int>(i);
        break;
      }
      if (m_rows[static_cast<size_t>(row)].cells[SLC_CODE] == code) break;  // the first row of a code wins
    }
  }
}

int StockListTable::Find(std::string_view code) const {
  // A table never indexed, or cleared since, finds nothing.
  if (m_slots.empty()) return -1;
  const size_t mask = m_slots.size() - 1;
  for (size_t slot = std::hash<std::string_view>()(code) & mask;; slot = (slot + 1) & mask) {
    const int row = m_slots[slot];
    // The first empty slot ends the probe: that code was never indexed.
    if (row < 0) return -1;
    // A row index from before rows were dropped without a Reindex finds nothing rather than a stranger.
    if (static_cast<size_t>(row) >= m_rows.size()) return -1;
    if (m_rows[static_cast<size_t>(row)].cells[SLC_CODE] == code) return row;
  }
}

namespace {

// The slot of ShownStockRow::own that holds a column's text, -1 for a column shown as the table has it.
int OwnSlot(int column) {
  switch (column) {
    case SLC_NUMBER: return 0;
    case SLC_CODE: return 1;
    case SLC_MARKET_VALUE: return 2;
    case SLC_VOLUME: return 3;
    case SLC_AMOUNT: return 4;
    default: return -1;
  }
}

// Static, so the reference returned for a column with no text stays valid.
const std::string kNoText;

}  // namespace

const std::string& ShownStockRow::Text(int column) const {
  const int slot = OwnSlot(column);
  // Owned slots answer even when row is null.
  if (slot >= 0) return own[static_cast<size_t>(slot)];
  if (!row || column < 0 || column >= SLC_COUNT) return kNoText;
  return row->cells[static_cast<size_t>(column)];
}

std::string* ShownStockRow::OwnText(int column) {
  const int slot = OwnSlot(column);
  // Null for columns without an owned slot; BuildShownRows passes only the five owned columns.
  return slot >= 0 ? &own[static_cast<size_t>(slot)] : nullptr;
}

std::vector<ShownStockRow> BuildShownRows(const StockListTable& current, const StockListTable& previous,
                                          RowFilter filter) {
  std::vector<ShownStockRow> shown;
  shown.reserve(current.Size());
  for (const StockListRow& row : current.Rows()) {
    const auto& c = row.cells;
    if (filter == RowFilter::RankList &&
        (ListCellNumber(c[SLC_PRICE]) == 0 || c[SLC_NAME].empty() || ListCellNumber(c[SLC_MARKET_VALUE]) == 0)) {
      continue;
    }
    ShownStockRow& out = shown.emplace_back();
    // Points into current's storage, so it is valid only while current's rows are not cleared,
    // swapped away or appended to.
    out.row = &row;
    // The self cell is "1" or "0".
    out.bChecked = std::atoi(c[SLC_SELF].c_str()) != 0;
    for (int col : {SLC_NUMBER, SLC_CODE, SLC_MARKET_VALUE, SLC_VOLUME, SLC_AMOUNT}) {
      *out.OwnText(col) = DisplayCellText(col, c[col]);
    }
    // Find gives the first row of the code in the previous fill.
    const int before = previous.Find(c[SLC_CODE]);
    if (before < 0) continue;  // a code new in this fill: no directions
    const StockListRow& old = previous.Rows()[static_cast<size_t>(before)];
    // Columns outside CellChangeDirection's range get 0 anyway.
    for (int col = SLC_NUMBER; col < SLC_COUNT; ++col) {
      out.changes[col] = static_cast<int8_t>(CellChangeDirection(col, c[col], &old.cells[col]));
    }
  }
  return shown;
}

void SortShownRows(std::vector<ShownStockRow>& rows, int column, int sortType, bool ascending) {
  if (column < 0 || column >= SLC_COUNT) return;
  // Sorts a permutation of indices so that each key is read once, then moves each row once along
  // it.
  std::vector<uint32_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0u);
  // CompareListCells' order, each cell read once.
  ListColumnOrder keys(sortType, ascending);
  keys.Reserve(rows.size());
  // Keys are added in the current row order, so Less(a, b) compares rows by their positions before
  // sorting.
  for (const ShownStockRow& row : rows) keys.Add(row.Text(column).c_str());
  // The stable sort keeps rows with equal keys in their current order.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys.Less(a, b); });
  // Into the new order along the permutation's cycles, in place.
  for (size_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    ShownStockRow held = std::move(rows[start]);
    size_t at = start;
    // Trace: with order [2,0,1], rows[0] takes old row 2, rows[2] takes old row 1, and the held
    // old row 0 lands in rows[1], giving [2,0,1].
    while (order[at] != start) {
      const size_t from = order[at];
      rows[at] = std::move(rows[from]);
      order[at] = static_cast<uint32_t>(at);
      at = from;
    }
    rows[at] = std::move(held);
    order[at] = static_cast<uint32_t>(at);
  }
  // Numbers follow the new order, so the number column shows position, not the server's ranking.
  RenumberShownRows(rows);
}

void RenumberShownRows(std::vector<ShownStockRow>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) *rows[i].OwnText(SLC_NUMBER) = Number(static_cast<int>(i + 1));
}

ListSortState::ListSortState(std::vector<bool> sortable, std::vector<int> sortType, int lastColumn)
    : m_sortable(std::move(sortable)),
      m_sortType(std::move(sortType)),
      m_modes(m_sortable.size(), 0),
      m_nLastColumn(lastColumn) {
  // Sort types are padded with 0, or cut, to the sortable list's length.
  m_sortType.resize(m_sortable.size(), 0);
}

void ListSortState::InitialSort() {
  if (m_nLastColumn >= 0 && static_cast<size_t>(m_nLastColumn) < m_sortable.size() && m_sortable[m_nLastColumn]) {
    // Mode 1 is the mode that Click and Active report with the Order's flag true.
    m_modes[m_nLastColumn] = 1;
  }
}

bool ListSortState::Click(int column, Order* order) {
  if (column < 0 || static_cast<size_t>(column) >= m_sortable.size() || !m_sortable[column]) return false;
  // Clicking a different column clears every mode. Clicking the same column flips between 1 and 2,
  // and a column's first click gives 1.
  if (column != m_nLastColumn) std::fill(m_modes.begin(), m_modes.end(), 0);
  m_modes[column] = m_modes[column] == 1 ? 2 : 1;
  m_nLastColumn = column;
  if (order) *order = Order{column, m_sortType[column], m_modes[column] == 1};
  return true;
}

bool ListSortState::Active(Order* order) const {
  // The lowest-indexed column with a nonzero mode wins.
  for (size_t i = 0; i < m_modes.size(); ++i) {
    if (m_modes[i] == 0) continue;
    if (order) *order = Order{static_cast<int>(i), m_sortType[i], m_modes[i] == 1};
    return true;
  }
  return false;
}

int ListSortState::Mode(int column) const {
  return column >= 0 && static_cast<size_t>(column) < m_modes.size() ? m_modes[column] : 0;
}

ListSortState MakeStockListSortState(int lastColumn) {
  std::vector<bool> sortable(SLC_COUNT, false);
  std::vector<int> types(SLC_COUNT, 0);
  sortable[SLC_CODE] = true;
  // The code sorts with type 2, price through short rate with type 1, and every other column is
  // not sortable.
  types[SLC_CODE] = 2;
  for (int col = SLC_PRICE; col <= SLC_SHORT_RATE; ++col) {
    sortable[col] = true;
    types[col] = 1;
  }
  return ListSortState(std::move(sortable), std::move(types), lastColumn);
}

DWORD StockListCellColour(int column, const char* cell, const char* lastClose, DWORD dwDefault) {
  DWORD colour = dwDefault;
  // A null cell reads as 0.
  const double value = cell ? std::atof(cell) : 0;
  switch (column) {
    case SLC_CODE:
    case SLC_NAME:
      // The code and name keep a fixed colour whatever their text.
      return kStockListCodeColour;
    case SLC_PRICE:
    case SLC_OPEN:
    case SLC_HIGH:
    case SLC_LOW:
      // These price cells are coloured against the last close, and a null last close counts as 0.
      GetRiseFallColor(colour, value, lastClose ? std::atof(lastClose) : 0);
      return colour;
    case SLC_RISE:
    case SLC_RATE:
      // Rise and rate are coloured by their sign, against 0.
      GetRiseFallColor(colour, value, 0);
      return colour;
    default:
      return dwDefault;
  }
}
