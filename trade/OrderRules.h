#pragma once
// The order panel's rules without its window: the order types and the rows each shows, the order's
// total amount text, the checks an order passes before it goes, and how the price fields follow the
// pushed last price.
#include <functional>
#include <string>
#include <vector>

#include "common/StockCode.h"
#include "platform/mfc/AfxString.h"

enum OrderType {
  ORDER_MARKET = 0,        // 市价单
  ORDER_LIMIT = 1,         // 限价单
  ORDER_STOP_MARKET = 2,   // trigger price, then a market order
  ORDER_STOP_LIMIT = 3,    // trigger price, then a limit order
  ORDER_DECLINE = 4,       // decline beyond a given value
  ORDER_DECLINE_SPREAD = 5,
  ORDER_TYPE_COUNT = 6,
};

// The texts of the "type" combo (only the first two are offered) and of the validity combo.
extern const char* const kOrderTypeTexts[2];
extern const char* const kOrderValidityTexts[5];

// The panel's spin controls.
enum { SPIN_ID_STOCK_PRICE = 5000, SPIN_ID_STOCK_NUM = 6000, SPIN_ID_ENTRUST_PRICE = 7000 };

// Every row an order-type change hides first, and the rows and the tip a type shows.
const std::vector<const char*>& OrderRowsHiddenFirst();
struct OrderTypeLayout {
  std::vector<const char*> shown;
  const char* stopTip;  // null: the tip keeps its text
};
// The layout of a type 0..5; null for any other.
const OrderTypeLayout* GetOrderTypeLayout(int type);

// "x.xx亿" above 1e8, "x.xx万" above 10000, else three decimals; "--" for a value a double cannot hold.
CString FormatOrderAmount(double amount);
// Quantity (read in 64 bits) times price, as FormatOrderAmount shows it.
CString OrderAmountText(const CString& quantityText, const CString& priceText);
// The quantity of a text as the panel reads it: atoi in 64 bits, saturating.
int64_t ReadOrderQuantity(const CString& text);

// What an order attempt reads from the panel.
struct OrderFormInput {
  int type = ORDER_MARKET;
  CString quantity;
  bool channelShown = false;
  CString channel;
  bool validityShown = false;
  int validity = 0;
  CString price;         // StockPrice
  CString entrustPrice;  // EntrustPrice
  CString decline;
  CString spread;
};
struct OrderCheckPorts {
  std::function<bool(const std::string& upperChannel)> isTradeChannel;
  std::function<bool(int validity)> expiryText;  // GetOrderExpiryText succeeded
};
// The message of the first check the order fails, in the order the panel checks them; empty when it
// may go.
CString CheckOrderForm(const OrderFormInput& form, const OrderCheckPorts& ports);

// The price text and step the price fields take from a last price: four decimals below 1.
struct PriceFollowFormat {
  CString text;
  int decimals = 2;
  double step = 0.01;
};
PriceFollowFormat PriceFollowFormatFor(double lastPrice);

// What price follow does to the fields for an order type.
struct PriceFollowPlan {
  bool follow = false;          // false: the fields are left as they are
  PriceFollowFormat format;     // decimals and step for StockPrice and EntrustPrice
  bool setPrice = false;        // StockPrice's text
  CString priceText;
  bool setEntrust = false;      // EntrustPrice's text
  CString entrustText;
  int priceLock = 0;            // 1: both buttons off and read-only (market); 2: buttons on, editable
};
// lastPrice is the pushed last price of `current` (the panel follows only a price of its own stock
// that is there: finite and above 0). The lock is the type's with or without a price; the format and
// the texts come only with a price. keptLimit is the panel's kept limit price, updated here. The two
// codes of the last limit follow and of the last stop follow are process-wide, as the panel has it.
PriceFollowPlan PlanPriceFollow(int type, const StockCode& current, double lastPrice, CString& keptLimit);
// Back to "US" for both remembered codes (tests).
void ResetPriceFollowCodes();
