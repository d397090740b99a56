// The quick-trade panel end to end on real windows built from the program's skin, against the local
// market server on loopback: the order form subscribes its stock and its pushes reach the quote
// windows, the price fields follow them, an order is checked before it goes, the account summary is
// filled and coloured, and the account lists switch tabs, periods and pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "app/HalvexDlg.h"
#include "common/AppSettings.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/StockPanKou.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UICombo.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIDateTime.h"
#include "platform/dui/UIEdit.h"
#include "platform/dui/UILabel.h"
#include "platform/dui/UIResource.h"
#include "platform/dui/UIWnd.h"
#include "platform/mfc/WinApp.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/support/Deadline.h"
#include "tests/support/MessageBoxAnswer.h"
#include "tests/support/PageFixture.h"
#include "tests/support/RealInput.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/WizardOpenings.h"
#include "tests/window/TestWindow.h"
#include "trade/AccountInfoDlg.h"
#include "trade/FastTradeDlg.h"
#include "trade/OperationCtr.h"
#include "trade/OrderRules.h"
#include "trade/PersonalListDlg.h"
#include "trade/TradeOperationDlg.h"
#include "ui/MsgWnd.h"
#include "ui/UIDialog.h"

namespace {

using namespace std::chrono_literals;


class TradePanelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitUi();
    InitLog();
    ASSERT_TRUE(SetSkinZipFromResource());
    ASSERT_TRUE(LoadSkinIndex());
    marketsim::ServerOptions options;
    options.stocksPerMarket = 100;
    options.pushInterval = 200ms;
    s_server = s_market.Start(options);
    ASSERT_NE(s_server, nullptr);
    ASSERT_TRUE(s_market.SignIn());
  }
  static void TearDownTestSuite() { s_market.Stop(); }

  void SetUp() override {
    ResetPriceFollowCodes();
    s_server->ClearReceived();
    m_main = std::make_unique<RecordingWindow>(WS_POPUP, nullptr, RECT{0, 0, 1200, 260});
    // A quote window as the stock page is one: it frees every copy it is posted.
    m_main->SetHandler([this](UINT message, WPARAM wParam, LPARAM, LRESULT*) {
      if (message != WM_QUOTE_PUSH) return false;
      auto* quote = reinterpret_cast<CStockPanKou*>(wParam);
      if (quote) m_lastPushed = *quote;
      ++m_pushes;
      delete quote;
      return true;
    });
    m_mainWnd.Attach(m_main->hwnd());
    m_app.m_pMainWnd = &m_mainWnd;
    theClientAsk.AddQuoteListener(m_main->hwnd());
    m_panel = std::make_unique<CFastTradeDlg>(&m_mainWnd);
    ASSERT_TRUE(m_panel->Create(CFastTradeDlg::kTemplateId, &m_mainWnd));
    ::SetWindowPos(m_panel->GetSafeHwnd(), nullptr, 0, 0, 1200, 260, SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(m_main->hwnd(), SW_SHOW);
    m_panel->ShowWindow(SW_SHOW);
    PumpMessages();
    m_order = m_panel->GetOrderPanel();
    ASSERT_NE(m_order, nullptr);
    ASSERT_NE(m_order->GetPriceCtr(), nullptr);
  }
  void TearDown() override {
    if (m_panel && m_panel->GetSafeHwnd()) m_panel->DestroyWindow();
    m_panel.reset();
    // Copies already posted are taken before the listener goes.
    PumpMessagesUntil([] { return false; }, 300);
    theClientAsk.RemoveListener(m_main->hwnd());
    m_app.m_pMainWnd = nullptr;
    m_mainWnd.Detach();
    m_main.reset();
  }

  CControlUI* OrderControl(const char* name) { return m_order->GetPaintManager().FindControl(name); }
  CString OrderText(const char* name) {
    CControlUI* control = OrderControl(name);
    return control ? CString(control->GetText()) : CString();
  }
  void Click(CPaintManagerUI& pm, const char* name) {
    CControlUI* control = pm.FindControl(name);
    ASSERT_NE(control, nullptr) << name;
    pm.SendNotify(control, "click");
  }
  // Waits for a push of that stock to reach the quote window.
  bool WaitForPushOf(const char* code) {
    const int before = m_pushes;
    return krvtest::PumpUntil([&] { return m_pushes > before && StockCode(code) == m_lastPushed.m_Code; });
  }
  // Types into the price and the quantity field of a limit order, each through a click on the field.
  void TypeIntoEachFieldsEdit();
  size_t Subscriptions() {
    return s_server->ReceivedCount([](const marketsim::ReceivedEntry& e) { return e.askType == ASK_SUBSCRIBENEW_STOCK; });
  }

  static marketsim::MarketServer* s_server;
  static LocalMarket s_market;
  CWinApp m_app;
  std::unique_ptr<RecordingWindow> m_main;
  CWnd m_mainWnd;
  std::unique_ptr<CFastTradeDlg> m_panel;
  CTradeOperationDlg* m_order = nullptr;
  CStockPanKou m_lastPushed;
  int m_pushes = 0;
};

