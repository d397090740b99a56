/*
 * Drives the money-flow page. A pool timer and the page-refresh message both call
 * RequestFundTicks. On the network thread, OnTickReply parses the reply into fund points and
 * stores them under m_lock with a pending flag. A posted WM_NET_RESPONSE then makes the UI thread
 * take the points and hand them to the fund chart. A generation counter, raised by each
 * SetStockCode, lets a reply for an earlier stock be dropped, while the trade distribution is set
 * directly on the UI thread.
 */
#include "stockpage/MoneyFlowDlg.h"

#include <strings.h>

#include "chart/TimeShareAxis.h"
#include "common/DateTime.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ReplyRecords.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "stockpage/TodayFundControl.h"
#include "stockpage/TradeDistribute.h"
#include "stockpage/TradeFilesDlg.h"

namespace {
// The source name passed to the reply checks and failure logs of this page.
constexpr char kMoneyFlowDlgName[] = "CMoneyFlowDlg";
}  // namespace

CMoneyFlowDlg::CMoneyFlowDlg(CWnd* pParent, int fundPeriodMs) : CUIDialog(kTemplateId, pParent), m_fundPeriodMs(fundPeriodMs) {}

// The same steps as OnDestroy; the token is the one every tick callback is wrapped with in
// RequestFundTicks.
CMoneyFlowDlg::~CMoneyFlowDlg() {
  if (m_timer) m_timer->Stop();
  m_token.Revoke();
}

// Skin classes are matched case-blind; any other class name gets null.
CControlUI* CMoneyFlowDlg::CreateControl(LPCTSTR pstrClass) {
  if (strcasecmp(pstrClass, "TradeDistribute") == 0) return new CTradeDistribute;
  if (strcasecmp(pstrClass, "TodayFundControl") == 0) return new CTodayFundControl;
  return nullptr;
}

void CMoneyFlowDlg::InitWindow() {
  // Either lookup can come back null (missing control or another type); the pointer then stays
  // null and every user of it checks for that.
  m_pDistribute = dynamic_cast<CTradeDistribute*>(m_PaintManager.FindControl("TradeDistribute"));
  m_pFund = dynamic_cast<CTodayFundControl*>(m_PaintManager.FindControl("TodayFund"));
  if (m_pFund) m_pFund->SetTimeAxis(MakeTimeShareAxis(GetStockCode(), TimeShareView::Chart));
}

// The timer is made once, on the first "windowinit", and started with the page's period on each
// one; OnFundTimer starts it again after every tick, so it repeats.
void CMoneyFlowDlg::Notify(TNotifyUI& msg) {
  if (msg.sType == "windowinit") {
    if (!m_timer) {
      m_timer = std::make_unique<CPoolTimer>(theClientAsk.GetIoService(),
                                             [this](const boost::system::error_code& e) { OnFundTimer(e); });
    }
    m_timer->Start(m_fundPeriodMs);
  }
  CUIDialog::Notify(msg);
}

bool CMoneyFlowDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Every message, handled here or not, first has its mouse moves passed to the main window.
  ForwardMouseMoveToMainWindow(uMsg, wParam, lParam);
  LRESULT result = 1;
  switch (uMsg) {
    case WM_PAGE_REFRESH:
      RequestFundTicks();
      break;
    case WM_NET_RESPONSE:
      // Only a tick notice shows points; the others under this message are swallowed with result
      // 1.
      if (wParam == static_cast<WPARAM>(ASK_TICK)) ShowFundPoints();
      break;
    case WM_REDRAW_ALL:
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
      break;
    default:
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
  }
  if (pResult) *pResult = result;
  return true;
}

void CMoneyFlowDlg::OnDestroy() {
  CUIDialog::OnDestroy();
  if (m_timer) m_timer->Stop();
  m_token.Revoke();
}

