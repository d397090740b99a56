// The watch page end to end on real windows built from the program's skin, against the local market
// server on loopback whose mover stocks swing every second: a started watch reports its results to
// the alert pop-up and raises an alert; the list's rules, the restored tasks and deleting a watch
// while its K-line request is still on its way.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "common/AppSettings.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ReplyRecords.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UILabel.h"
#include "platform/dui/UIResource.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/screening/ScreenTestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TempAppDir.h"
#include "tests/window/TestWindow.h"
#include "tools/marketsim/MarketServer.h"
#include "watch/WatchFile.h"
#include "watch/WatchMngDlg.h"
#include "watch/WatchRemindDlg.h"

namespace {

using namespace std::chrono_literals;

// Waits for the code table reply during suite setup; done is set whether or not the reply was
// usable, so the pump in SetUpTestSuite ends either way, but the table reaches theClientAsk only
// when the envelope reports 0 and the payload parses.
struct CodeTable {
  std::atomic<bool> done{false};
  NetMsgCallback Callback() { return NetMsgCallback::Member(&CodeTable::OnReply, this); }
  bool OnReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t&, const int64_t&) {
    CodeTableReply table;
    std::string error;
    if (head.m_lresult() == 0 && ParseCodeTableReply(payload, &table, &error) == ReplyResult::Ok) {
      theClientAsk.SetStockTable(table.stocks);
    }
    done = true;
    return true;
  }
};

class WatchPageTest : public ::testing::Test {
 protected:
  // Runs once for the suite: UI, log and skin come first because the pages are built from the
  // skin; then the local market server starts, its movers swing every second, and the code table
  // is fetched so picked codes have names.
  static void SetUpTestSuite() {
    InitUi();
    InitLog();
    ASSERT_TRUE(SetSkinZipFromResource());
    ASSERT_TRUE(LoadSkinIndex());
    s_server = s_market.Start(100);
    ASSERT_NE(s_server, nullptr);
    s_server->Script().SetStateSwingSeconds(1);  // the movers turn every second
    s_codes = new CodeTable;
    // PumpUntil keeps pumping messages until the callback has set done; the setup fails if it
    // returns false.
    theClientAsk.AskStockName(s_codes->Callback(), false);
    ASSERT_TRUE(krvtest::PumpUntil([] { return s_codes->done.load(); }));
  }
  // Stops the shared server and frees the code table waiter after the last test.
  static void TearDownTestSuite() {
    s_market.Stop();
    delete s_codes;
  }

  // Each test gets its own application directory, so the watch file starts fresh; the cache
  // setting is saved because some tests change it; the recording window becomes the application's
  // main window, so messages the page sends there can be counted.
  void SetUp() override {
    m_dir = std::make_unique<TempAppDir>();
    m_savedCache = g_AppSettings.DeleteWatchStockCache.load();
    m_main = std::make_unique<RecordingWindow>(WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 1100, 640});
    m_mainWnd.Attach(m_main->hwnd());
    m_app.m_pMainWnd = &m_mainWnd;
  }
  // Undoes SetUp in reverse: the page goes first, while the main window it was made on still
  // exists, then the main window, the setting and the directory.
  void TearDown() override {
    ClosePage();
    m_mainWnd.Detach();
    m_app.m_pMainWnd = nullptr;
    m_main.reset();
    g_AppSettings.DeleteWatchStockCache = m_savedCache;
    m_dir.reset();
  }

  // Makes the page on the main window with a 300 ms task cycle, sizes and shows it, and pumps
  // messages so it is laid out before the test touches its controls.
  void OpenPage() {
    m_page = static_cast<CWatchMngDlg*>(CWatchMngDlg::MakePage(&m_mainWnd));
    ASSERT_NE(m_page, nullptr);
    m_page->SetTaskCycleMs(300);
    ::SetWindowPos(m_page->GetSafeHwnd(), nullptr, 0, 0, 1100, 600, SWP_NOZORDER);
    ::ShowWindow(m_page->GetSafeHwnd(), SW_SHOW);
    PumpMessages();
  }
  // Does nothing when no page is open; the pointer is cleared after the delete, so TearDown may
  // call it again after a test already has.
  void ClosePage() {
    if (!m_page) return;
    m_page->DestroyWindow();
    delete m_page;
    m_page = nullptr;
    PumpMessages();  // results posted to the gone page are dropped and freed
  }

  // Looks up a skin control by name; null when the skin has no such control.
  CControlUI* Find(const char* name) { return m_page->GetPaintManager().FindControl(name); }
  // Sends the click notification the paint manager would send for a mouse click.
  void Click(const char* name) {
    CControlUI* control = Find(name);
    ASSERT_NE(control, nullptr) << name;
    m_page->GetPaintManager().SendNotify(control, "click");
  }
  void SetCheck(const char* name, bool check) {
    auto* box = dynamic_cast<CCheckBoxUI*>(Find(name));
    ASSERT_NE(box, nullptr) << name;
    box->SetCheck(check, false);
  }
  // Delivers a stock pick the way the picker does; SendMessage returns only after the page has
  // handled it, so the StockCode on the stack outlives its use. The page answers 1 to keep the
  // wizard open and 0 to close it.
  LRESULT Pick(const char* code) {
    StockCode stock(code);
    return ::SendMessage(m_page->GetSafeHwnd(), WM_STOCK_PICKED, reinterpret_cast<WPARAM>(&stock), 0);
  }
  // Vorrick alone: the indicator the movers' swings turn on the day bars.
  void WatchVorrickOnly() {
    // With these three boxes the saved conditions come out as 0x04, as the first test checks in
    // the watch file.
    SetCheck("watch_ChipLayout", false);
    SetCheck("watch_OffensiveTable", false);
    SetCheck("watch_EnergyColumn", true);
  }

  // Shared by every test in the suite and set up once in SetUpTestSuite.
  static LocalMarket s_market;
  static marketsim::MarketServer* s_server;
  static CodeTable* s_codes;
  std::unique_ptr<TempAppDir> m_dir;
  // The setting's value before the test, put back in TearDown.
  int m_savedCache = 0;
  CWinApp m_app;
  std::unique_ptr<RecordingWindow> m_main;
  CWnd m_mainWnd;
  CWatchMngDlg* m_page = nullptr;
};

