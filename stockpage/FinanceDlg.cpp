/*
 * Builds the finance tab: a grid of period columns with their changes for each report, a chart for
 * annual reports, and a share-capital chart. Load checks each report's annual and hide-changes
 * radios, and the annual radio's notification reaches Notify, which calls LoadReport. LoadReport
 * fetches the document, builds a ReportGrid, and adds a title column and one column per period.
 * The change labels are kept per report in m_changeLabels, so ShowChangeLabels and
 * RecolourChangeLabels reach them without searching the grid.
 */
#include "stockpage/FinanceDlg.h"

#include <strings.h>

#include <map>

#include "common/AppSettings.h"
#include "common/Format.h"
#include "common/Log.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UILabel.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "stockpage/ReportCharts.h"
#include "stockpage/TotalShareChart.h"

namespace {

constexpr int kFinanceRowHeight = 30;
constexpr int kColumnWidth = 200;
// Both colours are written as ARGB and passed through SwapRedBlue before use.
constexpr DWORD kLabelColour = 0xFFEBEBEB;  // ARGB
constexpr DWORD kSeparatorColour = 0xFF252D37;

// The position in this table is the sub-tab's index, as used by SelectSubTab and Notify.
const char* const kSubTabOptions[] = {"Finance_analyze_tab", "Finance_profit_tab", "Finance_cash_tab",
                                      "Finance_alm_tab"};

// The share-capital fetch's log texts: the first for an empty answer, the second for a failed
// request.
const CompanyFetchTexts kShareTexts = {"获取总股本数据失败，返回空！--state:%d--error:%d--%s--%d!\n", LOG_ERROR,
                                       "获取总股本数据失败！--state:%d--error:%d--%s--%d!\n", LOG_ERROR,
                                       "CFinanceDlg"};

// A label of the grid: left-aligned texts in the plain colour, the others in the colour given (ARGB).
CLabelUI* NewReportLabel(const char* text, DWORD argb, const char* align, int height) {
  auto* label = new CLabelUI;
  label->SetText(text);
  label->SetFixedHeight(height);
  label->SetAttribute("align", align);
  // The given colour is used only for labels that are not left-aligned; a left-aligned label
  // always gets kLabelColour.
  label->SetTextColor(SwapRedBlue(std::strcmp(align, "left") == 0 ? kLabelColour : argb));
  return label;
}

// Adds the column and a one-pixel separator after it, so every column puts two children into the
// grid; the tour counts periods by this.
CVerticalLayoutUI* NewReportColumn(CContainerUI* grid) {
  auto* column = new CVerticalLayoutUI;
  column->SetFixedWidth(kColumnWidth);
  column->SetAttribute("inset", "10,0,10,0");
  grid->Add(column);
  auto* separator = new CControlUI;
  separator->SetFixedWidth(1);
  separator->SetBkColor(SwapRedBlue(kSeparatorColour));
  grid->Add(separator);
  return column;
}

CHorizontalLayoutUI* NewReportRow(CVerticalLayoutUI* column) {
  auto* row = new CHorizontalLayoutUI;
  row->SetFixedHeight(kFinanceRowHeight);
  column->Add(row);
  return row;
}

}  // namespace

// Maps the skin's control classes, matched in any letter case, to the chart controls; other
// classes get null.
CControlUI* CFinanceDlg::CreateControl(LPCTSTR pstrClass) {
  if (strcasecmp(pstrClass, "SelfProfitControl") == 0) return new CSelfProfitControl;
  if (strcasecmp(pstrClass, "SelfTotalAssetControl") == 0) return new CSelfTotalAssetControl;
  if (strcasecmp(pstrClass, "SelfCashFlow") == 0) return new CCashFlowControl;
  if (strcasecmp(pstrClass, "TotalShare") == 0) return new CTotalShareControlUI;
  return nullptr;
}

