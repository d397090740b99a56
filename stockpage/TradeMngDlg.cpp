/*
 * Hosts one stock's page: each skin tag naming a stock-page child gets a CWndUI host wrapping a
 * child dialog, and the page forwards the stock code, refreshes and replies to those children.
 * Quote pushes arrive as WM_QUOTE_PUSH and update the header and the order book on the UI thread.
 * A pool timer started at "windowinit" asks for the quote detail. The detail reply arrives on the
 * network thread and is parked under m_lock with m_detailPending set, then posted back as
 * WM_NET_RESPONSE for ShowDetail to hand on. m_code is guarded by m_lock because the timer and
 * reply threads read it while the UI thread writes it.
 */
#include "stockpage/TradeMngDlg.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>

#include "app/MainTabs.h"
#include "common/DateTime.h"
#include "common/Format.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/QuoteDetail.h"
#include "net/ReplyRecords.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UILabel.h"
#include "platform/dui/UIWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "stockpage/ChartSlot.h"
#include "stockpage/CompanyInfoDlg.h"
#include "stockpage/EmptyAnalyzeDlg.h"
#include "stockpage/FinanceDlg.h"
#include "stockpage/HandicapDlg.h"
#include "stockpage/MoneyFlowDlg.h"
#include "stockpage/NewsNoticeDlg.h"
#include "stockpage/OrderPanelLink.h"
#include "stockpage/ShareholderDlg.h"
#include "stockpage/StockDetailDlg.h"
#include "stockpage/TradeFilesDlg.h"

namespace {

// Class name passed to logging and to the reply checks together with __LINE__.
constexpr char kTradeMngDlgName[] = "CTradeMngDlg";
// Heights of the detail region when the show-detail box is checked (200) and unchecked (60); the
// detail panel is told the same height.
constexpr int kDetailExpandedHeight = 200;
constexpr int kDetailCollapsedHeight = 60;

// Position matters: FindOption's index is passed straight to SelectItem, so the option at index i
// selects tab item i. The counts 6 and 3 in OnSelectChanged must match these arrays.
const char* const kMainTabOptions[] = {"Trade_chart_tab",   "Trade_company_tab", "Trade_notice_tab",
                                       "Trade_news_tab",    "Trade_finance_tab", "Trade_holder_tab"};
const char* const kSubTabOptions[] = {"Trade_PK_tab", "Trade_ZJ_tab", "Trade_ZK_tab"};

// Linear case-insensitive search that returns the first match or -1. For example, "trade_news_tab"
// in kMainTabOptions gives 3.
int FindOption(const char* const* names, int count, const char* name) {
  for (int i = 0; i < count; ++i) {
    if (strcasecmp(names[i], name) == 0) return i;
  }
  return -1;
}

// Makes a child dialog of one of the classes the page hosts, its window a child of the page.
template <class Dialog, class... Args>
CWnd* MakeDialog(CWnd* parent, Args... args) {
  // The unique_ptr owns the dialog until Create succeeds. On failure it deletes the dialog and the
  // caller gets nullptr. On success ownership passes to the caller, which here is m_children,
  // freed in the destructor.
  auto dialog = std::make_unique<Dialog>(parent, args...);
  if (!dialog->Create(Dialog::kTemplateId, parent)) return nullptr;
  return dialog.release();
}

}  // namespace

CTradeMngDlg::CTradeMngDlg(CWnd* pParent, int detailPeriodMs, int tickStatPeriodMs)
    : CUIDialog(kTemplateId, pParent), m_detailPeriodMs(detailPeriodMs), m_tickStatPeriodMs(tickStatPeriodMs) {}

CTradeMngDlg::~CTradeMngDlg() {
  // The timer and m_token are stopped before any child goes, so no timer tick and no detail
  // callback tied to m_token should reach a half-destroyed page.
  if (m_timer) m_timer->Stop();
  m_token.Revoke();
  for (CWnd*& child : m_children) {
    if (!child) continue;
    // The window is destroyed before the object is deleted, because each child was made with new
    // and owns a live child window of the page.
    if (child->GetSafeHwnd()) child->DestroyWindow();
    delete child;
    child = nullptr;
  }
}

// --- building -------------------------------------------------------------------------------------