LocalMarket WatchPageTest::s_market;
marketsim::MarketServer* WatchPageTest::s_server = nullptr;
CodeTable* WatchPageTest::s_codes = nullptr;

// Pick, start with Vorrick alone, wait for a hit and its alerts, then stop; each step is checked
// on the page, the pop-up, the main window and the saved file.
TEST_F(WatchPageTest, AStartedWatchReportsToThePopupAndAlertsTheMainWindow) {
  OpenPage();
  // SH600000 ends in 0, so it is one of the server's movers.
  ASSERT_EQ(Pick("SH600000"), 1);
  EXPECT_STREQ(Find("lableStock")->GetUserData(), "SH600000");
  // The quote list asks at once for the new stock.
  EXPECT_TRUE(krvtest::PumpUntil([&] { return m_page->GetRowCount() == 1; }));
  WatchVorrickOnly();
  Click("start_watch_btn");
  EXPECT_STREQ(Find("watchstate")->GetText(), "已启动");
  CWatchRemindDlg* popup = m_page->GetRemindDlg();
  ASSERT_NE(popup, nullptr);
  // Starting the watch puts its stock into the pop-up as the only row.
  ASSERT_EQ(popup->GetRowCount(), 1);
  EXPECT_STREQ(popup->GetStateText(0), "2") << "yellow until the first result";

  // A hit comes within a swing or two, and with it the alert.
  ASSERT_TRUE(krvtest::PumpUntil([&] { return popup->GetStateText(0) != CString("2"); }));
  EXPECT_TRUE(::IsWindowVisible(popup->GetHWND()));
  // The alert goes to the application's main window, which the recording window counts.
  ASSERT_TRUE(krvtest::PumpUntil([&] { return m_main->Count(WM_WATCH_ALERT) >= 1; }));
  // The swing turns it back: the result follows the server, and a later hit alerts again.
  ASSERT_TRUE(krvtest::PumpUntil([&] { return m_main->Count(WM_WATCH_ALERT) >= 3; }));

  ::InvalidateRect(m_page->GetSafeHwnd(), nullptr, FALSE);
  ::InvalidateRect(popup->GetHWND(), nullptr, FALSE);
  // Both windows were invalidated and are repainted here so the captures show their current state.
  PumpMessages();
  EXPECT_TRUE(CaptureWindowToPng(m_page->GetSafeHwnd(), (TestArtifactDir() + "watch_page.png").c_str()));
  EXPECT_TRUE(CaptureWindowToPng(popup->GetHWND(), (TestArtifactDir() + "watch_remind.png").c_str()));

  // Start saved the task, so the file on disk shows it running with the Vorrick bit 0x04 alone.
  CWatchFile file(CWatchFile::DefaultPath());
  CWatchFile::LoadResult saved = file.Load();
  ASSERT_EQ(saved.records.size(), 1u);
  EXPECT_EQ(saved.records[0]->m_nRunning, 1);
  EXPECT_EQ(saved.records[0]->m_nConditions, 0x04);

  // Stopping removes the pop-up's row and hides the pop-up because no watch still runs.
  Click("stop_watch_btn");
  EXPECT_FALSE(m_page->IsTaskRunning("SH600000"));
  EXPECT_EQ(popup->GetRowCount(), 0);
  EXPECT_FALSE(::IsWindowVisible(popup->GetHWND())) << "no running watch is left";
  ASSERT_TRUE(LocalMarket::RoundTrip());  // results still on their way when it stopped have come
  EXPECT_FALSE(::IsWindowVisible(popup->GetHWND())) << "a late result brought the pop-up back";
  // Stopping is saved too: the record now reads not running.
  EXPECT_EQ(CWatchFile(CWatchFile::DefaultPath()).Load().records.at(0)->m_nRunning, 0);
}

