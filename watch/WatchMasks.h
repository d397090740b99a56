#pragma once
// What a watch adds to the screening masks (screening/ScreenMasks.h): a new watch's defaults and the
// order in which a watch tests its conditions.
#include <vector>

#include "screening/ScreenMasks.h"

// A new watch: day bars; Tamsel, Vorrick and Pellaro; all must hold.
constexpr int kWatchDefaultPeriods = 0x040;
constexpr int kWatchDefaultConditions = COND_TAMSEL | COND_VORRICK | COND_PELLARO;

// The indicator types of a condition mask in the order a watch tests them: Norwick, Dravelle,
// Silvane, Tamsel, Vorrick, Pellaro, Quenmar.
std::vector<int> WatchConditionOrder(int conditionMask);