CWnd* CTradeMngDlg::MakeChild(int child) {
  // Indices come from FindStockPageChild; an unknown index gives nullptr, which leaves the host
  // empty.
  switch (child) {
    case CHILD_ORDER_BOOK: return MakeDialog<CTradeFilesDlg>(this);
    case CHILD_CHART: return CreateChartPage(this);
    case CHILD_DETAIL: return MakeDialog<CStockDetailDlg>(this);
    case CHILD_TICKS: return MakeDialog<CHandicapDlg>(this, m_tickStatPeriodMs);
    case CHILD_MONEY_FLOW: return MakeDialog<CMoneyFlowDlg>(this);
    case CHILD_SHORT: return MakeDialog<CEmptyAnalyzeDlg>(this);
    case CHILD_COMPANY: return MakeDialog<CCompanyInfoDlg>(this);
    case CHILD_NEWS: return MakeDialog<CNewDlg>(this);
    case CHILD_NOTICE: return MakeDialog<CNoticeDlg>(this);
    case CHILD_FINANCE: return MakeDialog<CFinanceDlg>(this);
    case CHILD_HOLDER: return MakeDialog<CShareholderDlg>(this);
    default: return nullptr;
  }
}

// A class name that is not a stock-page child returns nullptr so the skin loader deals with it.
// Each known child gets one host, created empty if MakeChild fails.
CControlUI* CTradeMngDlg::CreateControl(LPCTSTR pstrClass) {
  const int child = FindStockPageChild(pstrClass);
  if (child < 0 || m_hosts[child]) return nullptr;  // a tag named twice keeps the first
  auto* host = new CWndUI;
  m_hosts[child] = host;
  m_children[child] = MakeChild(child);
  if (m_children[child]) host->Attach(m_children[child]->GetSafeHwnd());
  // Only children that are shown at once are made visible here; the others keep the host's initial
  // visibility.
  if (IsStockPageChildShownAtOnce(child)) host->SetInternVisible(true);
  // Every time the host is laid out, its child window is moved onto the host's rectangle.
  host->OnSize += [this](void* param) { return OnChildPosChanged(param); };
  return host;
}

// param is the control whose size changed. Only hosts created by this page move their window;
// anything else is ignored. The result is always true.
bool CTradeMngDlg::OnChildPosChanged(void* param) {
  auto* host = dynamic_cast<CWndUI*>(static_cast<CControlUI*>(param));
  if (!host || !host->GetHWND()) return true;
  for (CWndUI* ours : m_hosts) {
    if (ours != host) continue;
    const RECT rc = host->GetPos();
    ::SetWindowPos(host->GetHWND(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOACTIVATE | SWP_NOZORDER);
    break;
  }
  return true;
}

void CTradeMngDlg::InitWindow() {
  // Each lookup may yield null when the skin lacks the control, and later code tests each pointer
  // before use.
  m_pName = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("stockname"));
  m_pPrice = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("stockprice"));
  m_pRise = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("stockrise"));
  m_pRate = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("stockrate"));
  m_pIndustry = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl("industrylable"));
  m_pRiseImage = m_PaintManager.FindControl("stockriseImg");
  m_pSelf = dynamic_cast<CCheckBoxUI*>(m_PaintManager.FindControl("TradeSelf"));
  m_pShowDetail = dynamic_cast<CCheckBoxUI*>(m_PaintManager.FindControl("StockShowCheck"));
  m_pDetailRegion = m_PaintManager.FindControl("StockDetailRegion");
  m_pFilesRegion = m_PaintManager.FindControl("FilesRegion");
  m_pMainTabs = dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl("TradeTabSwitch"));
  m_pSubTabs = dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl("TradeSubTabSwitch"));
  // Registers the page for pushed snapshots, which come back as WM_QUOTE_PUSH with a heap
  // CStockPanKou in wParam.
  theClientAsk.AddQuoteListener(m_hWnd);
}

CTradeFilesDlg* CTradeMngDlg::GetOrderBook() const { return dynamic_cast<CTradeFilesDlg*>(m_children[CHILD_ORDER_BOOK]); }
CStockDetailDlg* CTradeMngDlg::GetDetailPanel() const { return dynamic_cast<CStockDetailDlg*>(m_children[CHILD_DETAIL]); }
CHandicapDlg* CTradeMngDlg::GetTicksPage() const { return dynamic_cast<CHandicapDlg*>(m_children[CHILD_TICKS]); }

