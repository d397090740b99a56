#pragma once
// ChartDlg: the chart tab of the stock page: a bar of eleven period options, the adjustment combo
// and the region that hosts the chart window (CKlineDlg). The stock page creates it for its skin tag
// "ChartDlg" (as a child, template 130), hands it the stock with SetStockCode and shows or refreshes
// it with WM_PAGE_REFRESH, which this page passes on to the chart.
//
//   ChartDlg* chart = new ChartDlg();
//   chart->Create(ChartDlg::kTemplateId, stockPage);   // then host chart->GetSafeHwnd() in a CWndUI
//   chart->SetStockCode(code);
//   ::PostMessage(chart->GetSafeHwnd(), WM_PAGE_REFRESH, (WPARAM)&code, 0);
#include "common/StockCode.h"
#include "ui/UIDialog.h"

class CWndUI;
class CComboUI;
class CKlineDlg;

class ChartDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 130;

  ChartDlg();
  ~ChartDlg() override;

  CDuiString GetSkinFile() override;
  void InitWindow() override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void Notify(TNotifyUI& msg) override;
  CControlUI* CreateControl(LPCTSTR pstrClass) override;

  void SetStockCode(const StockCode& code);
  CKlineDlg* GetChart() { return m_pChart; }
  CComboUI* GetAdjustCombo() { return m_pAdjust; }

  // Period of an option name (compared without case); 10 for any other name.
  static int PeriodOfOption(const char* name);

 private:
  bool OnHostSize(void* param);
  // Widens the period options to their text in the skin's font.
  void SizePeriodOptions();

  CWndUI* m_pHost = nullptr;
  CKlineDlg* m_pChart = nullptr;
  CComboUI* m_pAdjust = nullptr;
};