marketsim::MarketServer* TradePanelTest::s_server = nullptr;
LocalMarket TradePanelTest::s_market;

TEST_F(TradePanelTest, TheOrderFormSubscribesItsStockAndItsPushesReachTheQuoteWindows) {
  m_order->SetStockCode(StockCode("SH600519"));
  ASSERT_TRUE(WaitForPushOf("SH600519"));
  EXPECT_GE(Subscriptions(), 1u);
  EXPECT_STREQ(OrderText("tradeope_stockname"), "黔峰酒业");
  EXPECT_STREQ(OrderText("opera_stockfilter"), "600519");
  // A Chinese stock has no trade channel row.
  EXPECT_FALSE(OrderControl("tradechannelRegion")->IsVisible());
  // Market order: the price follows the last price, read-only, both buttons off; the amount is 100 x it.
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !m_order->GetPriceCtr()->GetText().IsEmpty(); }));
  COperationCtr* price = m_order->GetPriceCtr();
  EXPECT_TRUE(price->IsReadOnly());
  EXPECT_TRUE(price->Model().m_bAtMax && price->Model().m_bAtMin);
  const CStockPanKou quote = m_order->GetQuote();
  EXPECT_STREQ(quote.m_Code.c_str(), "SH600519");
  EXPECT_STREQ(OrderText("Amount_money"), OrderAmountText("100", price->GetText()));

  // Another stock: the subscription moves with it, and only its pushes are taken.
  m_order->SetStockCode(StockCode("USAAPL"));
  ASSERT_TRUE(WaitForPushOf("USAAPL"));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return StockCode("USAAPL") == m_order->GetQuote().m_Code; }));
  EXPECT_TRUE(OrderControl("tradechannelRegion")->IsVisible());
  EXPECT_STREQ(OrderText("tradechannel"), "ARCA1");
  EXPECT_STREQ(OrderText("tradeope_stockname"), "西岸科技");
  const std::vector<StockCode> subscribed = theClientAsk.GetSubscribedStocks();
  ASSERT_EQ(subscribed.size(), 1u);
  EXPECT_STREQ(subscribed[0].c_str(), "USAAPL");
}

TEST_F(TradePanelTest, ALimitPriceTypedByTheUserSurvivesFurtherPushes) {
  m_order->SetStockCode(StockCode("SZ000001"));
  ASSERT_TRUE(WaitForPushOf("SZ000001"));
  auto* type = dynamic_cast<CComboUI*>(OrderControl("type"));
  ASSERT_NE(type, nullptr);
  type->SelectItem(ORDER_LIMIT);
  EXPECT_EQ(m_order->GetOrderType(), ORDER_LIMIT);
  COperationCtr* price = m_order->GetPriceCtr();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !price->GetText().IsEmpty(); }));
  EXPECT_FALSE(price->IsReadOnly());
  price->SetText("8.88");
  ASSERT_TRUE(WaitForPushOf("SZ000001"));
  ASSERT_TRUE(WaitForPushOf("SZ000001"));
  PumpMessages();
  EXPECT_STREQ(price->GetText(), "8.88");
  EXPECT_STREQ(OrderText("Amount_money"), "888.000");
  // The quantity buttons' hot keys work the quantity field.
  m_order->GetNumCtr()->Increment();
  EXPECT_STREQ(m_order->GetNumCtr()->GetText(), "200");
  EXPECT_STREQ(OrderText("Amount_money"), "1776.000");
}

