#pragma once
// The four bit masks of screeners and watch tasks. Bit 0 is never used in any of them.
//   KlinePeriodMask  bit n selects KlinePeriod n (1 .. 9); a screener or watch holds at most two.
//   IndexCondMask    bit n + 1 selects IndexType n as a condition; 0x40 (Quenmar) never goes with another.
//   IndexModeMask    bit per indicator except Quenmar: its state before the last bar must have been bearish.
//   MarketScopeMask  bit n selects the code list of market group n (1 .. 5).
// The tables below are the one place that ties a bit to its period, indicator, check-box name and text;
// the screener tab ("cond_" / "mode_" boxes) and the watch page ("watch_" boxes) both read them.
#include <vector>

#include "platform/mfc/AfxString.h"

typedef int KlinePeriodMask;
typedef int IndexCondMask;
typedef int IndexModeMask;
typedef int MarketScopeMask;

enum : int {
  COND_TAMSEL = 0x02,
  COND_VORRICK = 0x04,
  COND_DRAVELLE = 0x08,
  COND_SILVANE = 0x10,
  COND_PELLARO = 0x20,
  COND_QUENMAR = 0x40,  // the exclusive condition
  COND_NORWICK = 0x80,
  COND_ALL = 0xFE,
};

enum : int {
  MARKET_SHA = 0x02,
  MARKET_SZA = 0x04,
  MARKET_CYB = 0x08,
  MARKET_KCB = 0x10,
  MARKET_BJS = 0x20,
  MARKET_ALL = 0x3E,
};

// Most periods a screener or a watch may hold at once.
constexpr int kMaxMaskPeriods = 2;

struct PeriodMaskEntry {
  int bit;
  int period;        // KlinePeriod
  const char* text;  // the name in a period list, with its comma: "日线,"
};

struct CondMaskEntry {
  int bit;
  int indexType;       // IndexType
  const char* suffix;  // check box "cond_" / "watch_" + suffix
  const char* text;    // the indicator's display name
};

struct ModeMaskEntry {
  int bit;
  int indexType;
  const char* box;   // "mode_ChipLayout"
  const char* text;  // "Tamsel由绿变红"
};

struct MarketMaskEntry {
  int bit;
  int groupKey;      // key of the market group list
  const char* box;   // "cond_SHA"
  const char* text;  // "上海A股"
};

// The tables, in bit order (periods: 1 minute first, year last).
const std::vector<PeriodMaskEntry>& PeriodMaskTable();
const std::vector<CondMaskEntry>& CondMaskTable();
const std::vector<ModeMaskEntry>& ModeMaskTable();
const std::vector<MarketMaskEntry>& MarketMaskTable();

// Number of periods a mask selects (bits 1 .. 9 only).
int PeriodMaskCount(int mask);
// The names of the selected periods joined by commas, 1 minute first, without the last comma ("60分钟,日线").
// Empty for no period.
CString PeriodMaskText(int mask);
// The selected periods, longest first (year, month, week, day, 60 ... 1 minute).
std::vector<int> PeriodsLongestFirst(int mask);

// The condition bit of an IndexType (0x02 .. 0x80), 0 outside 0 .. 6.
int CondBitOfIndex(int indexType);
// The mode bit of an IndexType, 0 for Quenmar and outside 0 .. 6. Norwick is 0x40 here, 0x80 as a condition.
int ModeBitOfIndex(int indexType);

// True when the mask holds Quenmar together with another condition: the screener tab and the watch
// page never let that be chosen.
bool CondMaskConflicts(int mask);
