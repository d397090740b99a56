#pragma once
// The bits of the period and condition masks as a watch keeps them, and the small rules over them
// that the watch task and the watch page share. Bit 0 of every mask is never used.
#include <vector>

#include "platform/mfc/AfxString.h"

// KlinePeriodMask: bit n selects KlinePeriod n (1 minute .. year).
constexpr int kWatchPeriodMinBit = 1;
constexpr int kWatchPeriodMaxBit = 9;
// IndexCondMask: bit n + 1 selects IndexType n.
constexpr int kWatchCondQuenmar = 0x40;  // CGreatDealIndex: never combined with the other six
constexpr int kWatchCondAll = 0xFE;

// A new watch: day bars; Tamsel, Vorrick and Pellaro; all must hold.
constexpr int kWatchDefaultPeriods = 0x040;
constexpr int kWatchDefaultConditions = 0x26;

// The periods of a mask, longest first (year .. 1 minute): the order a watch cycle asks them in.
std::vector<int> WatchPeriodsLongestFirst(int periodMask);

// The indicator types of a condition mask in the order a watch tests them: the cheap trend lines
// first, Quenmar last.
std::vector<int> WatchConditionOrder(int conditionMask);

// The names of the periods of a mask joined by commas, 1 minute first ("日线,60分钟" reads
// "60分钟,日线"); empty when no period is set.
CString WatchPeriodNames(int periodMask);
// How many periods a mask selects.
int WatchPeriodCount(int periodMask);