TEST_F(TradePanelTest, AnOrderIsCheckedBeforeItGoes) {
  m_order->SetStockCode(StockCode("USAAPL"));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !OrderText("tradeope_stockname").IsEmpty(); }));
  MessageBoxAnswer answerer("confirm_btn");
  CPaintManagerUI& pm = m_order->GetPaintManager();
  m_order->GetNumCtr()->SetText("0");
  Click(pm, "buy_btn");
  EXPECT_EQ(answerer.Boxes(), 1);
  EXPECT_EQ(answerer.Text(), "请输入股票数量!");
  m_order->GetNumCtr()->SetText("100");
  Click(pm, "sell_btn");  // the default channel is not in the (empty) channel table
  EXPECT_EQ(answerer.Boxes(), 2);
  EXPECT_EQ(answerer.Text(), "请输入正确的交易通道!");
  dynamic_cast<CEditUI*>(OrderControl("tradechannel"))->SetText("");
  Click(pm, "buy_btn");  // passes every check; the order entry point sends nothing
  PumpMessages();
  EXPECT_EQ(answerer.Boxes(), 2);
}

// Tab and Shift+Tab walk the form's fields in their order with the number fields among them: code,
// price, quantity, channel, and round again. The field the walk lands on takes the keys with its text
// selected, so digits typed after a Tab replace that field's value and leave the one before alone,
// and it keeps them once the field left behind has reported its lost keyboard (posted messages, all
// taken before the typing). A read-only price (a market order) is passed by. Keys go where the X server sends them: to the
// widget with the toolkit's keyboard focus.
TEST_F(TradePanelTest, TabAndShiftTabWalkTheFieldsAndTheDigitsLandInTheFieldReached) {
  WizardOpenings wizard;
  m_order->SetStockCode(StockCode("USAAPL"));  // a US code shows the channel field
  // The stock's first price sets the limit price; the price typed in the steps is the user's after it.
  ASSERT_TRUE(WaitForPushOf("USAAPL"));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return StockCode("USAAPL") == m_order->GetQuote().m_Code; }));
  auto* type = dynamic_cast<CComboUI*>(OrderControl("type"));
  auto* code = dynamic_cast<CEditUI*>(OrderControl("opera_stockfilter"));
  auto* channel = dynamic_cast<CEditUI*>(OrderControl("tradechannel"));
  ASSERT_TRUE(type && code && channel && channel->IsVisible());
  COperationCtr* price = m_order->GetPriceCtr();
  COperationCtr* num = m_order->GetNumCtr();
  CPaintManagerUI& pm = m_order->GetPaintManager();
  // The field that takes the keys now: a number field's edit, or the skin edit with the focus.
  const auto keysIn = [&](const char* field) -> bool {
    QWidget* keyboard = QApplication::focusWidget();
    if (!keyboard) return false;
    COperationCtr* spin = std::strcmp(field, "price") == 0 ? price : std::strcmp(field, "num") == 0 ? num : nullptr;
    if (spin) {
      QWidget* edit = spin->GetEditHwnd() ? WidgetOf(spin->GetEditHwnd()) : nullptr;
      return edit && keyboard == edit->findChild<QLineEdit*>() && ::GetFocus() == spin->GetEditHwnd();
    }
    CEditUI* edit = std::strcmp(field, "code") == 0 ? code : channel;
    return pm.GetFocus() == edit && edit->IsEditing() && ::GetFocus() == edit->GetNativeWindow();
  };
  const struct Step {
    const char* order;  // "limit" or "market": the order type chosen before the step
    const char* key;    // "Tab" or "ShiftTab"
    const char* lands;
    const char* typed;  // typed after the key lands, '\b' a BackSpace
    const char* price;  // the fields' texts then
    const char* num;
  } steps[] = {
      {"limit", "Tab", "price", "12.5", "12.5", "100"},
      {"limit", "Tab", "num", "300", "12.5", "300"},
      {"limit", "Tab", "channel", "", "12.5", "300"},
      {"limit", "ShiftTab", "num", "", "12.5", "300"},
      {"limit", "ShiftTab", "price", "\b3", "3", "300"},
      {"limit", "ShiftTab", "code", "", "3", "300"},
      {"limit", "ShiftTab", "channel", "", "3", "300"},  // wraps backwards
      {"limit", "Tab", "code", "", "3", "300"},           // and forwards
      {"market", "Tab", "num", "2", nullptr, "2"},        // the read-only price is passed by
      {"market", "ShiftTab", "code", "", nullptr, "2"},
  };
  type->SelectItem(ORDER_LIMIT);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !price->GetText().IsEmpty(); }));
  ASSERT_TRUE(RealClickCentre(m_order->GetSafeHwnd(), code->GetPos()));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return keysIn("code"); }));
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.order) + " " + step.key + " to " + step.lands);
    const int order = std::strcmp(step.order, "limit") == 0 ? ORDER_LIMIT : ORDER_MARKET;
    if (type->GetCurSel() != order) {
      type->SelectItem(order);
      PumpMessages();
    }
    QWidget* keyboard = QApplication::focusWidget();
    ASSERT_NE(keyboard, nullptr);
    if (std::strcmp(step.key, "Tab") == 0) {
      QTest::keyClick(keyboard, Qt::Key_Tab);
    } else {
      QTest::keyClick(keyboard, Qt::Key_Backtab, Qt::ShiftModifier);
    }
    ASSERT_TRUE(krvtest::PumpUntil([&] { return keysIn(step.lands); })) << "the keys are not in " << step.lands;
    for (const char* c = step.typed; *c; ++c) {
      if (*c == '\b') {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
      } else {
        QTest::keyClicks(QApplication::focusWidget(), QString(QChar(*c)));
      }
    }
    PumpMessages();
    EXPECT_TRUE(keysIn(step.lands));
    if (step.price) EXPECT_STREQ(price->GetText(), step.price);
    EXPECT_STREQ(num->GetText(), step.num);
  }
  EXPECT_EQ(wizard.Count(), 0);
}

