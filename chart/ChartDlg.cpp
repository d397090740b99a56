/*
 * A dialog that builds the chart tab from its skin and owns the chart window embedded in it.
 * CreateControl answers the skin's KLineDialog tag: it creates the chart window once and wraps its
 * handle in a host control, whose size handler keeps the chart on the host's rectangle. Notify
 * turns period option clicks and adjustment combo choices into calls on the chart. HandleMessage
 * forwards refresh messages to the chart and mouse moves to the main window. The destructor
 * destroys and deletes the chart.
 */
#include "chart/ChartDlg.h"

#include <strings.h>

#include <algorithm>

#include "chart/DayLineDraw.h"
#include "chart/KlineDlg.h"
#include "platform/dui/UICombo.h"
#include "platform/dui/UIListElements.h"
#include "platform/dui/UIWnd.h"
#include "platform/gdi/AfxDC.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/WinMessages.h"

namespace {

struct PeriodOption {
  const char* name;
  int period;
};

// PeriodOfOption falls back to 10 for an unknown name, which is also the first option's period.
const PeriodOption kOptions[] = {
    {"Kline_TimeDivision_tab", 10}, {"Kline_FiveDays_tab", 11}, {"Kline_OneDay_tab", 6},
    {"Kline_Week_tab", 7},          {"Kline_Month_tab", 8},     {"Kline_Year_tab", 9},
    {"Kline_OneMIN_tab", 1},        {"Kline_FiveMIN_tab", 2},   {"Kline_FifteenMIN_tab", 3},
    {"Kline_ThirtyMIN_tab", 4},     {"Kline_SixMIN_tab", 5},
};

// Space beside the text of a period option, so that a selected or hot option does not touch its
// neighbours' text.
constexpr int kOptionTextMargin = 6;

// Width of a text in the paint manager's font, in pixels; 0 when it cannot be measured.
int TextWidth(CPaintManagerUI& pm, int font, const CDuiString& text) {
  HWND wnd = pm.GetPaintWindow();
  HDC hdc = ::GetDC(wnd);
  // Returning 0 makes the caller keep the skin's width.
  if (!hdc) return 0;
  CDC dc;
  dc.Attach(hdc);
  HFONT hFont = pm.GetFont(font);
  // The font is selected only when the paint manager has one; otherwise the text is measured in
  // the DC's current font. The old font is restored before the DC is detached.
  HGDIOBJ oldFont = hFont ? dc.SelectObject(static_cast<HGDIOBJ>(hFont)) : nullptr;
  const int width = dc.GetTextExtent(text.GetString(), text.GetLength()).cx;
  if (hFont) dc.SelectObject(oldFont);
  // The DC belongs to the window and is returned through ReleaseDC, so the CDC wrapper lets go of
  // it first.
  dc.Detach();
  ::ReleaseDC(wnd, hdc);
  return width;
}

}  // namespace

ChartDlg::ChartDlg() : CUIDialog(kTemplateId, nullptr) {}

ChartDlg::~ChartDlg() {
  if (m_pChart) {
    if (m_pChart->GetSafeHwnd()) m_pChart->DestroyWindow();
    delete m_pChart;
    m_pChart = nullptr;
  }
}

CDuiString ChartDlg::GetSkinFile() { return "TradeMng/ChartDlg.xml"; }

void ChartDlg::InitWindow() {
  m_pAdjust = dynamic_cast<CComboUI*>(m_PaintManager.FindControl("combo_fuquan"));
  SizePeriodOptions();
}

void ChartDlg::SizePeriodOptions() {
  // Each period option is as wide as its text, never narrower than the skin gives it.
  for (const PeriodOption& o : kOptions) {
    CControlUI* option = m_PaintManager.FindControl(o.name);
    if (!option) continue;
    const int width = TextWidth(m_PaintManager, option->GetFont(), option->GetText());
    // Example: with a skin width of 60, a text of 70 px gives 76, while a text of 50 px leaves it
    // at 60.
    if (width > 0) option->SetFixedWidth(std::max(option->GetFixedWidth(), width + kOptionTextMargin));
  }
}

