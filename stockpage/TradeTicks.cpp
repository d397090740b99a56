/*
 * Holds the tick page's state: the current stock and its last pushed snapshot, whose day volume
 * decides whether each push reloads, adds a row or adds nothing. It also formats the reply rows
 * into CLRRecord tables.
 */
#include "stockpage/TradeTicks.h"

#include <cstdlib>

void CTradeTicks::SetStockCode(const StockCode& code) {
  m_code = code;
  // Clearing the snapshot sets the stored volume back to zero, so the next push of this stock
  // returns Reload.
  m_last.Clear();
}

TickPushAction CTradeTicks::OnPush(const CStockPanKou& quote, TickPushRow* row) {
  if (quote.m_Code != m_code) return TickPushAction::Ignored;
  const int64_t oldVolume = m_last.m_Volume;
  // The snapshot is stored before the checks, so the next push is compared with this one even when
  // this one adds no row.
  m_last = quote;
  const int64_t newVolume = quote.m_Volume;
  if (oldVolume == 0) return TickPushAction::Reload;
  // For example, old 1000 and new 1200 give AddRow with a 200-lot row, while new 1000 or 900 gives
  // NoRow.
  if (oldVolume < 0 || newVolume <= oldVolume) return TickPushAction::NoRow;
  if (row) *row = MakeTickPushRow(quote, newVolume - oldVolume);
  return TickPushAction::AddRow;
}

TickPushRow MakeTickPushRow(const CStockPanKou& quote, int64_t volumeDelta) {
  TickPushRow row;
  const double price = quote.m_NewPrice;
  row.cells[TRADE_COL_TIME] = FormatTradeTime(quote.m_Time);
  row.cells[TRADE_COL_BID] = FormatTradePrice(quote.m_Buy[0].m_Price, price);
  row.cells[TRADE_COL_ASK] = FormatTradePrice(quote.m_Sell[0].m_Price, price);
  row.cells[TRADE_COL_PRICE] = FormatTradePrice(price, price);
  row.cells[TRADE_COL_VOLUME].Format("%lld", static_cast<long long>(volumeDelta));
  // The bid and trade price are compared as parsed back from their cells, so prices that format
  // alike count as equal.
  const double bid = std::atof(row.cells[TRADE_COL_BID]);
  const double traded = std::atof(row.cells[TRADE_COL_PRICE]);
  row.priceChange = bid < traded ? 1 : (bid > traded ? -1 : 0);
  return row;
}

void FillTradeTable(const std::vector<TradeDetailRow>& rows, CLRRecord* table) {
  table->m_nColumns = TRADE_COL_COUNT;
  table->m_arrRows.RemoveAll();
  table->m_nCurSel = -1;
  for (const TradeDetailRow& trade : rows) {
    const int index = table->AddRow(-1);
    CLRColumn* row = table->GetRow(index);
    // A row with too few cells is still added to the table but left unformatted.
    if (!row || row->GetCellCount() < TRADE_COL_COUNT) continue;
    FormatTradeRow(trade, row->m_pCells);
  }
}

void FillPriceVolumeTable(const std::vector<PriceVolumeRow>& rows, int64_t dayVolume, CLRRecord* table) {
  table->m_nColumns = PRICEVOL_COL_COUNT;
  table->m_arrRows.RemoveAll();
  table->m_nCurSel = -1;
  for (const PriceVolumeRow& level : rows) {
    const int index = table->AddRow(-1);
    CLRColumn* row = table->GetRow(index);
    if (!row || row->GetCellCount() < PRICEVOL_COL_COUNT) continue;
    FormatPriceVolumeRow(level, dayVolume, row->m_pCells);
  }
}