TEST_F(TradePanelTest, TheFormStartsAsAMarketOrderOfOneHundredShares) {
  auto* type = dynamic_cast<CComboUI*>(OrderControl("type"));
  auto* validity = dynamic_cast<CComboUI*>(OrderControl("Orderdate"));
  ASSERT_TRUE(type && validity);
  EXPECT_EQ(type->GetCount(), 2);
  EXPECT_EQ(type->GetCurSel(), ORDER_MARKET);
  EXPECT_EQ(validity->GetCount(), 5);
  EXPECT_STREQ(m_order->GetNumCtr()->GetText(), "100");
  EXPECT_FALSE(m_order->GetNumCtr()->IsReadOnly());
  EXPECT_TRUE(m_order->GetPriceCtr()->IsReadOnly());
  EXPECT_TRUE(OrderControl("Amount_moneyRegion")->IsVisible());
  EXPECT_TRUE(OrderControl("StockNumRegion")->IsVisible());
  EXPECT_FALSE(OrderControl("OrderdateRegion")->IsVisible());
  EXPECT_FALSE(OrderControl("EntrustPriceRegion")->IsVisible());
  EXPECT_FALSE(OrderControl("StopTipRegion")->IsVisible());
}

// Before any priced quote of the stock (a new panel has none), each order type still sets the price
// field: a limit price can be typed with both buttons on; a market order's price is read-only with
// both buttons off. Only the price text waits for a price.
TEST_F(TradePanelTest, EachTypeSetsThePriceFieldBeforeTheFirstPrice) {
  auto* type = dynamic_cast<CComboUI*>(OrderControl("type"));
  ASSERT_NE(type, nullptr);
  COperationCtr* price = m_order->GetPriceCtr();
  const struct {
    int type;
    bool readOnly;
  } steps[] = {{ORDER_MARKET, true}, {ORDER_LIMIT, false}, {ORDER_MARKET, true}, {ORDER_LIMIT, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.type);
    type->SelectItem(step.type);
    PumpMessages();
    EXPECT_EQ(m_order->GetOrderType(), step.type);
    EXPECT_EQ(price->IsReadOnly(), step.readOnly);
    EXPECT_EQ(price->Model().m_bAtMax, step.readOnly) << "increment button";
    EXPECT_EQ(price->Model().m_bAtMin, step.readOnly) << "decrement button";
    EXPECT_TRUE(price->GetText().IsEmpty());
  }
  // The limit price typed before any quote counts.
  price->SetText("8.88");
  EXPECT_STREQ(OrderText("Amount_money"), "888.000");
}

