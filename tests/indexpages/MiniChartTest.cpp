// The mini chart's own rules, without a window: its time axis per market, the conversion of the
// reply's running totals, the scales around the last close, the cell layout and the reading of a
// tick reply with its error paths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "chart/MarketIndexDlg.h"
#include "chart/TickLineDraw.h"

namespace {

TickPoint Point(double price, int64_t volume, double amount = 0) {
  TickPoint p;
  p.dPrice = price;
  p.llVolume = volume;
  p.dAmount = amount;
  return p;
}

std::vector<TickPoint> Flat(double price, int count, int64_t volume = 0) {
  return std::vector<TickPoint>(count, Point(price, volume));
}

TEST(MiniChartAxisTest, EachMarketHasItsPointsAndLabels) {
  struct Case {
    const char* code;
    int points;
    std::vector<std::string> labels;
    std::vector<int> positions;
    TimeShareView view = TimeShareView::MiniChart;
  } cases[] = {
      {"US_S_DJINDEX", 391, {"9:30", "11:30", "13:30", "16:00"}, {0, 120, 240, 390}},
      // The chart tab's time-share chart has one more US label.
      {"USAAPL", 391, {"9:30", "11:30", "13:30", "15:30", "16:00"}, {0, 120, 240, 360, 390}, TimeShareView::Chart},
      {"HK00700", 332, {"9:30", "10:30", "12:00/13:00", "14:30", "16:00"}, {0, 60, 150, 240, 331}, TimeShareView::Chart},
      {"HKHSI", 332, {"9:30", "10:30", "12:00/13:00", "14:30", "16:00"}, {0, 60, 150, 240, 331}},
      {"SH000001", 242, {"9:30", "10:30", "11:30/13:00", "14:00", "15:00"}, {0, 60, 120, 180, 241}},
      // The prefix is compared as it stands: lower case is no market of its own.
      {"hkHSI", 242, {"9:30", "10:30", "11:30/13:00", "14:00", "15:00"}, {0, 60, 120, 180, 241}},
      {"", 242, {"9:30", "10:30", "11:30/13:00", "14:00", "15:00"}, {0, 60, 120, 180, 241}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const TimeShareAxis axis = MakeTimeShareAxis(StockCode(c.code), c.view);
    EXPECT_EQ(axis.nPoints, c.points);
    EXPECT_EQ(axis.labels, c.labels);
    EXPECT_EQ(axis.positions, c.positions);
  }
}

TEST(MiniChartAxisTest, MinutesSpreadOverTheAreaAndStopAtItsRightEdge) {
  EXPECT_EQ(TimeShareX(0, 60, 440, 391), 60);
  EXPECT_EQ(TimeShareX(390, 60, 440, 391), 440);
  EXPECT_EQ(TimeShareX(195, 60, 440, 391), 250);
  EXPECT_EQ(TimeShareX(1, 60, 440, 391), 60);     // 380 / 390 px: truncated, not rounded
  EXPECT_EQ(TimeShareX(500, 60, 440, 391), 440);  // more points than the session: pinned
  EXPECT_EQ(TimeShareX(3, 60, 450, 1), 60);    // a one-point axis divides by nothing
}

TEST(MiniChartTicksTest, RunningTotalsBecomePerMinuteValues) {
  std::vector<TickPoint> points = {Point(10, 100, 1000), Point(10, 250, 2600), Point(10, 250, 2600),
                                   Point(10, 400, 4200)};
  ConvertCumulativeToPerMinute(points);
  const int64_t volumes[] = {100, 150, 0, 150};
  const double amounts[] = {1000, 1600, 0, 1600};
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].llVolume, volumes[i]) << i;
    EXPECT_DOUBLE_EQ(points[i].dAmount, amounts[i]) << i;
  }
  std::vector<TickPoint> none;
  ConvertCumulativeToPerMinute(none);
  EXPECT_TRUE(none.empty());
}

