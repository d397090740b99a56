/*
 * A pop-up that shows interval statistics for a set of bars in a grid. SetData recomputes the
 * statistics and repaints only once the window exists, and DrawClient draws them as six rows by
 * two columns from IntervalCellText. The parent window is captured at WM_CREATE. Every mouse move
 * over the pop-up or its frame is posted to that parent as WM_MOUSEMOVE with the same lParam. The
 * close button and the Escape and Enter keys never end the dialog itself.
 */
#include "chart/DialogInterval.h"

#include "platform/gdi/AfxDC.h"
#include "platform/gdi/AfxGdi.h"
#include "platform/win/WinMessages.h"
#include "chart/ChartRules.h"
#include "ui/Theme.h"

CDialogInterval::CDialogInterval() : CSkinDialog(kTemplateId, nullptr) {}

CDialogInterval::~CDialogInterval() = default;

void CDialogInterval::SetData(double previousClose, const std::vector<KLineBar>& bars) {
  m_stats = ComputeIntervalStats(previousClose, bars);
  // Before creation m_hWnd is null, so the statistics are only stored and appear at the first
  // paint.
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CDialogInterval::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  return TRUE;
}

// The close button hands the decision to the chart, which hides this pop-up and clears the selection.
void CDialogInterval::OnCancel() {
  // The base OnCancel is not called, so the dialog is not ended here; the parent gets
  // WM_TAB_SWITCHED instead.
  if (m_pParentWnd && m_pParentWnd->GetSafeHwnd()) ::PostMessageA(m_pParentWnd->GetSafeHwnd(), WM_TAB_SWITCHED, 0, 0);
}

BOOL CDialogInterval::PreTranslateMessage(MSG* msg) {
  // Returning FALSE lets the composition message be dispatched normally without passing through
  // the dialog's own pre-translation.
  if (msg->message == WM_IME_COMPOSITION) return FALSE;
  // Returning TRUE marks these keys as handled, so they never reach dialog-key processing and
  // neither cancel nor press a default button.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

BOOL CDialogInterval::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_CREATE: {
      // The base runs first so that the window is fully created; a result of -1 means creation
      // failed and the parent is left unset.
      const BOOL handled = CSkinDialog::OnWndMsg(message, wParam, lParam, result);
      if (!result || *result != -1) {
        auto* cs = reinterpret_cast<LPCREATESTRUCT>(lParam);
        // The creation parent is preferred; GetParent is the fallback when the create structure
        // carries none.
        HWND parent = cs && cs->hwndParent ? cs->hwndParent : ::GetParent(m_hWnd);
        m_pParentWnd = parent ? CWnd::FromHandle(parent) : nullptr;
      }
      return handled;
    }
    case WM_MOUSEMOVE: {
      if (m_trackLeave) {
        // Leave and hover tracking is armed only on the first move after entry; clearing
        // m_trackLeave stops re-arming until WM_MOUSELEAVE sets it again.
        TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_HOVER, m_hWnd, HOVER_DEFAULT};
        ::TrackMouseEvent(&tme);
        m_trackLeave = 0;
      }
      // The chart follows the real cursor while it is over this pop-up.
      if (m_pParentWnd && m_pParentWnd->GetSafeHwnd()) ::PostMessageA(m_pParentWnd->GetSafeHwnd(), WM_MOUSEMOVE, 0, lParam);
      break;
    }
    case WM_NCMOUSEMOVE:
      if (m_pParentWnd && m_pParentWnd->GetSafeHwnd()) ::PostMessageA(m_pParentWnd->GetSafeHwnd(), WM_MOUSEMOVE, 0, lParam);
      break;
    case WM_MOUSELEAVE:
      m_trackLeave = 1;
      break;
    default:
      break;
  }
  // Every case, including the mouse cases, also runs the base handler.
  return CSkinDialog::OnWndMsg(message, wParam, lParam, result);
}

void CDialogInterval::DrawClient(CDC* dc, int width, int height) {
  RECT client{0, 0, width, height};
  dc->FillSolidRect(&client, RGB(0xF0, 0xF0, 0xF0));
  dc->SetBkMode(TRANSPARENT);
  CPen pen(PS_SOLID, 2, RGB(0xA0, 0xA0, 0xA0));
  CPen* oldPen = dc->SelectObject(&pen);
  CFont* oldFont = dc->SelectObject(&theTheme.m_fonts[2]);
  // Example: height 140 and width 220 give r = 20 and w = 100, so seven horizontal lines run at y
  // = 10..130 and the column divider sits at x = 110.
  const int r = (height - 20) / 6, w = (width - 20) / 2;
  for (int k = 0; k <= 6; ++k) {
    dc->MoveTo(10, 10 + k * r);
    dc->LineTo(2 * w + 10, 10 + k * r);
  }
  dc->MoveTo(w + 10, 10);
  dc->LineTo(w + 10, 6 * r + 10);
  for (int row = 0; row < 6; ++row) {
    const int y = 10 + row * r;
    for (int col = 0; col < 2; ++col) {
      const IntervalCell cell = IntervalCellText(m_stats, row, col);
      // Cells with empty text are skipped, leaving only the grid lines.
      if (cell.text.IsEmpty()) continue;
      // Text starts 10 px right of its column's left grid line.
      RECT rc = col == 0 ? RECT{20, y, w + 10, y + r} : RECT{w + 20, y, 2 * w + 10, y + r};
      dc->SetTextColor(ArgbToColorRef(cell.colour));
      dc->DrawText(cell.text, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
  }
  dc->SelectObject(oldFont);
  dc->SelectObject(oldPen);
}
