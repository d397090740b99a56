// Any bytes as the body of a company page's web reply: the first byte picks the page that reads it
// (profile, executives, news, notices, one of the three finance reports, shareholders, share
// capital), the second varies the reading (annual or quarterly), the rest is the body. It goes
// through the pages' one parse (UTF-8, strings to GBK, the root's type) and then through that page's
// typed reads and what the page computes from them: the report grid and its chart scale, the share
// chart's scale and axis texts. Nothing may crash or throw, and a body that does not parse leaves the
// root as it was.
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "stockpage/CompanyJson.h"
#include "stockpage/CompanyNews.h"
#include "stockpage/CompanyProfile.h"
#include "stockpage/FinanceReports.h"
#include "stockpage/HolderTables.h"
#include "stockpage/ReportChartScale.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

void Report(int report, uint8_t selector, const Json::Value& root) {
  ReportGrid grid;
  const int reportType = selector & 1 ? kAnnualReport : kQuarterlyReport;
  BuildReportGrid(report, root, reportType, 1765000000, &grid);
  std::vector<YearChartPoint> points;
  for (const ReportChartPoint& p : grid.points) {
    YearChartPoint point;
    point.amount = p.value;
    point.amount2 = p.value2;
    points.push_back(point);
  }
  const YearChartKind kinds[] = {YearChartKind::Profit, YearChartKind::CashFlow, YearChartKind::TotalAssets};
  const YearChartScale scale = ComputeYearChartScale(kinds[report % 3], points, 5);
  for (const YearChartPoint& p : points) YearAmountText(p.amount, scale);
  for (size_t i = 0; i < points.size(); ++i) YearChangeRatio(points, i);
}

void Holders(const Json::Value& root) {
  const Json::Value& data = JsonData(root);
  for (int t = 0; t < kHolderTableCount; ++t) {
    const Json::Value& list = JsonMember(data, HolderListName(t));
    if (!IsJsonList(list)) continue;
    for (Json::ArrayIndex i = 0; i < JsonListSize(list); ++i) HolderRowCells(list[i]);
  }
}

void Shares(const Json::Value& root) {
  std::map<int, double> points;
  if (!ReadTotalSharePoints(root, &points)) return;
  const TotalShareScale scale = ComputeTotalShareScale(points, 5);
  for (double tick : scale.ticks) ShareAxisText(tick, scale);
  for (const auto& [key, value] : points) ShareDateText(key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t page = data[0];
  const uint8_t selector = data[1];
  const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);
  Json::Value root("before");
  if (!ParseCompanyJson(body, &root)) {
    Check(root.isString() && root.asString() == "before");
    return 0;
  }
  Check(root.isNull() || root.isObject());
  std::vector<CompanyNewsRow> rows;
  switch (page % 9) {
    case 0: ReadCompanyProfile(root); break;
    case 1: ReadExecutiveLabels(root); break;
    case 2: ReadNewsRows(root, &rows); break;
    case 3: ReadNoticeRows(root, &rows); break;
    case 4: Report(0, selector, root); break;
    case 5: Report(1, selector, root); break;
    case 6: Report(2, selector, root); break;
    case 7: Holders(root); break;
    case 8: Shares(root); break;
  }
  return 0;
}
