#pragma once
// The server screening run: the candidates go to the server in batches (ScreenBatches.h), one
// screening request (30023) outstanding at a time, each with the whole period and condition masks;
// every returned stock is judged from its colour series (net/SelectStockReply.h). When the date
// cannot be chosen (CanModifySelectSTTime 0) the run pauses between batches, on a UI-thread timer,
// so that the connection's other replies and pushes are never held up by it.
#include <list>
#include <vector>

#include "common/StockCode.h"
#include "net/NetMsgCallback.h"
#include "screening/SelectStockProgressBase.h"

class CSelectStockProgressNewDlg : public CSelectStockProgressBase {
 public:
  CSelectStockProgressNewDlg();

  bool OnSelectReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                     const int64_t& reserved);

  // The pause before each further batch while CanModifySelectSTTime is 0.
  UINT m_nBatchPauseMs = 600;
  static constexpr int kLineNums = 250;

 protected:
  void Start() override;
  void OnRunTimer(UINT_PTR id) override;
  void OnRunMessage(WPARAM wParam, LPARAM lParam) override;

 private:
  void SendFirstBatch();

  int m_nCanModify = 0;  // CanModifySelectSTTime at the start of the run
  std::list<std::vector<StockCode>> m_listBatches;
  int m_nBatchTotal = 0;
  std::vector<StockCode> m_vecResults;
};