int ChartDlg::PeriodOfOption(const char* name) {
  if (!name) return 10;
  for (const PeriodOption& o : kOptions) {
    if (strcasecmp(name, o.name) == 0) return o.period;
  }
  return 10;
}

CControlUI* ChartDlg::CreateControl(LPCTSTR pstrClass) {
  // Any other class gets null, which leaves that control to the skin's own creation.
  if (!pstrClass || strcasecmp(pstrClass, "KLineDialog") != 0) return nullptr;
  m_pHost = new CWndUI;
  // The chart is created only on the first call; a later call attaches the same window to a new
  // host.
  if (!m_pChart) {
    m_pChart = new CKlineDlg(this);
    m_pChart->Create(CKlineDlg::kTemplateId, this);
  }
  // The chart window is attached only when it really exists.
  if (::IsWindow(m_pChart->GetSafeHwnd())) m_pHost->Attach(m_pChart->GetSafeHwnd());
  m_pHost->SetInternVisible(true);
  // The handler is called for this host's size changes; OnHostSize ignores a call for any other
  // control.
  m_pHost->OnSize += [this](void* param) { return OnHostSize(param); };
  return m_pHost;
}

bool ChartDlg::OnHostSize(void* param) {
  auto* host = static_cast<CControlUI*>(param);
  // Returns true on every path, including when it does nothing.
  if (host != m_pHost || !m_pChart || !m_pChart->GetSafeHwnd()) return true;
  const RECT rc = m_pHost->GetPos();
  ::SetWindowPos(m_pChart->GetSafeHwnd(), nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOACTIVATE | SWP_NOZORDER);
  // The chart is redrawn after each move or resize.
  m_pChart->InvalidateChart();
  return true;
}

void ChartDlg::Notify(TNotifyUI& msg) {
  if (msg.sType == "windowinit") {
    if (m_pAdjust) {
      m_PaintManager.AddFont(100, "微软雅黑", 14, false, false, false, true);
      for (const char* text : {"不复权", "前复权", "后复权"}) {
        auto* item = new CListLabelElementUI;
        item->SetText(text);
        item->SetFixedHeight(20);
        m_pAdjust->Add(item);
      }
      // Selects the item at index 1 without a notification, then hides the combo until a period
      // from 1 to 9 is chosen.
      m_pAdjust->SelectItem(1, false, false);
      m_pAdjust->SetVisible(false);
    }
  } else if (msg.sType == "selectchanged" && msg.pSender) {
    const int period = PeriodOfOption(msg.pSender->GetName());
    // The combo is shown only for periods 1 to 9; periods 10 and 11 hide it.
    if (m_pAdjust) m_pAdjust->SetVisible(period >= 1 && period <= 9);
    if (m_pChart) m_pChart->SetPeriod(period);
  } else if (msg.sType == "itemselect" && msg.pSender && msg.pSender == m_pAdjust) {
    // wParam carries the selected item's index, which is passed on as the adjustment mode.
    if (m_pChart) m_pChart->SetAdjustMode(static_cast<int>(msg.wParam));
  }
  CUIDialog::Notify(msg);
}

bool ChartDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (uMsg == WM_MOUSEMOVE) {
    CWnd* main = AfxGetMainWnd();
    // The move is posted, so the main window handles it later, and this dialog still processes it
    // through the base class.
    if (main && main->GetSafeHwnd()) ::PostMessageA(main->GetSafeHwnd(), WM_MOUSEMOVE, wParam, lParam);
    return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
  }
  if (uMsg == WM_PAGE_REFRESH || uMsg == WM_REDRAW_ALL) {
    if (m_pChart && m_pChart->GetSafeHwnd()) ::PostMessageA(m_pChart->GetSafeHwnd(), uMsg, wParam, lParam);
    // Setting the result and returning true marks the message as handled, so the base class never
    // sees it.
    if (pResult) *pResult = 1;
    return true;
  }
  return CUIDialog::HandleMessage(uMsg, wParam, lParam, pResult);
}

void ChartDlg::SetStockCode(const StockCode& code) {
  // Does nothing before CreateControl has made the chart.
  if (m_pChart) m_pChart->SetStockCode(code);
}