void CFinanceDlg::InitWindow() {
  m_pSubTabs = dynamic_cast<CTabLayoutUI*>(m_PaintManager.FindControl("Finance_subtab_switch"));
  m_pShareChart = dynamic_cast<CTotalShareControlUI*>(m_PaintManager.FindControl("capitalstock"));
  for (int r = 0; r < REPORT_COUNT; ++r) {
    const FinanceReportSpec& spec = GetFinanceReportSpec(r);
    m_charts[r] = dynamic_cast<CYearReportChart*>(m_PaintManager.FindControl(spec.chart));
    m_grids[r] = dynamic_cast<CContainerUI*>(m_PaintManager.FindControl(spec.gridRegion));
    m_hideChanges[r] = dynamic_cast<COptionUI*>(m_PaintManager.FindControl(spec.hideChangesRadio));
    m_annual[r] = dynamic_cast<COptionUI*>(m_PaintManager.FindControl(spec.annualRadio));
  }
}

void CFinanceDlg::SelectSubTab(int index) {
  // Indices outside 0 to 3 are ignored, matching the four entries of kSubTabOptions.
  if (index < 0 || index > 3) return;
  if (auto* option = dynamic_cast<COptionUI*>(m_PaintManager.FindControl(kSubTabOptions[index]))) {
    option->Selected(true);
  }
}

void CFinanceDlg::Notify(TNotifyUI& msg) {
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  if (msg.sType == "selectchanged") {
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    for (int i = 0; i < 4; ++i) {
      // Acts only for one of the four sub-tab options, and only when it is now selected; the
      // report sub-tabs (1 to 3) also get a WM_REDRAW_ALL.
      if (strcasecmp(name, kSubTabOptions[i]) != 0 || !option || !option->IsSelected()) continue;
      if (m_pSubTabs) m_pSubTabs->SelectItem(i);
      if (i > 0) PostMessage(WM_REDRAW_ALL, 0, 0);
      return;
    }
  } else if (msg.sType == "audioselectchanged") {
    const int report = FindFinanceReportByRadio(name);
    if (report >= 0) {
      const FinanceReportSpec& spec = GetFinanceReportSpec(report);
      // The annual and quarterly radios reload the report in the chosen kind. Any other radio of
      // the report is its change toggle and only shows or hides the change labels.
      if (strcasecmp(name, spec.annualRadio) == 0 || strcasecmp(name, spec.quarterlyRadio) == 0) {
        const bool annual = m_annual[report] && m_annual[report]->IsSelected();
        LoadReport(report, annual ? kAnnualReport : kQuarterlyReport);
      } else {
        ShowChangeLabels(report);
      }
      return;
    }
  } else if (msg.sType == "windowsize") {
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return;
  }
  CUIDialog::Notify(msg);
}

void CFinanceDlg::OnStockChanged(const StockCode& code) {
  if (code == m_code) return;
  m_code = code;
  Load();
}

void CFinanceDlg::Load() {
  // Checking an annual radio loads its report again even when it was checked already (repeattrig),
  // so a new stock always starts on the three annual reports with the changes hidden.
  for (int r = 0; r < REPORT_COUNT; ++r) {
    // Without an annual radio there is nothing to trigger the load, so the report is loaded
    // directly.
    if (m_annual[r]) {
      m_annual[r]->Selected(true);
    } else {
      LoadReport(r, kAnnualReport);
    }
    if (m_hideChanges[r]) m_hideChanges[r]->Selected(true);
  }
  LoadTotalShares();
}

void CFinanceDlg::BuildTitleColumn(int report) {
  const FinanceReportSpec& spec = GetFinanceReportSpec(report);
  CVerticalLayoutUI* column = NewReportColumn(m_grids[report]);
  // One row per title plus 20; ten titles give 10 * 30 + 20 = 320.
  column->SetFixedHeight(static_cast<int>(spec.titles.size()) * kFinanceRowHeight + 20);
  for (const char* title : spec.titles) column->Add(NewReportLabel(title, kLabelColour, "left", kFinanceRowHeight));
}