TEST(MiniChartScaleTest, AFlatDayIsShownOnePercentEitherSideOfTheClose) {
  TickLineScale scale;
  ASSERT_TRUE(ComputeTickLineScale(Flat(10, 30), 10, &scale));
  EXPECT_NEAR(scale.dHigh, 10.1, 1e-9);
  EXPECT_NEAR(scale.dLow, 9.9, 1e-9);
  // All volumes zero still give a volume scale.
  EXPECT_EQ(scale.llMaxVolume, 100);
  EXPECT_EQ(scale.volumeGrid, (std::vector<int64_t>{0, 33, 66, 99}));
  ASSERT_EQ(scale.priceGrid.size(), 7u);
  EXPECT_NEAR(scale.priceGrid.begin()->first, 9.9, 1e-9);
  EXPECT_NEAR(scale.priceGrid.begin()->second, -0.01, 1e-9);
  EXPECT_NEAR(scale.priceGrid.rbegin()->second, 0.01, 1e-9);
}

TEST(MiniChartScaleTest, TheWiderSideSetsASymmetricRange) {
  struct Case {
    std::vector<TickPoint> points;
    double close, high, low;
    int64_t maxVolume;
  } cases[] = {
      {{Point(9.5, 10), Point(10.2, 900)}, 10, 10.5, 9.5, 900},
      {{Point(10.3, 10), Point(10.6, 50)}, 10, 10.6, 9.4, 100},
      {{Point(3100, 5000), Point(3000, 7000)}, 3050, 3100, 3000, 7000},
  };
  for (const Case& c : cases) {
    TickLineScale scale;
    ASSERT_TRUE(ComputeTickLineScale(c.points, c.close, &scale));
    EXPECT_NEAR(scale.dHigh, c.high, 1e-9);
    EXPECT_NEAR(scale.dLow, c.low, 1e-9);
    EXPECT_EQ(scale.llMaxVolume, c.maxVolume);
  }
}

TEST(MiniChartScaleTest, NoCloseOrBadPricesGiveFiniteScales) {
  const std::vector<std::vector<TickPoint>> inputs = {
      Flat(0, 5), Flat(12, 5), {Point(NAN, 10), Point(11, 10)}, {Point(INFINITY, 1)}};
  for (const auto& points : inputs) {
    TickLineScale scale;
    ASSERT_TRUE(ComputeTickLineScale(points, 0, &scale));
    EXPECT_TRUE(std::isfinite(scale.dHigh) && std::isfinite(scale.dLow));
    EXPECT_GT(scale.dHigh, scale.dLow);
    for (const auto& [price, ratio] : scale.priceGrid) {
      EXPECT_TRUE(std::isfinite(price));
      EXPECT_EQ(ratio, 0);
    }
  }
  TickLineScale untouched;
  untouched.dHigh = 5;
  EXPECT_FALSE(ComputeTickLineScale({}, 10, &untouched));
  EXPECT_EQ(untouched.dHigh, 5);
}

TEST(MiniChartLayoutTest, MarginsAndTheSixtyPercentPriceArea) {
  const TickLineLayout layout = MakeTickLineLayout(100, 50, 500, 350);
  EXPECT_EQ(layout.plot.left, 160);
  EXPECT_EQ(layout.plot.top, 80);
  EXPECT_EQ(layout.plot.right, 450);
  EXPECT_EQ(layout.plot.bottom, 335);
  EXPECT_EQ(layout.price.bottom, 80 + 153);  // 255 * 0.6
  EXPECT_EQ(layout.volume.top, layout.price.bottom);
  EXPECT_EQ(layout.volume.bottom, 335);
  TickLineScale scale;
  ASSERT_TRUE(ComputeTickLineScale(Flat(10, 2, 300), 10, &scale));
  EXPECT_EQ(TickPriceY(scale.dHigh, scale, layout.price), layout.price.top);
  EXPECT_EQ(TickPriceY(scale.dLow, scale, layout.price), layout.price.bottom);
  EXPECT_EQ(TickVolumeY(300, scale, layout.volume), layout.volume.top);
  EXPECT_EQ(TickVolumeY(-50, scale, layout.volume), layout.volume.bottom);  // never below the bottom
}

// A font in which every single-byte character is `narrow` px wide and a Chinese one twice that.
TickTextWidth FixedPitch(int narrow) {
  return [narrow](const CString& text) {
    int width = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
      if (static_cast<unsigned char>(text[i]) >= 0x80) {
        width += 2 * narrow;
        ++i;  // the GBK trail byte
      } else {
        width += narrow;
      }
    }
    return width;
  };
}

