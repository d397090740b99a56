/*
 * Holds the stock page's rules that need no window. Parallel tables map child indices to skin tags
 * and tab indices to children. A refresh kind and the current tabs turn into a plan of messages to
 * children. A quote snapshot turns into header texts and a rise or fall colour. The industry
 * entries turn into one line. kChildTags must follow the order of StockPageChild, because both
 * lookups use the array index as the child value.
 */
#include "stockpage/StockPageModel.h"

#include <strings.h>

#include <iterator>
#include <string>

#include "common/AppSettings.h"
#include "common/Format.h"
#include "net/TradeListRules.h"

namespace {

// Index equals the StockPageChild value, for example "HolderDlg" at 10 is CHILD_HOLDER.
const char* const kChildTags[CHILD_COUNT] = {"TradeFilesDlg", "ChartDlg",        "StockDetailDlg", "HandicapDlg",
                                             "MoneyFlowDlg",  "EmptyAnalyzeDlg", "CompanyDlg",     "NewsDlg",
                                             "NoticeDlg",     "FinanceDlg",      "HolderDlg"};

// Tab index to child, for example main tab 1 gives CHILD_COMPANY and sub tab 2 gives CHILD_SHORT.
const int kMainTabChildren[] = {CHILD_CHART, CHILD_COMPANY, CHILD_NOTICE, CHILD_NEWS, CHILD_FINANCE, CHILD_HOLDER};
const int kSubTabChildren[] = {CHILD_TICKS, CHILD_MONEY_FLOW, CHILD_SHORT};

}  // namespace

const char* StockPageChildTag(int child) { return child >= 0 && child < CHILD_COUNT ? kChildTags[child] : nullptr; }

int FindStockPageChild(const char* tag) {
  if (!tag) return -1;
  for (int i = 0; i < CHILD_COUNT; ++i) {
    // The comparison ignores case, so "chartdlg" gives 1; the first match wins.
    if (strcasecmp(tag, kChildTags[i]) == 0) return i;
  }
  return -1;
}

bool IsStockPageChildShownAtOnce(int child) {
  return child == CHILD_ORDER_BOOK || child == CHILD_DETAIL || child == CHILD_CHART || child == CHILD_TICKS;
}

int StockPageMainTabChild(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kMainTabChildren)) ? kMainTabChildren[index] : -1;
}

int StockPageSubTabChild(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kSubTabChildren)) ? kSubTabChildren[index] : -1;
}

// Example: kind REFRESH_ALL with main tab 1 and sub tab 0 gives fullRefresh, a posted message with
// the code to CHILD_COMPANY, then a posted message with the kind to CHILD_TICKS. Any other kind
// gives an empty plan.
RefreshPlan PlanStockPageRefresh(int kind, int mainTab, int subTab) {
  RefreshPlan plan;
  plan.fullRefresh = kind == REFRESH_ALL;
  if (kind == REFRESH_ALL || kind == REFRESH_MAIN_TAB) {
    const int child = StockPageMainTabChild(mainTab);
    // The chart answers at once; the company pages fetch over HTTP, so they are only told.
    if (child == CHILD_CHART) {
      // The chart is sent to synchronously, with the refresh kind in wParam.
      plan.deliveries.push_back({child, false, false});
    } else if (child >= 0) {
      // Any tab index outside the table gives -1 and adds nothing.
      plan.deliveries.push_back({child, true, true});
    }
  }
  if (kind == REFRESH_ALL || kind == REFRESH_SUB_TAB) {
    const int child = StockPageSubTabChild(subTab);
    if (child >= 0) plan.deliveries.push_back({child, true, false});
  }
  return plan;
}

CString BuildIndustryLine(const std::vector<IndustryEntry>& industries) {
  CString names;
  if (industries.empty()) {
    names = "--";
  } else {
    for (const IndustryEntry& entry : industries) {
      // Only entries of class mode 2 count, so a list without any gives the prefix followed by
      // nothing.
      if (entry.nClassMode != 2) continue;
      names += entry.strName;
      names += ",";
    }
    // Drops the trailing comma, so "A,B," becomes "A,B".
    if (!names.IsEmpty()) names = names.Left(names.GetLength() - 1);
  }
  return CString("所属行业：") + names;
}

const char* StockArrowImage(bool rise) {
  // A nonzero Color setting pairs red with rises and green with falls; zero swaps them.
  const bool redRises = g_AppSettings.Color.load() != 0;
  if (redRises) return rise ? "file='MainFrm\\redRise.png'" : "file='MainFrm\\greenFall.png'";
  return rise ? "file='MainFrm\\greenRise.png'" : "file='MainFrm\\redFall.png'";
}

DWORD StockChangeColour(double change) {
  DWORD colour = kStockUnchangedColour;
  GetRiseFallColor(colour, change, 0);
  return colour;
}

CString FormatStockTitle(const char* stockName, const StockCode& code) {
  const std::string_view text = code.view();
  // "SH600519" splits into "SH" and "600519". A code shorter than two characters gives what there
  // is and an empty rest.
  const std::string market(text.substr(0, 2));
  const std::string rest(text.size() > 2 ? text.substr(2) : std::string_view());
  CString title;
  title.Format("%s(%s.%s)", stockName ? stockName : "", market.c_str(), rest.c_str());
  return title;
}

StockHeaderTexts BuildStockHeader(const CStockPanKou& quote, const char* stockName) {
  StockHeaderTexts header;
  header.name = FormatStockTitle(stockName, quote.m_Code);
  const double change = quote.m_NewPrice - quote.m_LastClose;
  header.colour = StockChangeColour(change);
  // The new price sets the decimals for both the price and the change, so both switch together at
  // 1.
  header.price = FormatTradePrice(quote.m_NewPrice, quote.m_NewPrice);
  header.rise = FormatTradePrice(change, quote.m_NewPrice);
  // A last close of 0 gives 0.00% instead of a division. Example: new 10.5 and last close 10 give
  // 5.00%.
  header.rate = FormatShownNumber("%.2f%%", quote.m_LastClose != 0 ? change / quote.m_LastClose * 100 : 0.0);
  // An unchanged price hides the arrow; otherwise the arrow points up only for a rise.
  header.arrowVisible = quote.m_NewPrice != quote.m_LastClose;
  header.arrowRise = quote.m_NewPrice > quote.m_LastClose;
  return header;
}
