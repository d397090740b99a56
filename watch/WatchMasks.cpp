/*
 * Lists the indicator types whose bits are set in a condition mask, in the fixed order kOrder
 * gives.
 */
#include "watch/WatchMasks.h"

std::vector<int> WatchConditionOrder(int conditionMask) {
  static const int kOrder[] = {6, 2, 3, 0, 1, 4, 5};
  std::vector<int> types;
  for (int type : kOrder) {
    if (conditionMask & CondBitOfIndex(type)) types.push_back(type);
  }
  return types;
}
