// The local and the server screening runs on real windows against the local market server on
// loopback: each selects exactly the stocks that a direct computation over the same bars selects, the
// run window ends as it should, and closing while a run goes on never hangs (a reply that comes late
// or never).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/ReplyRecords.h"
#include "platform/dui/UIContainer.h"
#include "platform/dui/UIGifAnim.h"
#include "platform/dui/UIManager.h"
#include "platform/mfc/Wnd.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "screening/ScreenBatches.h"
#include "screening/ScreenLocalRule.h"
#include "screening/ScreenMasks.h"
#include "screening/SelectStockProgressDlg.h"
#include "screening/SelectStockProgressNewDlg.h"
#include "screening/ScreenerFile.h"
#include "screening/SelectStockChildDlg.h"
#include "screening/SelectStockMngDlg.h"
#include "platform/dui/UIMenu.h"
#include "screening/StockFilterContent.h"
#include "tests/screening/ScreenTestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TempAppDir.h"
#include "tests/window/TestWindow.h"
#include "tools/marketsim/MarketData.h"
#include "tools/marketsim/MarketServer.h"
#include "tools/marketsim/ScreeningReplies.h"

namespace {

using namespace std::chrono_literals;

// The code table, as the login window loads it.
struct CodeTable {
  std::atomic<bool> done{false};
  std::atomic<bool> failed{false};
  bool OnReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t&, const int64_t&) {
    CodeTableReply table;
    if (head.m_lresult() != 0 || ParseCodeTableReply(payload, &table, nullptr) != ReplyResult::Ok) return failed = true;
    theClientAsk.SetStockTable(table.stocks);
    theClientAsk.SetTradableStockTable(table.tradable);
    for (const auto& [board, codes] : table.boards) theClientAsk.SetBoardList(board, codes);
    done = true;
    return true;
  }
};

class ScreenRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitScreenUi();
    s_server = s_market.Start(150);
    ASSERT_NE(s_server, nullptr);
    s_table = new CodeTable;
    theClientAsk.AskStockName(NetMsgCallback::Member(&CodeTable::OnReply, s_table), false);
    ASSERT_TRUE(krvtest::PumpUntil([] { return s_table->done || s_table->failed; }));
    ASSERT_FALSE(s_table->failed);
  }
  static void TearDownTestSuite() {
    s_market.Stop();
    delete s_table;
  }
  void SetUp() override {
    m_owner.Attach(m_ownerWindow.hwnd());
    m_record.m_strName = "测试";
    // The server answers as of the test's start, so that the selection computed here over its bars
    // is the one its replies give, also when an hour or a bar ends during the run.
    m_now = std::time(nullptr);
    s_server->Script().SetAnswerTime(m_now);
    m_savedCanModify = g_AppSettings.CanModifySelectSTTime.load();
  }
  // A test that sets how a run batches its requests has it put back here, also when it ends early.
  void TearDown() override {
    g_AppSettings.CanModifySelectSTTime = m_savedCanModify;
    s_server->Script().SetAnswerTime(0);
    m_owner.Detach();
    s_server->Script().SetReplyDelay(ASK_KLINE_DAYLINE, 0ms);
    s_server->Script().DropReplies(ASK_KLINE_DAYLINE, 0);
    s_server->Script().SetHook(nullptr);
  }

  // The stocks of the Shanghai A shares that the rule selects over the server's own bars.
  std::vector<StockCode> Direct(const std::set<StockCode>& set, int conditions, int modes,
                                const std::vector<int>& periods) {
    std::vector<StockCode> out;
    const int64_t now = m_now;
    const int64_t ref = StalenessReference(now, TodayDateNumber());
    for (const StockCode& code : set) {
      const marketsim::SimStock* stock = s_server->Data().Find(std::string(code.view()));
      if (!stock) continue;
      bool all = true;
      for (size_t k = 0; k < periods.size() && all; ++k) {
        LocalScreenRule rule;
        rule.conditions = conditions;
        rule.modes = modes;
        rule.shortestPeriod = k + 1 == periods.size();
        all = EvaluateBars(rule, marketsim::ScreeningBars(s_server->Data(), *stock, periods[k], 250, now), ref);
      }
      if (all) out.push_back(code);
    }
    return out;
  }

  template <class Run>
  Run* Make(int periods, int conditions, int modes, const std::set<StockCode>& set) {
    auto* run = new Run;
    run->m_pOwner = &m_owner;
    run->m_pContent = &m_record;
    run->m_setStocks = set;
    run->m_nPeriods = periods;
    run->m_nConditions = conditions;
    run->m_nModes = modes;
    run->m_nDate = TodayDateNumber();
    return run;
  }

  // Runs the window without a modal loop until it finished; returns its matches and closes it with
  // the save button.
  std::vector<StockCode> RunToFinish(CSelectStockProgressBase* run, const char* capture = nullptr) {
    HWND hwnd = run->Create(m_ownerWindow.hwnd(), nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW);
    EXPECT_NE(hwnd, nullptr);
    EXPECT_TRUE(krvtest::PumpUntil([&] { return run->IsFinished(); }));
    const std::vector<StockCode> matches = run->GetMatches();
    CPaintManagerUI& pm = run->GetPaintManager();
    m_completeText = pm.FindControl("completeTips")->GetText().GetString();
    m_page = static_cast<CTabLayoutUI*>(pm.FindControl("progress_main_switch"))->GetCurSel();
    if (capture) {
      ::InvalidateRect(hwnd, nullptr, FALSE);
      PumpMessages();
      CaptureWindowToPng(hwnd, (TestArtifactDir() + capture).c_str());
    }
    pm.SendNotify(pm.FindControl("save_btn"), "click");
    EXPECT_TRUE(krvtest::PumpUntil([&] { return !::IsWindow(hwnd); }));
    return matches;
  }

  std::set<StockCode> ShanghaiA() { return BuildScreenStockSet(MARKET_SHA); }

  static LocalMarket s_market;
  static marketsim::MarketServer* s_server;
  static CodeTable* s_table;
  RecordingWindow m_ownerWindow{WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 900, 600}};
  CWnd m_owner;
  CStockFilterContent m_record;
  std::string m_completeText;
  int m_page = -1;
  int64_t m_now = 0;
  int m_savedCanModify = 0;
};