StockCode CTradeMngDlg::GetStockCode() {
  CReadLockGuard guard(m_lock);
  return m_code;
}

// --- notifications --------------------------------------------------------------------------------

void CTradeMngDlg::Notify(TNotifyUI& msg) {
  if (msg.sType == "windowinit") {
    UpdateDetailRegion();
    // The timer is created once, but Start runs on every "windowinit". After that, OnRefreshTimer
    // restarts it after each tick.
    if (!m_timer) {
      m_timer = std::make_unique<CPoolTimer>(theClientAsk.GetIoService(),
                                             [this](const boost::system::error_code& e) { OnRefreshTimer(e); });
    }
    m_timer->Start(m_detailPeriodMs);
  } else if (msg.sType == "selectchanged") {
    OnSelectChanged(msg);
  } else if (msg.sType == "checkclick" && msg.pSender) {
    if (msg.pSender == m_pSelf) {
      OnSelfToggled();
    } else if (msg.pSender == m_pShowDetail) {
      UpdateDetailRegion();
    }
  }
  // The base class sees every notification, including the ones handled above.
  CUIDialog::Notify(msg);
}

void CTradeMngDlg::OnSelectChanged(TNotifyUI& msg) {
  auto* option = msg.pSender;
  // Both the option losing the selection and the one gaining it send "selectchanged"; only a
  // selected COptionUI goes on.
  if (!option || strcasecmp(option->GetClass(), "OptionUI") != 0) return;
  // The option that lost the selection reports too; only the one now chosen switches the page.
  auto* chosen = dynamic_cast<COptionUI*>(option);
  if (!chosen || !chosen->IsSelected()) return;
  const CDuiString name = option->GetName();
  int kind = REFRESH_ALL;
  // A name in neither list still posts REFRESH_ALL. For example, "Trade_ZJ_tab" gives subIndex 1,
  // selects sub tab 1 and posts REFRESH_SUB_TAB.
  const int mainIndex = FindOption(kMainTabOptions, 6, name);
  const int subIndex = FindOption(kSubTabOptions, 3, name);
  if (mainIndex >= 0) {
    if (m_pMainTabs) m_pMainTabs->SelectItem(mainIndex);
    kind = REFRESH_MAIN_TAB;
  } else if (subIndex >= 0) {
    if (m_pSubTabs) m_pSubTabs->SelectItem(subIndex);
    kind = REFRESH_SUB_TAB;
  }
  // The refresh is posted, so it runs after this notification has returned.
  PostMessage(WM_PAGE_REFRESH, static_cast<WPARAM>(kind), 0);
}

void CTradeMngDlg::OnSelfToggled() {
  // Only reached when the sender is m_pSelf, so m_pSelf is non-null. GetCheck already holds the
  // state the click produced.
  const StockCode code = GetStockCode();
  const bool add = m_pSelf->GetCheck();
  // Sends 1 to add and 2 to remove, with an empty callback. The button text changes at once,
  // without waiting for a reply.
  theClientAsk.AskUpdateSelfStockId(NetMsgCallback(), add ? 1 : 2, std::vector<StockCode>{code});
  m_pSelf->SetText(add ? "删自选" : "加自选");
}

void CTradeMngDlg::UpdateDetailRegion() {
  // Does nothing until both controls exist. It runs on "windowinit" and on each click of the
  // show-detail box.
  if (!m_pShowDetail || !m_pDetailRegion) return;
  const bool expanded = m_pShowDetail->GetCheck();
  m_pShowDetail->SetText(expanded ? "收起" : "展开");
  const int height = expanded ? kDetailExpandedHeight : kDetailCollapsedHeight;
  m_pDetailRegion->SetFixedHeight(height);
  if (CStockDetailDlg* detail = GetDetailPanel()) detail->ShowWholeRows(height);
}

// --- messages -------------------------------------------------------------------------------------

