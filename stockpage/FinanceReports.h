#pragma once
// The finance page's three reports (profit, cash flow, balance sheet) without their window: the rows
// of each, the query, and the grid of period columns built from a reply, with each value's change
// against the column to its left and the points of the report's five-year chart. UI-free; texts GBK.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include <json/value.h>

#include "common/StockCode.h"
#include "platform/win/WinTypes.h"
#include "stockpage/CompanyJson.h"

enum FinanceReport { REPORT_PROFIT, REPORT_CASH_FLOW, REPORT_BALANCE, REPORT_COUNT };

// Report types of the query.
constexpr int kAnnualReport = 2;
constexpr int kQuarterlyReport = 1;

struct FinanceReportSpec {
  int scope;                         // reportScope of the query
  std::vector<const char*> titles;   // the title column: date, report type, then one per data row
  std::vector<const char*> fields;   // the JSON field of each data row
  int chartRow;                      // data row the chart takes (net income, operating cash, assets)
  int chartRow2;                     // second value of the chart (liabilities), -1 for none
  CompanyFetchTexts fetch;           // log lines of the request
  // Skin names: grid region, the radios annual, quarterly, no comparison, comparison, the chart.
  const char* gridRegion;
  const char* annualRadio;
  const char* quarterlyRadio;
  const char* hideChangesRadio;
  const char* showChangesRadio;
  const char* chart;
};

const FinanceReportSpec& GetFinanceReportSpec(int report);
// The report a radio belongs to; -1 for any other name (case-blind).
int FindFinanceReportByRadio(const char* radioName);

// "<base>?stockId=<code>&reportType=<type>&reportScope=<scope>&pageNum=0&pageSize=<5 annual, 4 else>".
std::string FinanceReportUrl(const std::string& base, const StockCode& code, int report, int reportType);

constexpr DWORD kReportTextColour = 0xFFEBEBEB;

struct ReportCell {
  bool present = false;          // the field was a string: the row has its two labels
  std::string value;             // the value label (with "%" for the net margin)
  std::string change;            // the change label
  DWORD changeColour = kReportTextColour;
};

struct ReportColumn {
  std::string date;
  bool annual = true;
  std::vector<ReportCell> cells;  // one per data row
};

struct ReportChartPoint {
  int key = 0;        // DateKey of the period
  double value = 0;   // the chart row's amount
  double value2 = 0;  // liabilities on the balance sheet
};

struct ReportGrid {
  std::vector<ReportColumn> columns;      // left to right: from the last element of "data" to the first
  std::vector<ReportChartPoint> points;   // annual loads only, in column order
};

// Builds the grid of one reply. False when "data" is neither null nor an array (the grid stays with
// its title column only and the chart unchanged). Quarterly loads keep only periods of the local
// year of `now`.
bool BuildReportGrid(int report, const Json::Value& root, int reportType, time_t now, ReportGrid* grid);

// "--" for an empty text; else the amount in millions shown in 亿, 百万, 万 or plain, two decimals.
std::string FormatMillions(const std::string& text);
// 100000000 for a text holding "亿", 1000000 for "百万", 10000 for "万", else 1.
int64_t UnitMultiplier(const std::string& text);
// The leading number of a text times its unit; 0 for "--" or a number that is not finite.
double ReportTextAmount(const std::string& text);
// The change from `previous` to `current` on the full amounts: "%.2f%%" coloured by its sign, or "--"
// in the plain colour when either is "--" or the previous amount is 0.
void ReportChangeText(const std::string& previous, const std::string& current, std::string* text, DWORD* colour);
// The leading number of a change label ("--" is never coloured).
double ReportChangeNumber(const char* text);
