#pragma once
// The trade-tick page's state without its window: which pushed snapshots add a row at the top of the
// trade list (and what the row reads), when the first snapshot of a stock reloads both lists, the
// trim of the list before an insert, and the tables the replies are stored in.
#include <cstdint>
#include <vector>

#include "common/LRRecord.h"
#include "common/StockCode.h"
#include "net/RequestRecords.h"
#include "net/StockPanKou.h"
#include "net/TradeListRules.h"
#include "platform/mfc/AfxString.h"

// A push finds a list of more rows than this and drops the oldest row before it inserts.
constexpr int kTickListTrimRows = 200;

inline bool TickListNeedsTrim(int rowCount) { return rowCount > kTickListTrimRows; }

struct TickPushRow {
  CString cells[TRADE_COL_COUNT];
  // Change direction of the price cell: 1 when the bid is below the trade price, -1 above, 0 equal,
  // compared as the texts read.
  int priceChange = 0;
};

enum class TickPushAction {
  Ignored,  // another stock: nothing changes, the stored snapshot stays
  Reload,   // the first snapshot since the stock was set: load the trade list and the statistics
  NoRow,    // the day volume did not grow
  AddRow,   // a row goes on top of the list
};

class CTradeTicks {
 public:
  // A new stock: the stored snapshot is cleared, so that its first snapshot reloads the lists.
  void SetStockCode(const StockCode& code);
  const StockCode& GetStockCode() const { return m_code; }
  // The day volume of the stored snapshot (lots), the base of the statistics' shares.
  int64_t DayVolume() const { return m_last.m_Volume; }

  // Takes a pushed snapshot. With AddRow, *row holds the row to insert.
  TickPushAction OnPush(const CStockPanKou& quote, TickPushRow* row);

 private:
  StockCode m_code;
  CStockPanKou m_last;
};

// The row a snapshot adds for the volume traded since the previous one.
TickPushRow MakeTickPushRow(const CStockPanKou& quote, int64_t volumeDelta);

// The reply tables: a trade table of five columns and a statistics table of three, each emptied and
// refilled from a reply.
void FillTradeTable(const std::vector<TradeDetailRow>& rows, CLRRecord* table);
void FillPriceVolumeTable(const std::vector<PriceVolumeRow>& rows, int64_t dayVolume, CLRRecord* table);
