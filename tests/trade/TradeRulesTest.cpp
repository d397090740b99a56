// The trading panels' rules without windows: the number field's stepping, typing and auto-repeat, the
// order form's checks, amount texts, price follow and type layouts, the account colours and the
// account lists' tables.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "trade/AccountRules.h"
#include "trade/OrderRules.h"
#include "trade/PersonalListRules.h"
#include "trade/SpinModel.h"

namespace {

// Integer range from 0 to INT_MAX stepping by 100, the quantity field's range in these cases; the
// comma expressions set the fields left to right.
SpinRange Quantity() {
  SpinRange r;
  r.mode = SPIN_INTEGER, r.nMin = 0, r.nMax = 2147483647, r.nStep = 100;
  return r;
}

// Decimal range from 0 with DBL_MAX as the only upper bound; the decimal count and step go
// together, e.g. Price(2, 0.01) or Price(4, 0.0001).
SpinRange Price(int decimals, double step) {
  SpinRange r;
  r.mode = SPIN_DECIMAL, r.dMin = 0.0, r.dMax = DBL_MAX, r.dStep = step, r.decimals = decimals;
  return r;
}

// --- stepping ---------------------------------------------------------------------------------------

struct StepCase {
  // One stepping case: the trace label, the range, up for SpinStepUp or down for SpinStepDown, the
  // text before, then the expected stepped flag, result text and atBound flag.
  const char* what;
  SpinRange range;
  bool up;
  const char* text;
  bool stepped;
  const char* result;
  bool atBound;
};

// Below the minimum the step is plain arithmetic going up (-50 + 100 = 50) but clamps to the
// minimum going down (-50 - 100 gives 0, at the bound). Above the maximum the result clamps: 950 +
// 100 with nMax 1000 gives 1000 and atBound. Text too large for 64 bits reads as the maximum, so
// one step down gives 2147483647 - 100 = 2147483547, no longer at the bound.
TEST(SpinStep, StepsWithinTheBoundsInSixtyFourBits) {
  SpinRange small = Quantity();
  small.nMax = 1000;
  SpinRange odd;
  // A mode value the stepping does not handle: the last case expects no step and an empty result
  // text.
  odd.mode = 1;
  const StepCase cases[] = {
      {"empty + 100 starts at the minimum", Quantity(), true, "", true, "100", false},
      {"below the minimum steps up from there", Quantity(), true, "-50", true, "50", false},
      {"below the minimum steps down to it", Quantity(), false, "-50", true, "0", true},
      {"decrement to the minimum", Quantity(), false, "50", true, "0", true},
      {"decrement of an empty text does nothing", Quantity(), false, "", false, "", false},
      {"plain increment", Quantity(), true, "300", true, "400", false},
      {"at the maximum", small, true, "1000", true, "1000", true},
      {"a step reaching the maximum", small, true, "950", true, "1000", true},
      {"a step landing exactly on the maximum", small, true, "900", true, "1000", true},
      {"INT_MAX plus a step stays INT_MAX", Quantity(), true, "2147483647", true, "2147483647", true},
      {"INT_MAX minus one plus a step", Quantity(), true, "2147483646", true, "2147483647", true},
      {"text beyond 64 bits counts as the maximum", Quantity(), false, "99999999999999999999999", true,
       "2147483547", false},
      {"decimals keep their count", Price(2, 0.01), true, "12.34", true, "12.35", false},
      {"four decimals", Price(4, 0.0001), true, "0.8", true, "0.8001", false},
      {"decimal empty starts at the minimum", Price(2, 0.01), true, "", true, "0.01", false},
      {"decimal down to the minimum", Price(2, 0.01), false, "0.005", true, "0.00", true},
      {"other modes do not step", odd, true, "5", false, "", false},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case checks all three outputs, so a step that is refused must also leave the result
    // text empty.
    const SpinStepResult r = c.up ? SpinStepUp(c.range, c.text) : SpinStepDown(c.range, c.text);
    EXPECT_EQ(r.stepped, c.stepped);
    EXPECT_STREQ(r.text, c.result);
    EXPECT_EQ(r.atBound, c.atBound);
  }
}

// Integer text rejects letters and a decimal point, decimal text rejects more digits than the
// range's decimals, and empty text is accepted. Text above the maximum is accepted but clamped,
// e.g. 99999999999 shown as 2147483647.
TEST(SpinStep, TypedTextIsValidatedAndClampedAboveTheRange) {
  struct Case {
    SpinRange range;
    const char* text;
    bool accepted;
    bool clamped;
    const char* shown;
  } cases[] = {
      {Quantity(), "300", true, false, ""},
      {Quantity(), "30a", false, false, ""},
      {Quantity(), "3.5", false, false, ""},
      {Quantity(), "99999999999", true, true, "2147483647"},
      {Price(2, 0.01), "12.34", true, false, ""},
      {Price(2, 0.01), "12.345", false, false, ""},
      {Price(4, 0.0001), "0.1234", true, false, ""},
      {Price(2, 0.01), "", true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SpinTypedResult r = CheckTypedSpinText(c.range, c.text);
    EXPECT_EQ(r.accepted, c.accepted);
    EXPECT_EQ(r.clamped, c.clamped);
    // The shown text is checked only for clamped cases; otherwise the field keeps what was typed.
    if (c.clamped) {
      EXPECT_STREQ(r.text, c.shown);
    }
  }
}

// --- the field's state machine with a fake window and timer --------------------------------------------

class FakeSpinHost : public SpinHost {
 public:
  CString GetSpinText() override { return text; }
  // Setting the same text again is ignored, so reported lists only real changes; a release that
  // adds no step therefore adds no entry.
  void SetSpinText(const CString& value) override {
    if (value == text) return;
    text = value;
    reported.push_back(std::string(value.GetString()));
  }
  // The map holds only running timers, id to period; an empty map means no repeat is running.
  void StartRepeatTimer(UINT_PTR id, UINT periodMs) override { timers[id] = periodMs; }
  void KillRepeatTimer(UINT_PTR id) override { timers.erase(id); }
  void Repaint() override { ++repaints; }
  // The timer firing as the window's would.
  void Fire(CSpinModel& model, UINT_PTR id) {
    // Fails when the timer was killed, so a test cannot step the model through a timer the model
    // already stopped.
    ASSERT_TRUE(timers.count(id)) << "timer " << id << " is not running";
    model.OnTimer(id);
  }

  CString text;
  std::vector<std::string> reported;
  std::map<UINT_PTR, UINT> timers;
  int repaints = 0;
};

struct SpinMachine : ::testing::Test {
  // Each case starts from the quantity range, stepping by 100.
  SpinMachine() { model.m_range = Quantity(); }
  FakeSpinHost host;
  // Declared after host, so host is constructed first and the model binds to a host that already
  // exists.
  CSpinModel model{host};
};

// The press only starts the repeat timer; the step comes on release (100 to 200), which also kills
// the timer and leaves the button hovered, since the pointer is still on it.
TEST_F(SpinMachine, AShortClickStepsOnceOnRelease) {
  host.text = "100";
  model.OnButtonDown(SPIN_PART_INCREMENT);
  EXPECT_EQ(model.m_nIncState, SPIN_PRESSED);
  EXPECT_EQ(host.timers[kSpinIncrementTimer], kSpinRepeatMs);
  EXPECT_STREQ(host.text, "100");
  model.OnButtonUp(SPIN_PART_INCREMENT);
  EXPECT_STREQ(host.text, "200");
  EXPECT_TRUE(host.timers.empty());
  EXPECT_EQ(model.m_nIncState, SPIN_HOVER);
}

// Each firing steps once, 100 to 400 after three; a release after any repeat adds no step, so
// reported holds exactly three changes.
TEST_F(SpinMachine, AHeldButtonRepeatsByTimerAndDoesNotStepAgainOnRelease) {
  host.text = "100";
  model.OnButtonDown(SPIN_PART_INCREMENT);
  host.Fire(model, kSpinIncrementTimer);
  host.Fire(model, kSpinIncrementTimer);
  host.Fire(model, kSpinIncrementTimer);
  EXPECT_STREQ(host.text, "400");
  model.OnButtonUp(SPIN_PART_INCREMENT);
  EXPECT_STREQ(host.text, "400");
  EXPECT_TRUE(host.timers.empty());
  EXPECT_EQ((std::vector<std::string>{"200", "300", "400"}), host.reported);
}

// One firing takes 500 to 400; moving onto the text kills the decrement timer, and the release
// over the text adds nothing.
TEST_F(SpinMachine, LeavingTheHeldButtonStopsItsRepeat) {
  host.text = "500";
  model.OnMouseMove(SPIN_PART_DECREMENT);
  model.OnButtonDown(SPIN_PART_DECREMENT);
  host.Fire(model, kSpinDecrementTimer);
  model.OnMouseMove(SPIN_PART_TEXT);
  EXPECT_EQ(host.timers.count(kSpinDecrementTimer), 0u);
  // Released elsewhere: no further step.
  model.OnButtonUp(SPIN_PART_TEXT);
  EXPECT_STREQ(host.text, "400");
}

// Released over no part: no step, and the button returns to normal rather than hover.
TEST_F(SpinMachine, ReleasingOffTheButtonDoesNotStep) {
  host.text = "100";
  model.OnButtonDown(SPIN_PART_INCREMENT);
  model.OnButtonUp(SPIN_PART_NONE);
  EXPECT_STREQ(host.text, "100");
  EXPECT_EQ(model.m_nIncState, SPIN_NORMAL);
}

// 250 + 100 clamps to 300 and sets m_bAtMax, which disables the increment frame. While that flag
// is set an increment does nothing even on new text (100 stays 100); a decrement (100 to 0) clears
// it and sets m_bAtMin instead.
TEST_F(SpinMachine, AFieldAtItsMaximumIgnoresIncrementUntilDecremented) {
  model.m_range.nMax = 300;
  host.text = "250";
  model.OnButtonDown(SPIN_PART_INCREMENT);
  model.OnButtonUp(SPIN_PART_INCREMENT);
  EXPECT_STREQ(host.text, "300");
  EXPECT_TRUE(model.m_bAtMax);
  EXPECT_EQ(model.IncrementFrame(true), SPIN_DISABLED);
  host.text = "100";  // even a new text does not move a field held at its maximum
  model.OnButtonDown(SPIN_PART_INCREMENT);
  model.OnButtonUp(SPIN_PART_INCREMENT);
  EXPECT_STREQ(host.text, "100");
  model.OnButtonDown(SPIN_PART_DECREMENT);
  model.OnButtonUp(SPIN_PART_DECREMENT);
  EXPECT_STREQ(host.text, "0");
  EXPECT_FALSE(model.m_bAtMax);
  EXPECT_TRUE(model.m_bAtMin);
  EXPECT_EQ(model.DecrementFrame(true), SPIN_DISABLED);
}

// Without auto-repeat no timer starts, but the release still steps. A press and release both on
// the text returns true, asking for the editor; a release on another part returns false.
TEST_F(SpinMachine, RepeatOffStartsNoTimerAndAClickOnTheTextAsksForTheEditor) {
  model.m_bAutoRepeat = false;
  host.text = "100";
  model.OnButtonDown(SPIN_PART_INCREMENT);
  EXPECT_TRUE(host.timers.empty());
  model.OnButtonUp(SPIN_PART_INCREMENT);
  EXPECT_STREQ(host.text, "200");
  model.OnButtonDown(SPIN_PART_TEXT);
  EXPECT_TRUE(model.OnButtonUp(SPIN_PART_TEXT));
  model.OnButtonDown(SPIN_PART_TEXT);
  EXPECT_FALSE(model.OnButtonUp(SPIN_PART_DECREMENT));
}

// Hovering one part resets the other button to normal. The text's frame shows hover only while the
// field is editable.
TEST_F(SpinMachine, HoverAndLeaveSetTheDrawStates) {
  model.m_bReadOnly = false;
  model.OnMouseHover(SPIN_PART_INCREMENT);
  EXPECT_EQ(model.m_nIncState, SPIN_HOVER);
  EXPECT_EQ(model.m_nDecState, SPIN_NORMAL);
  model.OnMouseHover(SPIN_PART_TEXT);
  EXPECT_EQ(model.m_nIncState, SPIN_NORMAL);
  EXPECT_EQ(model.TextFrame(), SPIN_HOVER);
  model.m_bReadOnly = true;
  EXPECT_EQ(model.TextFrame(), SPIN_NORMAL);
  model.OnMouseLeave();
  EXPECT_EQ(model.m_nTextState, SPIN_NORMAL);
  EXPECT_EQ(model.IncrementFrame(false), SPIN_DISABLED);
}

// --- the order form ------------------------------------------------------------------------------

TEST(OrderAmount, TextsByMagnitude) {
  // The amount is quantity times price: 300 x 12.5 = 3750 gives three decimals; 300 x 50000 =
  // 15,000,000 is written in units of 10^4; 10000 x 20000 = 2 x 10^8 in units of 10^8. Both
  // thresholds are strict: 100 x 100 = 10000 stays plain and 10^8 itself is still 10000.00 in the
  // 10^4 unit.
  EXPECT_STREQ(OrderAmountText("300", "12.5"), "3750.000");
  EXPECT_STREQ(OrderAmountText("300", "50000"), "1500.00万");
  EXPECT_STREQ(OrderAmountText("10000", "20000"), "2.00亿");
  EXPECT_STREQ(OrderAmountText("100", "100"), "10000.000");  // 10000 itself stays plain
  EXPECT_STREQ(FormatOrderAmount(100000000.0), "10000.00万");
  // DBL_MAX * 2 overflows to infinity, which prints as "--".
  EXPECT_STREQ(FormatOrderAmount(DBL_MAX * 2), "--");
  // The quantity is read in 64 bits: INT_MAX shares at 1.00 does not wrap negative.
  EXPECT_STREQ(OrderAmountText("2147483647", "1"), "21.47亿");
}

// One check case: the trace label, the form and the message expected, empty when every check
// passes.
struct CheckCase {
  const char* what;
  OrderFormInput form;
  const char* message;
};

// Price defaults to empty, the form a market order leaves.
OrderFormInput Form(int type, const char* quantity, const char* price = "") {
  OrderFormInput form;
  form.type = type;
  form.quantity = quantity;
  form.price = price;
  return form;
}

// Only the first failing check's message comes back, in this order: quantity, channel, trigger
// price, order price. A limit price of 0.005 fails and 0.01 passes. A stop-limit order needs
// entrustPrice as well as the trigger price.
TEST(OrderChecks, TheFirstFailingCheckGivesItsMessage) {
  OrderFormInput usDefault = Form(ORDER_MARKET, "100");
  usDefault.channelShown = true;
  usDefault.channel = "ARCA1";
  OrderFormInput usEmpty = usDefault;
  usEmpty.channel = "";
  OrderFormInput zeroAndNoChannel = usDefault;
  zeroAndNoChannel.quantity = "0";
  OrderFormInput stopLimit = Form(ORDER_STOP_LIMIT, "100", "10");
  OrderFormInput stopLimitBothWrong = Form(ORDER_STOP_LIMIT, "100", "0.001");
  OrderFormInput stopLimitOk = stopLimit;
  stopLimitOk.entrustPrice = "9.99";
  OrderFormInput decline = Form(ORDER_DECLINE, "100");
  OrderFormInput spread = Form(ORDER_DECLINE_SPREAD, "100");
  spread.decline = "0.5";
  OrderFormInput expired = Form(ORDER_STOP_MARKET, "100", "10");
  expired.validityShown = true;
  expired.validity = 7;
  const CheckCase cases[] = {
      {"empty quantity", Form(ORDER_LIMIT, "", "10"), "请输入股票数量!"},
      {"zero quantity", Form(ORDER_LIMIT, "0", "10"), "请输入股票数量!"},
      {"negative quantity", Form(ORDER_LIMIT, "-100", "10"), "请输入股票数量!"},
      {"quantity is checked before the channel", zeroAndNoChannel, "请输入股票数量!"},
      {"the default channel with an empty channel table", usDefault, "请输入正确的交易通道!"},
      {"an empty channel passes", usEmpty, ""},
      {"a market order needs no price", Form(ORDER_MARKET, "100"), ""},
      {"limit at 0.005", Form(ORDER_LIMIT, "100", "0.005"), "请输入正确的触发价格!"},
      {"limit at 0.01", Form(ORDER_LIMIT, "100", "0.01"), ""},
      {"limit without a price", Form(ORDER_LIMIT, "100"), "请输入正确的触发价格!"},
      {"stop limit without an order price", stopLimit, "请输入正确的委托价格!"},
      {"stop limit: the trigger price is checked before the order price", stopLimitBothWrong, "请输入正确的触发价格!"},
      {"stop limit complete", stopLimitOk, ""},
      {"decline without a value", decline, "请输入正确的跌幅!"},
      {"decline and spread without a spread", spread, "请输入正确的价差!"},
      {"a validity whose term cannot be given", expired, "当前已过止损单设置时间!"},
  };
  OrderCheckPorts ports;
  // Only an empty channel counts as a trade channel here, standing for an empty channel table, so
  // the default "ARCA1" fails.
  ports.isTradeChannel = [](const std::string& channel) { return channel.empty(); };
  // Only validities 0 to 4 give a term, so validity 7 fails with the expiry message.
  ports.expiryText = [](int validity) { return validity >= 0 && validity <= 4; };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_STREQ(CheckOrderForm(c.form, ports), c.message);
  }
}

// The port receives the upper-cased channel: "arca1" is looked up as "ARCA1" and passes.
TEST(OrderChecks, TheChannelIsUpperCasedBeforeItIsLookedUp) {
  OrderFormInput form = Form(ORDER_MARKET, "100");
  form.channelShown = true;
  form.channel = "arca1";
  std::string asked;
  OrderCheckPorts ports;
  ports.isTradeChannel = [&](const std::string& channel) {
    asked = channel;
    return true;
  };
  EXPECT_STREQ(CheckOrderForm(form, ports), "");
  EXPECT_EQ(asked, "ARCA1");
}

// A market order has no stop tip, and type 6 lies past the table, so it gives nullptr.
TEST(OrderTypes, EachTypeShowsItsRowsAndTip) {
  const OrderTypeLayout* market = GetOrderTypeLayout(ORDER_MARKET);
  ASSERT_NE(market, nullptr);
  EXPECT_EQ(market->stopTip, nullptr);
  auto shows = [](int type, const char* row) {
    for (const char* shown : GetOrderTypeLayout(type)->shown) {
      if (std::strcmp(shown, row) == 0) return true;
    }
    return false;
  };
  EXPECT_TRUE(shows(ORDER_LIMIT, "Amount_moneyRegion"));
  EXPECT_FALSE(shows(ORDER_LIMIT, "OrderdateRegion"));
  EXPECT_FALSE(shows(ORDER_STOP_MARKET, "EntrustPriceRegion"));
  EXPECT_TRUE(shows(ORDER_STOP_LIMIT, "EntrustPriceRegion"));
  EXPECT_TRUE(shows(ORDER_DECLINE, "DeclineEditRegion"));
  EXPECT_FALSE(shows(ORDER_DECLINE, "SpreadEditRegion"));
  EXPECT_TRUE(shows(ORDER_DECLINE_SPREAD, "SpreadEditRegion"));
  EXPECT_STREQ(GetOrderTypeLayout(ORDER_STOP_MARKET)->stopTip, "*到达触发价格，以市价方式下单");
  EXPECT_STREQ(GetOrderTypeLayout(ORDER_STOP_LIMIT)->stopTip, "*到达触发价格，以限价方式下单");
  EXPECT_STREQ(GetOrderTypeLayout(ORDER_DECLINE_SPREAD)->stopTip, "*若跌幅超过指定价，自动提交以下订单");
  EXPECT_EQ(GetOrderTypeLayout(6), nullptr);
  // Everything a type shows is a row the change hides first.
  for (int type = 0; type < ORDER_TYPE_COUNT; ++type) {
    for (const char* row : GetOrderTypeLayout(type)->shown) {
      bool hidden = false;
      for (const char* first : OrderRowsHiddenFirst()) hidden = hidden || std::strcmp(first, row) == 0;
      EXPECT_TRUE(hidden) << row;
    }
  }
}

// --- price follow ---------------------------------------------------------------------------------

struct PriceFollow : ::testing::Test {
  // The follow remembers which codes it has filled, so the reset in both constructor and
  // destructor keeps each case from seeing another's codes.
  PriceFollow() { ResetPriceFollowCodes(); }
  ~PriceFollow() override { ResetPriceFollowCodes(); }
  // The kept limit-price text, written by PlanPriceFollow.
  CString kept;
};

// Below 1 the price gets four decimals and step 0.0001 (0.8 shows as 0.8000); from 1.0 up it gets
// two decimals and step 0.01, with 12.345 shown as 12.35. A market order's price lock is 1.
TEST_F(PriceFollow, DecimalsChangeAroundOne) {
  const struct {
    double price;
    const char* text;
    int decimals;
    double step;
  } cases[] = {{0.8, "0.8000", 4, 0.0001}, {1.0, "1.00", 2, 0.01}, {12.345, "12.35", 2, 0.01}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    const PriceFollowPlan plan = PlanPriceFollow(ORDER_MARKET, StockCode("USAAPL"), c.price, kept);
    ASSERT_TRUE(plan.follow);
    EXPECT_STREQ(plan.priceText, c.text);
    EXPECT_EQ(plan.format.decimals, c.decimals);
    EXPECT_DOUBLE_EQ(plan.format.step, c.step);
    EXPECT_EQ(plan.priceLock, 1);
  }
}

// A limit order's lock is 2. The first price is written into kept; later pushes for the same code,
// matched regardless of case, keep the user's 149.50, while a new code overwrites kept with its
// own price.
TEST_F(PriceFollow, LimitModeKeepsTheUsersPriceForTheSameCodeAndResetsOnANewOne) {
  const StockCode aapl("USAAPL");
  PriceFollowPlan plan = PlanPriceFollow(ORDER_LIMIT, aapl, 150.0, kept);
  EXPECT_STREQ(plan.priceText, "150.00");
  EXPECT_STREQ(kept, "150.00");
  EXPECT_EQ(plan.priceLock, 2);
  kept = "149.50";  // typed by the user
  plan = PlanPriceFollow(ORDER_LIMIT, StockCode("usaapl"), 151.0, kept);
  EXPECT_STREQ(plan.priceText, "149.50");
  plan = PlanPriceFollow(ORDER_LIMIT, StockCode("USMSFT"), 300.0, kept);
  EXPECT_STREQ(plan.priceText, "300.00");
  EXPECT_STREQ(kept, "300.00");
}

// The first stop-type price of a code fills both the trigger and the order price; a second price
// for that code fills neither, even under the other stop type. A decline type follows only the
// format: 0.5 gives four decimals and no text.
TEST_F(PriceFollow, StopTypesFillBothPricesOncePerCodeAndDeclineTypesOnlyTakeTheFormat) {
  const StockCode aapl("USAAPL");
  PriceFollowPlan plan = PlanPriceFollow(ORDER_STOP_LIMIT, aapl, 150.0, kept);
  EXPECT_TRUE(plan.setPrice && plan.setEntrust);
  EXPECT_STREQ(plan.entrustText, "150.00");
  plan = PlanPriceFollow(ORDER_STOP_MARKET, aapl, 151.0, kept);
  EXPECT_FALSE(plan.setPrice || plan.setEntrust);
  plan = PlanPriceFollow(ORDER_DECLINE, aapl, 0.5, kept);
  EXPECT_TRUE(plan.follow);
  EXPECT_FALSE(plan.setPrice || plan.setEntrust);
  EXPECT_EQ(plan.format.decimals, 4);
}

// Zero, negative and NaN prices give no follow and no text, but the lock still follows the type: 1
// for market, 2 for limit, 0 for stop-limit and decline. kept stays empty, so the first real price
// (2.5) still sets "2.50".
TEST_F(PriceFollow, NoPriceYetLeavesTheTextsButLocksByType) {
  const struct {
    int type;
    double price;
    int lock;
  } cases[] = {{ORDER_MARKET, 0.0, 1}, {ORDER_LIMIT, 0.0, 2},       {ORDER_LIMIT, -1.0, 2},
               {ORDER_MARKET, NAN, 1}, {ORDER_STOP_LIMIT, 0.0, 0}, {ORDER_DECLINE, 0.0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " at " << c.price);
    const PriceFollowPlan plan = PlanPriceFollow(c.type, StockCode("USAAPL"), c.price, kept);
    EXPECT_FALSE(plan.follow);
    EXPECT_FALSE(plan.setPrice || plan.setEntrust);
    EXPECT_EQ(plan.priceLock, c.lock);
  }
  EXPECT_TRUE(kept.IsEmpty());
  // The first real price of the stock still sets the kept limit price.
  const PriceFollowPlan plan = PlanPriceFollow(ORDER_LIMIT, StockCode("USAAPL"), 2.5, kept);
  EXPECT_STREQ(plan.priceText, "2.50");
}

// --- account summary and lists ----------------------------------------------------------------------

TEST(AccountColours, FloatingProfitBySignAndConvention) {
  // With the convention flag true a profit takes 0xFFFF3232 and a loss 0xFF3FC155; false swaps
  // them. Zero takes 0xFFEBEBEB either way. Account figures round to two decimals: 1234.567 gives
  // 1234.57.
  EXPECT_EQ(FloatingProfitColour(12.5, true), 0xFFFF3232u);
  EXPECT_EQ(FloatingProfitColour(-12.5, true), 0xFF3FC155u);
  EXPECT_EQ(FloatingProfitColour(12.5, false), 0xFF3FC155u);
  EXPECT_EQ(FloatingProfitColour(-12.5, false), 0xFFFF3232u);
  EXPECT_EQ(FloatingProfitColour(0.0, true), 0xFFEBEBEBu);
  EXPECT_EQ(FloatingProfitColour(0.0, false), 0xFFEBEBEBu);
  EXPECT_STREQ(FormatAccountFigure(1234.567), "1234.57");
}

TEST(PersonalLists, TabsListsAndPeriodsFitTogether) {
  // Column counts per tab in PTAB order. Looking up a tab by its option or list name returns that
  // tab, so the three tables agree.
  const size_t columns[PTAB_COUNT] = {13, 12, 12, 10, 21};
  for (int tab = 0; tab < PTAB_COUNT; ++tab) {
    EXPECT_EQ(GetPersonalTab(tab).headers.size(), columns[tab]);
    EXPECT_EQ(FindPersonalTabByOption(GetPersonalTab(tab).option), tab);
    EXPECT_EQ(FindPersonalTabByList(GetPersonalTab(tab).list), tab);
  }
  // The hold and cancel tabs have no period controls; the fund tab's fifth radio is its custom
  // period.
  EXPECT_EQ(GetPeriodControls(PTAB_HOLD), nullptr);
  EXPECT_EQ(GetPeriodControls(PTAB_CANCEL), nullptr);
  EXPECT_STREQ(GetPeriodControls(PTAB_FUND)->radios[4], "personalList_history_custom");
  EXPECT_STREQ(GetPersonalTab(PTAB_CANCEL).headers[kCancelOrderIdColumn], "委托编号");
  EXPECT_STREQ(GetPersonalTab(PTAB_HOLD).headers[kHoldQuantityColumn], "持有数量");
  EXPECT_EQ(FindPersonalTabByOption("nothing"), -1);
}

TEST(PersonalLists, PositionColours) {
  // HoldCellColour reads the global convention, so it is set to 1 for these cases and restored
  // afterwards.
  const int saved = g_AppSettings.Color.load();
  g_AppSettings.Color = 1;
  // Columns 0 and 2 take a fixed colour whatever their text. Columns 8 and 9 are coloured by the
  // sign of the text, including "-3%". A zero value, or any other column such as 5, keeps the
  // default passed in.
  EXPECT_EQ(HoldCellColour(0, "AAPL", 0xFF000001), 0xFFD3D08Bu);
  EXPECT_EQ(HoldCellColour(2, "苹果", 0xFF000001), 0xFFD3D08Bu);
  EXPECT_EQ(HoldCellColour(8, "12.5", 0xFF000001), 0xFFFF3232u);
  EXPECT_EQ(HoldCellColour(9, "-3%", 0xFF000001), 0xFF3FC155u);
  EXPECT_EQ(HoldCellColour(8, "0", 0xFF000001), 0xFF000001u);
  EXPECT_EQ(HoldCellColour(5, "12.5", 0xFF000001), 0xFF000001u);
  g_AppSettings.Color = saved;
}

}  // namespace
