/*
 * Holds the account summary's label table, which gives each label's skin name, caption and
 * AccountSummary member, and the two rules for how a figure looks: its text and the floating
 * profit's colour.
 */
#include "trade/AccountRules.h"

// The table order is the label index order the dialog relies on: index 0 is the name and index 4
// is the floating profit.
const AccountLabel kAccountLabels[kAccountLabelCount] = {
    {"AccountName", "账号", nullptr},
    {"AccountTotalAssets", "总资产", &AccountSummary::totalAssets},
    {"AccountPay", "可提金额", &AccountSummary::withdrawable},
    {"AccountAvailable", "可用金额", &AccountSummary::available},
    {"AccountFloat", "浮动盈亏", &AccountSummary::floatingProfit},
    {"AccountFrezon", "冻结资金", &AccountSummary::frozenFunds},
    {"AccountDebt", "融资负债", &AccountSummary::marginDebt},
    {"AccountMax", "平仓盈亏", &AccountSummary::closedProfit},
    {"AccountMarginReq", "保证金要求", &AccountSummary::marginRequirement},
    {"AccountMarginPay", "追缴保证金", &AccountSummary::marginCall},
    {"AccountRadio", "过夜风控比", &AccountSummary::overnightRiskRatio},
};

DWORD FloatingProfitColour(double value, bool redRises) {
  constexpr DWORD kRed = 0xFFFF3232;
  constexpr DWORD kGreen = 0xFF3FC155;
  // With value 3.2, redRises true gives kRed and false gives kGreen; a negative value gets the
  // other colour.
  if (value > 0) return redRises ? kRed : kGreen;
  if (value < 0) return redRises ? kGreen : kRed;
  // Exactly 0, and also NaN (which fails both comparisons), take this colour.
  return 0xFFEBEBEB;
}

CString FormatAccountFigure(double value) {
  CString text;
  // Always two decimals, so 12 becomes "12.00".
  text.Format("%.2f", value);
  return text;
}
