// What the request layer posts to real windows: the self-list notification (visible pages only),
// the tab-switch and fast-trade broadcasts, the quote snapshot copies (one each, freed when a
// listener is gone) and the back stack for Esc.
#include <memory>

#include "net/LoginSession.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_SELF_STOCKID.pb.h"
#include "net/AskTypes.h"
#include "platform/win/UiThread.h"
#include "tests/clientask/ClientAskFixture.h"
#include "tests/window/TestWindow.h"

namespace asktest {
namespace {

constexpr DWORD kShown = WS_POPUP | WS_VISIBLE;
constexpr DWORD kHidden = WS_POPUP;
constexpr UINT kMarker = WM_APP + 7;

// Messages one thread posts arrive in order: once a marker posted last has arrived at every window,
// everything posted before it has too.
void Drain(std::initializer_list<RecordingWindow*> windows) {
  for (RecordingWindow* w : windows) PostMessage(w->hwnd(), kMarker, 0, 0);
  ASSERT_TRUE(krvtest::PumpUntil(
      [&] {
        for (RecordingWindow* w : windows)
          if (w->Count(kMarker) == 0) return false;
        return true;
      }));
  for (RecordingWindow* w : windows) w->Clear();
}

class ListenerTest : public ::testing::Test {
 protected:
  void SetUp() override { InitLog(); }
  TempAppDir dir;
  CClientAsk ask;  // never started: nothing here needs the connection
};

TEST_F(ListenerTest, SelfListReplyNotifiesOnlyVisiblePages) {
  RecordingWindow shown(kShown), hidden(kHidden), other(kShown);
  ask.AddSelfListListener(shown.hwnd());
  ask.AddSelfListListener(hidden.hwnd());
  QZ::QZ_VXN_ASK_ACCMNG_SELF_STOCKID_RES res;
  res.add_m_pack()->set_m_stockid("SH600519");
  Min_Net_MsgBody head;
  ask.OnNetResponse(head, res.SerializeAsString(), ASK_ACCMNG_SELF_STOCKID, 0);
  // An empty list is news as well.
  ask.OnNetResponse(head, std::string(), ASK_ACCMNG_SELF_STOCKID, 0);
  for (RecordingWindow* w : {&shown, &hidden, &other}) PostMessage(w->hwnd(), kMarker, 0, 0);
  ASSERT_TRUE(krvtest::PumpUntil(
      [&] { return shown.Count(kMarker) && hidden.Count(kMarker) && other.Count(kMarker); }));
  ASSERT_EQ(shown.Count(WM_SELF_STOCKS_LOADED), 2u);
  EXPECT_EQ(shown.Messages(WM_SELF_STOCKS_LOADED)[0].wParam, 0u);
  EXPECT_EQ(shown.Messages(WM_SELF_STOCKS_LOADED)[0].lParam, 0);
  EXPECT_EQ(hidden.Count(WM_SELF_STOCKS_LOADED), 0u);
  EXPECT_EQ(other.Count(WM_SELF_STOCKS_LOADED), 0u);

  // A failed reply tells nobody.
  head.set_m_lresult(1);
  ask.OnNetResponse(head, "error", ASK_ACCMNG_SELF_STOCKID, 0);
  shown.Clear();
  PostMessage(shown.hwnd(), kMarker, 0, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return shown.Count(kMarker) > 0; }));
  EXPECT_EQ(shown.Count(WM_SELF_STOCKS_LOADED), 0u);
}

TEST_F(ListenerTest, BroadcastsReachTheirOwnListsOnly) {
  RecordingWindow chart(kHidden), indexPage(kHidden), bystander(kHidden);
  ask.AddTabSwitchListener(chart.hwnd());
  ask.AddFastTradeListener(indexPage.hwnd());
  ask.BroadcastTabSwitched();
  ask.BroadcastFastTradeToggle();
  ask.BroadcastFastTradeToggle();
  for (RecordingWindow* w : {&chart, &indexPage, &bystander}) PostMessage(w->hwnd(), kMarker, 0, 0);
  ASSERT_TRUE(krvtest::PumpUntil(
      [&] { return chart.Count(kMarker) && indexPage.Count(kMarker) && bystander.Count(kMarker); }));
  EXPECT_EQ(chart.Count(WM_TAB_SWITCHED), 1u);
  EXPECT_EQ(chart.Count(WM_FAST_TRADE_TOGGLE), 0u);
  EXPECT_EQ(indexPage.Count(WM_FAST_TRADE_TOGGLE), 2u);
  EXPECT_EQ(indexPage.Count(WM_TAB_SWITCHED), 0u);
  EXPECT_EQ(bystander.Count(WM_TAB_SWITCHED) + bystander.Count(WM_FAST_TRADE_TOGGLE), 0u);
}

