#pragma once
// The rule of the local screening run: whether one candidate passes on the bars of one period.
//
//   1. No bars: fails.
//   2. Stale: the last bar lies more than 15 whole days before the reference time (the earlier of now
//      and local midnight of the screening date): fails.
//   3. The selected conditions are tested in the order Norwick, Dravelle, Silvane, Tamsel, Vorrick,
//      Pellaro, Quenmar; a condition holds when the indicator's state on the last bar is 0. The first
//      one that does not hold fails the candidate; the ones after it are not computed.
//   4. First-day rule: when every selected condition also held on the bar before, the signal is not
//      new: fails.
//   5. Mode rule, only in the pass of the shortest period: for each mode bit (order Dravelle, Silvane,
//      Norwick, Tamsel, Vorrick, Pellaro) the indicator's state before the last bar must be neither 0
//      nor 2; an indicator that was not tested counts as 1.
#include <cstdint>
#include <vector>

#include "formula/KLineBar.h"

// An indicator's state on the last bar and on the bar before it (-1 where there is no such bar).
struct IndexStatePair {
  int last = -1;
  int prev = -1;
};

struct LocalScreenRule {
  int conditions = 0;           // IndexCondMask
  int modes = 0;                // IndexModeMask
  bool shortestPeriod = true;   // this pass is the last period of the run: the mode rule applies
};

// Order in which the conditions are tested, as IndexType.
const int* LocalConditionOrder();  // 7 entries
// Order in which the mode bits are checked, as IndexType.
const int* LocalModeOrder();  // 6 entries

// Days a last bar may lie before the reference time.
constexpr int kMaxStaleDays = 15;

// Steps 3 to 5 over states supplied on demand: statesOf(indexType) is called once per tested condition.
template <class StatesOf>
bool EvaluateStates(const LocalScreenRule& rule, StatesOf&& statesOf) {
  int prev[INDEX_TYPE_COUNT];
  bool tested[INDEX_TYPE_COUNT] = {};
  bool allHeldBefore = true;
  const int* order = LocalConditionOrder();
  for (int k = 0; k < INDEX_TYPE_COUNT; ++k) {
    const int type = order[k];
    if (!(rule.conditions & (1 << (type + 1)))) continue;
    const IndexStatePair s = statesOf(type);
    if (s.last != 0) return false;
    tested[type] = true;
    prev[type] = s.prev;
    if (s.prev != 0) allHeldBefore = false;
  }
  if (allHeldBefore) return false;
  if (!rule.shortestPeriod) return true;
  const int* modes = LocalModeOrder();
  for (int k = 0; k < INDEX_TYPE_COUNT - 1; ++k) {
    const int type = modes[k];
    const int bit = type == INDEX_NORWICK ? 0x40 : (1 << (type + 1));
    if (!(rule.modes & bit)) continue;
    const int before = tested[type] ? prev[type] : 1;
    if (before == 0 || before == 2) return false;
  }
  return true;
}

// The staleness reference: the earlier of now and the midnight of yyyymmdd read at UTC+8, the frame
// of the bars' times (now for a date that cannot be read).
int64_t StalenessReference(int64_t now, int yyyymmdd);
// Step 2: true when the last bar is too old.
bool IsStale(int64_t lastBarTime, int64_t reference);

// An indicator's last and previous state over the bars: made, computed and deleted here, as every run
// does per candidate and condition. {-1, -1} for a type without an indicator.
IndexStatePair ComputeIndexStates(int indexType, const std::vector<KLineBar>& bars);

// The whole rule over one candidate's bars (ascending time).
bool EvaluateBars(const LocalScreenRule& rule, const std::vector<KLineBar>& bars, int64_t reference);

// Orders a reply's bars by time; of two bars with the same time the later one is kept.
void SortBarsByTime(std::vector<KLineBar>* bars);
