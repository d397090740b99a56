/*
 * Keeps the order panel's rules as plain functions: the rows each order type shows, the amount
 * text, the checks before sending and the price-follow plan. The only shared state is the two
 * process-wide follow codes, which PlanPriceFollow reads and writes and ResetPriceFollowCodes
 * clears.
 */
#include "trade/OrderRules.h"

#include <cmath>
#include <cstdlib>

// The positions match OrderType: 0 is market and 1 is limit.
const char* const kOrderTypeTexts[2] = {"市价单", "限价单"};
const char* const kOrderValidityTexts[5] = {"当日有效", "明日前有效", "一周内有效", "两周内有效", "30天内有效"};

namespace {

constexpr const char* kStopMarketTip = "*到达触发价格，以市价方式下单";
constexpr const char* kStopLimitTip = "*到达触发价格，以限价方式下单";
constexpr const char* kDeclineTip = "*若跌幅超过指定价，自动提交以下订单";

// The codes of the last limit follow and of the last stop follow; one each for the whole program.
StockCode g_limitFollowCode;
StockCode g_stopFollowCode;

// Parses only the leading number, so "0.005" and "abc" (read as 0) both fail.
bool AtLeastOneCent(const CString& text) { return !text.IsEmpty() && std::atof(text.GetString()) >= 0.01; }

}  // namespace

const std::vector<const char*>& OrderRowsHiddenFirst() {
  // The names are the skin's row controls; all of them are hidden before a type's own rows are
  // shown.
  static const std::vector<const char*> rows = {
      "StopTipRegion",      "stockfilterGap",    "stocknameRegion",  "stocknameGap",     "StockPriceRegion",
      "StockPriceGap",      "StockNumRegion",    "StockNumGap",      "EntrustPriceRegion", "EntrustPriceGap",
      "OrderdateRegion",    "OrderdateGap",      "Amount_moneyRegion", "Amount_moneyGap", "DeclineEditRegion",
      "SpreadEditRegion",   "SpreadEditGap"};
  return rows;
}

const OrderTypeLayout* GetOrderTypeLayout(int type) {
  // Indexed by OrderType; market and limit show the same rows, and a null tip leaves the tip's
  // text as it is.
  static const OrderTypeLayout layouts[ORDER_TYPE_COUNT] = {
      {{"stocknameRegion", "stocknameGap", "StockPriceRegion", "StockPriceGap", "StockNumRegion", "StockNumGap",
        "Amount_moneyRegion", "Amount_moneyGap"},
       nullptr},
      {{"stocknameRegion", "stocknameGap", "StockPriceRegion", "StockPriceGap", "StockNumRegion", "StockNumGap",
        "Amount_moneyRegion", "Amount_moneyGap"},
       nullptr},
      {{"stockfilterGap", "StopTipRegion", "OrderdateRegion", "OrderdateGap", "StockNumRegion", "StockNumGap",
        "StockPriceRegion", "StockPriceGap"},
       kStopMarketTip},
      {{"stockfilterGap", "StopTipRegion", "OrderdateRegion", "OrderdateGap", "StockNumRegion", "StockNumGap",
        "StockPriceRegion", "StockPriceGap", "EntrustPriceRegion", "EntrustPriceGap"},
       kStopLimitTip},
      {{"stockfilterGap", "StopTipRegion", "OrderdateRegion", "OrderdateGap", "StockNumRegion", "StockNumGap",
        "DeclineEditRegion", "StockPriceGap"},
       kDeclineTip},
      {{"stockfilterGap", "StopTipRegion", "OrderdateRegion", "OrderdateGap", "StockNumRegion", "StockNumGap",
        "DeclineEditRegion", "SpreadEditRegion", "SpreadEditGap"},
       kDeclineTip},
  };
  // Any type outside 0..5 gives null.
  return type >= 0 && type < ORDER_TYPE_COUNT ? &layouts[type] : nullptr;
}

CString FormatOrderAmount(double amount) {
  CString text;
  // NaN and infinity show as "--".
  if (!std::isfinite(amount)) {
    text = "--";
  } else if (amount > 100000000.0) {
    text.Format("%.2f亿", amount / 100000000.0);
  } else if (amount > 10000.0) {
    text.Format("%.2f万", amount / 10000.0);
  } else {
    // 9999.5 gives "9999.500".
    text.Format("%.3f", amount);
  }
  return text;
}

// Base 10, leading digits only: "12abc" gives 12 and "" gives 0.
int64_t ReadOrderQuantity(const CString& text) { return static_cast<int64_t>(std::strtoll(text.GetString(), nullptr, 10)); }

