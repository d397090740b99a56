// The analysis pages' numbers without a window: the today-fund scale, the trade-distribution ring
// and bars, the short-selling chart's scales, date labels and hover, and the short-selling reply
// rules (the year asked, the row texts, the ratio and the chart's order).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "net/ShortStatRules.h"
#include "stockpage/SelfPkScales.h"
#include "stockpage/TodayFundScale.h"
#include "stockpage/TradeDistributeGeometry.h"
#include "tests/support/LocalTimes.h"
#include "tests/support/ScopedEnv.h"

namespace {

std::vector<FundPoint> Fund(std::initializer_list<double> values) {
  std::vector<FundPoint> points;
  int64_t t = 1765762200;
  for (double v : values) points.push_back(FundPoint{t += 60, v});
  return points;
}

// --- today-fund scale -------------------------------------------------------------------------------

TEST(TodayFundScaleTest, ScalesAroundTheReference) {
  struct Case {
    const char* name;
    std::vector<FundPoint> points;
    double reference, upper, lower;
  } cases[] = {
      // A tenth of the reference is more than the spread.
      {"5000-5050", Fund({5000, 5020, 5050, 5010}), 5025, 5527.5, 4522.5},
      // Near 0 the half range is at least 100 and the lower bound stops at 0.
      {"near zero", Fund({0.5, 3, 1}), 1.75, 101.75, 0},
      // A wide spread sets the half range itself.
      {"wide", Fund({1000, 9000}), 5000, 9000, 1000},
      {"one point", Fund({2000}), 2000, 2200, 1800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double reference = FundReference(c.points);
    EXPECT_DOUBLE_EQ(reference, c.reference);
    FundScale scale;
    ASSERT_TRUE(ComputeFundScale(c.points, reference, 5, &scale));
    EXPECT_DOUBLE_EQ(scale.dUpper, c.upper);
    EXPECT_DOUBLE_EQ(scale.dLower, c.lower);
    ASSERT_EQ(scale.grid.size(), 5u);
    EXPECT_DOUBLE_EQ(scale.grid.front(), c.lower);
    EXPECT_DOUBLE_EQ(scale.grid.back(), c.upper);
    EXPECT_DOUBLE_EQ(scale.grid[2], (c.lower + c.upper) / 2);
  }
}

TEST(TodayFundScaleTest, GridCountsPositionsAndMissingValues) {
  const std::vector<FundPoint> points = Fund({5000, 5050});
  FundScale scale;
  EXPECT_FALSE(ComputeFundScale({}, 0, 5, &scale));
  EXPECT_DOUBLE_EQ(FundReference({}), 0);
  // One grid line holds the lower bound; none below that; no division by zero either way.
  ASSERT_TRUE(ComputeFundScale(points, 5025, 1, &scale));
  EXPECT_EQ(scale.grid, std::vector<double>{4522.5});
  ASSERT_TRUE(ComputeFundScale(points, 5025, 0, &scale));
  EXPECT_TRUE(scale.grid.empty());

  ASSERT_TRUE(ComputeFundScale(points, 5025, 5, &scale));
  EXPECT_EQ(FundValueY(scale.dUpper, scale, 10, 210), 10);
  EXPECT_EQ(FundValueY(scale.dLower, scale, 10, 210), 210);
  EXPECT_EQ(FundValueY(5025, scale, 10, 210), 110);
  // A scale without range puts everything on the bottom; a value beyond any screen stays an int.
  EXPECT_EQ(FundValueY(7, FundScale{}, 10, 210), 210);
  EXPECT_EQ(FundValueY(1e300, scale, 10, 210), -1000000);

  // Points whose value is not a number are missing, not drawn.
  TickReply reply;
  reply.points.resize(3);
  reply.points[1].llTime = 77;
  reply.moneyFlow = {std::nan(""), 12, std::numeric_limits<double>::infinity()};
  const std::vector<FundPoint> kept = FundPointsOfTicks(reply);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].llTime, 77);
  EXPECT_DOUBLE_EQ(kept[0].dValue, 12);
}

// --- trade distribution ----------------------------------------------------------------------------

CTradeDistribution Distribution(std::array<double, SLICE_COUNT> values) {
  CTradeDistribution data;
  data.SetData(values);
  return data;
}