// The period button opens the screener's period dialog; what it chose is shown on the button and is
// what the next start asks the server for. Cancelling keeps the periods shown.
TEST_F(WatchPageTest, ThePeriodButtonChoosesThePeriodsOfTheNextStart) {
  // A new pick starts from the day period alone, bit 6, which the button shows as the user data
  // 64.
  OpenPage();
  ASSERT_EQ(Pick("SH600000"), 1);
  EXPECT_STREQ(Find("watch_date1")->GetUserData(), "64") << "the day period by default";
  // The period dialog is modal, so its steps run from the Driver while Click waits; the step
  // returns false until the dialog exists, then ticks day and 60 minutes and presses confirm.
  Driver driver;
  driver.Then([] {
    CPaintManagerUI* pm = ManagerOfClass("SelectStockDateDlg");
    if (!pm) return false;
    static_cast<CCheckBoxUI*>(pm->FindControl("day_date"))->SetCheck(true, false);
    static_cast<CCheckBoxUI*>(pm->FindControl("min60_date"))->SetCheck(true, false);
    return Driver::ClickWhenLaidOut(pm, "confirm_btn");
  });
  Click("watch_date1");  // returns when the dialog has closed
  EXPECT_TRUE(driver.Done());
  // 64 for day plus 32 for 60 minutes gives 96, and the text names both periods.
  EXPECT_STREQ(Find("watch_date1")->GetUserData(), "96");
  EXPECT_STREQ(Find("watch_date1")->GetText(), "60分钟,日线");

  // A second visit ticks week but cancels, so 96 must stand.
  Driver cancel;
  cancel.Then([] {
    CPaintManagerUI* pm = ManagerOfClass("SelectStockDateDlg");
    if (!pm) return false;
    static_cast<CCheckBoxUI*>(pm->FindControl("week_date"))->SetCheck(true, false);
    return Driver::ClickWhenLaidOut(pm, "cancel_btn");
  });
  Click("watch_date1");
  EXPECT_TRUE(cancel.Done());
  EXPECT_STREQ(Find("watch_date1")->GetUserData(), "96");

  // Forgets earlier requests so the wait below sees only those of this start.
  s_server->ClearReceived();
  WatchVorrickOnly();
  Click("start_watch_btn");
  // The 60-minute period goes out as a minute K-line request, which only the newly chosen period
  // can cause.
  EXPECT_TRUE(s_server->WaitReceived([](const marketsim::ReceivedEntry& e) { return e.askType == ASK_KLINE_MIN; }, 1,
                                     krvtest::kHangDeadline))
      << "the 60-minute bars are asked";
  // 0x60 is the 96 shown on the button.
  EXPECT_EQ(CWatchFile(CWatchFile::DefaultPath()).Load().records.at(0)->m_nPeriods, 0x60);
}