CString OrderAmountText(const CString& quantityText, const CString& priceText) {
  // A quantity of "300" at a price of "12.5" gives 3750, shown as "3750.000".
  const double amount = static_cast<double>(ReadOrderQuantity(quantityText)) * std::atof(priceText.GetString());
  return FormatOrderAmount(amount);
}

CString CheckOrderForm(const OrderFormInput& form, const OrderCheckPorts& ports) {
  // Checks stop at the first failure, so the panel only ever gets one message.
  if (form.quantity.IsEmpty() || ReadOrderQuantity(form.quantity) < 1) return "请输入股票数量!";
  if (form.channelShown) {
    CString channel = form.channel;
    // The channel is upper-cased before it is checked; a missing port counts as a failure.
    channel.MakeUpper();
    if (!ports.isTradeChannel || !ports.isTradeChannel(channel.GetString())) return "请输入正确的交易通道!";
  }
  // A missing expiry port fails this check just as a failed lookup does.
  if (form.validityShown && (!ports.expiryText || !ports.expiryText(form.validity))) return "当前已过止损单设置时间!";
  switch (form.type) {
    // Limit and stop-market orders both need a price of at least 0.01; a market order needs no
    // price.
    case ORDER_LIMIT:
    case ORDER_STOP_MARKET:
      if (!AtLeastOneCent(form.price)) return "请输入正确的触发价格!";
      break;
    case ORDER_STOP_LIMIT:
      if (!AtLeastOneCent(form.price)) return "请输入正确的触发价格!";
      if (!AtLeastOneCent(form.entrustPrice)) return "请输入正确的委托价格!";
      break;
    case ORDER_DECLINE:
      if (!AtLeastOneCent(form.decline)) return "请输入正确的跌幅!";
      break;
    case ORDER_DECLINE_SPREAD:
      if (!AtLeastOneCent(form.decline)) return "请输入正确的跌幅!";
      if (!AtLeastOneCent(form.spread)) return "请输入正确的价差!";
      break;
    default:
      break;
  }
  return CString();
}

PriceFollowFormat PriceFollowFormatFor(double lastPrice) {
  PriceFollowFormat format;
  // Below 1 the price takes four decimals, so 0.8567 gives "0.8567" with step 0.0001, while 12.3
  // gives "12.30" with step 0.01.
  if (lastPrice < 1.0) {
    format.text.Format("%.4f", lastPrice);
    format.decimals = 4;
    format.step = 0.0001;
  } else {
    format.text.Format("%.2f", lastPrice);
    format.decimals = 2;
    format.step = 0.01;
  }
  return format;
}

PriceFollowPlan PlanPriceFollow(int type, const StockCode& current, double lastPrice, CString& keptLimit) {
  PriceFollowPlan plan;
  // The type's lock holds whether a price is there or not: a limit price can be typed, and a market
  // order's price cannot, before the stock's first priced quote.
  if (type == ORDER_MARKET) plan.priceLock = 1;
  if (type == ORDER_LIMIT) plan.priceLock = 2;
  // No price of the stock yet (nothing pushed, or a push of the stock before): following would show
  // and keep 0 as the stock's price.
  if (!std::isfinite(lastPrice) || lastPrice <= 0.0) return plan;
  plan.follow = true;
  plan.format = PriceFollowFormatFor(lastPrice);
  const CString& text = plan.format.text;
  switch (type) {
    case ORDER_MARKET:
      plan.setPrice = true;
      plan.priceText = text;
      break;
    case ORDER_LIMIT:
      // The first follow for a new stock sets both the shown price and keptLimit; later follows of
      // the same stock show keptLimit, or the last price when keptLimit is empty.
      if (current != g_limitFollowCode) {
        plan.priceText = text;
        keptLimit = text;
        g_limitFollowCode = current;
      } else {
        plan.priceText = keptLimit.IsEmpty() ? text : keptLimit;
      }
      plan.setPrice = true;
      break;
    case ORDER_STOP_MARKET:
    case ORDER_STOP_LIMIT:
      // Stop types fill both prices only on the first follow for a new stock, and later pushes
      // leave them alone; the decline types set follow but change no text.
      if (current != g_stopFollowCode) {
        plan.setPrice = plan.setEntrust = true;
        plan.priceText = plan.entrustText = text;
        g_stopFollowCode = current;
      }
      break;
    default:
      break;
  }
  return plan;
}

void ResetPriceFollowCodes() {
  // Both codes go back to a default StockCode, so the next follow of any stock counts as the
  // first.
  g_limitFollowCode = StockCode();
  g_stopFollowCode = StockCode();
}