TEST(TradeDistributeTest, RingDrawsLargestSmallestInTurnsWithLabels) {
  const CTradeDistribution data = Distribution({60, 10, 5, 15, 6, 4});
  EXPECT_DOUBLE_EQ(data.Total(), 100);
  EXPECT_DOUBLE_EQ(data.Largest(), 60);
  const TradeDistributeLayout layout = LayoutTradeDistribute(RECT{0, 0, 350, 240});
  const std::vector<RingSliceGeometry> slices = LayoutRingSlices(data, layout);
  ASSERT_EQ(slices.size(), 6u);
  const struct {
    int type;
    const char* text;
    double start;
    bool right;
  } expected[] = {{0, "60.00%", 0, false},   {5, "4.00%", 216, false},  {3, "15.00%", 230.4, false},
                  {2, "5.00%", 284.4, true}, {1, "10.00%", 302.4, true}, {4, "6.00%", 338.4, true}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(slices[i].nType, expected[i].type);
    EXPECT_STREQ(slices[i].text, expected[i].text);
    EXPECT_NEAR(slices[i].dStart, expected[i].start, 1e-9);
    EXPECT_EQ(slices[i].bRightSide, expected[i].right);
    EXPECT_TRUE(slices[i].bLabel);
    // The leader runs 20 px out of the ring and a horizontal line to beside it.
    EXPECT_EQ(slices[i].lineEnd.y, slices[i].p2.y);
    EXPECT_EQ(slices[i].nTextTop, slices[i].p2.y - 10);
    EXPECT_EQ(slices[i].lineEnd.x, expected[i].right ? layout.rcRingSquare.right + 30 : layout.rcRingSquare.left - 30);
  }
  EXPECT_NEAR(slices[0].dFillSweep, 215.8, 1e-9);
  // The first slice's middle (107.9 degrees) points down and to the left.
  EXPECT_LT(slices[0].p2.x, layout.cx);
  EXPECT_GT(slices[0].p2.y, layout.cy);
}

TEST(TradeDistributeTest, LayoutOfRingAndBarAreas) {
  // A ring area of 150 x 400: m = 30, D = 90, R = 45.
  TradeDistributeLayout layout = LayoutTradeDistribute(RECT{0, 0, 400, 215});
  EXPECT_EQ(layout.nSplit, 150);
  EXPECT_EQ(layout.nRadius, 45);
  EXPECT_EQ(layout.cx, 200);
  EXPECT_EQ(layout.cy, 75);
  // 150 high: the split stops 60 above the bottom.
  layout = LayoutTradeDistribute(RECT{0, 0, 400, 150});
  EXPECT_EQ(layout.nSplit, 90);
  EXPECT_EQ(layout.rcBars.bottom - layout.rcBars.top, 60);
  // Too narrow for a ring: no radius, never a negative one.
  EXPECT_EQ(LayoutTradeDistribute(RECT{0, 0, 150, 240}).nRadius, 0);
}

