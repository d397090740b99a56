#include "market/StockListRows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/Format.h"
#include "net/ClientAsk.h"

namespace {

constexpr int kIndustryClassMode = 2;

std::string Printf(const char* format, double value) {
  char buffer[400];
  int n = std::snprintf(buffer, sizeof(buffer), format, value);
  if (n < 0) return std::string();
  return std::string(buffer, std::min(static_cast<size_t>(n), sizeof(buffer) - 1));
}

std::string Number(int value) {
  char buffer[16];
  int n = std::snprintf(buffer, sizeof(buffer), "%d", value);
  return std::string(buffer, static_cast<size_t>(n));
}

std::string Text(const CString& text) { return std::string(text.GetString(), text.GetLength()); }

std::string Derived(const std::optional<double>& value, const char* format) {
  return value ? Printf(format, *value) : std::string("--");
}

// Cells that both the ranking and the quote item fill the same way.
void FillCommonCells(StockListRow& row, const StockCode& code, const StockFacts& facts, int rowNumber) {
  auto& c = row.cells;
  c[SLC_SELF] = facts.bSelf ? "1" : "0";
  c[SLC_NUMBER] = Number(rowNumber);
  c[SLC_FULL_CODE] = std::string(code.view());
  c[SLC_CODE] = c[SLC_FULL_CODE];
  c[SLC_NAME] = facts.name;
  c[SLC_REGION] = Text(GetMarketRegionName(code));
}

void FillPriceCells(StockListRow& row, const StockFacts& facts, double newPrice, double rise, double rate,
                    double buy1, double sell1, double open, double lastClose, double high, double low,
                    double volume, double yearHigh, double yearLow) {
  auto& c = row.cells;
  c[SLC_PRICE] = FormatListPrice(newPrice, newPrice);
  c[SLC_RISE] = FormatListPrice(rise, newPrice);
  c[SLC_RATE] = Printf("%.2f%%", rate);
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
    info.Zero();
    if (theClientAsk.GetStockInfo(code, &info)) {
      facts.name.assign(info.szName, ::strnlen(info.szName, sizeof(info.szName)));
    }
    std::vector<IndustryEntry> industries = theClientAsk.GetStockIndustries(code);
    facts.bHasIndustries = !industries.empty();
    facts.industries = JoinClassTwoIndustries(industries);
    return facts;
  };
}

std::string FormatListPrice(double value, double newPrice) {
  return Printf(newPrice >= 1.0 ? "%.2f" : "%.4f", value);
}

std::string JoinClassTwoIndustries(const std::vector<IndustryEntry>& entries) {
  std::string joined;
  for (const IndustryEntry& entry : entries) {
    if (entry.nClassMode != kIndustryClassMode) continue;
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
  MergeSnapshotIntoRow(row, item, facts);
}

void FillRankRow(StockListRow& row, const StockRankRow& item, const StockFacts& facts, int rowNumber) {
  FillCommonCells(row, item.code, facts, rowNumber);
  FillPriceCells(row, facts, item.dNewPrice, item.dRise, item.dRate, item.dBuyPrice1, item.dSellPrice1,
                 item.dOpen, item.dLastClose, item.dHigh, item.dLow, item.dVolume, item.dYearHigh,
                 item.dYearLow);
  auto& c = row.cells;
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
  const double shownPrice = std::atof(c[SLC_PRICE].c_str());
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
      return cell.size() > 2 ? cell.substr(2) : std::string();
    case SLC_MARKET_VALUE:
      if (cell == "--") return cell;
      return Text(FormatAmountText(std::atof(cell.c_str())));
    case SLC_VOLUME:
    case SLC_AMOUNT:
      return Text(FormatAmountText(std::atof(cell.c_str())));
    default:
      return cell;
  }
}

int CellChangeDirection(int column, const std::string& cell, const std::string* previous) {
  if (!previous) return 0;
  if (column <= SLC_NAME || column >= SLC_SHORT_RATE) return 0;
  if (column == SLC_MARKET_VALUE && cell == "--") return 0;
  const double now = std::atof(cell.c_str());
  const double before = std::atof(previous->c_str());
  if (now > before) return 1;
  if (now < before) return -1;
  return 0;
}

void StockListTable::Clear() {
  m_rows.clear();
  m_index.clear();
}

void StockListTable::Swap(StockListTable& other) {
  m_rows.swap(other.m_rows);
  m_index.swap(other.m_index);
}