void CMoneyFlowDlg::SetStockCode(const StockCode& code) {
  {
    // Raising the generation and clearing the pending flag under one lock makes any reply already
    // under way for the old stock fail its generation check, and points stored but not yet shown
    // are never shown.
    CWriteLockGuard guard(m_lock);
    m_code = code;
    ++m_generation;
    m_pointsPending = false;
  }
  if (m_pFund) {
    m_pFund->SetTimeAxis(MakeTimeShareAxis(code, TimeShareView::Chart));
    m_pFund->SetData({}, 0);
    m_pFund->Invalidate();
  }
}

StockCode CMoneyFlowDlg::GetStockCode() {
  CReadLockGuard guard(m_lock);
  return m_code;
}

// Code and generation are read under one lock, so the reply is tagged with the generation of the
// stock actually asked for: asked at generation 3, a SetStockCode in between makes it 4 and the
// reply is dropped.
void CMoneyFlowDlg::RequestFundTicks() {
  StockCode code;
  unsigned generation;
  {
    CReadLockGuard guard(m_lock);
    code = m_code;
    generation = m_generation;
  }
  NetMsgCallback cb([this, generation](const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                                       const int64_t&) { return OnTickReply(head, payload, askType, generation); });
  theClientAsk.AskTick(0, 0, false, cb.WithToken(m_token), code);
}

// Pool thread: asks while the page is seen and its market is in session.
void CMoneyFlowDlg::OnFundTimer(const boost::system::error_code& error) {
  // A failed or cancelled wait ends the cycle; the timer is not started again.
  if (error) return;
  // With the page hidden or the market out of session no request goes out, but the timer still
  // restarts below.
  if (::IsWindowVisible(m_hWnd) && IsTradingTime(true, GetStockCode(), GetUtcClockTime())) RequestFundTicks();
  if (m_timer) m_timer->Start(m_fundPeriodMs);
}

// Network thread.
bool CMoneyFlowDlg::OnTickReply(const Min_Net_MsgBody& head, const std::string& payload, int64_t askType,
                                unsigned generation) {
  // Every path returns true, whether the reply was used or not.
  if (askType != ASK_TICK) return true;
  if (!ReplyEnvelopeOk(head, payload, askType, kMoneyFlowDlgName, __LINE__)) return true;
  TickReply reply;
  std::string error;
  if (ParseTickReply(payload, &reply, &error) != ReplyResult::Ok) {
    LogReplyFailure(error, askType, kMoneyFlowDlgName, __LINE__);
    return true;
  }
  // Points and reference are built before the write lock, so the lock covers only the generation
  // check and the store.
  std::vector<FundPoint> points = FundPointsOfTicks(reply);
  const double reference = FundReference(points);
  CWriteLockGuard guard(m_lock);
  if (generation != m_generation) return true;  // asked for a stock the page no longer shows
  m_points = std::move(points);
  m_reference = reference;
  m_pointsPending = true;
  // The notice is posted after the store, so ShowFundPoints finds the pending flag set.
  PostMessage(WM_NET_RESPONSE, static_cast<WPARAM>(ASK_TICK), 0);
  return true;
}

// UI thread.
void CMoneyFlowDlg::ShowFundPoints() {
  std::vector<FundPoint> points;
  double reference;
  {
    CWriteLockGuard guard(m_lock);
    // A notice without pending points (already shown, or cleared by SetStockCode) does nothing, so
    // several notices for one store show it once.
    if (!m_pointsPending) return;
    m_pointsPending = false;
    // The swap empties m_points and moves the data out, letting the chart update run outside the
    // lock.
    points.swap(m_points);
    reference = m_reference;
  }
  if (!m_pFund) return;
  m_pFund->SetData(points, reference);
  m_pFund->Invalidate();
}

void CMoneyFlowDlg::SetTradeDistribution(double buyBig, double buyMiddle, double buySmall, double sellBig,
                                         double sellMiddle, double sellSmall) {
  // Without the TradeDistribute control the six amounts are dropped.
  if (!m_pDistribute) return;
  m_pDistribute->SetData(buyBig, buyMiddle, buySmall, sellBig, sellMiddle, sellSmall);
  m_pDistribute->Invalidate();
}
