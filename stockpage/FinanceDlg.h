#pragma once
// CFinanceDlg: the finance tab. Sub-tab 0 holds the five-year net profit, cash flow and total assets
// charts and the total share capital; sub-tabs 1 to 3 the profit report, the cash-flow report and the
// balance sheet as grids of annual or quarterly period columns, each value with its change against
// the column to its left (shown on demand). A new stock loads the three annual reports and the share
// capital: four blocking requests, one after the other.
#include <ctime>
#include <functional>
#include <vector>

#include "common/RWSpinLock.h"
#include "stockpage/CompanyPage.h"
#include "stockpage/FinanceReports.h"

class CContainerUI;
class CLabelUI;
class COptionUI;
class CTabLayoutUI;
class CYearReportChart;
class CTotalShareControlUI;

class CFinanceDlg : public CCompanyPage {
 public:
  using CCompanyPage::CCompanyPage;

  CDuiString GetSkinFile() override { return "TradeMng/finance.xml"; }
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;

  void OnStockChanged(const StockCode& code) override;
  // Rebuilds one report's grid from a fresh request (2 annual, 1 quarterly).
  void LoadReport(int report, int reportType);
  void LoadTotalShares();
  // Shows or hides the report's change figures by its comparison radios.
  void ShowChangeLabels(int report);
  // Colours the change figures of the report sub-tab shown by their sign (none for the analysis tab).
  void RecolourChangeLabels();
  // Selects sub-tab 0..3 as its option would.
  void SelectSubTab(int index);

  CYearReportChart* GetReportChart(int report) const { return m_charts[report]; }
  CTotalShareControlUI* GetShareChart() const { return m_pShareChart; }
  CContainerUI* GetGridRegion(int report) const { return m_grids[report]; }
  const std::vector<CLabelUI*>& GetChangeLabels(int report) const { return m_changeLabels[report]; }
  // The clock of the quarterly filter (tests fix it).
  void SetClock(std::function<time_t()> clock) { m_clock = std::move(clock); }

 protected:
  void Load() override;
  void OnRedraw() override { RecolourChangeLabels(); }

 private:
  void BuildTitleColumn(int report);
  void AddPeriodColumn(int report, const ReportColumn& column);

  CRWSpinLock m_lock;
  CTabLayoutUI* m_pSubTabs = nullptr;
  CYearReportChart* m_charts[REPORT_COUNT] = {};
  CTotalShareControlUI* m_pShareChart = nullptr;
  CContainerUI* m_grids[REPORT_COUNT] = {};
  std::vector<CLabelUI*> m_changeLabels[REPORT_COUNT];
  COptionUI* m_hideChanges[REPORT_COUNT] = {};
  COptionUI* m_annual[REPORT_COUNT] = {};
  std::function<time_t()> m_clock = [] { return std::time(nullptr); };
};
