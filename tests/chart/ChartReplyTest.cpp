// The chart window's reply handling fed with real protobuf replies: page sizes and the history mark,
// failures that must change nothing, and replies for a request that is no longer current.
#include <gtest/gtest.h>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_DAYLINE.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_KLINE_MIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "chart/DayLineDraw.h"
#include "chart/KlineDlg.h"
#include "chart/KlineReply.h"
#include "chart/TickAndFiveTickDraw.h"
#include "common/Log.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/NetPack.h"
#include "platform/win/UiThread.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/support/Deadline.h"
#include "tests/support/LocalTimes.h"
#include "tests/support/TempAppDir.h"
#include "tests/window/TestWindow.h"

namespace charttest {
namespace {

std::string DayReply(int bars, int64_t start, int errCode = 0) {
  QZ::QZ_VXN_ASK_KLINE_DAYLINE_RES res;
  res.set_m_errcode(errCode);
  if (errCode) res.set_m_info("服务器忙");
  for (int i = 0; i < bars; ++i) {
    auto* k = res.add_m_klineay();
    k->set_m_time(start + 86400LL * i + 3600 * 5);  // a stamp inside the day: the chart aligns it
    k->set_m_open(10 + i * 0.01);
    k->set_m_high(10.5 + i * 0.01);
    k->set_m_low(9.5 + i * 0.01);
    k->set_m_close(10.2 + i * 0.01);
    k->set_m_volume(1234.9);
    k->set_m_amount(1e6);
  }
  return res.SerializeAsString();
}

ChartRequest DayRequest(uint64_t generation) {
  ChartRequest r;
  r.generation = generation;
  r.period = 6;
  r.code = StockCode("SH600000");
  return r;
}

TEST(ChartReplyParse, PageSizeDecidesTheHistoryMark) {
  Min_Net_MsgBody head;
  const int64_t start = MarketTime(2020, 1, 1);
  for (int n : {0, 249, 250, 251}) {
    const ChartReply r = ParseChartReply(DayRequest(1), head, DayReply(n, start), ASK_KLINE_DAYLINE);
    ASSERT_TRUE(r.ok) << n;
    EXPECT_EQ(static_cast<int>(r.bars.size()), n);
    EXPECT_EQ(r.noMoreHistory, n != 250) << n;
  }
  const ChartReply r = ParseChartReply(DayRequest(1), head, DayReply(2, start), ASK_KLINE_DAYLINE);
  EXPECT_EQ(+(r.bars[0].time), start);  // aligned to the day
  EXPECT_EQ(+(r.bars[0].volume), 1234u);
  EXPECT_EQ(NextChartPage(0), -1);
  EXPECT_EQ(NextChartPage(1), -2);
  EXPECT_EQ(NextChartPage(2), -3);
}

TEST(ChartReplyParse, FailuresCarryNothing) {
  InitLog();
  TempAppDir dir;
  Min_Net_MsgBody failedHead;
  failedHead.set_m_lresult(1);
  Min_Net_MsgBody head;
  const int64_t start = MarketTime(2020, 1, 1);
  struct Case {
    const char* name;
    const Min_Net_MsgBody* head;
    std::string payload;
    int64_t askType;
    int period;
  };
  const Case cases[] = {
      {"failed envelope", &failedHead, DayReply(250, start), ASK_KLINE_DAYLINE, 6},
      {"error code", &head, DayReply(250, start, 7), ASK_KLINE_DAYLINE, 6},
      {"garbage", &head, std::string("\xff\xff\xff\x01garbage", 11), ASK_KLINE_DAYLINE, 6},
      {"minute reply for a tick request", &head, DayReply(3, start), ASK_KLINE_MIN, 10},
      {"unknown ask type", &head, DayReply(3, start), 30009, 6},
  };
  for (const Case& c : cases) {
    ChartRequest req = DayRequest(1);
    req.period = c.period;
    const ChartReply r = ParseChartReply(req, *c.head, c.payload, c.askType);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_TRUE(r.bars.empty()) << c.name;
  }
  QZ::QZ_VXN_ASK_TICK_RES tick;
  auto* item = tick.add_m_tickdataay();
  item->set_m_price(10);
  item->set_m_time(start + 36000);
  item->set_m_volume(100);
  item->set_m_dtrade(1e5);
  ChartRequest req = DayRequest(1);
  req.period = 10;
  const ChartReply r = ParseChartReply(req, head, tick.SerializeAsString(), ASK_TICK);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.previousClose, 0);  // no quote header
  ASSERT_EQ(r.ticks.size(), 1u);
  EXPECT_DOUBLE_EQ(+(r.ticks[0].dAvgPrice), 10);
}

// A real chart window; the request layer is shut down so that its requests go nowhere.
class ChartWindowReplyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { theClientAsk.Shutdown(); }
  void SetUp() override {
    InitLog();
    parent = std::make_unique<RecordingWindow>(WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 900, 600});
    dlg = std::make_unique<CKlineDlg>(CWnd::FromHandle(parent->hwnd()));
    ASSERT_TRUE(dlg->Create(CKlineDlg::kTemplateId, CWnd::FromHandle(parent->hwnd())));
    ::SetWindowPos(dlg->GetSafeHwnd(), nullptr, 0, 0, 900, 600, SWP_NOZORDER | SWP_NOACTIVATE);
    dlg->ShowWindow(SW_SHOW);
    dlg->SetStockCode(StockCode("SH600000"));
    dlg->SetPeriod(6);
  }
  void TearDown() override {
    if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
    dlg.reset();
    parent.reset();
  }
  ChartReply Reply(int bars, int64_t start, uint64_t generation) {
    Min_Net_MsgBody head;
    return ParseChartReply(DayRequest(generation), head, DayReply(bars, start), ASK_KLINE_DAYLINE);
  }
  TempAppDir dir;
  std::unique_ptr<RecordingWindow> parent;
  std::unique_ptr<CKlineDlg> dlg;
};