TEST_F(ListenerTest, EveryQuoteListenerOwnsItsOwnCopy) {
  std::vector<std::unique_ptr<RecordingWindow>> windows;
  std::vector<const CStockPanKou*> received;
  std::vector<double> prices;
  for (int i = 0; i < 3; ++i) {
    windows.push_back(std::make_unique<RecordingWindow>(kHidden));
    windows.back()->SetHandler([&](UINT message, WPARAM wParam, LPARAM, LRESULT*) {
      if (message != WM_QUOTE_PUSH) return false;
      auto* quote = reinterpret_cast<CStockPanKou*>(wParam);
      received.push_back(quote);
      double price = quote->m_NewPrice;
      prices.push_back(price);
      delete quote;  // the receiver owns the copy
      return true;
    });
    ask.AddQuoteListener(windows.back()->hwnd());
  }
  // A listener that is gone by the time the quote comes: its copy cannot be posted and must not leak
  // (the sanitizer's leak check at exit would report it).
  {
    RecordingWindow gone(kHidden);
    ask.AddQuoteListener(gone.hwnd());
  }
  CStockPanKou quote;
  quote.m_Code = StockCode("SH600519");
  quote.m_NewPrice = 1688.5;
  ask.SetQuoteSnapshot(quote);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return received.size() == 3; }));
  EXPECT_NE(received[0], received[1]);
  EXPECT_NE(received[1], received[2]);
  EXPECT_NE(received[0], received[2]);
  for (double p : prices) EXPECT_EQ(p, 1688.5);

  // A listener that goes after its copy was posted but before it arrived: the copy is freed with
  // the dropped message (the leak check would see it otherwise).
  auto late = std::make_unique<RecordingWindow>(kHidden);
  ask.AddQuoteListener(late->hwnd());
  ask.SetQuoteSnapshot(quote);
  late.reset();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return received.size() == 6; }));
}

// A page that closes takes itself out of every list: a broadcast afterwards finds only the others,
// and the recently-viewed slot it held is empty again.
TEST_F(ListenerTest, AWindowRemovesItselfFromEveryList) {
  RecordingWindow page(kShown), other(kShown);
  for (RecordingWindow* w : {&page, &other}) {
    w->SetHandler([](UINT message, WPARAM wParam, LPARAM, LRESULT*) {
      if (message == WM_QUOTE_PUSH) delete reinterpret_cast<CStockPanKou*>(wParam);
      return false;
    });
    ask.AddQuoteListener(w->hwnd());
    ask.AddTabSwitchListener(w->hwnd());
    ask.AddFastTradeListener(w->hwnd());
    ask.AddSelfListListener(w->hwnd());
    ask.AddAccountListener(w->hwnd());
  }
  ask.SetRecentlyViewedWnd(page.hwnd());
  ask.RemoveListener(page.hwnd());
  EXPECT_EQ(ask.GetRecentlyViewedWnd(), nullptr);
  ask.BroadcastTabSwitched();
  ask.BroadcastFastTradeToggle();
  CStockPanKou quote;
  quote.m_Code = StockCode("SH600519");
  ask.SetQuoteSnapshot(quote);
  // Posted last, so once it is in, everything before it is too.
  for (RecordingWindow* w : {&page, &other}) PostMessage(w->hwnd(), kMarker, 0, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return page.Count(kMarker) == 1 && other.Count(kMarker) == 1; }));
  for (UINT message : {WM_TAB_SWITCHED, WM_FAST_TRADE_TOGGLE, WM_QUOTE_PUSH}) {
    SCOPED_TRACE(message);
    EXPECT_EQ(page.Count(message), 0u);
    EXPECT_EQ(other.Count(message), 1u);
  }
}

TEST_F(ListenerTest, EscGoesBackThroughThePagesInTheOrderTheUserCame) {
  RecordingWindow a(kHidden), b(kHidden), c(kHidden);
  ask.PopActiveDialog();  // empty stack: nothing posted, nothing breaks
  ask.SetActiveDialog(a.hwnd());
  ask.SetActiveDialog(b.hwnd());
  ask.SetActiveDialog(b.hwnd());  // the same page again: nothing pushed
  ask.SetActiveDialog(c.hwnd());
  EXPECT_EQ(ask.GetBackStack(), (std::vector<HWND>{a.hwnd(), b.hwnd()}));
  EXPECT_EQ(ask.GetCurrentPage(), c.hwnd());

  // Esc on C: B hears WM_NAV_BACK; the main window clears the current page; B shows itself again.
  ask.PopActiveDialog();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return b.Count(WM_NAV_BACK) == 1; }));
  EXPECT_EQ(b.Messages(WM_NAV_BACK)[0].wParam, 0u);
  EXPECT_EQ(b.Messages(WM_NAV_BACK)[0].lParam, 0);
  ask.SetCurrentPage(nullptr);
  ask.SetActiveDialog(b.hwnd());
  EXPECT_EQ(ask.GetBackStack(), (std::vector<HWND>{a.hwnd()}));

  // Esc again leads to A, the page before B.
  ask.PopActiveDialog();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return a.Count(WM_NAV_BACK) == 1; }));
  EXPECT_TRUE(ask.GetBackStack().empty());
  Drain({&a, &b, &c});
  ask.PopActiveDialog();
  Drain({&a, &b, &c});
  EXPECT_EQ(c.Count(WM_NAV_BACK), 0u);
}

}  // namespace
}  // namespace asktest