bool CTradeMngDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Every message, handled here or not, is first offered to the main window's mouse-move
  // forwarding.
  ForwardMouseMoveToMainWindow(uMsg, wParam, lParam);
  LRESULT result = 1;
  switch (uMsg) {
    case WM_PAGE_REFRESH:
      result = OnRefresh(static_cast<int>(wParam), lParam);
      break;
    case WM_OPEN_STOCK:
      // wParam points at a StockCode; a null wParam is ignored and the result stays 1.
      if (wParam) result = SetStockCode(*reinterpret_cast<const StockCode*>(wParam));
      break;
    case WM_NAV_BACK:
      result = OnNavBack();
      break;
    case WM_NET_RESPONSE:
      if (wParam == static_cast<WPARAM>(ASK_STOCK_DETAIL)) ShowDetail();
      break;
    case WM_QUOTE_PUSH: {
      // The page takes ownership of the pushed snapshot, so it is deleted after handling, and a
      // null pointer is simply dropped.
      std::unique_ptr<CStockPanKou> quote(reinterpret_cast<CStockPanKou*>(wParam));
      if (quote) result = OnQuotePush(*quote);
      break;
    }
    case WM_REDRAW_ALL:
      result = OnRedraw();
      break;
    default:
      // Messages not handled here go to the base class, which sets *pResult itself.
      return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
  }
  if (pResult) *pResult = result;
  return true;
}

BOOL CTradeMngDlg::PreTranslateMessage(MSG* msg) {
  // Only PgUp/PgDn key presses and releases get the special path; every other message goes
  // straight to the base class.
  const bool neighbourKey = (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) &&
                            (msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT);
  CWnd* chart = m_children[CHILD_CHART];
  const HWND chartWnd = chart ? chart->GetSafeHwnd() : nullptr;
  // A key that rose from inside the chart has been there already.
  if (neighbourKey && chartWnd && msg->hwnd != chartWnd && !::IsChild(chartWnd, msg->hwnd)) {
    if (::IsWindowVisible(chartWnd) && ForwardNeighbourKeyToChart(chart, *msg)) return TRUE;
    // Handed on by the main window: nothing else of this page's to do with it.
    if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  }
  return CUIDialog::PreTranslateMessage(msg);
}

void CTradeMngDlg::OnDestroy() {
  // These lines repeat the destructor's first two steps, so the timer and callbacks stop as soon
  // as the window goes, not only when the object is deleted.
  CUIDialog::OnDestroy();
  if (m_timer) m_timer->Stop();
  m_token.Revoke();
}

LRESULT CTradeMngDlg::SetStockCode(const StockCode& code) {
  {
    CWriteLockGuard guard(m_lock);
    // Setting the same stock again changes nothing and returns early.
    if (code == m_code) return 1;
    m_code = code;
    // Clearing the flag under the lock stops a detail reply stored for the previous stock from
    // being shown for the new one.
    m_detailPending = false;
  }
  WriteLog(LOG_INFO, "个股页显示%s--%s--%d!\n", code.c_str(), kTradeMngDlgName, __LINE__);
  // The children are told outside the lock, on the UI thread.
  SetChartStockCode(m_children[CHILD_CHART], code);
  if (CHandicapDlg* ticks = GetTicksPage()) ticks->SetStockCode(code);
  if (auto* flow = dynamic_cast<CMoneyFlowDlg*>(m_children[CHILD_MONEY_FLOW])) flow->SetStockCode(code);
  if (auto* shorts = dynamic_cast<CEmptyAnalyzeDlg*>(m_children[CHILD_SHORT])) shorts->SetStockCode(code);
  // The order-book region is shown only for stocks whose Y flag is set.
  if (m_pFilesRegion) m_pFilesRegion->SetVisible(theClientAsk.IsStockFlagY(code));
  return 1;
}

void CTradeMngDlg::RefreshSelfToggle() {
  if (!m_pSelf) return;
  const bool self = theClientAsk.IsSelfStock(GetStockCode());
  m_pSelf->SetCheck(self, false);
  m_pSelf->SetText(self ? "删自选" : "加自选");
}

