/*
 * Holds the four mask tables as function-local statics, built once on first use. From them it
 * derives the period count, the period text, the longest-first order, and the bit of an indicator
 * as condition or mode. Every lookup scans a table, so a bit absent from its table is ignored by
 * all of them.
 */
#include "screening/ScreenMasks.h"

#include "formula/KLineBar.h"

const std::vector<PeriodMaskEntry>& PeriodMaskTable() {
  static const std::vector<PeriodMaskEntry> table = {
      {0x002, KLINE_PERIOD_1MIN, "1分钟,"},  {0x004, KLINE_PERIOD_5MIN, "5分钟,"},
      {0x008, KLINE_PERIOD_15MIN, "15分钟,"}, {0x010, KLINE_PERIOD_30MIN, "30分钟,"},
      {0x020, KLINE_PERIOD_60MIN, "60分钟,"}, {0x040, KLINE_PERIOD_DAY, "日线,"},
      {0x080, KLINE_PERIOD_WEEK, "周线,"},    {0x100, KLINE_PERIOD_MONTH, "月线,"},
      {0x200, KLINE_PERIOD_YEAR, "年线,"},
  };
  return table;
}

const std::vector<CondMaskEntry>& CondMaskTable() {
  static const std::vector<CondMaskEntry> table = {
      {COND_TAMSEL, INDEX_TAMSEL, "ChipLayout", "Tamsel"},
      {COND_VORRICK, INDEX_VORRICK, "EnergyColumn", "Vorrick"},
      {COND_DRAVELLE, INDEX_DRAVELLE, "DividingLine", "Dravelle"},
      {COND_SILVANE, INDEX_SILVANE, "DecisionSpectrum", "Silvane"},
      {COND_PELLARO, INDEX_PELLARO, "OffensiveTable", "Pellaro"},
      {COND_QUENMAR, INDEX_QUENMAR, "qnmr", "Quenmar"},
      {COND_NORWICK, INDEX_NORWICK, "OneLineFuture", "Norwick"},
  };
  return table;
}

const std::vector<ModeMaskEntry>& ModeMaskTable() {
  static const std::vector<ModeMaskEntry> table = {
      {0x02, INDEX_TAMSEL, "mode_ChipLayout", "Tamsel由绿变红"},
      {0x04, INDEX_VORRICK, "mode_EnergyColumn", "Vorrick由绿变红"},
      {0x08, INDEX_DRAVELLE, "mode_DividingLine", "Dravelle由空变多"},
      {0x10, INDEX_SILVANE, "mode_DecisionSpectrum", "Silvane由绿变红"},
      {0x20, INDEX_PELLARO, "mode_OffensiveTable", "Pellaro由绿变红"},
      {0x40, INDEX_NORWICK, "mode_OneLineFuture", "Norwick由绿变红"},
  };
  return table;
}

const std::vector<MarketMaskEntry>& MarketMaskTable() {
  static const std::vector<MarketMaskEntry> table = {
      {MARKET_SHA, 1, "cond_SHA", "上海A股"}, {MARKET_SZA, 2, "cond_SZA", "深圳A股"},
      {MARKET_CYB, 3, "cond_CYB", "创业板"},  {MARKET_KCB, 4, "cond_KCB", "科创板"},
      {MARKET_BJS, 5, "cond_BJS", "北交所"},
  };
  return table;
}

int PeriodMaskCount(int mask) {
  int n = 0;
  // Bits outside the table, such as 0x001 or 0x400, are not counted.
  for (const auto& e : PeriodMaskTable()) n += (mask & e.bit) ? 1 : 0;
  return n;
}

// Mask 0x060 builds "60分钟,日线," and then drops the trailing comma.
CString PeriodMaskText(int mask) {
  CString text;
  for (const auto& e : PeriodMaskTable()) {
    if (mask & e.bit) text += e.text;
  }
  if (!text.IsEmpty()) text.Delete(text.GetLength() - 1);  // the last comma is one byte
  return text;
}

std::vector<int> PeriodsLongestFirst(int mask) {
  std::vector<int> periods;
  const auto& table = PeriodMaskTable();
  // Reverse walk of the table: mask 0x044 yields the day period, then 5 minutes.
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    if (mask & it->bit) periods.push_back(it->period);
  }
  return periods;
}

int CondBitOfIndex(int indexType) {
  // Shift rule: type 0 gives 0x02, type 6 gives 0x80.
  return (indexType >= 0 && indexType < INDEX_TYPE_COUNT) ? (1 << (indexType + 1)) : 0;
}

int ModeBitOfIndex(int indexType) {
  // Looked up rather than shifted, because Norwick's mode bit 0x40 breaks the condition shift;
  // Quenmar has no entry and gets 0.
  for (const auto& e : ModeMaskTable()) {
    if (e.indexType == indexType) return e.bit;
  }
  return 0;
}

// 0x40 | 0x08 conflicts; 0x40 alone or 0x08 | 0x80 does not.
bool CondMaskConflicts(int mask) { return (mask & COND_QUENMAR) && (mask & COND_ALL & ~COND_QUENMAR); }
