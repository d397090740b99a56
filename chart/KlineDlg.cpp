/*
 * Hosts one chart that draws through either the time-share engine (periods 10 and 11) or the
 * K-line engine (all other periods). Each request carries a generation number that is bumped on
 * every change of stock, period or adjustment. The request callback parses a reply and posts it as
 * WM_CHART_REPLY, and the reply is applied on the window's thread only if generation, code and
 * period still match. Engine data changes under m_lock's write lock, and painting holds the read
 * lock. Quote pushes that arrive while the window is hidden only set m_missedPush. That flag
 * triggers a refresh of the latest page when the window is shown again or its page is refreshed.
 */
#include "chart/KlineDlg.h"

#include <cstring>

#include "chart/DayLineDraw.h"
#include "chart/DialogInterval.h"
#include "chart/TickAndFiveTickDraw.h"
#include "common/AppSettings.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "platform/gdi/AfxDC.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/PostedRecords.h"
#include "platform/win/WinMenu.h"
#include "platform/win/WinMessages.h"
#include "ui/UIDialog.h"

namespace {

// A private message that repaints only the time-share engine's price rectangle.
#define WM_CHART_MARKER (WM_APP + 0x141)

// A parsed reply posted to a chart that is destroyed before it arrives is freed by the platform.
void FreeChartReply(WPARAM wParam, LPARAM) { delete reinterpret_cast<ChartReply*>(wParam); }
// Registered during static initialisation. The bool exists only so that the comma expression runs.
[[maybe_unused]] const bool kChartReplyRelease = (SetPostedRecordRelease(WM_CHART_REPLY, &FreeChartReply), true);

// The shell's keyboard wizard hook, read without changing it.
JpjlWizardHook CurrentWizardHook() {
  // There is no getter, so the hook is read by swapping in null and putting the old value straight
  // back.
  JpjlWizardHook hook = SetJpjlWizardHook(nullptr);
  SetJpjlWizardHook(hook);
  return hook;
}

HWND MainWindow() {
  CWnd* main = AfxGetMainWnd();
  return main ? main->GetSafeHwnd() : nullptr;
}

}  // namespace

CKlineDlg::CKlineDlg(CWnd* parent) : CSkinDialog(kTemplateId, parent) {}

CKlineDlg::~CKlineDlg() {
  // No reply or timer reaches this window once its destruction has begun: the engines go first
  // (the time-share engine waits for a running marker handler), then the window's own callbacks.
  m_tick.reset();
  m_kline.reset();
  // After this, callbacks made by MakeCallback no longer reach this object.
  m_token.Revoke();
  if (m_pInterval) {
    if (m_pInterval->GetSafeHwnd()) m_pInterval->DestroyWindow();
    delete m_pInterval;
    m_pInterval = nullptr;
  }
}

// The engines need the window, so they are made after the base class has initialised it. The
// listeners are keyed by m_hWnd.
BOOL CKlineDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  m_tick = std::make_shared<CTickAndFiveTickDraw>(this, &theClientAsk.GetIoService());
  m_kline = std::make_shared<CDayLineDraw>(this);
  m_kline->m_code = m_code;
  theClientAsk.AddQuoteListener(m_hWnd);
  theClientAsk.AddTabSwitchListener(m_hWnd);
  return TRUE;
}

void CKlineDlg::DrawClient(CDC* dc, int width, int height) {
  // Painting never overlaps a SetData, Reset or quote update, because those hold the write lock.
  CReadLockGuard hold(m_lock);
  if (m_period == 10 || m_period == 11) {
    if (m_tick) m_tick->Paint(dc, 0, 0, width, height);
  } else if (m_kline) {
    m_kline->Paint(dc, 0, 0, width, height);
  }
}

void CKlineDlg::InvalidateChart() {
  if (m_hWnd) Invalidate(FALSE);
}

void CKlineDlg::PostMarkerRepaint() {
  // Posting defers the repaint to the window's message loop, where WM_CHART_MARKER invalidates
  // only the price area.
  if (m_hWnd) ::PostMessageA(m_hWnd, WM_CHART_MARKER, 0, 0);
}

// --- stock, period, adjustment ---------------------------------------------------------------------

void CKlineDlg::SetStockCode(const StockCode& code) {
  // A new stock bumps the generation, so replies for the old one are dropped.
  if (!(code == m_code)) m_generation.fetch_add(1);
  m_code = code;
  if (m_kline && !(m_kline->m_code == code)) {
    CWriteLockGuard hold(m_lock);
    m_kline->m_code = code;
    m_kline->Reset();
  }
}