// Ten picks fill the list; the duplicate, in lower case, is refused but keeps the wizard open, the
// eleventh closes it, and every accepted pick is saved.
TEST_F(WatchPageTest, TheEleventhPickClosesTheWizardAndADuplicateKeepsItOpen) {
  OpenPage();
  const char* codes[] = {"SH600001", "SH600002", "SH600003", "SH600004", "SH600005",
                         "SH600006", "SH600007", "SH600008", "SH600009", "SH600010"};
  for (const char* code : codes) ASSERT_EQ(Pick(code), 1) << code;
  EXPECT_EQ(Pick("sh600003"), 1) << "a duplicate keeps the wizard open";
  EXPECT_EQ(Pick("SZ000001"), 0) << "the eleventh closes it";
  EXPECT_EQ(m_page->GetWatchCount(), 10);
  EXPECT_EQ(CWatchFile(CWatchFile::DefaultPath()).Load().records.size(), 10u);
}

// A record saved as running with Vorrick alone on the day bars; SZ000005 ends in 5, so it moves.
// With the one-time clearing marked done, the page restarts the task on opening, and a first
// result replaces the starting state 2.
TEST_F(WatchPageTest, AWatchRunningWhenTheProgramEndedIsStartedAgainWithThePage) {
  CWatchingContent record;
  record.m_strName = "watching";
  record.m_strId = "1";
  record.m_nRunning = 1;
  record.m_nPeriods = 0x40;
  record.m_nConditions = 0x04;
  record.m_strCode = "SZ000005";
  ASSERT_TRUE(CWatchFile(CWatchFile::DefaultPath()).Save({&record}));
  g_AppSettings.DeleteWatchStockCache = 1;  // the one-time clearing has happened
  OpenPage();
  EXPECT_TRUE(m_page->IsTaskRunning("SZ000005"));
  ASSERT_EQ(m_page->GetRemindDlg()->GetRowCount(), 1);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return m_page->GetRemindDlg()->GetStateText(0) != CString("2"); }));
}

// With the flag at 0 the page drops the saved record on opening and sets the flag to 1, so the
// clearing happens only once.
TEST_F(WatchPageTest, TheFirstOpeningClearsAnOldWatchFileOnce) {
  CWatchingContent record;
  record.m_strCode = "SZ000005";
  ASSERT_TRUE(CWatchFile(CWatchFile::DefaultPath()).Save({&record}));
  g_AppSettings.DeleteWatchStockCache = 0;
  OpenPage();
  EXPECT_EQ(m_page->GetWatchCount(), 0);
  EXPECT_EQ(g_AppSettings.DeleteWatchStockCache.load(), 1);
}

// The day-bar reply is held 400 ms at the server, so the stock can be deleted while its request is
// open.
TEST_F(WatchPageTest, DeletingAWatchWhileItsRequestIsOnItsWayLeavesNothingBehind) {
  s_server->Script().SetReplyDelay(ASK_KLINE_DAYLINE, 400ms);
  OpenPage();
  ASSERT_EQ(Pick("SH600000"), 1);
  ASSERT_EQ(Pick("SZ000005"), 1);
  WatchVorrickOnly();
  Click("start_watch_btn");  // the shown stock: SZ000005
  // Waits until the held request has reached the server and the quote list shows both picks.
  ASSERT_TRUE(s_server->WaitReceived([](const marketsim::ReceivedEntry& e) { return e.askType == ASK_KLINE_DAYLINE; },
                                     1, krvtest::kHangDeadline));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return m_page->GetRowCount() == 2; }));
  m_page->DeleteWatch("SZ000005");  // its reply is still delayed at the server
  EXPECT_EQ(m_page->GetWatchCount(), 1);
  EXPECT_EQ(m_page->GetRowCount(), 1) << "the deleted stock's row goes at once";
  EXPECT_STREQ(Find("lableStock")->GetUserData(), "SH600000") << "the first remaining stock is shown";
  EXPECT_EQ(m_page->GetRemindDlg()->GetRowCount(), 0);
  // Waits long enough for the held reply to come; the pop-up must stay empty because no task is
  // left to take it.
  ASSERT_TRUE(s_market.RoundTripBehind(400ms));  // the late reply arrives and finds no task
  EXPECT_EQ(m_page->GetRemindDlg()->GetRowCount(), 0);
  // The server is shared by the suite, so the delay is cleared for the tests that follow.
  s_server->Script().SetReplyDelay(ASK_KLINE_DAYLINE, 0ms);

  // Deleting the last stock leaves the page's labels at their defaults.
  m_page->DeleteWatch("SH600000");
  EXPECT_STREQ(Find("lableStock")->GetText(), "--") << "the defaults show when no stock is left";
}

}  // namespace