// A click on a field's text opens its edit, and the keys typed then are the field's: its text takes
// them and the keyboard wizard, which a digit typed over the panel opens, stays shut. Both typed
// fields of a limit order, before the stock's first quote and while its quotes flow.
void TradePanelTest::TypeIntoEachFieldsEdit() {
  WizardOpenings wizard;
  auto* type = dynamic_cast<CComboUI*>(OrderControl("type"));
  ASSERT_NE(type, nullptr);
  type->SelectItem(ORDER_LIMIT);
  PumpMessages();
  wizard.Reset();
  const struct {
    COperationCtr* field;
    const char* typed;
  } fields[] = {{m_order->GetPriceCtr(), "12.5"}, {m_order->GetNumCtr(), "300"}};
  for (const auto& f : fields) {
    SCOPED_TRACE(f.typed);
    ASSERT_FALSE(f.field->IsReadOnly());
    f.field->UpdateWindow();  // the paint lays out the text area the click must hit
    PumpMessages();
    RECT rc{};
    ::GetClientRect(f.field->m_hWnd, &rc);
    ASSERT_TRUE(RealClickCentre(f.field->m_hWnd, rc));
    ASSERT_NE(f.field->GetEditHwnd(), nullptr);
    // The keys go where the keyboard is: the edit's line.
    QWidget* keyboard = QApplication::focusWidget();
    QWidget* editWidget = WidgetOf(f.field->GetEditHwnd());
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard, editWidget ? editWidget->findChild<QLineEdit*>() : nullptr);
    QTest::keyClicks(keyboard, f.typed);
    PumpMessages();
    EXPECT_STREQ(f.field->GetText(), f.typed);
    EXPECT_EQ(wizard.Count(), 0);
  }
}

TEST_F(TradePanelTest, KeysTypedIntoAFieldsEditAreTheFieldsBeforeTheFirstQuote) {
  ASSERT_NO_FATAL_FAILURE(TypeIntoEachFieldsEdit());
  EXPECT_STREQ(OrderText("Amount_money"), "3750.000");
}

TEST_F(TradePanelTest, KeysTypedIntoAFieldsEditAreTheFieldsWhileQuotesFlow) {
  m_order->SetStockCode(StockCode("SZ000001"));
  ASSERT_TRUE(WaitForPushOf("SZ000001"));
  ASSERT_NO_FATAL_FAILURE(TypeIntoEachFieldsEdit());
  // The typed limit price stays through the pushes that follow.
  ASSERT_TRUE(WaitForPushOf("SZ000001"));
  ASSERT_TRUE(WaitForPushOf("SZ000001"));
  PumpMessages();
  EXPECT_STREQ(m_order->GetPriceCtr()->GetText(), "12.5");
  EXPECT_STREQ(OrderText("Amount_money"), "3750.000");
}

// The same for a date of the lists' own period: the digits typed into a clicked date picker are the
// picker's (a year typed over the selected year makes the date's year), not the wizard's.
TEST_F(TradePanelTest, KeysTypedIntoAListsDatePickerAreThePickers) {
  WizardOpenings wizard;
  CPersonalListDlg* lists = m_panel->GetPersonalList();
  ASSERT_NE(lists, nullptr);
  CPaintManagerUI& pm = lists->GetPaintManager();
  dynamic_cast<COptionUI*>(pm.FindControl("Entrust_tab"))->Selected(true);
  dynamic_cast<COptionUI*>(pm.FindControl("entrust_custom"))->Selected(true);
  PumpMessages();
  auto* start = dynamic_cast<CDateTimeUI*>(pm.FindControl("entrust_start_time"));
  ASSERT_TRUE(start && start->IsEnabled() && start->IsVisible());
  ASSERT_TRUE(RealClickCentre(lists->GetSafeHwnd(), start->GetPos()));
  PumpMessages();
  ASSERT_EQ(pm.GetFocus(), start);
  const SYSTEMTIME before = start->GetTime();
  wizard.Reset();
  for (const char* digit : {"2", "0", "1", "6"}) {
    ASSERT_TRUE(RealKeyToFocus(digit)) << "nothing has the keyboard";
    PumpMessages();
  }
  EXPECT_EQ(wizard.Count(), 0);
  EXPECT_EQ(start->GetTime().wYear, 2016);
  EXPECT_EQ(start->GetTime().wMonth, before.wMonth);
  EXPECT_EQ(start->GetTime().wDay, before.wDay);
}