void CKlineDlg::SetPeriod(int period) {
  // The period a user picks shows nowhere but in the chart's drawing: the log says which one it took.
  if (period != m_period) WriteLog(LOG_INFO, "K线周期切换到%d--CKlineDlg--%d!\n", period, __LINE__);
  // For example, going from period 6 to 7 bumps the generation, writes 7 into
  // CDayLineDraw::m_period, resets that engine and asks for data again.
  ChangeView(m_period, period, &CDayLineDraw::m_period);
}

void CKlineDlg::SetAdjustMode(int mode) { ChangeView(m_adjust, mode, &CDayLineDraw::m_adjust); }

// A new period or adjustment: outdated replies are dropped from now on, the K-line engine starts
// over when its value changes, and the data of the new view is asked for.
void CKlineDlg::ChangeView(int& field, int value, int CDayLineDraw::*engineField) {
  if (value != field) m_generation.fetch_add(1);
  field = value;
  if (m_kline) {
    // The member pointer picks which CDayLineDraw field is compared and set. The engine resets
    // only when that field actually changes, while the selection is cleared either way.
    if (m_kline.get()->*engineField != value) {
      CWriteLockGuard hold(m_lock);
      m_kline.get()->*engineField = value;
      m_kline->Reset();
    }
    m_kline->ClearSelection();
  }
  HideInterval();
  RequestData();
  InvalidateChart();
}

// --- requests and replies --------------------------------------------------------------------------

NetMsgCallback CKlineDlg::MakeCallback(const ChartRequest& request) {
  // The request is copied into the lambda, so each reply knows which generation, stock and period
  // it answers. The captured this is covered by the token.
  NetMsgCallback cb = [this, request](const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                                      const int64_t&) { return OnKlineReply(request, head, payload, askType); };
  return cb.WithToken(m_token);
}

void CKlineDlg::RequestData() { SendRequest(false); }

void CKlineDlg::SendRequest(bool refresh) {
  // Only periods 1 to 11 are asked for.
  if (m_period < 1 || m_period > 11) return;
  ChartRequest request;
  request.generation = m_generation.load();
  request.period = m_period;
  request.code = m_code;
  request.refresh = refresh;
  if (IsKlinePeriod()) {
    if (!m_kline) return;
    // A refresh passes 0, and any other call passes the count of pages already received, so
    // scrolling back fetches older history.
    const int page = NextChartPage(refresh ? 0 : m_kline->PagesReceived());
    // Periods 1 to 5 go to the minute query as they are. Later K-line periods go to the day-line
    // query minus 5, so 7 becomes 2. Ticks use period minus 10, so 10 and 11 become 0 and 1.
    if (m_period <= 5) {
      theClientAsk.AskKlineMin(m_period, m_pageSize, page, m_adjust, 0, 0, false, MakeCallback(request), m_code);
    } else {
      theClientAsk.AskKlineDayline(m_period - 5, m_pageSize, page, m_adjust, 0, 0, false, MakeCallback(request),
                                   m_code);
    }
  } else {
    if (!m_tick) return;
    theClientAsk.AskTick(m_period - 10, 0, false, MakeCallback(request), m_code);
  }
}

bool CKlineDlg::OnKlineReply(const ChartRequest& request, const Min_Net_MsgBody& head, const std::string& payload,
                             int64_t askType) {
  // A reply for a request already outdated is not even parsed.
  if (request.generation != m_generation.load()) return true;
  auto* reply = new ChartReply(ParseChartReply(request, head, payload, askType));
  // Once posted, the reply belongs to the message. It is freed here if there is no window or the
  // post fails.
  if (!m_hWnd || !::PostMessageA(m_hWnd, WM_CHART_REPLY, reinterpret_cast<WPARAM>(reply), 0)) delete reply;
  return true;
}

