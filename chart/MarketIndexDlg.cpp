/*
 * Implements the index panel: a grid layout rule, a refresh rule and the dialog that owns the mini
 * charts, a pool timer and a lifetime token. SetIndexCodes replaces the chart list under
 * m_chartsLock. GetCharts hands out a copy, so the pool thread and the UI thread iterate without
 * holding the lock. OnInitDialog starts the timer, and each tick calls RefreshCharts. A chart's
 * DataArrived posts WM_NET_RESPONSE, and the UI thread's ApplyChartData takes in pending data and
 * invalidates cells. StopRefreshing runs from both OnDestroy and the destructor.
 */
#include "chart/MarketIndexDlg.h"

#include <vector>

#include "chart/ChartPaint.h"
#include "common/AppSettings.h"
#include "common/DateTime.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/PoolTimer.h"
#include "platform/gdi/AfxDC.h"
#include "platform/gdi/AfxGdi.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinMessages.h"
#include "ui/UIDialog.h"

namespace {

constexpr int kColumns = 3;

}  // namespace

MiniChartGrid LayoutMiniChartGrid(int count, int width, int height) {
  MiniChartGrid grid;
  if (count <= 0) return grid;
  // Example: 7 charts in 300x300 give rows 3, rowHeight 100 and columnWidth 100, cells at y 0, 100
  // and 200, rowLines {100, 200}, and one cell in the last row. Integer division can leave a few
  // pixels unused at the right and bottom.
  const int rows = (count + kColumns - 1) / kColumns;
  const int rowHeight = height / rows;
  const int columnWidth = width / kColumns;
  int y = 0;
  for (int i = 0; i < count; ++i) {
    const int column = i % kColumns;
    // A new row starts at each index divisible by 3 except the first, and its line goes at the
    // row's top edge.
    if (i > 0 && column == 0) {
      y += rowHeight;
      grid.rowLines.push_back(y);
    }
    const int x = column * columnWidth;
    grid.cells.push_back(RECT{x, y, x + columnWidth, y + rowHeight});
  }
  return grid;
}

bool ShouldRefreshMiniChart(bool force, const StockCode& code, __time64_t utcClock) {
  return force || IsTradingTime(true, code, utcClock);
}

CMarketIndexDlg::CMarketIndexDlg(int refreshMs, Clock clock)
    : CSkinDialog(kTemplateId), m_nRefreshMs(refreshMs), m_clock(clock ? std::move(clock) : Clock(&GetUtcClockTime)) {}

CMarketIndexDlg::~CMarketIndexDlg() {
  // The window goes first, while this object is whole: its WM_DESTROY stops the timer and the
  // callbacks before the charts are released.
  if (m_hWnd) DestroyWindow();
  // Also runs when no window was ever created, because DestroyWindow is then skipped and
  // WM_DESTROY never comes.
  StopRefreshing();
}

void CMarketIndexDlg::SetIndexCodes(const std::vector<StockCode>& codes) {
  // Charts are built outside the lock and swapped in under it, so a concurrent GetCharts sees the
  // whole old list or the whole new one. The old charts are released only after the lock is let
  // go, since hold is destroyed before charts.
  std::vector<std::shared_ptr<CTickLineDraw>> charts;
  for (const StockCode& code : codes) {
    auto chart = std::make_shared<CTickLineDraw>(this);
    chart->SetStockCode(code);
    charts.push_back(std::move(chart));
  }
  std::lock_guard<std::mutex> hold(m_chartsLock);
  m_charts.swap(charts);
  m_nChartCount = static_cast<int>(m_charts.size());
}

int CMarketIndexDlg::GetChartCount() const {
  std::lock_guard<std::mutex> hold(m_chartsLock);
  return m_nChartCount;
}

std::vector<std::shared_ptr<CTickLineDraw>> CMarketIndexDlg::GetCharts() const {
  std::lock_guard<std::mutex> hold(m_chartsLock);
  return m_charts;
}

void CMarketIndexDlg::RefreshCharts(bool force) {
  // A forced refresh never reads the clock, because ShouldRefreshMiniChart ignores the time when
  // forced.
  const __time64_t now = force ? 0 : m_clock();
  for (const auto& chart : GetCharts()) {
    if (ShouldRefreshMiniChart(force, chart->GetStockCode(), now)) chart->RequestTicks();
  }
}

void CMarketIndexDlg::NotifyChartData() {
  // Only posts; the data is taken in on the UI thread. Without a window the notice is dropped.
  if (m_hWnd) ::PostMessageA(m_hWnd, WM_NET_RESPONSE, ASK_TICK, 0);
}

BOOL CMarketIndexDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  // The timer is created once; a later OnInitDialog restarts the existing one.
  if (!m_timer) {
    m_timer = std::make_unique<CPoolTimer>(theClientAsk.GetIoService(),
                                           [this](const boost::system::error_code& e) { OnRefreshTimer(e); });
  }
  m_timer->Start(m_nRefreshMs);
  return TRUE;
}

