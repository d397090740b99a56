#pragma once
// The stock page's rules without its window: the eleven child pages and their skin tags, which child
// a refresh of each kind reaches and how, the header texts and colours of a quote snapshot, and the
// industry line.
#include <vector>

#include "net/RequestRecords.h"
#include "net/StockPanKou.h"
#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

// The hosted child pages, in the order the page keeps them.
enum StockPageChild {
  CHILD_ORDER_BOOK,  // CTradeFilesDlg
  CHILD_CHART,       // ChartDlg
  CHILD_DETAIL,      // CStockDetailDlg
  CHILD_TICKS,       // CHandicapDlg
  CHILD_MONEY_FLOW,  // CMoneyFlowDlg
  CHILD_SHORT,       // CEmptyAnalyzeDlg
  CHILD_COMPANY,     // CCompanyInfoDlg
  CHILD_NEWS,        // CNewDlg
  CHILD_NOTICE,      // CNoticeDlg
  CHILD_FINANCE,     // CFinanceDlg
  CHILD_HOLDER,      // CShareholderDlg
  CHILD_COUNT
};

// The skin tag of a child; null outside the range.
const char* StockPageChildTag(int child);
// The child of a skin tag (compared without regard to case); -1 for any other tag.
int FindStockPageChild(const char* tag);
// The four children whose hosts are shown as soon as they are made.
bool IsStockPageChildShownAtOnce(int child);

// The pages of the main tab layout "TradeTabSwitch" (0 chart, 1 company, 2 notices, 3 news,
// 4 finance, 5 shareholders) and of the sub tab layout "TradeSubTabSwitch" (0 ticks, 1 money flow,
// 2 short selling); -1 outside.
int StockPageMainTabChild(int index);
int StockPageSubTabChild(int index);

// Refresh kinds of WM_PAGE_REFRESH: 0 everything, 1 the main-tab page, 2 the sub-tab page.
enum StockPageRefreshKind { REFRESH_ALL = 0, REFRESH_MAIN_TAB = 1, REFRESH_SUB_TAB = 2 };

// One WM_PAGE_REFRESH that a refresh hands on to a child.
struct RefreshDelivery {
  int child;
  bool posted;       // PostMessage; otherwise SendMessage
  bool codeInWParam; // wParam is the page's code (company pages), otherwise the refresh kind
};

struct RefreshPlan {
  // Kind 0 only: re-read the self-selected box, ask the quote detail, hand the code to the order panel.
  bool fullRefresh = false;
  std::vector<RefreshDelivery> deliveries;  // in the order they go out
};

// What a refresh of `kind` does with the current main tab and sub tab shown.
RefreshPlan PlanStockPageRefresh(int kind, int mainTab, int subTab);

// "所属行业：" and the names of the entries of class mode 2, each followed by "," with the last
// character taken off; "--" in place of the names when the stock has no entries at all.
CString BuildIndustryLine(const std::vector<IndustryEntry>& industries);

// Colours (ARGB) and the arrow's image by the colour convention ([Color] Color).
constexpr DWORD kStockUnchangedColour = 0xFFFFFFFF;
// The arrow image for a rise or a fall.
const char* StockArrowImage(bool rise);
// The colour of a change: rise, fall, or white when it is 0.
DWORD StockChangeColour(double change);

// The header of one quote snapshot.
struct StockHeaderTexts {
  CString name;   // "name(SH.600519)"
  CString price;  // two decimals from 1 up, four below
  CString rise;   // new price - last close, same decimals
  CString rate;   // "%.2f%%" of the change over the last close, "0.00%" without a last close
  DWORD colour = kStockUnchangedColour;
  bool arrowVisible = false;
  bool arrowRise = false;
};

StockHeaderTexts BuildStockHeader(const CStockPanKou& quote, const char* stockName);
// The name label alone: "%s(%s.%s)" of the name, the two-letter market and the rest of the code.
CString FormatStockTitle(const char* stockName, const StockCode& code);
