#pragma once
// The account summary's figures: the record WM_ACCOUNT_INFO carries, the labels it fills and the
// colour of the floating profit.
#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

// Ten figures in this order; the sender owns it and keeps it until the message is handled.
struct AccountSummary {
  double available;
  double withdrawable;
  double marginRequirement;
  double floatingProfit;
  double closedProfit;
  double totalAssets;
  double marginDebt;
  double marginCall;
  double overnightRiskRatio;
  double frozenFunds;
};

struct AccountLabel {
  const char* name;
  const char* caption;
  double AccountSummary::*value;  // null for the account name
};
// AccountName first, then the ten figures.
constexpr int kAccountLabelCount = 11;
extern const AccountLabel kAccountLabels[kAccountLabelCount];

// The floating profit's text colour (ARGB): the rise colour above 0, the fall colour below (red and
// green exchanged by [Color] Color, which `redRises` stands for), 0xFFEBEBEB at 0.
DWORD FloatingProfitColour(double value, bool redRises);
CString FormatAccountFigure(double value);
