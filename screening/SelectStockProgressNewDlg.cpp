/*
 * Runs the server screening batch by batch. Start splits the candidate set into batches and sends
 * the first one. Each OnSelectReply drops the front of m_listBatches, parses its matches into
 * m_vecResults, then either finishes or sends the new front batch. Between batches it sends
 * straight away or, when the date cannot be chosen and a pause is set, posts kSendNextBatch. That
 * message's handler starts the pause timer, and the timer's tick sends the batch. The batch list
 * and results are shared under m_lock, and requests go out after it is released.
 */
#include "screening/SelectStockProgressNewDlg.h"

#include "MidWare/ProtoBuf/Proto/NetProtoBuf.pb.h"
#include "common/AppSettings.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ReplyRecords.h"
#include "net/SelectStockReply.h"
#include "platform/win/Encoding.h"
#include "screening/ScreenBatches.h"

namespace {
constexpr WPARAM kSendNextBatch = 1;
}  // namespace

CSelectStockProgressNewDlg::CSelectStockProgressNewDlg() = default;

void CSelectStockProgressNewDlg::Start() {
  // Read once at the start, so the batching and pausing of this run follow the setting as it was
  // then.
  m_nCanModify = g_AppSettings.CanModifySelectSTTime;
  {
    CWriteLockGuard hold(m_lock);
    std::vector<StockCode> codes(m_setStocks.begin(), m_setStocks.end());
    m_listBatches = MakeScreenBatches(codes, m_nCanModify);
    m_nBatchTotal = static_cast<int>(m_listBatches.size());
    m_vecResults.clear();
  }
  if (m_nBatchTotal == 0) {
    PostFinish({});
    return;
  }
  SendFirstBatch();
}

void CSelectStockProgressNewDlg::SendFirstBatch() {
  std::vector<StockCode> batch;
  {
    CReadLockGuard hold(m_lock);
    // When the list is empty nothing is sent; the front batch is copied so that the request is
    // made outside the lock.
    if (m_listBatches.empty()) return;
    batch = m_listBatches.front();
  }
  theClientAsk.AskCalSelectStock(NetMsgCallback::Member(&CSelectStockProgressNewDlg::OnSelectReply, this, &m_token),
                                 batch, m_nPeriods, m_nConditions, "CNS", kLineNums, false);
}

void CSelectStockProgressNewDlg::OnRunMessage(WPARAM wParam, LPARAM) {
  if (wParam != kSendNextBatch) return;
  if (StopRequested()) return;
  ::SetTimer(m_hWnd, kRunPauseTimer, m_nBatchPauseMs, nullptr);
}

void CSelectStockProgressNewDlg::OnRunTimer(UINT_PTR id) {
  // The timer is killed at its first tick, so each pause sends exactly one batch.
  if (id != kRunPauseTimer) return;
  ::KillTimer(m_hWnd, kRunPauseTimer);
  if (!StopRequested()) SendFirstBatch();
}

bool CSelectStockProgressNewDlg::OnSelectReply(const Min_Net_MsgBody& head, const std::string& payload,
                                               const int64_t& askType, const int64_t&) {
  if (StopRequested()) {
    AcknowledgeStop();
    return true;
  }
  bool sendNext = false;
  {
    CWriteLockGuard hold(m_lock);
    if (m_listBatches.empty()) return true;  // nothing asked: a stray reply
    // The front batch is the one this reply answers. It is dropped even when the reply then fails,
    // so the number left always reflects the replies received.
    m_listBatches.pop_front();
    if (!ReplyEnvelopeOk(head, payload, askType, "CSelectStockProgressNewDlg", __LINE__)) {
      m_vecResults.clear();
      PostFailure(Utf8ToGbk(payload), m_vecResults);
      return true;
    }
    std::string error;
    const ReplyResult result =
        askType == ASK_CAL_SELECTSTOCK ? ParseSelectStockReply(payload, m_nModes, &m_vecResults, &error)
                                       : ReplyResult::Malformed;
    if (result == ReplyResult::Failed) {
      LogReplyFailure(error, ASK_CAL_SELECTSTOCK, "CSelectStockProgressNewDlg", __LINE__);
      m_vecResults.clear();
      PostFailure(error, m_vecResults);
      return true;
    }
    if (result == ReplyResult::Malformed) {
      // Nothing more can be asked on the strength of this reply, and the matches so far are no
      // result: the window stays on its running page and stores nothing until the user closes it.
      LogReplyFailure("screening reply of another kind or unreadable", askType, "CSelectStockProgressNewDlg",
                      __LINE__);
      Halt();
      return true;
    }
    const int left = static_cast<int>(m_listBatches.size());
    // Example: with 5 batches and 2 left this posts 3/5*100 = 60.
    PostProgress(double(m_nBatchTotal - left) / double(m_nBatchTotal) * 100.0);
    if (left == 0) {
      PostFinish(m_vecResults);
    } else {
      sendNext = true;
    }
  }
  if (!sendNext) return true;
  if (m_nCanModify == 0 && m_nBatchPauseMs > 0) {
    PostRunMessage(kSendNextBatch, 0);
  } else {
    SendFirstBatch();
  }
  return true;
}
