/*
 * Holds the static tables behind the account lists: for each tab, its option name, list name and
 * column headers, and for the three tabs that have them, the names of their period controls. The
 * lookups compare names without regard to case, send an out-of-range tab to the positions tab, and
 * answer -1 or null when nothing matches. HoldCellColour colours a positions cell from its column
 * and its numeric text.
 */
#include "trade/PersonalListRules.h"

#include <strings.h>

#include <cstdlib>

#include "common/Format.h"

// Indexed by radios 0 to 3; the custom radio (4) has no entry, and Query reads its pickers
// instead.
const int kPeriodDays[4] = {0, 7, 30, 365};

namespace {

// The entries follow the PersonalTab order. The header counts set the table widths, and the column
// constants index these lists: kHoldQuantityColumn 3 is the fourth header and kCancelOrderIdColumn
// 11 the last cancellable-order header.
const PersonalTabInfo kTabs[PTAB_COUNT] = {
    {"Hold_tab", "personalList_hold_Listex",
     {"代码", "代码全称", "名称", "持有数量", "可平数量", "市值", "成本价", "最新价", "盈亏金额", "盈亏比例", "时间",
      "交易币种", "结算汇率"}},
    {"Entrust_tab", "personalList_entrust_Listex",
     {"代码", "名称", "订单类型", "交易状态", "交易方向", "委托数量", "委托价格", "成交数量", "成交均价", "时间",
      "委托编号", "备注"}},
    {"Cancel_tab", "personalList_Cancel_Listex",
     {"代码", "代码全称", "名称", "订单类型", "交易状态", "交易方向", "委托数量", "委托价格", "未成交数量",
      "成交均价", "时间", "委托编号"}},
    {"Deal_tab", "personalList_deal_Listex",
     {"代码", "名称", "订单类型", "交易方向", "开平标识", "成交数量", "成交价格", "成交金额", "委托编号", "时间"}},
    {"Fundbill_tab", "personalList_fund_Listex",
     {"用户ID", "业务类型", "代码", "名称", "成交价格", "成交数量", "操作时间", "手续费", "清算费用", "TAFFEE",
      "SECFEE", "NSCCFEE", "ECNFEE", "成交金额", "委托单号", "剩余股份", "资金余额", "变动金额", "交易币种",
      "结算汇率", "备注"}},
};

const PeriodControls kEntrustPeriod = {
    {"entrust_today", "entrust_week", "entrust_month", "entrust_year", "entrust_custom"},
    "entrust_start_time", "entrust_end_time", "entrust_research"};
const PeriodControls kDealPeriod = {
    {"deal_today", "deal_week", "deal_month", "deal_year", "deal_custom"},
    "deal_start_time", "deal_end_time", "deal_research"};
const PeriodControls kFundPeriod = {
    {"personalList_history_today", "personalList_history_week", "personalList_history_month",
     "personalList_history_year", "personalList_history_custom"},
    "personalList_history_start_time", "personalList_history_end_time", "personalList_history_research"};

}  // namespace

// An out-of-range tab reads entry 0 instead of running past the array; for example, -1 gives the
// positions tab.
const PersonalTabInfo& GetPersonalTab(int tab) { return kTabs[tab >= 0 && tab < PTAB_COUNT ? tab : 0]; }

int FindPersonalTabByOption(const char* name) {
  // A null name skips the loop and gives -1.
  for (int i = 0; name && i < PTAB_COUNT; ++i) {
    // Skin names match whatever their case.
    if (strcasecmp(kTabs[i].option, name) == 0) return i;
  }
  return -1;
}

int FindPersonalTabByList(const char* name) {
  for (int i = 0; name && i < PTAB_COUNT; ++i) {
    if (strcasecmp(kTabs[i].list, name) == 0) return i;
  }
  return -1;
}

// Only the orders, deals and fund-bill tabs have period controls.
const PeriodControls* GetPeriodControls(int tab) {
  switch (tab) {
    case PTAB_ENTRUST: return &kEntrustPeriod;
    case PTAB_DEAL: return &kDealPeriod;
    case PTAB_FUND: return &kFundPeriod;
    default: return nullptr;
  }
}

DWORD HoldCellColour(int column, const char* cellText, DWORD defaultColour) {
  // The code and name columns take a fixed colour, whatever their text.
  if (column == kHoldCodeColumn || column == kHoldNameColumn) return 0xFFD3D08B;
  if (column == kHoldProfitColumn || column == kHoldProfitRatioColumn) {
    DWORD colour = defaultColour;
    // The colour starts as the default and GetRiseFallColor sets it from the cell's number
    // compared with zero. A null cell counts as 0.0, and atof also reads text that is not a number
    // as 0.0.
    GetRiseFallColor(colour, cellText ? std::atof(cellText) : 0.0, 0.0);
    return colour;
  }
  // Every other column keeps the default colour.
  return defaultColour;
}