StockListRow& StockListTable::Append() { return m_rows.emplace_back(); }

void StockListTable::Reindex() {
  m_index.clear();
  m_index.reserve(m_rows.size());
  // emplace keeps an existing key: the first row of a code wins.
  for (size_t i = 0; i < m_rows.size(); ++i) m_index.emplace(m_rows[i].cells[SLC_CODE], static_cast<int>(i));
}

int StockListTable::Find(const std::string& code) const {
  auto it = m_index.find(code);
  return it == m_index.end() ? -1 : it->second;
}

std::vector<ShownStockRow> BuildShownRows(const StockListTable& current, const StockListTable& previous,
                                          RowFilter filter) {
  std::vector<ShownStockRow> shown;
  shown.reserve(current.Size());
  for (const StockListRow& row : current.Rows()) {
    const auto& c = row.cells;
    if (filter == RowFilter::RankList &&
        (std::atof(c[SLC_PRICE].c_str()) == 0 || c[SLC_NAME].empty() ||
         std::atof(c[SLC_MARKET_VALUE].c_str()) == 0)) {
      continue;
    }
    ShownStockRow& out = shown.emplace_back();
    out.row = &row;
    out.bChecked = std::atoi(c[SLC_SELF].c_str()) != 0;
    const int before = previous.Find(c[SLC_CODE]);
    const StockListRow* old = before >= 0 ? &previous.Rows()[static_cast<size_t>(before)] : nullptr;
    for (int col = SLC_NUMBER; col < SLC_COUNT; ++col) {
      out.texts[col] = DisplayCellText(col, c[col]);
      out.changes[col] = CellChangeDirection(col, c[col], old ? &old->cells[col] : nullptr);
    }
  }
  return shown;
}

void SortShownRows(std::vector<ShownStockRow>& rows, int column, int sortType, bool ascending) {
  if (column < 0 || column >= SLC_COUNT) return;
  std::stable_sort(rows.begin(), rows.end(), [&](const ShownStockRow& a, const ShownStockRow& b) {
    return CompareListCells(a.texts[column].c_str(), b.texts[column].c_str(), sortType, ascending) < 0;
  });
  RenumberShownRows(rows);
}

void RenumberShownRows(std::vector<ShownStockRow>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) rows[i].texts[SLC_NUMBER] = Number(static_cast<int>(i + 1));
}

ListSortState::ListSortState(std::vector<bool> sortable, std::vector<int> sortType, int lastColumn)
    : m_sortable(std::move(sortable)),
      m_sortType(std::move(sortType)),
      m_modes(m_sortable.size(), 0),
      m_nLastColumn(lastColumn) {
  m_sortType.resize(m_sortable.size(), 0);
}

void ListSortState::InitialSort() {
  if (m_nLastColumn >= 0 && static_cast<size_t>(m_nLastColumn) < m_sortable.size() && m_sortable[m_nLastColumn]) {
    m_modes[m_nLastColumn] = 1;
  }
}

bool ListSortState::Click(int column, Order* order) {
  if (column < 0 || static_cast<size_t>(column) >= m_sortable.size() || !m_sortable[column]) return false;
  if (column != m_nLastColumn) std::fill(m_modes.begin(), m_modes.end(), 0);
  m_modes[column] = m_modes[column] == 1 ? 2 : 1;
  m_nLastColumn = column;
  if (order) *order = Order{column, m_sortType[column], m_modes[column] == 1};
  return true;
}

bool ListSortState::Active(Order* order) const {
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
  types[SLC_CODE] = 2;
  for (int col = SLC_PRICE; col <= SLC_SHORT_RATE; ++col) {
    sortable[col] = true;
    types[col] = 1;
  }
  return ListSortState(std::move(sortable), std::move(types), lastColumn);
}

DWORD StockListCellColour(int column, const char* cell, const char* lastClose, DWORD dwDefault) {
  DWORD colour = dwDefault;
  const double value = cell ? std::atof(cell) : 0;
  switch (column) {
    case SLC_CODE:
    case SLC_NAME:
      return kStockListCodeColour;
    case SLC_PRICE:
    case SLC_OPEN:
    case SLC_HIGH:
    case SLC_LOW:
      GetRiseFallColor(colour, value, lastClose ? std::atof(lastClose) : 0);
      return colour;
    case SLC_RISE:
    case SLC_RATE:
      GetRiseFallColor(colour, value, 0);
      return colour;
    default:
      return dwDefault;
  }
}