TEST_F(ChartWindowReplyTest, PagesMergeAndOnlyAShortPageClosesHistory) {
  const int64_t start = MarketTime(2020, 1, 1);
  const uint64_t gen = dlg->Generation();
  dlg->ApplyReply(Reply(250, start + 250 * 86400LL, gen));
  ASSERT_EQ(dlg->KlineEngine()->Bars().size(), 250u);
  EXPECT_FALSE(dlg->KlineEngine()->NoMoreHistory());
  EXPECT_EQ(dlg->KlineEngine()->PagesReceived(), 1);

  Min_Net_MsgBody failed;
  failed.set_m_lresult(1);
  dlg->ApplyReply(ParseChartReply(DayRequest(gen), failed, DayReply(249, start), ASK_KLINE_DAYLINE));
  EXPECT_EQ(dlg->KlineEngine()->Bars().size(), 250u);
  EXPECT_FALSE(dlg->KlineEngine()->NoMoreHistory());

  dlg->ApplyReply(Reply(249, start + 86400, gen));
  EXPECT_EQ(dlg->KlineEngine()->Bars().size(), 499u);
  EXPECT_TRUE(dlg->KlineEngine()->NoMoreHistory());
  EXPECT_EQ(+(dlg->KlineEngine()->Bars().front().time), start + 86400);
}