LocalMarket ScreenRunTest::s_market;
marketsim::MarketServer* ScreenRunTest::s_server = nullptr;
CodeTable* ScreenRunTest::s_table = nullptr;

std::vector<std::string> Texts(const std::vector<StockCode>& codes) {
  std::vector<std::string> out;
  for (const auto& c : codes) out.emplace_back(c.view());
  return out;
}

TEST_F(ScreenRunTest, TheStockSetLeavesOutSpecialTreatmentNames) {
  std::vector<StockCode> all;
  theClientAsk.GetMarketGroupList(1, all);
  const auto set = ShanghaiA();
  ASSERT_FALSE(all.empty());
  EXPECT_LT(set.size(), all.size()) << "the server names a few A shares ST";
  for (const StockCode& code : set) {
    CStockInfo info;
    ASSERT_TRUE(theClientAsk.GetStockInfo(code, &info));
    EXPECT_EQ(std::string(info.szName).find("ST"), std::string::npos) << info.szName;
  }
}

TEST_F(ScreenRunTest, ALocalRunSelectsWhatTheRuleSelectsOverTheSameBars) {
  const auto set = ShanghaiA();
  const int conditions = COND_TAMSEL;
  const auto expected = Direct(set, conditions, 0, {KLINE_PERIOD_DAY});
  auto* run = Make<CSelectStockProgressDlg>(0x040, conditions, 0, set);
  run->BuildPeriodList();
  const auto matches = RunToFinish(run, "screener_run_local_finished.png");
  EXPECT_EQ(Texts(matches), Texts(expected));
  EXPECT_EQ(m_page, 1);
  EXPECT_EQ(m_completeText, "选中数：" + std::to_string(expected.size()));
  ASSERT_EQ(m_record.m_arrCodes.GetSize(), static_cast<int>(expected.size()));
  EXPECT_NE(std::string(m_record.m_strState.GetString()), "未执行");
  // The tab is told to show the new codes.
  PumpMessages();
  auto refreshes = m_ownerWindow.Messages(WM_PAGE_REFRESH);
  ASSERT_FALSE(refreshes.empty());
  EXPECT_EQ(refreshes.back().lParam, 1);
  std::printf("local run: %zu of %zu Shanghai A shares selected\n", matches.size(), set.size());
}

