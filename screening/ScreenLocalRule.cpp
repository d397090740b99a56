/*
 * Implements the local run's rule over sorted bars: a staleness check against a reference time,
 * then EvaluateStates with indicator states computed per condition on demand. The two order tables
 * feed that template in the header. SortBarsByTime prepares a reply's bars before they are
 * evaluated.
 */
#include "screening/ScreenLocalRule.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "common/DateTime.h"
#include "formula/IndexBase.h"

namespace {
const int kConditionOrder[INDEX_TYPE_COUNT] = {INDEX_NORWICK, INDEX_DRAVELLE, INDEX_SILVANE, INDEX_TAMSEL,
                                               INDEX_VORRICK, INDEX_PELLARO,  INDEX_QUENMAR};
const int kModeOrder[INDEX_TYPE_COUNT - 1] = {INDEX_DRAVELLE, INDEX_SILVANE, INDEX_NORWICK,
                                              INDEX_TAMSEL,   INDEX_VORRICK, INDEX_PELLARO};
}  // namespace

const int* LocalConditionOrder() { return kConditionOrder; }
const int* LocalModeOrder() { return kModeOrder; }

int64_t StalenessReference(int64_t now, int yyyymmdd) {
  std::tm day{};
  day.tm_year = yyyymmdd / 10000 - 1900;
  day.tm_mon = yyyymmdd / 100 % 100 - 1;
  day.tm_mday = yyyymmdd % 100;
  // A month outside 1..12, a day below 1 or a non-positive number leaves the reference at now.
  if (yyyymmdd <= 0 || day.tm_mon < 0 || day.tm_mon > 11 || day.tm_mday < 1) return now;
  __time64_t midnight = 0;
  if (!MarketTimeOfFields(day, midnight)) return now;
  return std::min<int64_t>(now, midnight);
}

// Integer division counts whole days: a gap of 15.9 days gives 15 and passes, a gap of 16 days
// gives 16 and is stale.
bool IsStale(int64_t lastBarTime, int64_t reference) { return (reference - lastBarTime) / 86400 > kMaxStaleDays; }

IndexStatePair ComputeIndexStates(int indexType, const std::vector<KLineBar>& bars) {
  std::unique_ptr<CIndexBase> index(CreateIndex(indexType));
  if (!index) return {};
  index->m_pBars->clear();
  index->m_pBars->assign(bars.begin(), bars.end());
  index->m_nBarCount = static_cast<int>(bars.size());
  index->Calculate();
  // The count is read back after Calculate; prev stays -1 with a single bar.
  const int n = index->m_nBarCount;
  return {index->GetState(n - 1), n >= 2 ? index->GetState(n - 2) : -1};
}

bool EvaluateBars(const LocalScreenRule& rule, const std::vector<KLineBar>& bars, int64_t reference) {
  if (bars.empty()) return false;
  // The empty check comes first, so bars.back() and the state queries always have a last bar.
  if (IsStale(bars.back().time, reference)) return false;
  return EvaluateStates(rule, [&bars](int type) { return ComputeIndexStates(type, bars); });
}

void SortBarsByTime(std::vector<KLineBar>* bars) {
  // Stable, then keep the last of each run of equal times: a later item replaces an earlier one.
  std::stable_sort(bars->begin(), bars->end(), [](const KLineBar& a, const KLineBar& b) { return a.time < b.time; });
  std::vector<KLineBar> out;
  out.reserve(bars->size());
  for (const KLineBar& bar : *bars) {
    // Times 1, 2, 2, 3, with the two 2s as A then B, leave 1, B, 3.
    if (!out.empty() && out.back().time == bar.time) {
      out.back() = bar;
    } else {
      out.push_back(bar);
    }
  }
  bars->swap(out);
}
