#pragma once
// The local screening run: for every candidate, one after the other, asks for 250 K-line bars of the
// current period ending at the screening date and evaluates the selected indicators on them
// (ScreenLocalRule.h). With two periods the longer one runs first over the whole set and the shorter
// one only over its matches. Exactly one K-line request is outstanding at a time.
#include <vector>

#include "common/StockCode.h"
#include "net/NetMsgCallback.h"
#include "screening/SelectStockProgressBase.h"

class CSelectStockProgressDlg : public CSelectStockProgressBase {
 public:
  CSelectStockProgressDlg() = default;

  // Fills the period list from m_nPeriods, longest first, before the window is created.
  void BuildPeriodList();
  const std::vector<int>& GetPeriods() const { return m_vecPeriods; }

  bool OnKlineReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                    const int64_t& reserved);

  static constexpr int kBarsPerRequest = 250;

 protected:
  void Start() override;

 private:
  // Under m_lock.
  void StartPass();
  void StepProgress();
  // The current period is done: the next pass, or the finish. Answers whether a request is to be sent.
  bool PeriodDone();
  void RequestBars(const StockCode& code, int period);

  std::vector<int> m_vecPeriods;     // longest first
  size_t m_nPeriodIndex = 0;
  std::vector<StockCode> m_vecCandidates;
  size_t m_nCurrent = 0;             // index of m_code in the candidates
  std::vector<StockCode> m_vecResults;
  int m_nDone = 0;
  double m_nWeight = 100;
  double m_nBase = 0;
  int64_t m_llReference = 0;         // staleness reference of this run
};