TEST_F(ScreenRunTest, AServerRunSelectsTheSameStocksAsTheLocalRule) {
  const auto set = ShanghaiA();
  const int conditions = COND_TAMSEL | COND_PELLARO;
  const auto expected = Direct(set, conditions, 0, {KLINE_PERIOD_DAY});
  for (int canModify : {2, 0}) {
    SCOPED_TRACE(canModify);
    g_AppSettings.CanModifySelectSTTime = canModify;
    s_server->ClearReceived();
    auto* run = Make<CSelectStockProgressNewDlg>(0x040, conditions, 0, set);
    run->m_nBatchPauseMs = 5;
    const auto matches = RunToFinish(run, canModify ? "screener_run_server_finished.png" : nullptr);
    EXPECT_EQ(Texts(matches), Texts(expected));
    size_t requests = 0;
    for (const auto& entry : s_server->Received()) requests += entry.askType == ASK_CAL_SELECTSTOCK ? 1 : 0;
    EXPECT_EQ(requests, MakeScreenBatches(std::vector<StockCode>(set.begin(), set.end()), canModify).size());
  }
}

TEST_F(ScreenRunTest, TwoPeriodsRunLongestFirstAndCheckTheModesOnTheShortest) {
  const auto set = ShanghaiA();
  const int conditions = COND_TAMSEL;
  const int modes = 0x02;
  const auto expected = Direct(set, conditions, modes, {KLINE_PERIOD_DAY, KLINE_PERIOD_60MIN});
  auto* local = Make<CSelectStockProgressDlg>(0x060, conditions, modes, set);
  local->BuildPeriodList();
  EXPECT_EQ(local->GetPeriods(), (std::vector<int>{KLINE_PERIOD_DAY, KLINE_PERIOD_60MIN}));
  EXPECT_EQ(Texts(RunToFinish(local)), Texts(expected));
  auto* server = Make<CSelectStockProgressNewDlg>(0x060, conditions, modes, set);
  g_AppSettings.CanModifySelectSTTime = 2;
  EXPECT_EQ(Texts(RunToFinish(server)), Texts(expected));
}

TEST_F(ScreenRunTest, AnEmptySetFinishesAtOnce) {
  m_record.m_arrCodes.Add("SH600000");
  auto* run = Make<CSelectStockProgressDlg>(0x040, COND_TAMSEL, 0, {});
  run->BuildPeriodList();
  EXPECT_TRUE(RunToFinish(run).empty());
  EXPECT_EQ(m_completeText, "选中数：0");
  EXPECT_EQ(m_record.m_arrCodes.GetSize(), 0);
}

