/*
 * Keeps a period bit mask in step with nine check boxes, where box k stands for bit k+1, and lets
 * the dialog close with 0 only when the number of checked periods is within the allowed range.
 * Choose builds the dialog on the stack and presets m_nMask before creating it, so that InitWindow
 * checks the matching boxes. It then runs the dialog modally and reads the mask back after the
 * window is gone.
 */
#include "screening/SelectStockDateDlg.h"

#include "platform/dui/UIButton.h"
#include "screening/ScreenMasks.h"
#include "ui/MsgWnd.h"

namespace {
// The boxes in bit order: box k stands for bit 1 << (k + 1).
const char* const kBoxNames[9] = {"min1_date",  "min5_date", "min15_date", "min30_date", "min60_date",
                                  "day_date",   "week_date", "mon_date",   "year_date"};
}  // namespace

void CSelectStockDateDlg::FindBoxes() {
  // A box missing from the skin stays null, and SetMask and GetMask skip it, so its bit is never
  // set from the boxes.
  for (int k = 0; k < 9; ++k) m_pBoxes[k] = dynamic_cast<CCheckBoxUI*>(m_PaintManager.FindControl(kBoxNames[k]));
}

void CSelectStockDateDlg::InitWindow() {
  FindBoxes();
  SetMask(m_nMask);
}

void CSelectStockDateDlg::SetMask(int nMask) {
  m_nMask = nMask;
  for (int k = 0; k < 9; ++k) {
    if (m_pBoxes[k]) m_pBoxes[k]->SetCheck((nMask & (1 << (k + 1))) != 0, false);
  }
}

int CSelectStockDateDlg::GetMask() {
  if (!m_hWnd) return m_nMask;  // the boxes went with the window
  int mask = 0;
  for (int k = 0; k < 9; ++k) {
    if (m_pBoxes[k] && m_pBoxes[k]->GetCheck()) mask |= 1 << (k + 1);
  }
  // Stored so that a call made after the window is destroyed, as in Choose, still returns the last
  // mask read.
  m_nMask = mask;
  return mask;
}

void CSelectStockDateDlg::Confirm() {
  const int count = PeriodMaskCount(GetMask());
  if (count == 0) {
    ShowMessageBox(m_hWnd, "请添加周期", 0, "确认", "取消");
    return;
  }
  if (count > kMaxMaskPeriods) {
    CString text;
    text.Format("周期最多可以同时添加%d个", kMaxMaskPeriods);
    ShowMessageBox(m_hWnd, text, 0, "确认", "取消");
    return;
  }
  // Only a count from one to kMaxMaskPeriods closes with 0, the result Choose treats as confirmed;
  // the other cases leave the dialog open.
  Close(0);
}

bool CSelectStockDateDlg::Choose(HWND owner, int nMask, int* pMask) {
  CSelectStockDateDlg dlg;
  // Set before Create because InitWindow applies m_nMask to the boxes.
  dlg.m_nMask = nMask;
  if (!dlg.Create(owner, nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW)) return false;
  dlg.CenterWindow();
  const UINT result = dlg.ShowModal();
  // Any other result, such as cancel, leaves *pMask untouched.
  if (result != 0) return false;
  *pMask = dlg.GetMask();
  return true;
}