LRESULT CTradeMngDlg::OnRefresh(int kind, LPARAM lParam) {
  const StockCode code = GetStockCode();
  theClientAsk.SetActiveDialog(m_hWnd);
  if (HWND recent = theClientAsk.GetRecentlyViewedWnd()) {
    // SendMessage returns only after the target has handled the message, so a pointer to this
    // stack copy is valid for the whole call.
    StockCode copy = code;
    ::SendMessageA(recent, WM_RECENT_STOCK, reinterpret_cast<WPARAM>(&copy), 0);
  }
  if (m_pIndustry) m_pIndustry->SetText(BuildIndustryLine(theClientAsk.GetStockIndustries(code)));
  // The plan depends on the refresh kind and on the tab currently selected in each layout; a
  // missing layout counts as tab 0.
  const RefreshPlan plan = PlanStockPageRefresh(kind, m_pMainTabs ? m_pMainTabs->GetCurSel() : 0,
                                                m_pSubTabs ? m_pSubTabs->GetCurSel() : 0);
  if (plan.fullRefresh) {
    RefreshSelfToggle();
    AskDetail();
  }
  // A member rather than a local, because posted refreshes read the pointer after this method
  // returns. It stays valid until the next refresh overwrites it.
  m_postedCode = code;
  for (const RefreshDelivery& delivery : plan.deliveries) {
    CWnd* child = m_children[delivery.child];
    if (!child || !child->GetSafeHwnd()) continue;
    // A delivery's wParam is either a pointer to the code or the refresh kind itself, as the plan
    // chooses per child.
    const WPARAM wParam = delivery.codeInWParam ? reinterpret_cast<WPARAM>(&m_postedCode) : static_cast<WPARAM>(kind);
    if (delivery.posted) {
      child->PostMessage(WM_PAGE_REFRESH, wParam, lParam);
    } else {
      child->SendMessage(WM_PAGE_REFRESH, wParam, lParam);
    }
  }
  // The order panel gets the code only on a full refresh, after every child has been sent or
  // posted its refresh.
  if (plan.fullRefresh) HandCodeToOrderPanel(code);
  return 1;
}

// --- quote detail ---------------------------------------------------------------------------------

void CTradeMngDlg::AskDetail() {
  // The callback carries m_token, the token revoked when the window is destroyed.
  theClientAsk.AskStockDetail(std::vector<StockCode>{GetStockCode()}, false,
                              NetMsgCallback::Member(&CTradeMngDlg::OnStockDetailReply, this, &m_token));
}

// Pool thread: asks while the page is seen and its market is in session.
void CTradeMngDlg::OnRefreshTimer(const boost::system::error_code& error) {
  // Any error ends the chain: there is no ask and no restart.
  if (error) return;
  if (::IsWindowVisible(m_hWnd) && IsTradingTime(true, GetStockCode(), GetUtcClockTime())) AskDetail();
  // The timer is restarted on every tick, even while the page is hidden, so asking resumes as soon
  // as it is seen again.
  if (m_timer) m_timer->Start(m_detailPeriodMs);
}

// Network thread.
bool CTradeMngDlg::OnStockDetailReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                                      const int64_t&) {
  // Bad envelopes and replies to other asks are dropped; this callback returns true on every path.
  if (!ReplyEnvelopeOk(head, payload, askType, kTradeMngDlgName, __LINE__)) return true;
  if (askType != ASK_STOCK_DETAIL) return true;
  std::vector<QuoteDetailRow> items;
  std::string error;
  const ReplyResult result = ParseStockDetailReply(payload, &items, &error);
  if (result == ReplyResult::Failed) LogReplyFailure(error, ASK_STOCK_DETAIL, kTradeMngDlgName, __LINE__);
  // Only a Failed result is logged. Other non-Ok results and empty replies are dropped quietly,
  // and only the first row is used.
  if (result != ReplyResult::Ok || items.empty()) return true;
  const QuoteDetailRow& item = items.front();
  CWriteLockGuard guard(m_lock);
  // Comparing under the same lock that SetStockCode writes under means a stock switch cannot land
  // between this check and the store.
  if (item.code != m_code) return true;  // the answer to a stock the page has left
  m_detailTexts = CStockDetailDlg::SetDetail(item);
  const double flow[6] = {item.dBuyBig, item.dBuyMiddle, item.dBuySmall, item.dSellBig, item.dSellMiddle, item.dSellSmall};
  std::copy(std::begin(flow), std::end(flow), m_moneyFlow);
  // Several replies before the UI thread runs leave only the last one's texts. The first
  // WM_NET_RESPONSE shows them and clears the flag, so later ones return at once.
  m_detailPending = true;
  PostMessage(WM_NET_RESPONSE, static_cast<WPARAM>(ASK_STOCK_DETAIL), 0);
  return true;
}

