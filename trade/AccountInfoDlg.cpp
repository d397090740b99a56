/*
 * Shows the signed-in user's name and the account figures in labels found in the skin, and colours
 * the floating-profit label by its sign. InitWindow caches one label pointer per kAccountLabels
 * entry, then registers the window with theClientAsk as an account listener. Notify writes the
 * user name when the window initialises. WM_ACCOUNT_INFO fills the figures from an AccountSummary
 * whose address is in wParam. WM_REDRAW_ALL recolours the floating profit from the text already
 * shown.
 */
#include "trade/AccountInfoDlg.h"

#include <cstdlib>

#include "common/AppSettings.h"
#include "net/ClientAsk.h"
#include "net/LoginSession.h"
#include "platform/dui/UILabel.h"
#include "platform/win/WinMessages.h"

namespace {
// Must match AccountFloat's position in kAccountLabels; ColourFloat and the redraw handler both
// read the label at this index.
constexpr int kFloatLabel = 4;  // AccountFloat
}  // namespace

void CAccountInfoDlg::InitWindow() {
  for (int i = 0; i < kAccountLabelCount; ++i) {
    // The cast gives null when the control is missing or is not a label, so every later use checks
    // the pointer first.
    m_pLabels[i] = dynamic_cast<CLabelUI*>(m_PaintManager.FindControl(kAccountLabels[i].name));
  }
  theClientAsk.AddAccountListener(m_hWnd);
}

void CAccountInfoDlg::Notify(TNotifyUI& msg) {
  // Entry 0 has no summary member, so Fill skips it and the name comes from the login session here
  // instead.
  if (msg.sType == "windowinit" && m_pLabels[0]) m_pLabels[0]->SetText(g_LoginSession.m_szUserName);
  CUIDialog::Notify(msg);
}

bool CAccountInfoDlg::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* lRes) {
  if (uMsg == WM_ACCOUNT_INFO) {
    // A null wParam is still answered as handled and leaves the labels untouched.
    if (wParam) Fill(*reinterpret_cast<const AccountSummary*>(wParam));
    *lRes = 0;
    return true;
  }
  if (uMsg == WM_REDRAW_ALL) {
    CLabelUI* label = m_pLabels[kFloatLabel];
    // Parses the shown text again, so "-12.50" gives -12.5 and the colour follows a changed
    // convention without a new summary; an empty label keeps its colour.
    if (label && !label->GetText().IsEmpty()) ColourFloat(std::atof(label->GetText()));
    *lRes = 0;
    return true;
  }
  return CUIDialog::HandleMessage(uMsg, wParam, lParam, lRes);
}

void CAccountInfoDlg::Fill(const AccountSummary& summary) {
  // Starts at 1 because entry 0's member pointer is null and reading through it would be
  // undefined.
  for (int i = 1; i < kAccountLabelCount; ++i) {
    // Each label shows its own AccountSummary member through the table, so a totalAssets of 1234.5
    // shows as "1234.50".
    if (m_pLabels[i]) m_pLabels[i]->SetText(FormatAccountFigure(summary.*kAccountLabels[i].value));
  }
  ColourFloat(summary.floatingProfit);
}

void CAccountInfoDlg::ColourFloat(double value) {
  // A non-zero Color setting selects red for a rise.
  if (CLabelUI* label = m_pLabels[kFloatLabel]) label->SetTextColor(FloatingProfitColour(value, g_AppSettings.Color.load() != 0));
}
