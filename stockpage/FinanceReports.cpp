/*
 * Describes the three finance reports in one table and turns a server reply into the grid columns
 * and chart points a report page shows. Lookups go by report index or skin radio name,
 * FinanceReportUrl builds the query, and BuildReportGrid walks the reply's "data" list, formatting
 * each field and deriving each change with ReportChangeText. The change step reads the formatted
 * texts back into full amounts through ReportTextAmount and UnitMultiplier, so the formatting and
 * the parsing must use the same unit suffixes.
 */
#include "stockpage/FinanceReports.h"

#include <strings.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/Format.h"
#include "common/Log.h"
#include "stockpage/ReportChartScale.h"

namespace {

// Indexed by FinanceReport. In each entry the titles have two more entries than the fields (date
// and report type come first), and chartRow and chartRow2 index fields, not titles: profit charts
// row 0, cash flow row 8, the balance sheet rows 0 and 1.
const FinanceReportSpec kReports[REPORT_COUNT] = {
    {1,
     {"截止日期", "报告类型", "净利润", "净利润率", "摊薄每股收益", "营业收入", "毛利润", "利息收入", "非利息收入",
      "其他运营费用", "运营费用-合计", "运营收入", "总利息支出-银行", "非利息支出", "非经常支出-税前",
      "非经常性贷款-税前", "税前净利", "所得税", "优先股股息"},
     {"netIncome", "netMgn", "epsDile", "sales", "grossInc", "intInc", "nonIntInc", "operExpOth", "operExpTot",
      "operInc", "intExpTot", "nonIntExp", "ptxXordChrg", "ptxXordCr", "ptxInc", "incTax", "divPfd"},
     0,
     -1,
     {"获取利润表数据失败，返回空！--state:%d--error:%d--%s--%d!\n", LOG_ERROR,
      "获取利润表数据失败！--state:%d--error:%d--%s--%d!\n", LOG_ERROR, "CFinanceDlg"},
     "profit_showRegion",
     "profit_yearReport",
     "profit_seasonReport",
     "Comparenoshow",
     "Compareshow",
     "profit"},
    {3,
     {"截止日期", "报告类型", "营业资金", "营业资金变动", "现金净变动", "货款增加", "货款减少", "收购所得现金",
      "出售固定资产与业务所得现金", "投资活动所得现金流", "经营现金流", "融资现金流净额", "自由现金流",
      "发放现金股利"},
     {"fundsOperGross", "wkcapChg", "chgCashCf", "loanIncrCf", "loanDecrCf", "acqBusCf", "saleAssetsBusC",
      "investSourcesCf", "cashOnly", "finCf", "freeCfFcfe", "ffDivCf"},
     8,
     -1,
     {"获取流量表数据失败，返回空！--state:%d--error:%d--%s--%d!\n", LOG_ERROR,
      "获取流量表数据失败！--state:%d--error:%d--%s--%d!\n", LOG_ERROR, "CFinanceDlg"},
     "cash_showRegion",
     "cash_yearReport",
     "cash_seasonReport",
     "cash_Comparenoshow",
     "cash_Compareshow",
     "cashflow"},
    {2,
     {"截止日期", "报告类型", "总资产", "总负债", "现金净变动", "出售固定资产与业务", "发放现金股利", "营运资金",
      "在营运资金变动", "由收购所得净资产", "货款增加", "货款减少"},
     {"assets", "debt", "chgCashCf", "saleBusCf", "divCf", "operGross", "wkcapChg", "acqBusCf", "incrCf", "decrCf"},
     0,
     1,
     {"获取负债表数据失败，返回空！--state:%d--error:%d--%s--%d!\n", LOG_ERROR,
      "获取负债表数据失败！--state:%d--error:%d--%s--%d!\n", LOG_ERROR, "CFinanceDlg"},
     "alm_showRegion",
     "alm_yearReport",
     "alm_seasonReport",
     "alm_Comparenoshow",
     "alm_Compareshow",
     "ALM"},
};

// The leading number of a text, 0 when it is not finite (a value outside double's range is missing).
double LeadingNumber(const std::string& text) {
  // atof gives 0 for a text with no leading number, so "--" reads as 0.
  const double value = std::atof(text.c_str());
  return std::isfinite(value) ? value : 0.0;
}

// Rows 1 and 2 of the profit report are a ratio and a per-share figure rather than amounts in
// millions, so BuildReportGrid formats them with FormatPlain.
bool IsNetMargin(int report, size_t row) { return report == REPORT_PROFIT && row == 1; }
bool IsPerShare(int report, size_t row) { return report == REPORT_PROFIT && row == 2; }

// "--" for an empty text or one whose number is not finite, else "%.2f".
std::string FormatPlain(const std::string& text) {
  if (text.empty()) return "--";
  const double value = std::atof(text.c_str());
  return std::isfinite(value) ? FormatDouble("%.2f", value) : std::string("--");
}

}  // namespace

const FinanceReportSpec& GetFinanceReportSpec(int report) {
  // An index outside 0..REPORT_COUNT-1 falls back to the profit report instead of reading past the
  // table.
  return kReports[report >= 0 && report < REPORT_COUNT ? report : 0];
}