void CKlineDlg::ApplyReply(const ChartReply& reply) {
  // Checked again here, because the view can change while the message waits in the queue.
  if (reply.request.generation != m_generation.load() || !(reply.request.code == m_code) ||
      reply.request.period != m_period) {
    return;  // another stock, period or adjustment since: dropped
  }
  if (reply.ok) {
    CWriteLockGuard hold(m_lock);
    if ((reply.askType == ASK_KLINE_DAYLINE || reply.askType == ASK_KLINE_MIN) && m_kline) {
      // A refresh of the latest page keeps what is known about older history.
      const bool noMore = reply.request.refresh ? m_kline->NoMoreHistory() : reply.noMoreHistory;
      m_kline->SetData(reply.bars, noMore, reply.request.refresh);
    } else if (reply.askType == ASK_TICK && m_tick) {
      m_tick->SetData(m_code, reply.ticks, reply.previousClose);
    }
  }
  // Also repaints when the reply failed.
  InvalidateChart();
}

// --- messages --------------------------------------------------------------------------------------

BOOL CKlineDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  switch (message) {
    case WM_CHART_REPLY: {
      // Takes ownership, so the reply is freed after it is applied.
      std::unique_ptr<ChartReply> reply(reinterpret_cast<ChartReply*>(wParam));
      if (reply) ApplyReply(*reply);
      break;
    }
    case WM_CHART_MARKER:
      if (m_tick) {
        const RECT rc = m_tick->PriceRect();
        InvalidateRect(&rc, FALSE);
      }
      break;
    case WM_QUOTE_PUSH:
      OnQuotePush(reinterpret_cast<CStockPanKou*>(wParam));
      // Handled messages return 1. WM_CHART_REPLY, WM_CHART_MARKER and WM_TAB_SWITCHED return 0.
      r = 1;
      break;
    case WM_PAGE_REFRESH:
      OnPageRefresh();
      r = 1;
      break;
    case WM_TAB_SWITCHED:
      ClearSelection();
      HideInterval();
      break;
    case WM_REDRAW_ALL:
      InvalidateChart();
      if (m_pInterval && m_pInterval->GetSafeHwnd()) m_pInterval->Invalidate(FALSE);
      r = 1;
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == kCmdIntervalStats) {
        OnIntervalStats();
      } else if (LOWORD(wParam) == kCmdIntervalZoom) {
        OnIntervalZoom();
      } else {
        return CSkinDialog::OnWndMsg(message, wParam, lParam, result);
      }
      break;
    default:
      return CSkinDialog::OnWndMsg(message, wParam, lParam, result);
  }
  if (result) *result = r;
  return TRUE;
}

void CKlineDlg::OnQuotePush(CStockPanKou* quote) {
  std::unique_ptr<CStockPanKou> owned(quote);  // freed in every case
  if (!quote) return;
  // A hidden chart draws nothing, so only a push for its own stock is recorded, and the quote is
  // still freed.
  if (!IsWindowVisible()) {
    if (quote->m_Code == m_code) m_missedPush = true;
    return;
  }
  CWriteLockGuard hold(m_lock);
  if (m_period == 10 || m_period == 11) {
    if (m_tick) m_tick->OnQuotePush(quote);
  } else if (m_kline) {
    m_kline->OnQuotePush(quote);
  }
}

// A missed push sends a second, refresh request for the latest page after the ordinary one.
void CKlineDlg::OnPageRefresh() {
  ClearSelection();
  HideInterval();
  RequestData();
  if (m_missedPush) {
    // Pushes passed while hidden: start counting volume afresh and take the latest page again,
    // rather than summing the missed trades into one bar.
    m_missedPush = false;
    if (m_kline) m_kline->ForgetQuote();
    // An empty chart has nothing to refresh, and the ordinary request fills it.
    if (IsKlinePeriod() && m_kline && !m_kline->Bars().empty()) SendRequest(true);
  }
  ::PostMessageA(m_hWnd, WM_SETFOCUS, 0, 0);
}

void CKlineDlg::OnShowWindow(BOOL show, UINT status) {
  CSkinDialog::OnShowWindow(show, status);
  if (show && m_missedPush) {
    m_missedPush = false;
    if (m_kline) m_kline->ForgetQuote();
    if (IsKlinePeriod() && m_kline && !m_kline->Bars().empty()) SendRequest(true);
    // The time-share engine has no refresh path, so it asks for its data again in full.
    if (!IsKlinePeriod()) RequestData();
  }
}

void CKlineDlg::ClearSelection() {
  if (m_kline) m_kline->ClearSelection();
}

void CKlineDlg::HideInterval() {
  if (m_pInterval && m_pInterval->GetSafeHwnd() && m_pInterval->IsWindowVisible()) m_pInterval->ShowWindow(SW_HIDE);
}