TEST(TradeDistributeTest, BarsScaleToTheLargestWithTheirTexts) {
  const TradeDistributeLayout layout = LayoutTradeDistribute(RECT{0, 0, 330, 240});
  const TradeBarsGeometry bars = LayoutTradeBars(Distribution({150000000, 12345, 5, 75000000, 0, 1}), layout);
  ASSERT_EQ(bars.bars.size(), 6u);
  // split 168, d = 20: base line 220, top limit 188; g = 30, the sell group from 180.
  EXPECT_EQ(bars.nBaseY, 220);
  EXPECT_EQ(bars.nSellLeft, 180);
  EXPECT_EQ(bars.nBuyRight, 150);
  EXPECT_EQ(bars.bars[0].rcBar.top, 188);
  EXPECT_EQ(bars.bars[3].rcBar.top, 204);
  EXPECT_EQ(bars.bars[4].rcBar.top, 220);
  // Slots of 50, bars 50 wide at most (half 25), centred in their slots.
  EXPECT_EQ(bars.bars[0].rcBar.left, 0);
  EXPECT_EQ(bars.bars[1].rcBar.left, 50);
  EXPECT_EQ(bars.bars[3].rcBar.left, 180);
  const char* texts[] = {"1.5亿", "1.2万", "5.00", "7500.0万", "0.00", "1.00"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(bars.bars[i].value, texts[i]) << i;
  EXPECT_STREQ(FormatTradeBarValue(100000000), "10000.0万");
  EXPECT_STREQ(FormatTradeBarValue(10000), "10000.00");
  EXPECT_STREQ(TradeSliceCaption(SLICE_SELL_MIDDLE), "中单");
}

TEST(TradeDistributeTest, NoAmountsDrawAnEmptyRingAndFlatBars) {
  const TradeDistributeLayout layout = LayoutTradeDistribute(RECT{0, 0, 350, 240});
  for (const auto& values : {std::array<double, 6>{}, std::array<double, 6>{std::nan(""), 0, 0, 0, 0, 0}}) {
    const CTradeDistribution data = Distribution(values);
    EXPECT_DOUBLE_EQ(data.Total(), 0);
    EXPECT_TRUE(LayoutRingSlices(data, layout).empty());
    for (const TradeBarGeometry& bar : LayoutTradeBars(data, layout).bars) EXPECT_EQ(bar.rcBar.top, bar.rcBar.bottom);
  }
  // Before any data there are no entries at all.
  EXPECT_TRUE(LayoutRingSlices(CTradeDistribution(), layout).empty());
}

// --- short-selling chart --------------------------------------------------------------------------

std::vector<ShortStatPoint> Days(int count, double uncovered = 1000000, int firstDate = 20240101) {
  std::vector<ShortStatPoint> points;
  for (int i = 0; i < count; ++i) points.push_back(ShortStatPoint{firstDate + i, uncovered + i, 0.01 + i * 0.001});
  return points;
}

TEST(SelfPkScalesTest, ScalesGridsAndDateLabels) {
  const RECT plot{60, 40, 320, 270};
  CSelfPkScales scales;
  scales.Compute(Days(5, 37), plot, 7, 4);
  // Bars of at most 41 shares are drawn against 100.
  EXPECT_EQ(scales.MaxUncovered(), 100);
  EXPECT_EQ(scales.LowerGrid(), (std::vector<int64_t>{0, 33, 66, 99}));
  ASSERT_EQ(scales.UpperGrid().size(), 7u);
  EXPECT_DOUBLE_EQ(scales.UpperGrid().front(), 0.01);
  EXPECT_DOUBLE_EQ(scales.UpperGrid().back(), 0.014);
  EXPECT_DOUBLE_EQ(scales.SlotWidth(), 52);
  EXPECT_DOUBLE_EQ(scales.BarWidth(), 40);
  EXPECT_EQ(scales.DateLabels(), (std::vector<int>{20240101, 20240105}));
  EXPECT_EQ(scales.XOfDate(20240101), 86);
  EXPECT_EQ(scales.XOfDate(20240102), 138);
  EXPECT_EQ(scales.XOfDate(19990101), 0);

  scales.Compute(Days(9), plot, 7, 4);
  EXPECT_EQ(scales.DateLabels(), (std::vector<int>{20240101, 20240105, 20240109}));
  EXPECT_EQ(scales.MaxUncovered(), 1000008);
  EXPECT_EQ(scales.LowerGrid()[1], 333336);

  // One day: one label, a flat ratio drawn mid-range, no division by zero anywhere.
  scales.Compute(Days(1), plot, 7, 1);
  EXPECT_EQ(scales.DateLabels(), std::vector<int>{20240101});
  EXPECT_LT(scales.ScaleBottom(), 0.01);
  EXPECT_GT(scales.ScaleTop(), 0.01);
  const RECT upper{60, 40, 320, 178};
  EXPECT_NEAR(scales.RatioY(0.01, upper), 109, 1);
  EXPECT_EQ(scales.LowerGrid(), std::vector<int64_t>{0});
  // All ratios 0 (no float known): the range starts at 0.
  std::vector<ShortStatPoint> flat = Days(3);
  for (ShortStatPoint& p : flat) p.dRatio = 0;
  scales.Compute(flat, plot, 7, 4);
  EXPECT_DOUBLE_EQ(scales.ScaleBottom(), 0);
  EXPECT_GT(scales.ScaleTop(), 0);
  EXPECT_EQ(scales.RatioY(0, upper), 178);
}

// IndexAt as the rule reads: the first pair of neighbours whose xs hold x, the nearer of the two,
// the later when x lies halfway; every x is found by walking the points.
int IndexAtByWalking(const std::vector<int>& dates, const CSelfPkScales& scales, int x) {
  if (dates.size() < 2) return -1;
  for (size_t i = 0; i + 1 < dates.size(); ++i) {
    const int c = scales.XOfDate(dates[i]);
    const int e = scales.XOfDate(dates[i + 1]);
    if (c <= x && x <= e) return static_cast<int>(x - c < e - x ? i : i + 1);
  }
  return -1;
}

TEST(SelfPkScalesTest, HoverFindsTheNearerDayAndTheLaterOnATie) {
  const RECT plot{60, 40, 320, 270};
  CSelfPkScales scales;
  scales.Compute(Days(5), plot, 7, 4);  // xs 86, 138, 190, 242, 294
  EXPECT_EQ(scales.IndexAt(112), 1) << "halfway between the first two: the later";
  EXPECT_EQ(scales.IndexAt(111), 0);
  EXPECT_EQ(scales.IndexAt(113), 1);
  EXPECT_EQ(scales.IndexAt(86), 0);
  EXPECT_EQ(scales.IndexAt(294), 4);
  EXPECT_EQ(scales.IndexAt(85), -1) << "left of the first day";
  EXPECT_EQ(scales.IndexAt(300), -1);
  scales.Compute(Days(1), plot, 7, 4);
  EXPECT_EQ(scales.IndexAt(190), -1);

  // Against the walk on days in order, with repeated dates, and out of order.
  const std::vector<std::vector<int>> tables = {
      {20240101, 20240102, 20240103, 20240104, 20240105, 20240106, 20240107},
      {20240101, 20240101, 20240102, 20240103, 20240103, 20240103, 20240104},
      {20240105, 20240101, 20240103, 20240101, 20240102},
      {20240101, 20240102},
  };
  for (const std::vector<int>& dates : tables) {
    std::vector<ShortStatPoint> points;
    for (int d : dates) points.push_back(ShortStatPoint{d, 5000, 0.02});
    for (const RECT& area : {plot, RECT{0, 0, 7, 10}, RECT{10, 0, 333, 10}}) {
      scales.Compute(points, area, 7, 4);
      for (int x = area.left - 3; x <= area.right + 3; ++x) {
        ASSERT_EQ(scales.IndexAt(x), IndexAtByWalking(dates, scales, x)) << "x " << x << " of " << dates.size();
      }
    }
  }
}

// --- short-selling reply rules ---------------------------------------------------------------------

TEST(ShortStatRulesTest, PeriodRowsRatioAndChartOrder) {
  // 365 days before noon of 2024-03-15 cross 2024-02-29.
  const ShortStatPeriod period = ShortStatPeriodAt(Market(2024, 3, 15, 12, 0, 0));
  EXPECT_EQ(period.nBeginDate, 20230316);
  EXPECT_EQ(period.nEndDate, 20240315);
  EXPECT_EQ(ShortStatPeriodAt(-100).nEndDate, 0);
  // The dates are the market's (UTC+8) in every zone: 20:00 UTC on March 14 is already March 15.
  for (const char* zone : {"UTC", "Asia/Shanghai", "America/New_York"}) {
    ScopedEnv tz("TZ", zone);
    const ShortStatPeriod late = ShortStatPeriodAt(Market(2024, 3, 15, 4, 0, 0));
    EXPECT_EQ(late.nBeginDate, 20230316) << zone;
    EXPECT_EQ(late.nEndDate, 20240315) << zone;
  }

  ShortStatRow row;
  row.nDate = 20240301;
  row.llUncoverShort = 123456789;
  row.llVolume = 45678;
  row.dDaysToCover = 2.346;
  row.llFloat = 0;
  CString cells[SHORT_COL_COUNT];
  FormatShortStatRow(row, cells);
  EXPECT_STREQ(cells[SHORT_COL_DATE], "20240301");
  EXPECT_STREQ(cells[SHORT_COL_UNCOVERED], "1.23亿");
  EXPECT_STREQ(cells[SHORT_COL_VOLUME], "4.57万");
  EXPECT_STREQ(cells[SHORT_COL_DAYS], "2.35");
  row.dDaysToCover = std::nan("");
  FormatShortStatRow(row, cells);
  EXPECT_STREQ(cells[SHORT_COL_DAYS], "--");

  EXPECT_DOUBLE_EQ(ShortRatio(500, 0), 0);
  EXPECT_DOUBLE_EQ(ShortRatio(500, 20000), 0.025);

  std::vector<ShortStatRow> rows(3);
  const int dates[] = {20240301, 20240215, 20240131};
  for (int i = 0; i < 3; ++i) {
    rows[i].nDate = dates[i];
    rows[i].llUncoverShort = 100 * (i + 1);
    rows[i].llFloat = i == 1 ? 0 : 10000;
  }
  const std::vector<ShortStatPoint> points = ShortStatChartPoints(rows);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].nDate, 20240131);
  EXPECT_EQ(points[1].nDate, 20240215);
  EXPECT_EQ(points[2].nDate, 20240301);
  EXPECT_DOUBLE_EQ(points[0].dRatio, 0.03);
  EXPECT_DOUBLE_EQ(points[1].dRatio, 0) << "a day without float shares";
  EXPECT_DOUBLE_EQ(points[2].dUncovered, 100);

  // The list keeps the reply's order.
  CLRRecord table;
  FillShortStatTable(rows, &table);
  ASSERT_EQ(table.m_arrRows.GetSize(), 3);
  EXPECT_STREQ(table.m_arrRows[0].m_pCells[SHORT_COL_DATE], "20240301");
  EXPECT_STREQ(table.m_arrRows[2].m_pCells[SHORT_COL_DATE], "20240131");
  FillShortStatTable({}, &table);
  EXPECT_EQ(table.m_arrRows.GetSize(), 0);
}

}  // namespace