void CTradeMngDlg::ShowDetail() {
  // The texts are copied under the lock and the controls changed outside it, so the network thread
  // never waits on UI work.
  StockDetailTexts texts;
  double flow[6];
  {
    CWriteLockGuard guard(m_lock);
    if (!m_detailPending) return;
    m_detailPending = false;
    texts = m_detailTexts;
    std::copy(std::begin(m_moneyFlow), std::end(m_moneyFlow), flow);
  }
  if (CStockDetailDlg* detail = GetDetailPanel()) detail->ShowDetail(texts);
  if (auto* moneyFlow = dynamic_cast<CMoneyFlowDlg*>(m_children[CHILD_MONEY_FLOW])) {
    moneyFlow->SetTradeDistribution(flow[0], flow[1], flow[2], flow[3], flow[4], flow[5]);
  }
}

// --- pushes, colours, back ------------------------------------------------------------------------

void CTradeMngDlg::SetHeaderColour(DWORD argb) {
  // The header colour comes as ARGB and has red and blue swapped before it goes to SetTextColor.
  const DWORD colour = SwapRedBlue(argb);
  for (CLabelUI* label : {m_pPrice, m_pRise, m_pRate}) {
    if (label) label->SetTextColor(colour);
  }
}

LRESULT CTradeMngDlg::OnQuotePush(const CStockPanKou& pushed) {
  // A local copy of the snapshot is what gets compared, shown and passed to the order book.
  const CStockPanKou quote = pushed;
  // Snapshots of any other stock are dropped.
  if (quote.m_Code != GetStockCode()) return 1;
  CStockInfo info;
  // An unknown stock shows an empty name.
  const char* name = theClientAsk.GetStockInfo(&info, quote.m_Code) ? info.szName : "";
  const StockHeaderTexts header = BuildStockHeader(quote, name);
  if (m_pName) m_pName->SetText(header.name);
  if (m_pPrice) m_pPrice->SetText(header.price);
  if (m_pRise) m_pRise->SetText(header.rise);
  if (m_pRate) m_pRate->SetText(header.rate);
  SetHeaderColour(header.colour);
  if (m_pRiseImage) {
    m_pRiseImage->SetVisible(header.arrowVisible);
    if (header.arrowVisible) m_pRiseImage->SetBkImage(StockArrowImage(header.arrowRise));
  }
  if (CTradeFilesDlg* book = GetOrderBook()) {
    // SetQuote returns the height the book needs. The region is resized, and the money-flow window
    // repainted, only when that height differs from the current one.
    const int height = book->SetQuote(quote);
    if (m_pFilesRegion && height != m_pFilesRegion->GetFixedHeight()) {
      m_pFilesRegion->SetFixedHeight(height);
      if (CWnd* flow = m_children[CHILD_MONEY_FLOW]) {
        if (flow->GetSafeHwnd()) ::InvalidateRect(flow->GetSafeHwnd(), nullptr, TRUE);
      }
    }
  }
  return 1;
}

LRESULT CTradeMngDlg::OnRedraw() {
  // Recolours from the rate text already shown; an empty rate does nothing. For example, "-1.25"
  // parses to -1.25, which picks StockChangeColour(-1.25) and the falling arrow.
  if (!m_pRate || m_pRate->GetText().IsEmpty()) return 1;
  const double value = std::atof(m_pRate->GetText());
  SetHeaderColour(StockChangeColour(value));
  // Only a visible arrow gets a new image, so a hidden arrow stays hidden.
  if (m_pRiseImage && m_pRiseImage->IsVisible()) m_pRiseImage->SetBkImage(StockArrowImage(value > 0));
  return 1;
}

LRESULT CTradeMngDlg::OnNavBack() {
  CWnd* main = AfxGetMainWnd();
  // Hands "back" to the main window, tagged with the stock tab, when a main window exists.
  if (main && main->GetSafeHwnd()) ::PostMessageA(main->GetSafeHwnd(), WM_NAV_BACK, MAIN_TAB_STOCK, 0);
  return 1;
}