void CKlineDlg::OnIntervalStats() {
  if (!m_kline) return;
  if (!m_pInterval) {
    m_pInterval = new CDialogInterval();
    // Made on first use and kept until the destructor. If its window cannot be made, nothing is
    // shown.
    m_pInterval->Create(CDialogInterval::kTemplateId, this);
  }
  if (!m_pInterval->GetSafeHwnd()) return;
  double previousClose = 0;
  std::vector<KLineBar> bars;
  // The pop-up appears only when the engine reports a selection.
  if (m_kline->GetSelection(&previousClose, &bars)) {
    m_pInterval->SetData(previousClose, bars);
    m_pInterval->ShowWindow(SW_SHOW);
    m_pInterval->CenterWindow(nullptr);
  }
}

void CKlineDlg::OnIntervalZoom() {
  if (!m_kline) return;
  m_kline->ZoomToSelection();
  InvalidateChart();
}

void CKlineDlg::OnSize(UINT type, int cx, int cy) {
  CSkinDialog::OnSize(type, cx, cy);
  InvalidateChart();
}

// --- mouse -----------------------------------------------------------------------------------------

void CKlineDlg::OnLButtonDown(UINT flags, CPoint point) {
  // A click gives the chart the keyboard in every period (PgUp/PgDn, the keyboard wizard).
  ::SetFocus(m_hWnd);
  if (IsKlinePeriod() && m_kline) {
    m_kline->OnLButtonDown(point.x, point.y);
    // Capture keeps the button-up message coming even if a drag ends outside the window.
    if (m_kline->Dragging()) ::SetCapture(m_hWnd);
    InvalidateChart();
  }
  CSkinDialog::OnLButtonDown(flags, point);
}

void CKlineDlg::OnLButtonUp(UINT flags, CPoint point) {
  if (IsKlinePeriod() && m_kline) {
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    // When a selection is finished, the menu's choice arrives as WM_COMMAND and is routed to
    // OnIntervalStats or OnIntervalZoom.
    if (m_kline->OnLButtonUp(point.x, point.y)) {
      InvalidateChart();
      HMENU menu = ::LoadMenuA(nullptr, MAKEINTRESOURCE(kChartSelectionMenu));
      if (menu) {
        POINT cursor{point.x, point.y};
        ::ClientToScreen(m_hWnd, &cursor);
        ::TrackPopupMenu(::GetSubMenu(menu, 0), TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, m_hWnd, nullptr);
        ::DestroyMenu(menu);
      }
    }
    InvalidateChart();
  }
  CSkinDialog::OnLButtonUp(flags, point);
}

void CKlineDlg::OnLButtonDblClk(UINT flags, CPoint point) {
  if (IsKlinePeriod() && m_kline) m_kline->OnLButtonDblClk(point.x, point.y);
  CSkinDialog::OnLButtonDblClk(flags, point);
}

void CKlineDlg::OnMouseMove(UINT flags, CPoint point) {
  if (m_trackLeave) {
    // Leave tracking fires once, so it is re-armed on the first move after each leave.
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER, m_hWnd, HOVER_DEFAULT};
    ::TrackMouseEvent(&tme);
    m_trackLeave = 0;
  }
  // Nothing is redrawn for a move message that does not move the cursor.
  if (point.x != m_lastMouse.x || point.y != m_lastMouse.y) {
    m_lastMouse = {point.x, point.y};
    POINT cursor{point.x, point.y};
    // The real cursor, so that a move posted by the interval pop-up lands where the user points.
    if (::GetCursorPos(&cursor)) ::ScreenToClient(m_hWnd, &cursor);
    if (m_period == 10 || m_period == 11) {
      if (m_tick) m_tick->m_cursor = cursor;
    } else if (m_kline) {
      m_kline->OnMouseMove(cursor.x, cursor.y);
    }
    InvalidateChart();
  }
  if (::GetFocus() != m_hWnd) ::PostMessageA(m_hWnd, WM_SETFOCUS, 0, 0);
}

// Whether the chart's keys (zoom, PgUp/PgDn) reach it shows nowhere on the screen: the log says when it
// takes the keyboard (a click, the mouse over it, its page shown) and when it gives it away.
void CKlineDlg::OnSetFocus(CWnd* oldWnd) {
  WriteLog(LOG_INFO, "K线获得键盘--CKlineDlg--%d!\n", __LINE__);
  CSkinDialog::OnSetFocus(oldWnd);
}