// The horizontal room between two text rectangles side by side (negative when they overlap).
int RoomBetween(const RECT& left, const RECT& right) { return right.left - left.right; }

TEST(MiniChartLayoutTest, ScaleLabelsOfNeighbouringChartsKeepClearOfEachOther) {
  // The index page's panel at 1280 x 800 and 1600 x 1000, fonts from narrow to wide, and indices
  // from four to five digits.
  struct Case {
    int width, height;
    int pitch;
    double close;
  } cases[] = {
      {1280, 696, 7, 10174.11}, {1280, 696, 9, 10174.11}, {1280, 696, 10, 43000.5},
      {1280, 696, 9, 990.75},   {1600, 896, 9, 10174.11}, {1600, 896, 11, 43000.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " pitch " << c.pitch << " close " << c.close);
    TickLineScale scale;
    ASSERT_TRUE(ComputeTickLineScale({Point(c.close * 0.998, 5000000), Point(c.close * 1.004, 120000)}, c.close,
                                     &scale));
    const TickTextWidth width = FixedPitch(c.pitch);
    const MiniChartGrid grid = LayoutMiniChartGrid(6, c.width, c.height);
    std::vector<TickLineLayout> layouts;
    for (const RECT& cell : grid.cells) {
      layouts.push_back(MakeTickLineLayout(cell.left, cell.top, cell.right, cell.bottom, TickLineMarginsFor(scale, width)));
    }
    for (size_t i = 0; i < layouts.size(); ++i) {
      SCOPED_TRACE(i);
      std::vector<TickScaleLabel> prices, rates;
      TickPriceScaleLabels(layouts[i], scale, width, &prices, &rates);
      ASSERT_EQ(prices.size(), 7u);
      const RECT& cell = layouts[i].cell;
      for (size_t j = 0; j < prices.size(); ++j) {
        // Each label stays inside its own cell with room to spare at the edge the next cell shares.
        EXPECT_GE(RoomBetween(RECT{0, 0, cell.left, 0}, prices[j].rc), kTickLabelClearance) << prices[j].text;
        EXPECT_GE(RoomBetween(rates[j].rc, RECT{cell.right, 0, 0, 0}), kTickLabelClearance) << rates[j].text;
        EXPECT_GE(RoomBetween(prices[j].rc, RECT{layouts[i].plot.left, 0, 0, 0}), 2);
      }
      for (const CString& text : MakeTickVolumeTexts(scale)) {
        EXPECT_LE(width(text) + kTickLabelClearance, layouts[i].plot.left - 1 - cell.left) << text;
      }
      // The plot keeps most of the cell.
      EXPECT_GT(layouts[i].plot.right - layouts[i].plot.left, (cell.right - cell.left) / 2);
      // The change labels of a chart and the price labels of the chart to its right, row by row.
      if (i % 3 == 2) continue;
      std::vector<TickScaleLabel> nextPrices, nextRates;
      TickPriceScaleLabels(layouts[i + 1], scale, width, &nextPrices, &nextRates);
      for (size_t j = 0; j < rates.size(); ++j) {
        EXPECT_GE(RoomBetween(rates[j].rc, nextPrices[j].rc), 2 * kTickLabelClearance)
            << rates[j].text << " | " << nextPrices[j].text;
      }
    }
  }
}

TEST(MiniChartLayoutTest, MarginsNeverShrinkBelowTheirDefaults) {
  TickLineScale scale;
  ASSERT_TRUE(ComputeTickLineScale(Flat(10, 2, 300), 10, &scale));
  const TickLineMargins tiny = TickLineMarginsFor(scale, FixedPitch(1));
  EXPECT_EQ(tiny.left, 60);
  EXPECT_EQ(tiny.right, 50);
  // " 1.00%" in a 12-px pitch is 72 px: the margin holds it, 2 px off the plot and clear of the edge.
  EXPECT_EQ(TickLineMarginsFor(scale, FixedPitch(12)).right, 72 + 2 + kTickLabelClearance);
}

