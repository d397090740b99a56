#include "watch/WatchMasks.h"

std::vector<int> WatchPeriodsLongestFirst(int periodMask) {
  std::vector<int> periods;
  for (int period = kWatchPeriodMaxBit; period >= kWatchPeriodMinBit; --period) {
    if (periodMask & (1 << period)) periods.push_back(period);
  }
  return periods;
}

std::vector<int> WatchConditionOrder(int conditionMask) {
  static const int kOrder[] = {6, 2, 3, 0, 1, 4, 5};
  std::vector<int> types;
  for (int type : kOrder) {
    if (conditionMask & (1 << (type + 1))) types.push_back(type);
  }
  return types;
}

CString WatchPeriodNames(int periodMask) {
  static const char* const kNames[] = {"", "1分钟", "5分钟", "15分钟", "30分钟", "60分钟", "日线", "周线", "月线", "年线"};
  CString text;
  for (int period = kWatchPeriodMinBit; period <= kWatchPeriodMaxBit; ++period) {
    if (!(periodMask & (1 << period))) continue;
    text += kNames[period];
    text += ",";
  }
  if (!text.IsEmpty()) text = text.Left(text.GetLength() - 1);
  return text;
}

int WatchPeriodCount(int periodMask) { return static_cast<int>(WatchPeriodsLongestFirst(periodMask).size()); }