void CKlineDlg::OnKillFocus(CWnd* newWnd) {
  WriteLog(LOG_INFO, "K线失去键盘--CKlineDlg--%d!\n", __LINE__);
  CSkinDialog::OnKillFocus(newWnd);
}

void CKlineDlg::OnMouseLeave() {
  m_trackLeave = 1;
  if (m_period == 10 || m_period == 11) {
    if (m_tick) m_tick->m_cursor = {0, 0};
  } else if (m_kline && (!m_pInterval || m_pInterval->TrackLeave())) {
    m_kline->OnMouseLeave();
  }
  InvalidateChart();
}

BOOL CKlineDlg::OnMouseWheel(UINT flags, short delta, CPoint screenPoint) {
  if (delta != 0) {
    // A negative delta passes true, the same flag that PgDn passes.
    const StockCode next = theClientAsk.GetAdjacentStock(m_code, delta < 0);
    if (!(next == m_code)) OpenStock(next);
  }
  return CSkinDialog::OnMouseWheel(flags, delta, screenPoint);
}

void CKlineDlg::OpenStock(const StockCode& code) {
  HWND main = MainWindow();
  if (!main) return;
  // SendMessageA returns only after the main window has handled the message, so the pointer to
  // this local copy stays valid throughout.
  StockCode copy = code;
  ::SendMessageA(main, WM_OPEN_STOCK, reinterpret_cast<WPARAM>(&copy), 0);
}

// --- keys ------------------------------------------------------------------------------------------

bool CKlineDlg::OpenKeyboardWizard(UINT key, const CString* imeText) {
  if (g_AppSettings.AutoShow.load() == 0) return false;
  JpjlWizardHook hook = CurrentWizardHook();
  // The wizard is given the parent page only if it is a permanent CUIDialog, and nothing opens
  // when AutoShow is 0.
  auto* page = dynamic_cast<CUIDialog*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
  return hook && page && hook(page, key, imeText);
}

BOOL CKlineDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    const UINT key = static_cast<UINT>(msg->wParam);
    // Enter is swallowed, and Escape closes the active dialog instead of this one.
    if (key == VK_RETURN) return TRUE;
    if (key == VK_ESCAPE) {
      theClientAsk.PopActiveDialog();
      return TRUE;
    }
    if (IsKlinePeriod() && m_kline) {
      const int shown = m_kline->VisibleCount();
      // The engine returns true when a key needs more data, such as scrolling past the pages
      // received.
      if (m_kline->OnKeyDown(key)) RequestData();
      if (m_kline->VisibleCount() != shown)
        WriteLog(LOG_INFO, "K线缩放%d根--CKlineDlg--%d!\n", m_kline->VisibleCount(), __LINE__);
      InvalidateChart();
    }
    if (OpenKeyboardWizard(key, nullptr)) return TRUE;
  } else if (msg->message == WM_IME_COMPOSITION && (msg->lParam & GCS_RESULTSTR) && g_AppSettings.AutoShow.load()) {
    HIMC context = ::ImmGetContext(msg->hwnd);
    LONG length = ::ImmGetCompositionStringA(context, GCS_RESULTSTR, nullptr, 0);
    // The buffer has one byte more than the text's length in bytes and is zero-filled, so the text
    // is always terminated, even when empty.
    std::vector<char> text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
    if (length > 0) ::ImmGetCompositionStringA(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(length));
    ::ImmReleaseContext(msg->hwnd, context);
    const CString result(text.data());
    OpenKeyboardWizard(0, &result);
    // While AutoShow is on, every finished composition is consumed, whether or not the wizard
    // opens.
    return TRUE;
  } else if (msg->message == WM_MOUSEMOVE) {
    // The main window also sees each mouse move, and the message still goes on to normal handling.
    if (HWND main = MainWindow()) ::PostMessageA(main, WM_MOUSEMOVE, msg->wParam, msg->lParam);
  } else if (msg->message == WM_KEYUP && (msg->wParam == VK_PRIOR || msg->wParam == VK_NEXT)) {
    // PgDn moves to the next stock and PgUp to the previous one, on key release.
    const StockCode next = theClientAsk.GetAdjacentStock(m_code, msg->wParam == VK_NEXT);
    if (!(next == m_code)) OpenStock(next);
  }
  return CDialog::PreTranslateMessage(msg);
}