void CFinanceDlg::AddPeriodColumn(int report, const ReportColumn& period) {
  // Changes are shown unless the hide radio exists and is checked.
  const bool showChanges = !(m_hideChanges[report] && m_hideChanges[report]->IsSelected());
  CVerticalLayoutUI* column = NewReportColumn(m_grids[report]);
  column->Add(NewReportLabel(period.date.c_str(), kLabelColour, "left", kFinanceRowHeight));
  column->Add(NewReportLabel(period.annual ? "年报" : "季报", kLabelColour, "left", kFinanceRowHeight));
  for (const ReportCell& cell : period.cells) {
    CHorizontalLayoutUI* row = NewReportRow(column);
    // A missing cell still gets its empty row, so the later values stay level with their titles.
    if (!cell.present) continue;
    row->Add(NewReportLabel(cell.value.c_str(), kLabelColour, "left", kFinanceRowHeight));
    CLabelUI* change = NewReportLabel(cell.change.c_str(), cell.changeColour, "right", kFinanceRowHeight);
    change->SetVisible(showChanges);
    row->Add(change);
    // Kept so that toggling and recolouring reach the change labels without walking the grid.
    m_changeLabels[report].push_back(change);
  }
}

void CFinanceDlg::LoadReport(int report, int reportType) {
  if (report < 0 || report >= REPORT_COUNT || !m_grids[report]) return;
  const FinanceReportSpec& spec = GetFinanceReportSpec(report);
  // The grid and its change labels are cleared before the fetch. A failed fetch or build then
  // leaves only the title column, not the previous stock's figures.
  m_grids[report]->RemoveAll();
  m_changeLabels[report].clear();
  BuildTitleColumn(report);
  Json::Value root;
  const std::string url = FinanceReportUrl(g_AppSettings.GetFinanceUrl().GetString(), m_code, report, reportType);
  if (!FetchCompanyJson(url, spec.fetch, &root)) return;
  ReportGrid grid;
  if (!BuildReportGrid(report, root, reportType, m_clock(), &grid)) return;
  for (const ReportColumn& column : grid.columns) AddPeriodColumn(report, column);
  // Only annual reports feed the chart; a quarterly load leaves the chart with the annual points.
  if (reportType != kAnnualReport || !m_charts[report]) return;
  std::vector<YearChartPoint> points;
  for (const ReportChartPoint& p : grid.points) points.push_back({p.key, p.value, p.value2});
  m_charts[report]->SetData(points);
  m_charts[report]->Invalidate();
}

void CFinanceDlg::LoadTotalShares() {
  Json::Value root;
  const std::string url = std::string(g_AppSettings.GetQueryStockEquityUrl().GetString()) +
                          "?stockId=" + CompanyQueryCode(m_code, false) + "&pageNum=0&pageSize=5";
  if (!FetchCompanyJson(url, kShareTexts, &root)) return;
  std::map<int, double> points;
  // The points are keyed by DateKey, so the map hands them to the chart in date order.
  if (!ReadTotalSharePoints(root, &points)) return;
  if (!m_pShareChart) return;
  m_pShareChart->SetData(points);
  m_pShareChart->Invalidate();
}

void CFinanceDlg::ShowChangeLabels(int report) {
  if (report < 0 || report >= REPORT_COUNT) return;
  const bool show = !(m_hideChanges[report] && m_hideChanges[report]->IsSelected());
  for (CLabelUI* label : m_changeLabels[report]) label->SetVisible(show);
}

void CFinanceDlg::RecolourChangeLabels() {
  CWriteLockGuard guard(m_lock);
  const int tab = m_pSubTabs ? m_pSubTabs->GetCurSel() : 0;
  // Only sub-tabs 1 to 3 have change labels, and sub-tab 1 maps to report 0.
  if (tab < 1 || tab > 3) return;
  for (CLabelUI* label : m_changeLabels[tab - 1]) {
    const CDuiString text = label->GetText();
    if (text == "--") continue;
    DWORD colour = kLabelColour;
    // Starts from the plain colour, which GetRiseFallColor may replace depending on how the number
    // compares with 0.
    GetRiseFallColor(colour, ReportChangeNumber(text), 0);
    label->SetTextColor(SwapRedBlue(colour));
  }
}