TEST_F(TradePanelTest, TheAccountSummaryShowsTheUserAndColoursTheFloatingProfit) {
  CAccountInfoDlg* account = m_panel->GetAccountInfo();
  ASSERT_NE(account, nullptr);
  EXPECT_STREQ(account->GetLabel(0)->GetText(), g_LoginSession.m_szUserName);
  EXPECT_STREQ(account->GetLabel(1)->GetText(), "0.00");
  const int saved = g_AppSettings.Color.load();
  g_AppSettings.Color = 1;
  AccountSummary summary{};
  summary.totalAssets = 12345.678;
  summary.floatingProfit = -20.5;
  account->SendMessage(WM_ACCOUNT_INFO, reinterpret_cast<WPARAM>(&summary), 0);
  EXPECT_STREQ(account->GetLabel(1)->GetText(), "12345.68");
  EXPECT_STREQ(account->GetLabel(4)->GetText(), "-20.50");
  EXPECT_EQ(account->GetLabel(4)->GetTextColor(), 0xFF3FC155u);
  // The convention changes: the same figure takes the other colour without a new summary.
  g_AppSettings.Color = 0;
  account->SendMessage(WM_REDRAW_ALL, 0, 0);
  EXPECT_EQ(account->GetLabel(4)->GetTextColor(), 0xFFFF3232u);
  summary.floatingProfit = 0.0;
  account->SendMessage(WM_ACCOUNT_INFO, reinterpret_cast<WPARAM>(&summary), 0);
  EXPECT_EQ(account->GetLabel(4)->GetTextColor(), 0xFFEBEBEBu);
  g_AppSettings.Color = saved;
}

TEST_F(TradePanelTest, TheListsSwitchTabsPeriodsAndPages) {
  CPersonalListDlg* lists = m_panel->GetPersonalList();
  ASSERT_NE(lists, nullptr);
  CPaintManagerUI& pm = lists->GetPaintManager();
  // A refresh of the panel reaches the lists only.
  m_panel->SendMessage(WM_PAGE_REFRESH, 0, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return lists->GetLastQuery().tab == PTAB_HOLD; }));

  dynamic_cast<COptionUI*>(pm.FindControl("Entrust_tab"))->Selected(true);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return lists->GetLastQuery().tab == PTAB_ENTRUST; }));
  EXPECT_EQ(lists->GetShownTab(), PTAB_ENTRUST);
  PersonalListQuery query = lists->GetLastQuery();
  EXPECT_TRUE(query.reset);
  EXPECT_EQ(query.start, query.end);  // today
  EXPECT_EQ(lists->GetPager(PTAB_ENTRUST)->m_nRowCount, 0);

  // 近一月, then 自定义: only the custom period enables the date pickers.
  auto* start = dynamic_cast<CDateTimeUI*>(pm.FindControl("entrust_start_time"));
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->IsEnabled());
  dynamic_cast<COptionUI*>(pm.FindControl("entrust_month"))->Selected(true);
  Click(pm, "entrust_research");
  query = lists->GetLastQuery();
  EXPECT_EQ(query.end - query.start, 30 * 86400);
  EXPECT_FALSE(start->IsEnabled());
  dynamic_cast<COptionUI*>(pm.FindControl("entrust_custom"))->Selected(true);
  EXPECT_TRUE(start->IsEnabled());
  EXPECT_TRUE(pm.FindControl("entrust_end_time")->IsEnabled());

  // A full page received: scrolling to the end asks for the next, older page without a reset.
  lists->GetPager(PTAB_ENTRUST)->m_nRowCount = 1000;
  pm.SendNotify(pm.FindControl("personalList_entrust_Listex"), "scrollend");
  query = lists->GetLastQuery();
  EXPECT_FALSE(query.reset);
  EXPECT_EQ(query.page, -2);
  // Fewer rows than a page: nothing more to ask for.
  const PersonalListQuery before = lists->GetLastQuery();
  pm.SendNotify(pm.FindControl("personalList_entrust_Listex"), "scrollend");
  EXPECT_EQ(lists->GetLastQuery().page, before.page);

  // The hide button hides the panel's host and tells the index pages.
  CWndUI host;
  CWndUI* saved = g_pFastTradeHost;
  g_pFastTradeHost = &host;
  host.SetVisible(true);
  Click(pm, "BtnHideTrade");
  EXPECT_FALSE(host.IsVisible());
  g_pFastTradeHost = saved;
}

TEST_F(TradePanelTest, CaptureOfThePanel) {
  m_order->SetStockCode(StockCode("SH600519"));
  ASSERT_TRUE(WaitForPushOf("SH600519"));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return OrderText("Amount_money") != "0.00"; }));
  PumpMessages();
  EXPECT_TRUE(CaptureWindowToPng(m_panel->GetSafeHwnd(), (TestArtifactDir() + "quick-trade-panel.png").c_str()));
}

}  // namespace