// Pool thread. A hidden panel keeps ticking and asks nothing.
void CMarketIndexDlg::OnRefreshTimer(const boost::system::error_code& error) {
  // A stopped or failed wait ends the cycle, since only a successful tick re-arms.
  if (error) return;
  if (m_hWnd && ::IsWindowVisible(m_hWnd)) RefreshCharts(false);
  // Re-armed even while hidden, so refreshing resumes as soon as the panel shows.
  m_timer->Start(m_nRefreshMs);
}

void CMarketIndexDlg::StopRefreshing() {
  if (m_timer) m_timer->Stop();  // waits for a running tick; none starts after it
  m_token.Revoke();              // waits for a running reply; none is called after it
}

void CMarketIndexDlg::OnDestroy() {
  CSkinDialog::OnDestroy();
  StopRefreshing();
}

// UI thread: the replies that arrived since the last time become the charts' drawing data.
void CMarketIndexDlg::ApplyChartData() {
  for (const auto& chart : GetCharts()) {
    if (!chart->ApplyPending()) continue;
    const RECT& cell = chart->GetCell();
    // A chart whose cell rectangle is still empty repaints the whole window instead.
    if (cell.right > cell.left && cell.bottom > cell.top) {
      ::InvalidateRect(m_hWnd, &cell, TRUE);
    } else {
      ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
  }
}

BOOL CMarketIndexDlg::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_PAGE_REFRESH:
      RefreshCharts(true);
      if (result) *result = 1;
      return TRUE;
    case WM_NET_RESPONSE:
      if (wParam == static_cast<WPARAM>(ASK_TICK)) ApplyChartData();
      if (result) *result = 0;
      return TRUE;
    default:
      return CSkinDialog::OnWndMsg(message, wParam, lParam, result);
  }
}

BOOL CMarketIndexDlg::PreTranslateMessage(MSG* msg) {
  // Enter is swallowed so it never reaches the dialog, and Escape pops the active dialog in place
  // of the default handling.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) return TRUE;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
    theClientAsk.PopActiveDialog();
    return TRUE;
  }
  JpjlWizardHook wizard = GetJpjlWizardHook();
  // The wizard sees key presses as virtual-key codes and finished IME input as text, only while
  // the hook exists and AutoShow is nonzero.
  if (wizard && g_AppSettings.AutoShow != 0) {
    if (msg->message == WM_KEYDOWN && wizard(nullptr, static_cast<UINT>(msg->wParam), nullptr)) return TRUE;
    if (msg->message == WM_IME_COMPOSITION && (msg->lParam & GCS_RESULTSTR)) {
      HIMC context = ::ImmGetContext(msg->hwnd);
      // The first call returns the byte length; the buffer is one byte longer and zero-filled, so
      // the copied text is terminated.
      LONG length = ::ImmGetCompositionStringA(context, GCS_RESULTSTR, nullptr, 0);
      std::vector<char> text(length > 0 ? static_cast<size_t>(length) + 1 : 1, '\0');
      if (length > 0) ::ImmGetCompositionStringA(context, GCS_RESULTSTR, text.data(), static_cast<DWORD>(length));
      ::ImmReleaseContext(msg->hwnd, context);
      const CString result(text.data());
      if (wizard(nullptr, 0, &result)) return TRUE;
    }
  }
  if (msg->message == WM_MOUSEMOVE) {
    // Mouse moves are also posted to the main window, and then handled as usual.
    if (CWnd* main = AfxGetMainWnd()) ::PostMessageA(main->GetSafeHwnd(), WM_MOUSEMOVE, msg->wParam, msg->lParam);
  }
  return CSkinDialog::PreTranslateMessage(msg);
}

void CMarketIndexDlg::DrawClient(CDC* dc, int width, int height) {
  dc->FillSolidRect(0, 0, width, height, RGB(0, 0, 0));
  CPen grid(PS_SOLID, 1, kChartGridColour);
  CPen* oldPen = dc->SelectObject(&grid);
  const std::vector<std::shared_ptr<CTickLineDraw>> charts = GetCharts();
  // Layout and drawing use the same copy of the list, so cells[i] always matches charts[i].
  const MiniChartGrid layout = LayoutMiniChartGrid(static_cast<int>(charts.size()), width, height);
  for (int y : layout.rowLines) {
    dc->MoveTo(0, y);
    dc->LineTo(width, y);
  }
  for (size_t i = 0; i < layout.cells.size(); ++i) {
    const RECT& cell = layout.cells[i];
    // Reselected for each cell, so each border uses the grid pen whatever the previous chart's
    // Draw left selected.
    dc->SelectObject(&grid);
    // right - 1 keeps the border inside its own cell.
    dc->MoveTo(cell.right - 1, cell.top);
    dc->LineTo(cell.right - 1, cell.bottom);
    charts[i]->Draw(dc, cell.left, cell.top, cell.right, cell.bottom);
  }
  dc->SelectObject(oldPen);
}