int FindFinanceReportByRadio(const char* radioName) {
  if (!radioName) return -1;
  for (int i = 0; i < REPORT_COUNT; ++i) {
    const FinanceReportSpec& spec = kReports[i];
    // Only the four radio names match; a spec's grid region or chart name gives -1.
    for (const char* name : {spec.annualRadio, spec.quarterlyRadio, spec.hideChangesRadio, spec.showChangesRadio}) {
      if (strcasecmp(radioName, name) == 0) return i;
    }
  }
  return -1;
}

std::string FinanceReportUrl(const std::string& base, const StockCode& code, int report, int reportType) {
  char tail[160];
  std::snprintf(tail, sizeof tail, "&reportType=%d&reportScope=%d&pageNum=0&pageSize=%d", reportType,
                GetFinanceReportSpec(report).scope, reportType == kAnnualReport ? 5 : 4);
  return base + "?stockId=" + CompanyQueryCode(code, false) + tail;
}

std::string FormatMillions(const std::string& text) {
  if (text.empty()) return "--";
  // The text is in millions: "250" becomes 250000000 and shows as "2.50亿", "3" as "3.00百万", "0.5"
  // as "50.00万". The bounds are strict, so exactly 100000000 shows as "100.00百万".
  const double value = std::atof(text.c_str()) * 1000000;
  if (!std::isfinite(value)) return "--";
  if (std::fabs(value) > 100000000) return FormatDouble("%.2f亿", value / 100000000);
  if (std::fabs(value) > 1000000) return FormatDouble("%.2f百万", value / 1000000);
  if (std::fabs(value) > 10000) return FormatDouble("%.2f万", value / 10000);
  return FormatDouble("%.2f", value);
}

int64_t UnitMultiplier(const std::string& text) {
  // "百万" contains "万", so it must be tested first; otherwise "3.00百万" would be scaled by 10000.
  if (text.find("亿") != std::string::npos) return 100000000;
  if (text.find("百万") != std::string::npos) return 1000000;
  if (text.find("万") != std::string::npos) return 10000;
  return 1;
}

double ReportTextAmount(const std::string& text) {
  // Undoes FormatMillions: "2.50亿" gives 2.5 × 100000000 = 250000000.
  const double value = LeadingNumber(text) * static_cast<double>(UnitMultiplier(text));
  return std::isfinite(value) ? value : 0.0;
}

void ReportChangeText(const std::string& previous, const std::string& current, std::string* text, DWORD* colour) {
  *text = "--";
  *colour = kReportTextColour;
  // A previous amount of 0 would divide by zero, so the change stays "--".
  if (previous == "--" || current == "--" || LeadingNumber(previous) == 0) return;
  const double before = ReportTextAmount(previous);
  const double after = ReportTextAmount(current);
  // Dividing by the absolute previous amount keeps a positive result meaning a rise: from "-2.00亿"
  // to "-1.00亿" gives (-100000000 + 200000000) / 200000000 × 100 = 50.00%.
  const double change = (after - before) / std::fabs(before) * 100;
  if (!std::isfinite(change)) return;
  *text = FormatDouble("%.2f%%", change);
  GetRiseFallColor(*colour, change, 0);
}

double ReportChangeNumber(const char* text) {
  if (!text) return 0;
  const double value = std::atof(text);
  return std::isfinite(value) ? value : 0.0;
}

bool BuildReportGrid(int report, const Json::Value& root, int reportType, time_t now, ReportGrid* grid) {
  *grid = ReportGrid();
  const FinanceReportSpec& spec = GetFinanceReportSpec(report);
  const Json::Value& data = JsonData(root);
  if (!IsJsonList(data)) return false;
  // Holds each data row's last kept text; starting at "--" makes every change in the first column
  // "--".
  std::vector<std::string> previous(spec.fields.size(), "--");
  const Json::ArrayIndex count = JsonListSize(data);
  // Walking from the last element down to index 0 fills the columns left to right; the
  // post-decrement test also runs no iteration for an empty list.
  for (Json::ArrayIndex i = count; i-- > 0;) {
    const Json::Value& element = data[i];
    std::string date;
    if (!ReadJsonText(element, "date", &date)) continue;
    if (reportType != kAnnualReport && !IsCurrentYear(date, now)) continue;
    ReportColumn& column = grid->columns.emplace_back();
    column.date = date;
    column.annual = reportType == kAnnualReport;
    column.cells.resize(spec.fields.size());
    for (size_t k = 0; k < spec.fields.size(); ++k) {
      std::string field;
      // A field that is not a text leaves its cell not present and previous unchanged, so the next
      // column compares against the last column that had the row.
      if (!ReadJsonText(element, spec.fields[k], &field)) continue;
      const std::string current =
          IsNetMargin(report, k) || IsPerShare(report, k) ? FormatPlain(field) : FormatMillions(field);
      ReportCell& cell = column.cells[k];
      cell.present = true;
      // The "%" goes only on the shown value; previous keeps the bare number text.
      cell.value = IsNetMargin(report, k) ? current + "%" : current;
      ReportChangeText(previous[k], current, &cell.change, &cell.changeColour);
      previous[k] = current;
    }
    if (reportType == kAnnualReport && !date.empty()) {
      ReportChartPoint point;
      point.key = DateKey(date);
      point.value = ReportTextAmount(previous[spec.chartRow]);
      if (spec.chartRow2 >= 0) point.value2 = ReportTextAmount(previous[spec.chartRow2]);
      grid->points.push_back(point);
    }
  }
  return true;
}