TEST_F(ScreenRunTest, ClosingWhileRunningEndsWithTheNextReplyOrAfterTheWait) {
  // Which of the two ended the run shows by the stop wait: the reply's case waits far longer than the
  // test would, so only the reply can end it; with no reply a short wait ends it.
  const struct {
    const char* what;
    std::chrono::milliseconds delay;
    bool drop;
    int stopWaitMs;
  } cases[] = {
      {"a late reply acknowledges the stop", 400ms, false, static_cast<int>(10 * krvtest::kHangDeadline.count())},
      {"no reply at all: the wait ends it", 0ms, true, 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s_server->Script().SetReplyDelay(ASK_KLINE_DAYLINE, c.delay);
    s_server->Script().DropReplies(ASK_KLINE_DAYLINE, c.drop ? -1 : 0);
    m_record.m_arrCodes.RemoveAll();
    m_record.m_arrCodes.Add("SH600000");
    auto* run = Make<CSelectStockProgressDlg>(0x040, COND_TAMSEL, 0, ShanghaiA());
    run->BuildPeriodList();
    run->m_nStopWaitMs = c.stopWaitMs;
    s_server->ClearReceived();
    HWND hwnd = run->Create(m_ownerWindow.hwnd(), nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(s_server->WaitReceived(  // the first request is out
        [](const marketsim::ReceivedEntry& e) { return e.askType == ASK_KLINE_DAYLINE; }, 1, krvtest::kHangDeadline));
    CPaintManagerUI& pm = run->GetPaintManager();
    pm.SendNotify(pm.FindControl("closebtn"), "click");
    EXPECT_TRUE(::IsWindow(hwnd)) << "the close does not wait on the UI thread";
    ASSERT_TRUE(krvtest::PumpUntil([&] { return !::IsWindow(hwnd); }));
    // Nothing of the run reached the record.
    ASSERT_EQ(m_record.m_arrCodes.GetSize(), 1);
    EXPECT_STREQ(m_record.m_arrCodes[0].GetString(), "SH600000");
  }
  // Replies still on their way reach nothing: they arrive before the test ends.
  s_server->Script().DropReplies(ASK_KLINE_DAYLINE, 0);
  s_server->Script().SetReplyDelay(ASK_KLINE_DAYLINE, 0ms);
  ASSERT_TRUE(s_market.RoundTripBehind(400ms));
}

// A reply of another ask type, or a screening reply that does not parse, ends the run where it is: no
// further batch is asked, the window stays on its running page, the matches of the earlier batches
// are not stored, and the close box ends the window at once.
TEST_F(ScreenRunTest, AnUnreadableServerReplyHaltsTheRunWithoutAResult) {
  g_AppSettings.CanModifySelectSTTime = 2;  // five batches, no pause between them
  Min_Net_MsgBody ok;
  const struct {
    const char* what;
    std::string payload;
    int64_t askType;
  } cases[] = {
      {"another ask type", "", ASK_STOCK_DETAIL},
      {"a screening reply that does not parse", std::string("\xff\xff\xff", 3), ASK_CAL_SELECTSTOCK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first batch is answered; the second one's reply never comes, and the test answers it.
    auto asked = std::make_shared<std::atomic<int>>(0);
    s_server->Script().SetHook([asked](const marketsim::ReceivedEntry& e) {
      if (e.askType != ASK_CAL_SELECTSTOCK) return marketsim::Reaction::Answer;
      return ++*asked >= 2 ? marketsim::Reaction::Drop : marketsim::Reaction::Answer;
    });
    s_server->ClearReceived();
    m_record.m_arrCodes.RemoveAll();
    m_record.m_arrCodes.Add("SH600000");
    m_record.m_strState = "未执行";
    auto* run = Make<CSelectStockProgressNewDlg>(0x040, COND_TAMSEL, 0, ShanghaiA());
    run->m_nStopWaitMs = 60000;
    HWND hwnd = run->Create(m_ownerWindow.hwnd(), nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(s_server->WaitReceived(
        [](const marketsim::ReceivedEntry& e) { return e.askType == ASK_CAL_SELECTSTOCK; }, 2, krvtest::kHangDeadline));
    run->OnSelectReply(ok, c.payload, c.askType, 0);
    ASSERT_TRUE(LocalMarket::RoundTrip());  // a further batch would have reached the server by now
    size_t requests = 0;
    for (const auto& entry : s_server->Received()) requests += entry.askType == ASK_CAL_SELECTSTOCK ? 1 : 0;
    EXPECT_EQ(requests, 2u);
    CPaintManagerUI& pm = run->GetPaintManager();
    EXPECT_FALSE(run->IsFinished());
    EXPECT_EQ(static_cast<CTabLayoutUI*>(pm.FindControl("progress_main_switch"))->GetCurSel(), 0);
    ASSERT_EQ(m_record.m_arrCodes.GetSize(), 1);
    EXPECT_STREQ(m_record.m_arrCodes[0].GetString(), "SH600000");
    EXPECT_STREQ(m_record.m_strState.GetString(), "未执行");
    EXPECT_TRUE(m_ownerWindow.Messages(WM_PAGE_REFRESH).empty());
    pm.SendNotify(pm.FindControl("closebtn"), "click");
    EXPECT_TRUE(krvtest::PumpUntil([&] { return !::IsWindow(hwnd); })) << "no reply is awaited";
  }
  s_server->Script().SetHook(nullptr);
}

// While a run goes on, its window plays the skin's spinner, frame after frame; once the run has
// finished the spinner's page is put away and the spinner stands still. The server keeps the one
// candidate's K-lines to itself, so the run waits until the test answers for it with a failure.
TEST_F(ScreenRunTest, TheRunWindowPlaysItsSpinnerWhileTheRunGoesOn) {
  s_server->Script().SetHook([](const marketsim::ReceivedEntry& e) {
    return e.askType == ASK_KLINE_DAYLINE ? marketsim::Reaction::Drop : marketsim::Reaction::Answer;
  });
  auto* run = Make<CSelectStockProgressDlg>(0x040, COND_TAMSEL, 0, {StockCode("SH600000")});
  run->BuildPeriodList();
  HWND hwnd = run->Create(m_ownerWindow.hwnd(), nullptr, WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW);
  ASSERT_NE(hwnd, nullptr);
  CPaintManagerUI& pm = run->GetPaintManager();
  auto* spinner = static_cast<CGifAnimUI*>(pm.FindControl("loading_gif")->GetInterface("GifAnim"));
  ASSERT_NE(spinner, nullptr);
  EXPECT_GE(spinner->GetFrameCount(), 8u) << "the skin's spinner is in the skin and has its frames";
  EXPECT_TRUE(spinner->IsVisible());
  EXPECT_TRUE(spinner->IsPlaying());
  // Two steps on: it is not only drawn once.
  const UINT first = spinner->GetCurrentFrame();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return spinner->GetCurrentFrame() != first; }));
  const UINT second = spinner->GetCurrentFrame();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return spinner->GetCurrentFrame() != second; }));
  ::InvalidateRect(hwnd, nullptr, FALSE);
  PumpMessages();
  CaptureWindowToPng(hwnd, (TestArtifactDir() + "screener_run_spinner.png").c_str());
  EXPECT_FALSE(run->IsFinished());

  Min_Net_MsgBody failed;
  failed.set_m_lresult(1);
  run->OnKlineReply(failed, std::string(), ASK_KLINE_DAYLINE, 0);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return run->IsFinished(); }));
  PumpMessages();
  EXPECT_EQ(static_cast<CTabLayoutUI*>(pm.FindControl("progress_main_switch"))->GetCurSel(), 1);
  EXPECT_FALSE(spinner->IsVisible());
  const UINT stopped = spinner->GetCurrentFrame();
  PumpMessagesUntil([] { return false; }, 500);  // six frames' time
  EXPECT_EQ(spinner->GetCurrentFrame(), stopped);
  pm.SendNotify(pm.FindControl("closebtn"), "click");
  EXPECT_TRUE(krvtest::PumpUntil([&] { return !::IsWindow(hwnd); }));
}