std::string TickReply(const std::vector<std::pair<double, double>>& priceAndVolume, bool quote, int errorCode = 0) {
  QZ::QZ_VXN_ASK_TICK_RES res;
  res.set_m_errcode(errorCode);
  if (errorCode) res.set_m_info("代码错误");
  if (quote) {
    auto* pk = res.add_m_spankou();
    pk->set_m_newprice(10.2);
    pk->set_m_lastclose(10);
    pk->set_m_high(10.3);
    pk->set_m_low(9.8);
  }
  int64_t t = 1700000000;
  for (const auto& [price, volume] : priceAndVolume) {
    auto* item = res.add_m_tickdataay();
    item->set_m_price(price);
    item->set_m_time(t += 60);
    item->set_m_volume(volume);
    item->set_m_dtrade(volume * 100 * price);
  }
  return res.SerializeAsString();
}

TEST(MiniChartReplyTest, AReplyGivesPerMinutePointsQuoteAndScales) {
  TickLineData data;
  std::string error;
  ASSERT_TRUE(ReadTickLineReply(TickReply({{10.0, 100}, {10.1, 300}, {10.2, 600}}, true), &data, &error));
  ASSERT_EQ(data.points.size(), 3u);
  EXPECT_EQ(data.points[1].llVolume, 200);
  EXPECT_EQ(data.points[2].llVolume, 300);
  EXPECT_DOUBLE_EQ(data.dNewPrice, 10.2);
  EXPECT_DOUBLE_EQ(data.dLastClose, 10);
  ASSERT_TRUE(data.bHasScale);
  EXPECT_NEAR(data.scale.dHigh, 10.2, 1e-9);
  EXPECT_NEAR(data.scale.dLow, 9.8, 1e-9);
  EXPECT_EQ(data.scale.llMaxVolume, 300);

  // A later reply without a quote header keeps the quote and replaces the points.
  ASSERT_TRUE(ReadTickLineReply(TickReply({{10.05, 50}}, false), &data, &error));
  EXPECT_EQ(data.points.size(), 1u);
  EXPECT_DOUBLE_EQ(data.dNewPrice, 10.2);
  EXPECT_NEAR(data.scale.dHigh, 10.1, 1e-9);

  // An empty day clears the points and the scale.
  ASSERT_TRUE(ReadTickLineReply(TickReply({}, true), &data, &error));
  EXPECT_TRUE(data.points.empty());
  EXPECT_FALSE(data.bHasScale);
}

TEST(MiniChartReplyTest, AnErrorOrGarbageKeepsThePreviousData) {
  TickLineData data;
  std::string error;
  ASSERT_TRUE(ReadTickLineReply(TickReply({{10.0, 100}, {10.1, 300}}, true), &data, &error));
  const TickLineData before = data;
  for (const std::string& payload : {TickReply({{1, 1}}, true, 3), std::string("\xff\xff\xff garbage", 12)}) {
    error.clear();
    EXPECT_FALSE(ReadTickLineReply(payload, &data, &error));
    ASSERT_EQ(data.points.size(), before.points.size());
    EXPECT_EQ(data.points[1].llVolume, before.points[1].llVolume);
    EXPECT_EQ(data.scale.dHigh, before.scale.dHigh);
  }
}

TEST(MiniChartGridTest, ThreeColumnsAndAsManyRowsAsNeeded) {
  // Four codes: three charts in the first row, one in the second, a line between the rows.
  MiniChartGrid grid = LayoutMiniChartGrid(4, 900, 600);
  ASSERT_EQ(grid.cells.size(), 4u);
  EXPECT_EQ(grid.rowLines, std::vector<int>{300});
  const RECT expected[] = {{0, 0, 300, 300}, {300, 0, 600, 300}, {600, 0, 900, 300}, {0, 300, 300, 600}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(grid.cells[i].left, expected[i].left) << i;
    EXPECT_EQ(grid.cells[i].top, expected[i].top) << i;
    EXPECT_EQ(grid.cells[i].right, expected[i].right) << i;
    EXPECT_EQ(grid.cells[i].bottom, expected[i].bottom) << i;
  }
  grid = LayoutMiniChartGrid(3, 1000, 401);  // integer divisions
  EXPECT_TRUE(grid.rowLines.empty());
  EXPECT_EQ(grid.cells[2].right, 999);
  EXPECT_EQ(grid.cells[2].bottom, 401);
  EXPECT_TRUE(LayoutMiniChartGrid(0, 900, 600).cells.empty());
  EXPECT_EQ(LayoutMiniChartGrid(7, 900, 600).rowLines, (std::vector<int>{200, 400}));
}

}  // namespace
