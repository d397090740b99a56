#pragma once
// The quote detail panel's 22 figures as texts, from one quote item of a stock detail reply and the
// stock's valuation flag (CClientAsk::IsStockFlagY): a pure function, so that the reply handler can
// compute the texts on the network thread and the panel only sets them on the UI thread.
#include "net/QuoteDetail.h"
#include "platform/mfc/AfxString.h"

enum StockDetailField {
  DETAIL_HIGH,
  DETAIL_LOW,
  DETAIL_OPEN,
  DETAIL_LAST_CLOSE,
  DETAIL_VOLUME,
  DETAIL_TURNOVER,
  DETAIL_EXCHANGE,
  DETAIL_AMPLITUDE,
  DETAIL_YEAR_HIGH,
  DETAIL_YEAR_LOW,
  DETAIL_FLOAT_SHARES,
  DETAIL_TOTAL_SHARES,
  DETAIL_LIANGBI,
  DETAIL_PE,
  DETAIL_TOTAL_MARKET,
  DETAIL_FLOAT_MARKET,
  DETAIL_PB,
  DETAIL_EPS,
  DETAIL_DIVIDEND,
  DETAIL_DIVIDEND_YIELD,
  DETAIL_ROE,
  DETAIL_ROA,
  DETAIL_FIELD_COUNT
};

struct StockDetailFieldInfo {
  const char* label;    // the value label of the skin
  const char* caption;  // its caption
  bool valuation;       // shown only for stocks whose valuation flag is set, else "--"
};

// The field's label and caption; null for a field outside the range.
const StockDetailFieldInfo* GetStockDetailField(int field);

struct StockDetailTexts {
  CString text[DETAIL_FIELD_COUNT];
};

StockDetailTexts FormatStockDetail(const QuoteDetailRow& item, bool valuation);