// A screener's tab shows the quotes of its codes in the shared list; "删除" takes a row out, and out of
// the record only when the screener has been saved.
TEST_F(ScreenRunTest, TheResultListShowsTheQuotesOfTheCodesAndDeletesRows) {
  TempAppDir dir;
  const int savedDelete = g_AppSettings.DeleteSelectStockCache;
  g_AppSettings.DeleteSelectStockCache = 2;
  auto page = std::make_unique<CSelectStockMngDlg>(&m_owner);
  ASSERT_TRUE(page->CreatePage(&m_owner));
  ::SetWindowPos(page->GetSafeHwnd(), nullptr, 0, 0, 1200, 600, SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(page->GetSafeHwnd(), SW_SHOW);
  CStockFilterContent* record = CSelectStockMngDlg::MakeNewScreener("结果");
  for (const char* code : {"SH600000", "SH600519", "SZ000001"}) record->m_arrCodes.Add(code);
  page->AdoptScreener(record, true);
  CSelectStockChildDlg* tab = page->SelectedScreener();
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return tab->GetRowCount() == 3; }));
  ::InvalidateRect(page->GetSafeHwnd(), nullptr, FALSE);
  PumpMessages();
  CaptureWindowToPng(page->GetSafeHwnd(), (TestArtifactDir() + "screener_tab_result_list.png").c_str());

  auto deleteRow = [&](int row) {
    CListUI* list = tab->GetStockList();
    list->SelectItem(row);
    auto* cmd = new MenuCmd();
    std::snprintf(cmd->szName, sizeof cmd->szName, "US_Stock_Listex");
    std::snprintf(cmd->szUserData, sizeof cmd->szUserData, "%s",
                  static_cast<CListTextElementUI*>(list->GetItemAt(row))->GetText(SLC_FULL_CODE));
    ::SendMessageA(tab->GetSafeHwnd(), WM_MENU_CLICK, reinterpret_cast<WPARAM>(cmd), 0);
  };
  // Never saved: the row goes, the record keeps its code.
  deleteRow(0);
  EXPECT_EQ(tab->GetRowCount(), 2);
  EXPECT_EQ(record->m_arrCodes.GetSize(), 3);
  // Saved: the code leaves the record and the file.
  record->m_bSaved = true;
  const std::string code = static_cast<CListTextElementUI*>(tab->GetStockList()->GetItemAt(0))->GetText(SLC_FULL_CODE);
  deleteRow(0);
  EXPECT_EQ(tab->GetRowCount(), 1);
  ASSERT_EQ(record->m_arrCodes.GetSize(), 2);
  for (int i = 0; i < record->m_arrCodes.GetSize(); ++i) EXPECT_NE(std::string(record->m_arrCodes[i].GetString()), code);
  std::vector<std::unique_ptr<CStockFilterContent>> loaded;
  ASSERT_EQ(LoadScreenerFile(dir.file(kScreenerFileName), &loaded), ScreenerLoad::Ok);
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(loaded[0]->m_arrCodes.GetSize(), 2);
  page->DestroyWindow();
  page.reset();
  g_AppSettings.DeleteSelectStockCache = savedDelete;
}

}  // namespace