// A full page of minute bars of a Hong Kong or US code, across the lunch break and the close as the
// server stamps them: every bar stays a bar of its own, and the next request asks the next page
// however many bars the merge kept.
TEST_F(ChartWindowReplyTest, AFullPageOfHongKongOrUsMinuteBarsKeepsEveryBar) {
  struct Case {
    const char* code;
    int period;
    std::vector<std::pair<int, int>> sessions;  // minutes of the day, [from, to)
  };
  std::vector<Case> cases;
  for (int period = 1; period <= 5; ++period) {
    cases.push_back({"HK00700", period, {{570, 720}, {780, 960}}});
    cases.push_back({"USAAPL", period, {{570, 960}}});
  }
  static const int kSpan[] = {0, 1, 5, 15, 30, 60};
  for (const Case& c : cases) {
    dlg->SetStockCode(StockCode(c.code));
    dlg->SetPeriod(c.period);
    // 250 bar starts, newest last, walking back over the sessions of earlier days.
    std::vector<int64_t> times;
    for (int day = 0; times.size() < 250; ++day) {
      std::vector<int64_t> ofDay;
      for (const auto& [from, to] : c.sessions)
        for (int m = from; m < to; m += kSpan[c.period]) ofDay.push_back(Market(2024, 5, 20 - day, m / 60, m % 60, 0));
      times.insert(times.begin(), ofDay.begin(), ofDay.end());
    }
    times.erase(times.begin(), times.end() - 250);
    QZ::QZ_VXN_ASK_KLINE_MIN_RES res;
    for (int64_t t : times) {
      auto* k = res.add_m_klineay();
      k->set_m_time(t);
      k->set_m_open(10), k->set_m_high(11), k->set_m_low(9), k->set_m_close(10.5), k->set_m_volume(100);
    }
    ChartRequest req;
    req.generation = dlg->Generation();
    req.period = c.period;
    req.code = StockCode(c.code);
    Min_Net_MsgBody head;
    dlg->ApplyReply(ParseChartReply(req, head, res.SerializeAsString(), ASK_KLINE_MIN));
    ASSERT_EQ(dlg->KlineEngine()->Bars().size(), 250u) << c.code << " period " << c.period;
    EXPECT_EQ(+(dlg->KlineEngine()->Bars().back().time), times.back()) << c.code;
    EXPECT_FALSE(dlg->KlineEngine()->NoMoreHistory());
    EXPECT_EQ(NextChartPage(dlg->KlineEngine()->PagesReceived()), -2) << c.code;
  }
}

TEST_F(ChartWindowReplyTest, RepliesForAnOutdatedRequestAreDropped) {
  const int64_t start = MarketTime(2020, 1, 1);
  const uint64_t old = dlg->Generation();
  dlg->SetAdjustMode(2);  // a new adjustment: the old request is outdated
  EXPECT_NE(dlg->Generation(), old);
  dlg->ApplyReply(Reply(250, start, old));
  EXPECT_TRUE(dlg->KlineEngine()->Bars().empty());

  // Through the network-thread entry: a current reply is posted and applied on the UI thread.
  Min_Net_MsgBody head;
  ChartRequest current = DayRequest(dlg->Generation());
  dlg->OnKlineReply(current, head, DayReply(250, start), ASK_KLINE_DAYLINE);
  dlg->OnKlineReply(DayRequest(old), head, DayReply(100, start - 200 * 86400LL), ASK_KLINE_DAYLINE);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !dlg->KlineEngine()->Bars().empty(); }));
  PumpMessages();
  EXPECT_EQ(dlg->KlineEngine()->Bars().size(), 250u);

  // Another stock drops what was held and the replies for the previous one.
  dlg->SetStockCode(StockCode("SZ000001"));
  EXPECT_TRUE(dlg->KlineEngine()->Bars().empty());
  dlg->ApplyReply(Reply(250, start, current.generation));
  EXPECT_TRUE(dlg->KlineEngine()->Bars().empty());
}

TEST_F(ChartWindowReplyTest, HiddenPushesAreNotAppliedAndTheCopyIsFreed) {
  const int64_t start = MarketTime(2024, 3, 1);
  dlg->ApplyReply(Reply(3, start, dlg->Generation()));
  dlg->ShowWindow(SW_HIDE);
  auto* quote = new CStockPanKou(Quote("SH600000", MarketTime(2024, 3, 3, 10, 0), 50, 100, 1e6));
  ::SendMessageA(dlg->GetSafeHwnd(), WM_QUOTE_PUSH, reinterpret_cast<WPARAM>(quote), 0);  // freed by the window
  EXPECT_EQ(dlg->KlineEngine()->Bars().size(), 3u);
  EXPECT_EQ(+(dlg->KlineEngine()->LastQuote().m_Volume), 0);
}

}  // namespace
}  // namespace charttest
