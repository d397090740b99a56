// The chart's models without a display: K-line geometry, zoom, keys, merging, pushes, adjustment,
// selection, pane layout and strips, value axes, time-share scales and pushes, interval statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "chart/ChartPaint.h"
#include "chart/ChartRules.h"
#include "chart/DayLineDraw.h"
#include "chart/IndexDraw.h"
#include "chart/IntervalStats.h"
#include "chart/TickAndFiveTickDraw.h"
#include "common/AppSettings.h"
#include "common/DateTime.h"
#include "tests/chart/ChartTestSupport.h"
#include "tests/support/TempAppDir.h"

namespace charttest {
namespace {

// A 1000 x 600 client area; every pixel figure in the geometry and pane tests below (plot 60 to
// 940, 880 px wide, main bottom 339) is derived from this size.
const RECT kClient{0, 0, 1000, 600};

// Builds a chart engine with no window and a client rect set before any data arrives, so the bars
// are placed against a real layout. A bar count of 0 leaves it empty so a test can call SetData
// itself. Passing true there instead of false marks history as complete, as the zoom-out history
// test shows.
std::unique_ptr<CDayLineDraw> Engine(int bars, int period = 6) {
  auto e = std::make_unique<CDayLineDraw>(nullptr);
  e->m_period = period;
  e->m_code = StockCode("SH600000");
  e->SetClientRect(kClient);
  if (bars > 0) e->SetData(DayBars(bars), false);
  return e;
}

// --- geometry ------------------------------------------------------------------------------------

TEST(DayLineGeometry, LayoutGivesMainStripAndPanes) {
  auto e = Engine(0);
  EXPECT_EQ(e->PlotRect().left, 60);
  EXPECT_EQ(e->PlotRect().right, 940);
  EXPECT_EQ(e->MainRect().bottom, 339);  // 10 + 354 - 25
  // The 25 px strip under the main chart ends exactly where the panes begin, so strip and panes
  // share the edge at 364.
  EXPECT_EQ(e->StripRect().bottom, 364);
  EXPECT_EQ(e->PanesRect().top, 364);
  EXPECT_EQ(e->PanesRect().bottom, 600);
}

TEST(DayLineGeometry, LatestBarsFillTheRightEdgeAndPositionsRoundTrip) {
  auto e = Engine(500);
  EXPECT_EQ(e->VisibleCount(), 97);  // 880 / 9
  // The latest bar sits at the right edge: 500 bars minus 97 visible gives 403 as the first one
  // shown.
  EXPECT_EQ(e->FirstVisible(), 403);
  EXPECT_EQ(e->BarIndexToX(403), 63);
  // 0 means the bar is not on screen, whether it lies left of the view or beyond the last bar
  // held.
  EXPECT_EQ(e->BarIndexToX(402), 0);  // left of the view
  EXPECT_EQ(e->BarIndexToX(500), 0);  // past the bars
  // Every visible bar must map to an x and back to the same index, so hit tests and drawing agree.
  for (int i = 403; i < 500; ++i) EXPECT_EQ(e->XToBarIndex(e->BarIndexToX(i)), i) << i;
  EXPECT_EQ(e->XToBarIndex(-5000), -1);
  auto empty = Engine(0);
  EXPECT_EQ(empty->XToBarIndex(100), -1);
}

TEST(DayLineGeometry, FewBarsStartAtTheLeft) {
  auto e = Engine(20);
  // 20 bars fit inside the 97 slots, so the view starts at bar 0 instead of pushing the bars to
  // the right edge.
  EXPECT_EQ(e->FirstVisible(), 0);
}

TEST(DayLineGeometry, PriceRangeOfVisibleBarsWithMargin) {
  auto e = Engine(0);
  std::vector<KLineBar> flat;
  for (int i = 0; i < 10; ++i) flat.push_back(Bar(MarketTime(2021, 1, 4) + i * 86400, 10, 10, 10, 10));
  e->SetData(flat, true);
  // With all prices at 10 the span is zero, yet the range still comes out as 9.95 to 10.05, so the
  // scale never has zero height.
  e->CalcPriceRange();
  EXPECT_NEAR(e->Min(), 9.95, 1e-9);
  EXPECT_NEAR(e->Max(), 10.05, 1e-9);
  // Six grid values, with the top one equal to the range maximum.
  ASSERT_EQ(e->GridValues().size(), 6u);
  EXPECT_NEAR(e->GridValues()[5], 10.05, 1e-9);

  auto wide = Engine(500);
  wide->CalcPriceRange();
  double hi = 0, lo = 1e9;
  for (int i = wide->FirstVisible(); i < 500; ++i) {
    hi = std::max(hi, +(wide->Bars()[i].high));
    lo = std::min(lo, +(wide->Bars()[i].low));
  }
  // With a real span the margin is a tenth of the span on each side; for example a high of 12 and
  // a low of 10 give 12.2 and 9.8.
  EXPECT_NEAR(wide->Max(), hi + (hi - lo) / 10, 1e-9);
  EXPECT_NEAR(wide->Min(), lo - (hi - lo) / 10, 1e-9);
}

TEST(DayLineGeometry, ZoomOutKeepsTheGapUntilBarsAreOnePixel) {
  auto e = Engine(10);
  int steps = 0;
  // The 50-step cap turns a zoom that never reaches width 1 into a failure instead of an endless
  // loop.
  while (e->BarWidth() > 1 && steps < 50) {
    e->Zoom(false);
    ++steps;
    if (e->BarWidth() > 1) EXPECT_DOUBLE_EQ(e->Gap(), 2.0);
  }
  // At width 1 the gap drops to 0, so each bar takes one pixel and 880 slots fit, even though only
  // 10 bars are held.
  EXPECT_DOUBLE_EQ(e->BarWidth(), 1.0);
  EXPECT_DOUBLE_EQ(e->Gap(), 0.0);
  e->Zoom(false);  // nothing left to shrink
  EXPECT_DOUBLE_EQ(e->BarWidth(), 1.0);
  EXPECT_EQ(e->VisibleCount(), 880);
}

TEST(DayLineGeometry, ZoomInGrowsTheGapOnlyFromWidthSeven) {
  auto e = Engine(10);
  // Each zoom-in multiplies the width by 1.1: 6.3 becomes 6.93, still below 7, so the gap stays at
  // 2.
  e->SetZoom(6.3, 2.0);
  e->Zoom(true);
  EXPECT_NEAR(e->BarWidth(), 6.93, 1e-9);
  EXPECT_DOUBLE_EQ(e->Gap(), 2.0);
  // 6.93 times 1.1 is 7.623, which is at least 7, so the gap grows by the same factor, from 2 to
  // 2.2.
  e->Zoom(true);
  EXPECT_NEAR(e->BarWidth(), 7.623, 1e-9);
  EXPECT_NEAR(e->Gap(), 2.2, 1e-9);
  // At a width of 100 a further zoom-in leaves the width unchanged.
  e->SetZoom(100, 50);
  e->Zoom(true);
  EXPECT_DOUBLE_EQ(e->BarWidth(), 100);
}

// --- keys ----------------------------------------------------------------------------------------

class ChartKeysTest : public ::testing::Test {
 protected:
  // Writes a key section into the temporary app directory and reloads the settings, so the chart
  // reads these codes instead of its defaults.
  void SetUp() override {
    dir.write("GuideConfig.ini", "[Key]\r\nSmall=83\r\nBig=66\r\nLeft=74\r\nRight=76\r\n");
    g_AppSettings.Load();
  }
  void TearDown() override { g_AppSettings.Load(); }
  TempAppDir dir;
};

TEST_F(ChartKeysTest, KeysComeFromTheIniFile) {
  // The zoom keys come back exactly as written in the ini file.
  const ChartKeys keys = ReadChartKeys();
  EXPECT_EQ(keys.small, 83u);
  EXPECT_EQ(keys.big, 66u);
  auto e = Engine(1000);
  const int before = e->VisibleCount();
  // A false return means no history request is needed; the unchanged count shows the key did
  // nothing at all.
  EXPECT_FALSE(e->OnKeyDown(40));  // the default zoom-out key is taken by nothing now
  EXPECT_EQ(e->VisibleCount(), before);
  // The small key zooms out. 1000 bars still cover the wider view, so no history is requested.
  EXPECT_FALSE(e->OnKeyDown(83));
  const int zoomedOut = e->VisibleCount();
  EXPECT_GT(zoomedOut, before);
  EXPECT_EQ(e->FirstVisible() + e->VisibleCount(), 1000);  // the latest bar stays at the right edge
  // The big key zooms back in, so fewer bars fit.
  EXPECT_FALSE(e->OnKeyDown(66));
  EXPECT_LT(e->VisibleCount(), zoomedOut);
}

TEST_F(ChartKeysTest, ZoomingOutPastTheOldestBarAsksForHistoryUntilItIsComplete) {
  auto e = Engine(50);
  // With only 50 bars, zooming out runs past the oldest bar. The view clamps to bar 0 and true
  // asks for an older page.
  EXPECT_TRUE(e->OnKeyDown(83));
  EXPECT_EQ(e->FirstVisible(), 0);
  auto done = Engine(0);
  done->SetData(DayBars(50), true);
  // The same zoom-out on an engine whose data was marked complete asks for nothing more.
  EXPECT_FALSE(done->OnKeyDown(83));
}

TEST_F(ChartKeysTest, LeftAndRightMoveTheCrosshairAndScroll) {
  auto e = Engine(300);
  const int first = e->FirstVisible();
  // Anchors the crosshair on the first visible bar, so a step left must scroll the view and carry
  // the anchor along.
  e->SetAnchor(e->Bars()[first].time, 0);
  EXPECT_FALSE(e->OnKeyDown(74));  // at the first visible bar: scroll one to the left
  EXPECT_EQ(e->FirstVisible(), first - 1);
  EXPECT_EQ(e->AnchorTime(), +(e->Bars()[first - 1].time));
  e->SetAnchor(e->Bars()[299].time, 0);
  EXPECT_FALSE(e->OnKeyDown(76));  // no bar after the latest
  EXPECT_EQ(e->AnchorTime(), +(e->Bars()[299].time));

  auto start = Engine(300);
  start->SetFirstVisible(0);
  start->SetAnchor(start->Bars()[0].time, 0);
  // At bar 0 there is nothing older held, so the key returns true and the anchor offset of 1
  // records the one step beyond the held bars.
  EXPECT_TRUE(start->OnKeyDown(74));  // at the oldest bar held: more history is needed
  EXPECT_EQ(start->AnchorOffset(), 1);
  // An unbound key code changes nothing and asks for nothing.
  EXPECT_FALSE(start->OnKeyDown(12345));
}

// --- merging -------------------------------------------------------------------------------------

TEST(MergeBarsTest, Rules) {
  // Each case holds the bars already present, an incoming page, the newerWins flag, and the times
  // and closes expected afterwards in ascending order. Only the close differs between bars, so it
  // tells which copy survived.
  const int64_t t0 = MarketTime(2022, 3, 1);
  struct Case {
    const char* name;
    std::vector<KLineBar> held;
    std::vector<KLineBar> page;
    bool newerWins;
    std::vector<int64_t> times;
    std::vector<double> closes;
  };
  const Case cases[] = {
      {"older page goes in front",
       {Bar(t0 + 300, 1, 1, 1, 3), Bar(t0 + 400, 1, 1, 1, 4)},
       {Bar(t0 + 200, 1, 1, 1, 2), Bar(t0 + 100, 1, 1, 1, 1)},
       false,
       {t0 + 100, t0 + 200, t0 + 300, t0 + 400},
       {1, 2, 3, 4}},
      {"held bar wins an equal time",
       {Bar(t0 + 100, 1, 1, 1, 10), Bar(t0 + 200, 1, 1, 1, 20)},
       {Bar(t0 + 200, 1, 1, 1, 99), Bar(t0 + 300, 1, 1, 1, 30)},
       false,
       {t0 + 100, t0 + 200, t0 + 300},
       {10, 20, 30}},
      {"a refresh of the latest page wins",
       {Bar(t0 + 100, 1, 1, 1, 10), Bar(t0 + 200, 1, 1, 1, 20)},
       {Bar(t0 + 200, 1, 1, 1, 99)},
       true,
       {t0 + 100, t0 + 200},
       {10, 99}},
      {"within a page the later bar wins",
       {},
       {Bar(t0, 1, 1, 1, 1), Bar(t0, 1, 1, 1, 2)},
       false,
       {t0},
       {2}},
      {"a single held bar is replaced by the page",
       {Bar(t0 + 100, 1, 1, 1, 7)},
       {Bar(t0 + 100, 1, 1, 1, 8), Bar(t0 + 200, 1, 1, 1, 9)},
       false,
       {t0 + 100, t0 + 200},
       {8, 9}},
      {"times equal in their low 32 bits stay apart",
       {Bar(5, 1, 1, 1, 1), Bar(6, 1, 1, 1, 2)},
       {Bar(5 + (int64_t(1) << 32), 1, 1, 1, 3)},
       false,
       {5, 6, 5 + (int64_t(1) << 32)},
       {1, 2, 3}},
  };
  for (const Case& c : cases) {
    // MergeBars changes the held vector in place, so each case works on a copy.
    std::vector<KLineBar> held = c.held;
    MergeBars(held, c.page, c.newerWins);
    ASSERT_EQ(held.size(), c.times.size()) << c.name;
    for (size_t i = 0; i < held.size(); ++i) {
      EXPECT_EQ(+(held[i].time), c.times[i]) << c.name;
      EXPECT_EQ(+(held[i].close), c.closes[i]) << c.name;
    }
  }
}

// --- pushes --------------------------------------------------------------------------------------

TEST(ComparePeriodTest, BucketsPerPeriodWithWeekAndYearEdges) {
  // ComparePeriod returns -1, 0 or 1 as t1 falls in an earlier, the same or a later bucket than t2
  // for the given period.
  struct Case {
    int period;
    int64_t t1, t2;
    int expected;
  };
  const Case cases[] = {
      {1, MarketTime(2024, 3, 5, 10, 1, 59), MarketTime(2024, 3, 5, 10, 1, 0), 0},
      {1, MarketTime(2024, 3, 5, 10, 2, 0), MarketTime(2024, 3, 5, 10, 1, 0), 1},
      {2, MarketTime(2024, 3, 5, 10, 4, 0), MarketTime(2024, 3, 5, 10, 0, 0), 0},
      {6, MarketTime(2024, 3, 5, 14, 0), MarketTime(2024, 3, 5, 9, 30), 0},
      {6, MarketTime(2024, 3, 4, 14, 0), MarketTime(2024, 3, 5, 9, 30), -1},
      {7, MarketTime(2024, 3, 11, 10), MarketTime(2024, 3, 10, 10), 1},  // Sunday to Monday: a new week
      {7, MarketTime(2024, 3, 15, 10), MarketTime(2024, 3, 11, 10), 0},
      {7, MarketTime(2025, 1, 1, 10), MarketTime(2024, 12, 31, 10), 1},  // one week, but a new year
      {8, MarketTime(2024, 1, 31, 10), MarketTime(2024, 2, 1, 10), -1},
      {9, MarketTime(2025, 1, 1, 10), MarketTime(2024, 12, 31, 10), 1},
      {9, MarketTime(2024, 1, 1, 10), MarketTime(2024, 12, 31, 10), 0},
      {10, 1, 2, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ComparePeriod(c.t1, c.t2, c.period), c.expected) << c.period << " " << c.t1;
}

TEST(DayLinePushTest, OneMinuteBarGrowsThenANewMinuteAppendsABar) {
  auto e = Engine(0, 1);
  const int64_t m0 = MarketTime(2024, 3, 5, 10, 0), m1 = MarketTime(2024, 3, 5, 10, 1);
  e->SetData({Bar(m0, 10, 10.2, 9.9, 10.1, 500), Bar(m1, 10.1, 10.3, 10, 10.2, 400)}, false);
  // A lowercase code is still accepted. Its volume of 1000 becomes the base for the next push's
  // increment.
  CStockPanKou q = Quote("sh600000", m1 + 20, 10.25, 1000, 1e6);
  e->OnQuotePush(&q);  // the first quote is only remembered
  EXPECT_EQ(+(e->Bars().back().volume), 400u);
  q = Quote("SH600000", m1 + 30, 10.5, 1050, 1.05e6);
  // The growth of the day total, 1050 - 1000 = 50, is added to the minute's 400, giving 450, and
  // the price of 10.5 raises both the high and the close.
  e->OnQuotePush(&q);
  ASSERT_EQ(e->Bars().size(), 2u);
  EXPECT_DOUBLE_EQ(+(e->Bars().back().high), 10.5);
  EXPECT_DOUBLE_EQ(+(e->Bars().back().close), 10.5);
  EXPECT_EQ(+(e->Bars().back().volume), 450u);
  q = Quote("SH600000", m1 + 35, 10.6, 1050, 1.05e6);  // no new volume: nothing
  e->OnQuotePush(&q);
  EXPECT_DOUBLE_EQ(+(e->Bars().back().close), 10.5);
  // 70 s past 10:01 falls in 10:02, so a new bar opens there. Its volume is 1080 - 1050 = 30 and
  // all four prices equal the pushed 10.4.
  q = Quote("SH600000", m1 + 70, 10.4, 1080, 1.08e6);
  e->OnQuotePush(&q);
  ASSERT_EQ(e->Bars().size(), 3u);
  const KLineBar& b = e->Bars().back();
  EXPECT_EQ(+(b.time), MarketTime(2024, 3, 5, 10, 2));
  EXPECT_EQ(+(b.open), 10.4);
  EXPECT_EQ(+(b.high), 10.4);
  EXPECT_EQ(+(b.low), 10.4);
  EXPECT_EQ(+(b.volume), 30u);
}

TEST(DayLinePushTest, IgnoredPushes) {
  auto e = Engine(0, 1);
  const int64_t m0 = MarketTime(2024, 3, 5, 10, 0);
  e->SetData({Bar(m0 - 60, 10, 10, 10, 10), Bar(m0, 10, 10, 10, 10)}, false);
  CStockPanKou other = Quote("SZ000001", m0 + 5, 11, 10, 10);
  CStockPanKou night = Quote("SH600000", MarketTime(2024, 3, 5, 20, 0), 11, 10, 10);
  CStockPanKou zero = Quote("SH600000", m0 + 5, 0, 10, 10);
  // A different code, a time at 20:00 and a zero price are each ignored. The last-quote volume
  // stays 0, so none of them is even remembered.
  for (CStockPanKou* q : {&other, &night, &zero}) e->OnQuotePush(q);
  EXPECT_EQ(+(e->LastQuote().m_Volume), 0);
  EXPECT_EQ(e->Bars().size(), 2u);
}

TEST(DayLinePushTest, FirstPushWithoutBarsMakesOneBar) {
  auto e = Engine(0, 6);
  CStockPanKou q = Quote("SH600000", MarketTime(2024, 3, 5, 10, 0), 12, 300, 3e5);
  // With no bars the first push builds one daily bar, dated at the start of the day and carrying
  // the push's full volume of 300.
  e->OnQuotePush(&q);
  ASSERT_EQ(e->Bars().size(), 1u);
  EXPECT_EQ(+(e->Bars()[0].time), MarketTime(2024, 3, 5));
  EXPECT_EQ(+(e->Bars()[0].volume), 300u);
}

TEST(BackwardAdjustTest, RecordsUpToTheQuoteDateApply) {
  CorpActionMap actions;
  CorpActionRecord a;
  a.nDividenDate = 20240301;
  a.nRadioNew = 10;      // 10 bonus shares per 100
  a.dDividRatio = 50;    // 0.5 cash per share
  // Records are keyed by their yyyymmdd date; the quote on the 5th picks up the 1 March record but
  // not the 10 March one.
  actions[a.nDividenDate] = a;
  CorpActionRecord later;
  later.nDividenDate = 20240310;
  later.nRadioNew = 100;
  actions[later.nDividenDate] = later;
  CStockPanKou q = Quote("SH600000", MarketTime(2024, 3, 5, 10, 0), 10, 1, 1);
  q.m_High = 11;
  AdjustQuoteBackward(q, actions);
  // 10 times (1 + 10/100) plus 0.5 is 11.5, and the high works out as 11 times 1.1 plus 0.5, which
  // is 12.6.
  EXPECT_NEAR(+(q.m_NewPrice), 11.5, 1e-9);
  EXPECT_NEAR(+(q.m_High), 12.6, 1e-9);
  CStockPanKou early = Quote("SH600000", MarketTime(2024, 2, 28, 10, 0), 10, 1, 1);
  // A quote dated before every record comes back unchanged.
  AdjustQuoteBackward(early, actions);
  EXPECT_DOUBLE_EQ(+(early.m_NewPrice), 10);
}

// --- selection -----------------------------------------------------------------------------------

TEST(DayLineSelectionTest, DragEitherWayGivesTheSameBarsAndZoomFillsTheChart) {
  double prevA = 0, prevB = 0;
  std::vector<KLineBar> a, b;
  for (bool rightToLeft : {false, true}) {
    auto e = Engine(200);
    // Drags from bar 150 to bar 190 and, on the second pass, from 190 to 150; both must select the
    // same 41 bars.
    int x1 = e->BarIndexToX(150), x2 = e->BarIndexToX(190);
    if (rightToLeft) std::swap(x1, x2);
    e->OnLButtonDown(x1, 200);
    e->OnMouseMove(x2, 200);
    ASSERT_TRUE(e->OnLButtonUp(x2, 200));
    ASSERT_TRUE(e->GetSelection(rightToLeft ? &prevB : &prevA, rightToLeft ? &b : &a));
    if (rightToLeft) {
      // 41 bars spread over 880 px give a width of 880 / 81, which is 41 bars plus 40 gaps. The
      // selection is cleared afterwards.
      e->ZoomToSelection();
      EXPECT_EQ(e->FirstVisible(), 150);
      EXPECT_EQ(e->VisibleCount(), 41);
      EXPECT_NEAR(e->BarWidth(), 880.0 / 81, 1e-9);
      EXPECT_FALSE(e->GetSelection(nullptr, nullptr));  // cleared
    }
  }
  ASSERT_EQ(a.size(), 41u);
  ASSERT_EQ(b.size(), a.size());
  EXPECT_EQ(+(a.front().time), +(b.front().time));
  EXPECT_EQ(prevA, prevB);
  // The previous close reported is the close of bar 149, the bar just before the selection.
  EXPECT_EQ(prevA, +(DayBars(200)[149].close));
}

TEST(DayLineSelectionTest, ShortDragOrOneBarGivesNoSelection) {
  auto e = Engine(200);
  const int x = e->BarIndexToX(170);
  // A 5 px move keeps the end on the start bar, so only one bar would be covered and no selection
  // is made.
  e->OnLButtonDown(x, 200);
  e->OnMouseMove(x + 5, 200);  // within 10 px: the end does not follow
  EXPECT_FALSE(e->OnLButtonUp(x + 5, 200));
  EXPECT_FALSE(e->GetSelection(nullptr, nullptr));
}

TEST(DayLineSelectionTest, DoubleClickTogglesThePanes) {
  auto e = Engine(100);
  // The first double-click gives the main chart the full height and squeezes the panes to zero.
  // The second restores 0.6 and the original main bottom.
  e->OnLButtonDblClk(300, 100);
  EXPECT_DOUBLE_EQ(e->MainFraction(), 1.0);
  EXPECT_EQ(e->PanesRect().top, e->PanesRect().bottom);
  e->OnLButtonDblClk(300, 100);
  EXPECT_DOUBLE_EQ(e->MainFraction(), 0.6);
  EXPECT_EQ(e->MainRect().bottom, 339);
}

// --- panes ---------------------------------------------------------------------------------------

ChartLayout LayoutOf(const CDayLineDraw& e) {
  // Copies the engine's plot, main and strip rects into the layout the pane drawer needs, since
  // the pane drawer keeps no geometry of its own.
  ChartLayout l{};
  l.plot = e.PlotRect();
  l.main = e.MainRect();
  l.strip = e.StripRect();
  return l;
}

TEST(PaneLayoutTest, SubPanesShareTheRoomBelowTheStrip) {
  auto e = Engine(10);
  CIndexDraw panes(nullptr);
  panes.SetLayout(LayoutOf(*e));
  const auto& en = panes.Entries();
  // Entry 0 is the overlay on the main chart; entries 1 and 2 are the two sub-panes.
  ASSERT_EQ(en.size(), 3u);
  EXPECT_STREQ(en[0].name, "Tamsel");
  EXPECT_STREQ(en[1].name, "Vorrick");
  EXPECT_STREQ(en[2].name, "Pellaro");
  // 600 - 364 = 236 is split evenly: each pane takes 118 px, namely 93 for the pane and 25 for its
  // strip, so pane 2 starts at 482.
  EXPECT_EQ(en[1].pane.top, 364);
  EXPECT_EQ(en[1].pane.bottom, 457);
  EXPECT_EQ(en[1].strip.bottom, 482);
  EXPECT_EQ(en[2].pane.top, 482);
  EXPECT_EQ(en[2].strip.bottom, 600);
  // Titles sit 5 px inside the plot's left edge and are 18 px tall.
  EXPECT_EQ(en[1].title.left, 65);
  EXPECT_EQ(en[1].title.bottom, 364 + 18);

  e->OnLButtonDblClk(300, 100);  // main chart at full height
  panes.SetLayout(LayoutOf(*e));
  // With the main chart at full height both sub-panes are hidden, so a click at y 470 hits neither
  // a strip nor a pane.
  EXPECT_EQ(panes.Entries()[1].hidden, 1);
  EXPECT_EQ(panes.Entries()[2].hidden, 1);
  EXPECT_FALSE(panes.HitStrip(100, 470));
  EXPECT_FALSE(panes.OnLButtonDown(100, 470));
}

bool Overlap(const RECT& a, const RECT& b) {
  // Half-open rectangles: rects that only touch along an edge do not count as overlapping.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(CrosshairBoxesTest, DataBoxLeavesTheOverlayTitleAndTimeBoxLeavesTheStrips) {
  // The chart window's client area on a 1280 x 800 and a 1600 x 1000 screen, and a small one.
  for (const RECT client : {RECT{0, 0, 928, 671}, RECT{0, 0, 1248, 871}, kClient, RECT{0, 0, 600, 420}}) {
    auto e = Engine(300);
    e->SetClientRect(client);
    for (const bool fullHeight : {false, true}) {
      SCOPED_TRACE(testing::Message() << client.right << "x" << client.bottom << (fullHeight ? " main only" : ""));
      // Switches to the main-only layout once, before the second pass; the pane layout is then
      // recomputed from it.
      if (fullHeight) e->OnLButtonDblClk(e->MainRect().left + 50, e->MainRect().top + 50);
      e->Panes().SetLayout(LayoutOf(*e));
      const auto& entries = e->Panes().Entries();
      const RECT& main = e->MainRect();
      for (const int x : {main.left + 5, main.left + 140, (main.left + main.right) / 2, main.right - 5}) {
        SCOPED_TRACE(x);
        for (const int rows : {9, 10}) {
          // Boxes with 9 and 10 rows at y 130 must stay inside the main chart horizontally and
          // keep clear of the overlay title.
          const RECT box = e->DataBoxRect(x, 130, rows);
          EXPECT_FALSE(Overlap(box, entries[0].title));
          EXPECT_GE(box.left, main.left);
          EXPECT_LE(box.right, main.right);
          // Never over the bar under the crosshair.
          EXPECT_TRUE(x < box.left || x >= box.right);
        }
        // The time box at y 84 is 20 px tall and must not cover any visible pane strip.
        const RECT time = e->TimeBoxRect(x, 84);
        for (const PaneEntry& entry : entries) {
          if (!entry.hidden) EXPECT_FALSE(Overlap(time, entry.strip)) << entry.name;
        }
        EXPECT_EQ(time.bottom - time.top, 20);
        EXPECT_GE(time.top, main.top);
      }
    }
  }
}

TEST(CrosshairBoxesTest, DataBoxRowsKeepTheirLabelsApartFromTheirValues) {
  // A wide CJK font: 9 px a digit, 18 a Chinese character.
  const auto width = [](const CString& text) {
    // Any byte of 0x80 or above is taken as the lead of a two-byte wide character: it is measured
    // at 18 px and its second byte is skipped. Other bytes are measured at 9 px.
    int w = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
      const bool wide = static_cast<unsigned char>(text[i]) >= 0x80;
      w += wide ? 18 : 9;
      if (wide) ++i;
    }
    return w;
  };
  struct Case {
    std::vector<ChartDataRow> rows;
    int expected;  // 0: only checked for room
  } cases[] = {
      // Short values keep the box at its 130 px.
      {{{"", "10:42", 0}, {"成交量", "779", 0}, {"成交额", "7433", 0}}, 130},
      // A year's amount, a large volume, a long date row.
      {{{"成交额", "9145.92亿", 0}}, 0},
      {{{"成交量", "12345.67万", 0}, {"涨跌额", "-46.6500", 0}}, 0},
      {{{"", "2026/11/05 星期四", 0}, {"开盘", "109.50", 0}}, 0},
  };
  for (const Case& c : cases) {
    // The width is computed from the rows through the given measuring function, so the expected
    // values follow from the 9 and 18 px widths.
    const int box = ChartDataBoxWidth(c.rows, width);
    SCOPED_TRACE(c.rows.front().value.GetString());
    if (c.expected) EXPECT_EQ(box, c.expected);
    EXPECT_GE(box, kDataBoxMinWidth);
    for (const ChartDataRow& row : c.rows) {
      // Label from the left inset, value up to the right inset: the room between them.
      const int labelRight = 5 + (row.label[0] ? width(CString(row.label)) : 0);
      const int valueLeft = box - 5 - width(row.value);
      // Rows with a label need at least kDataBoxLabelGap between label and value; a row without
      // one only needs its value to fit.
      EXPECT_GE(valueLeft - labelRight, row.label[0] ? kDataBoxLabelGap : 0) << row.label;
    }
  }
}

TEST(PaneLayoutTest, StripClicksPickIndicators) {
  auto e = Engine(10);
  CIndexDraw panes(nullptr);
  panes.SetLayout(LayoutOf(*e));
  const int mainStripY = 350, pane1StripY = 470;
  // Strip items are 80 px wide starting at x 60. x 705 lies past them all, which selects no
  // indicator: key -1 and an empty name.
  EXPECT_TRUE(panes.OnLButtonDown(60 + 8 * 80 + 5, mainStripY));  // right of the seven items
  EXPECT_EQ(panes.CurrentKey(0), -1);
  EXPECT_STREQ(panes.Entries()[0].name, "");
  // x 225 falls in the third item of the main strip.
  EXPECT_TRUE(panes.OnLButtonDown(60 + 2 * 80 + 5, mainStripY));
  EXPECT_STREQ(panes.Entries()[0].name, "MA");
  // x 301 in pane 1's strip picks the fourth item, so key 3.
  EXPECT_TRUE(panes.OnLButtonDown(60 + 3 * 80 + 1, pane1StripY));
  EXPECT_STREQ(panes.Entries()[1].name, "Quenmar");
  EXPECT_EQ(panes.CurrentKey(1), 3);
  EXPECT_FALSE(panes.OnLButtonDown(60 + 3 * 80 + 1, 400));  // inside a pane, not on a strip
  EXPECT_TRUE(panes.HitStrip(61, mainStripY));
}

// --- value axes and texts ------------------------------------------------------------------------

TEST(ValueAxisTest, StepsAndLabels) {
  struct Case {
    double span;
    double step;
  };
  const Case cases[] = {{50, 20}, {1, 0.5}, {0.004, 0.001}, {5000, 2000}, {0, 0}, {-3, 0},
                        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 0}};
  // Spans of zero, below zero, NaN or infinite all give a step of 0.
  for (const Case& c : cases) EXPECT_NEAR(ValueAxisStep(c.span), c.step, 1e-12) << c.span;
  // The test expects two decimals for 50, none for 5000, two decimals with 亿 for 2e8, 万 with no
  // decimals for 50000, and an empty text for exactly 10000.
  EXPECT_EQ(FormatPaneValue(50), CString("50.00"));
  EXPECT_EQ(FormatPaneValue(5000), CString("5000"));
  EXPECT_EQ(FormatPaneValue(2e8), CString("2.00亿"));
  EXPECT_EQ(FormatPaneValue(50000), CString("5万"));
  EXPECT_EQ(FormatPaneValue(10000), CString(""));
  // Amounts take two decimals once scaled to 亿 or 万; below 万 they are rounded to a whole number.
  EXPECT_EQ(FormatChartAmount(123456789), CString("1.23亿"));
  EXPECT_EQ(FormatChartAmount(12345), CString("1.23万"));
  EXPECT_EQ(FormatChartAmount(123.4), CString("123"));
  // Prices below 1 get four decimals, others two.
  EXPECT_EQ(FormatChartPrice(0.5), CString("0.5000"));
  EXPECT_EQ(FormatChartPrice(12.345), CString("12.35"));
}

// --- time-share ----------------------------------------------------------------------------------

TickPoint Tick(int64_t time, double price, int64_t volume, double amount) {
  // The average price is set equal to the price, so tests can check that it passes through
  // unchanged.
  TickPoint p;
  p.dPrice = price;
  p.llTime = time;
  p.llVolume = volume;
  p.dAmount = amount;
  p.dAvgPrice = price;
  return p;
}

TEST(TimeShareTest, ScaleIsSymmetricAroundThePreviousCloseAndAtLeastOnePercent) {
  CTickAndFiveTickDraw t(nullptr, nullptr);
  const int64_t m = MarketTime(2024, 3, 5, 10, 0);
  // Ticks carry running day totals of volume, 100 then 150; the stored points hold the per-point
  // differences, 100 and 50.
  t.SetData(StockCode("SH600000"), {Tick(m, 9.95, 100, 1e5), Tick(m + 60, 10.02, 150, 1.5e5)}, 10);
  // Prices stay within 0.05 of the previous close 10, which is less than 1%, so the scale is
  // widened to 1% on each side: 10.1 and 9.9.
  EXPECT_NEAR(t.Top(), 10.1, 1e-9);
  EXPECT_NEAR(t.Bottom(), 9.9, 1e-9);
  EXPECT_EQ(t.PointsPerDay(), 242);
  EXPECT_EQ(t.LargestVolume(), 100);  // per point: 100 and 50
  EXPECT_EQ(+(t.Days().begin()->second[1].llVolume), 50);
  EXPECT_EQ(t.PriceGrid().size(), 7u);
  EXPECT_EQ(t.VolumeGrid().back(), 99);  // 3 x (100 / 3)

  CTickAndFiveTickDraw us(nullptr, nullptr);
  // The US code gets 391 points a day with a last label of 16:00. A previous close of 0 still
  // yields a scale top of 100, taken from the tick.
  us.SetData(StockCode("US.AAPL"), {Tick(m, 100, 1, 1)}, 0);
  EXPECT_EQ(us.PointsPerDay(), 391);
  EXPECT_EQ(us.TimeLabels().back(), "16:00");
  EXPECT_DOUBLE_EQ(us.Top(), 100);  // previous close 0: the scale still has a height
}

TEST(TimeShareTest, FiveDaysGiveFiveDateColumns) {
  CTickAndFiveTickDraw t(nullptr, nullptr);
  std::vector<TickPoint> pts;
  for (int d = 0; d < 5; ++d) {
    const int64_t day = MarketTime(2024, 3, 4 + d, 9, 30);
    for (int m = 0; m < 3; ++m) pts.push_back(Tick(day + m * 60, 10 + m * 0.01, 100 * (m + 1), 1e5 * (m + 1)));
  }
  t.SetData(StockCode("SZ000001"), pts, 10);
  EXPECT_EQ(t.Days().size(), 5u);
  // Each day takes its full 242 columns even though only three ticks arrived per day.
  EXPECT_EQ(t.TotalPoints(), 5 * 242);
}

TEST(TimeShareTest, PushesReplaceTheMinuteWithTheGrowthOfTheDayTotal) {
  CTickAndFiveTickDraw t(nullptr, nullptr);
  const int64_t m = MarketTime(2024, 3, 5, 10, 0);
  t.SetData(StockCode("SH600000"), {Tick(m, 10, 100, 1000), Tick(m + 60, 10, 150, 1500)}, 10);
  CStockPanKou q = Quote("SH600000", m + 100, 10, 180, 1800);
  // 10:01:40 falls in the second point's minute, so that point is replaced: 180 - 100 = 80.
  t.OnQuotePush(&q);
  ASSERT_EQ(t.Days().begin()->second.size(), 2u);
  EXPECT_EQ(+(t.Days().begin()->second[1].llVolume), 80);
  // The marker stays off while the price is unchanged and lights when the push moves it from 10 to
  // 10.2.
  EXPECT_FALSE(t.MarkerLit());
  q = Quote("SH600000", m + 110, 10.2, 190, 1900);
  t.OnQuotePush(&q);
  EXPECT_EQ(+(t.Days().begin()->second[1].llVolume), 90);
  EXPECT_TRUE(t.MarkerLit());
  // 10:02:05 opens a third point with 200 - (100 + 90) = 10.
  q = Quote("SH600000", m + 125, 10.2, 200, 2000);
  t.OnQuotePush(&q);
  ASSERT_EQ(t.Days().begin()->second.size(), 3u);
  EXPECT_EQ(+(t.Days().begin()->second[2].llVolume), 10);
  // 10:03:05 opens a fourth point. A total of 150 is less than the 200 already counted, so its
  // volume is held at 0 rather than going negative.
  q = Quote("SH600000", m + 185, 10.2, 150, 1500);  // a total below the earlier minutes
  t.OnQuotePush(&q);
  EXPECT_EQ(+(t.Days().begin()->second.back().llVolume), 0);
  // A push for an earlier minute adds no point, so the count stays at 4.
  q = Quote("SH600000", m + 30, 10.2, 999, 9990);  // an earlier minute
  t.OnQuotePush(&q);
  EXPECT_EQ(t.Days().begin()->second.size(), 4u);
  q = Quote("SH600000", MarketTime(2024, 3, 6, 9, 31), 10.2, 10, 100);  // a new day drops the old ones
  t.OnQuotePush(&q);
  ASSERT_EQ(t.Days().size(), 1u);
  // Days are keyed by yyyymmdd.
  EXPECT_EQ(t.Days().begin()->first, 20240306);
}

TEST(TimeShareTest, CrosshairPointNumbersAndPositions) {
  CTickAndFiveTickDraw t(nullptr, nullptr);
  t.SetData(StockCode("SH600000"), {Tick(MarketTime(2024, 3, 5, 9, 30), 10, 1, 1)}, 10);
  t.LayoutFor({0, 0, 1000, 600});
  EXPECT_EQ(t.PriceRect().left, 60);
  // 242 points span 60 to 940, so point 241 lands on the right edge.
  EXPECT_EQ(t.PointX(0), 60);
  EXPECT_EQ(t.PointX(241), 940);
  // An x left of the plot maps to no point.
  EXPECT_EQ(t.PointAtX(59), -1);
  EXPECT_EQ(t.PointAtX(60), 0);
  EXPECT_EQ(t.PointAtX(940), 242);
}

// --- interval statistics -------------------------------------------------------------------------

TEST(IntervalStatsTest, TwoBarsAndAFlatChange) {
  const std::vector<KLineBar> bars = {Bar(MarketTime(2024, 3, 4), 10, 11, 9.8, 10.5, 100),
                                      Bar(MarketTime(2024, 3, 5), 10.5, 10.2, 9.5, 10, 200)};
  // The previous close is 10.
  const IntervalStats s = ComputeIntervalStats(10, bars);
  EXPECT_EQ(s.count, 2);
  EXPECT_EQ(s.totalVolume, 300u);
  EXPECT_DOUBLE_EQ(s.highest, 11);
  EXPECT_DOUBLE_EQ(s.lowest, 9.5);
  // The change is the last close, 10, minus the previous close, 10, which is 0. The amplitude is
  // (11 - 9.5) / 10 = 0.15.
  EXPECT_DOUBLE_EQ(s.change, 0);
  EXPECT_NEAR(s.amplitude, 0.15, 1e-12);
  // Cells are addressed by row and column, and the prices in them are shown with three decimals.
  EXPECT_EQ(IntervalCellText(s, 0, 0).text, CString("起始日期：2024-03-04"));
  EXPECT_EQ(IntervalCellText(s, 1, 0).text, CString("统计个数：2"));
  EXPECT_EQ(IntervalCellText(s, 2, 0).text, CString("最高价：11.000"));
  const IntervalCell change = IntervalCellText(s, 4, 0);
  EXPECT_EQ(change.text, CString("涨跌额：0.000"));
  // A zero change is drawn in 0xFF000000.
  EXPECT_EQ(change.colour, 0xFF000000u);
  EXPECT_EQ(IntervalCellText(s, 5, 0).text, CString("振幅：+15.00%"));
  // Row 5, column 1 holds no text.
  EXPECT_TRUE(IntervalCellText(s, 5, 1).text.IsEmpty());
  const IntervalStats zero = ComputeIntervalStats(0, bars);
  // A previous close of 0: a rise of 10 over nothing is an infinite rate, never a number that looks real.
  EXPECT_TRUE(std::isinf(zero.changeRate) && zero.changeRate > 0) << zero.changeRate;
  EXPECT_TRUE(std::isinf(zero.amplitude) && zero.amplitude > 0) << zero.amplitude;
}

}  // namespace
}  // namespace charttest
