/*
 * Runs the local screening pass by pass, driven by its own reply chain. Start copies the candidate
 * set and asks for the first candidate's bars. Each OnKlineReply evaluates one candidate, advances
 * the cursor and sends the next request. After a pass, PeriodDone either moves to the next period,
 * taking the last pass's matches as the new candidates, or posts the finish. Candidates, cursor,
 * results and progress counters are shared under m_lock, and requests are sent only after the lock
 * is released.
 */
#include "screening/SelectStockProgressDlg.h"

#include <ctime>

#include "MidWare/ProtoBuf/Proto/NetProtoBuf.pb.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ReplyRecords.h"
#include "screening/ScreenLocalRule.h"
#include "screening/ScreenMasks.h"

void CSelectStockProgressDlg::BuildPeriodList() {
  m_vecPeriods = PeriodsLongestFirst(m_nPeriods);
  m_nPeriodIndex = 0;
  // With two or more periods the first pass fills progress 0 to 80 and later passes 80 to 100 (set
  // in PeriodDone); with one period the default weight of 100 stands.
  if (m_vecPeriods.size() >= 2) m_nWeight = 80;
}

void CSelectStockProgressDlg::Start() {
  if (m_vecPeriods.empty()) BuildPeriodList();
  m_llReference = StalenessReference(std::time(nullptr), m_nDate);
  StockCode first;
  int period = 0;
  {
    CWriteLockGuard hold(m_lock);
    m_vecCandidates.assign(m_setStocks.begin(), m_setStocks.end());
    if (m_vecCandidates.empty() || m_vecPeriods.empty()) {
      m_vecCandidates.clear();
    } else {
      StartPass();
      first = m_vecCandidates[0];
      period = m_vecPeriods[m_nPeriodIndex];
    }
  }
  // period stays 0 when there are no candidates or no periods, so the run finishes at once with no
  // matches.
  if (period == 0) {
    PostFinish({});
    return;
  }
  RequestBars(first, period);
}

void CSelectStockProgressDlg::StartPass() {
  m_nDone = 0;
  m_nCurrent = 0;
  m_vecResults.clear();
}

void CSelectStockProgressDlg::RequestBars(const StockCode& code, int period) {
  NetMsgCallback cb = NetMsgCallback::Member(&CSelectStockProgressDlg::OnKlineReply, this, &m_token);
  // Periods up to KLINE_PERIOD_60MIN go to the minute request unchanged; longer ones go to the
  // day-line request with 5 subtracted.
  if (period <= KLINE_PERIOD_60MIN) {
    theClientAsk.AskKlineMin(period, kBarsPerRequest, -1, 1, 0, m_nDate, false, cb, code);
  } else {
    theClientAsk.AskKlineDayline(period - 5, kBarsPerRequest, -1, 1, 0, m_nDate, false, cb, code);
  }
}

void CSelectStockProgressDlg::StepProgress() {
  ++m_nDone;
  // Example: in the second pass (weight 20, base 80), with 3 of 4 candidates done, this posts
  // 0.75*20+80 = 95.
  const double share = m_vecCandidates.empty() ? 1.0 : double(m_nDone) / double(m_vecCandidates.size());
  PostProgress(share * m_nWeight + m_nBase);
}

bool CSelectStockProgressDlg::PeriodDone() {
  if (m_nPeriodIndex + 1 < m_vecPeriods.size()) {
    ++m_nPeriodIndex;
    m_nBase = 80;
    m_nWeight = 20;
    m_vecCandidates = m_vecResults;  // the longer period's matches
    StartPass();
    // An empty candidate list for the next pass falls through to the finish with those empty
    // results.
    if (!m_vecCandidates.empty()) return true;
  }
  PostFinish(m_vecResults);
  return false;
}

bool CSelectStockProgressDlg::OnKlineReply(const Min_Net_MsgBody& head, const std::string& payload,
                                           const int64_t& askType, const int64_t&) {
  if (StopRequested()) {
    AcknowledgeStop();
    return true;
  }
  StockCode next;
  int period = 0;
  {
    CWriteLockGuard hold(m_lock);
    if (m_nCurrent >= m_vecCandidates.size()) return true;  // nothing asked: a stray reply
    const int current = m_vecPeriods[m_nPeriodIndex];
    // A failed reply, one of another kind or one that does not parse counts the candidate as failed.
    if (head.m_lresult() == 0) {
      std::vector<KLineBar> bars;
      if (ParseKLineReply(askType, payload, current, &bars, nullptr) == ReplyResult::Ok) {
        SortBarsByTime(&bars);
        LocalScreenRule rule;
        rule.conditions = m_nConditions;
        rule.modes = m_nModes;
        // The rule is told it works on the shortest period only when the pass is on the last
        // period of the list.
        rule.shortestPeriod = m_nPeriodIndex + 1 == m_vecPeriods.size();
        if (EvaluateBars(rule, bars, m_llReference)) m_vecResults.push_back(m_vecCandidates[m_nCurrent]);
      }
    }
    StepProgress();
    ++m_nCurrent;
    // Short-circuit: PeriodDone runs only after a pass's last candidate, and when it returns true
    // m_nCurrent is back at 0 for the new candidates.
    if (m_nCurrent < m_vecCandidates.size() || PeriodDone()) {
      next = m_vecCandidates[m_nCurrent];
      period = m_vecPeriods[m_nPeriodIndex];
    }
  }
  if (period != 0) RequestBars(next, period);
  return true;
}
