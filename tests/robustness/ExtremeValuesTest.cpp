// Replies rewritten in flight: volumes of +-1e19 and +-Inf, NaN and 1e308 prices, times at the ends of
// int64_t and far past the year 9999. They go through what the pages compute from a tick reply (the
// per-minute conversion, the day grouping, the scales and the day labels) and the texts of the lists,
// the detail panel, the trade list and the index labels: no undefined behaviour (the sanitized build
// aborts on any), finite scales, and "--" or nothing where a value or a date cannot be shown.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "app/IndexQuotes.h"
#include "chart/ChartRules.h"
#include "chart/TickAndFiveTickDraw.h"
#include "chart/TickLineDraw.h"
#include "chart/TimeShareAxis.h"
#include "common/DateTime.h"
#include "common/Format.h"
#include "market/StockListRows.h"
#include "net/QuoteDetail.h"
#include "net/TradeListRules.h"
#include "stockpage/StockDetailTexts.h"
#include "tests/support/LocalTimes.h"

namespace {

// Infinities and NaN are fed in as volumes, prices and amounts; the sanitized build turns any
// undefined conversion of them to an integer into an abort.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The ends of int64_t are used as tick times and running totals: negating kMin or subtracting
// across the two ends overflows unless the code under test saturates.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kYear3000000 = 32503680000000;    // far past any calendar the program shows
constexpr int64_t kYear10000 = 253402300800 + 2 * 86400;  // 10000-01-03 UTC: year 10000 in every zone
constexpr int64_t kYear9999 = 253402300800 - 2 * 86400;   // 9999-12-30 UTC
constexpr int64_t kMarch2024 = 1709602200;               // 2024-03-05 01:30 UTC

// Numbers as the lists and charts may show them: digits, a sign, a point, a percent sign, units.
bool IsSaneNumberText(const std::string& text) {
  // "--" is the text for a value that cannot be shown, so it always passes.
  if (text == "--") return true;
  // Anything longer is taken as a number printed in full, as "%.2f" of 1e308 prints more than 300
  // digits.
  if (text.size() > 40) return false;
  // printf writes "nan" and "inf" for %f and "NAN" and "INF" for %F, so both cases are checked.
  return text.find("nan") == std::string::npos && text.find("inf") == std::string::npos &&
         text.find("NAN") == std::string::npos && text.find("INF") == std::string::npos;
}

// Builds a serialized tick reply with one quote whose new, high and low prices are all `price`,
// and one tick item per (time, volume) pair at that same price.
std::string TickReplyWith(const std::vector<std::pair<int64_t, double>>& timeAndVolume, double price,
                          double lastClose) {
  QZ::QZ_VXN_ASK_TICK_RES res;
  auto* pk = res.add_m_spankou();
  pk->set_m_newprice(price);
  pk->set_m_lastclose(lastClose);
  pk->set_m_high(price);
  pk->set_m_low(price);
  for (const auto& [time, volume] : timeAndVolume) {
    auto* item = res.add_m_tickdataay();
    item->set_m_price(price);
    item->set_m_time(time);
    item->set_m_volume(volume);
    // The amount follows volume and price, so broken inputs break it too: volume 1e19 at price 10
    // gives 1e22, and price 1e308 overflows to infinity.
    item->set_m_dtrade(volume * 100 * price);
  }
  return res.SerializeAsString();
}

// Each time goes through the date number, the calendar fields and the period comparison; times
// below 1000 keep calendar fields but still yield no date.
TEST(ExtremeTicks, DatesOfTimesOutsideTheCalendarAreNoDates) {
  struct Case {
    int64_t time;
    bool dated;     // has a date number
    bool calendar;  // has calendar fields (times below 1000 do, and still count as no date)
  } const cases[] = {{kMin, false, false},       {-1, false, true},        {0, false, true},
                     {999, false, true},         {kMarch2024, true, true}, {kYear9999, true, true},
                     {kYear10000, false, false}, {kYear3000000, false, false}, {kMax, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // 0 stands for "no date"; a real date is a yyyymmdd number.
    const int date = TimeToDateNumber(c.time);
    if (c.dated) {
      EXPECT_GE(date, 19700101);
      EXPECT_LE(date, 99991231);
      EXPECT_FALSE(TimeShareDayLabel(date).empty());
    } else {
      EXPECT_EQ(0, date);
    }
    std::tm fields;
    // MarketCalendarTime returns whether it could fill the fields.
    EXPECT_EQ(c.calendar, MarketCalendarTime(c.time, fields));
    // The chart's day grouping compares such times without building a date of them.
    for (int period = 6; period <= 9; ++period) {
      // A time must equal itself under each of periods 6 to 9, even at kMin or kMax.
      EXPECT_EQ(0, ComparePeriod(c.time, c.time, period));
      // Every time orders before kMax, except kMax itself, which compares equal; with kMin on the
      // left this holds only if nothing subtracts the two times.
      EXPECT_EQ(c.time == kMax ? 0 : -1, ComparePeriod(c.time, c.time == kMax ? c.time : kMax, period));
    }
  }
}

// Only a valid yyyymmdd number yields a label: month 13, day 0, month 99 and the nine-digit
// 100000101 all give an empty label.
TEST(ExtremeTicks, DayLabelsAreBuiltOnlyFromDates) {
  struct Case {
    int date;
    const char* label;
  } const cases[] = {{20240229, "2024-02-29"}, {99991231, "9999-12-31"}, {0, ""},         {-1, ""},
                     {99999999, ""},           {100000101, ""},          {20241301, ""}, {20240100, ""},
                     {std::numeric_limits<int>::min(), ""}, {std::numeric_limits<int>::max(), ""}};
  for (const Case& c : cases) EXPECT_EQ(c.label, TimeShareDayLabel(c.date)) << c.date;
}

// The first total stands as its own minute and each later minute is the change from the total
// before: {100, 250, 250, 400} gives {100, 150, 0, 150}. Results past int64_t clamp to kMin or
// kMax (-1e19 then 1e19 gives kMin then kMax), and a leading NaN gives 0.
TEST(ExtremeTicks, RunningTotalsOfAnySizeGiveSaturatedMinutes) {
  struct Case {
    std::vector<double> totals;  // as the reply sends them
    std::vector<int64_t> minutes;
  } const cases[] = {
      {{-1e19, 1e19}, {kMin, kMax}},
      {{1e19, -1e19}, {kMax, kMin}},
      {{-kInf, kInf, kNaN}, {kMin, kMax, -kMax}},
      {{kNaN, kInf, -kInf}, {0, kMax, kMin}},
      {{100, 250, 250, 400}, {100, 150, 0, 150}},
  };
  for (const Case& c : cases) {
    std::vector<TickPoint> points;
    // Only the third argument differs between points, so the totals alone decide the minutes.
    for (double total : c.totals) points.push_back(MakeTickPoint(10, kMarch2024, total, 0));
    // The conversion rewrites each point's llVolume in place.
    ConvertCumulativeToPerMinute(points);
    // Checked before indexing c.minutes, so a wrong count stops the case instead of reading past
    // the end.
    ASSERT_EQ(points.size(), c.minutes.size());
    for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(c.minutes[i], points[i].llVolume) << i;
  }
}

// The mini chart of the index pages and the stock page's time-share chart, fed the same replies.
TEST(ExtremeTicks, TimeShareChartsKeepFiniteScalesAndSaneLabels) {
  struct Case {
    const char* name;
    std::vector<std::pair<int64_t, double>> ticks;
    double price;
    double lastClose;
  } const cases[] = {
      {"volumes of +-1e19", {{kMarch2024, -1e19}, {kMarch2024 + 60, 1e19}}, 10, 10},
      {"infinite volumes", {{kMarch2024, kInf}, {kMarch2024 + 60, -kInf}, {kMarch2024 + 120, kNaN}}, 10, 10},
      {"NaN prices", {{kMarch2024, 100}, {kMarch2024 + 60, 200}}, kNaN, kNaN},
      {"infinite prices", {{kMarch2024, 100}}, kInf, -kInf},
      {"prices of 1e308", {{kMarch2024, 100}, {kMarch2024 + 60, 300}}, 1e308, -1e308},
      {"times at the ends of int64", {{kMin, 100}, {kMax, 200}, {kMarch2024, 300}}, 10, 10},
      {"times past the year 9999", {{kYear10000, 100}, {kYear3000000, 200}, {kYear9999, 300}}, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same bytes go to the index pages' mini chart and to the stock page's chart.
    const std::string payload = TickReplyWith(c.ticks, c.price, c.lastClose);

    TickLineData mini;
    std::string error;
    ASSERT_TRUE(ReadTickLineReply(payload, &mini, &error));
    // A scale must exist even when every price is NaN or infinite.
    ASSERT_TRUE(mini.bHasScale);
    EXPECT_TRUE(std::isfinite(mini.scale.dHigh) && std::isfinite(mini.scale.dLow));
    // Strictly greater: a single price, or prices that cannot be shown, must still give a range
    // that is not empty.
    EXPECT_GT(mini.scale.dHigh, mini.scale.dLow);
    for (const auto& [price, ratio] : mini.scale.priceGrid) {
      EXPECT_TRUE(std::isfinite(price) && std::isfinite(ratio));
      EXPECT_TRUE(IsSaneNumberText(FormatShownNumber("%.2f", price).GetString()));
    }
    // Volume grid lines are int64_t, so saturated minutes of kMax reach the volume formatter.
    for (int64_t v : mini.scale.volumeGrid) EXPECT_TRUE(IsSaneNumberText(FormatVolumeText(v).GetString()));

    TickReply reply;
    ASSERT_EQ(ReplyResult::Ok, ParseTickReply(payload, &reply, &error));
    CTickAndFiveTickDraw chart(nullptr, nullptr);
    chart.SetData(StockCode("SH600000"), reply.points, reply.dLastClose);
    // The scale and pixel positions are read only after a layout on a 1000 by 600 area.
    chart.LayoutFor({0, 0, 1000, 600});
    EXPECT_TRUE(std::isfinite(chart.Top()) && std::isfinite(chart.Bottom()));
    EXPECT_GT(chart.Top(), chart.Bottom());
    // Each case has a minute of at least 100 after conversion (100 then 200 gives 100 and 100), so
    // the largest volume cannot fall below it.
    EXPECT_GE(chart.LargestVolume(), 100);
    for (const auto& [price, ratio] : chart.PriceGrid()) {
      EXPECT_TRUE(std::isfinite(price) && std::isfinite(ratio));
      EXPECT_TRUE(IsSaneNumberText(FormatChartPrice(price).GetString()));
      const int y = chart.PriceY(price);
      // Each grid price must map to a pixel row inside the price area, with no overflow from a
      // huge or infinite range.
      EXPECT_TRUE(y >= chart.PriceRect().top && y <= chart.PriceRect().bottom) << y;
    }
    // Days() groups points by day number; times that have no date still land somewhere and must
    // not break a label.
    for (const auto& [day, points] : chart.Days()) {
      const std::string label = TimeShareDayLabel(day);
      // A label is empty or in the form yyyy-mm-dd: ten characters with a dash at index 4.
      EXPECT_TRUE(label.empty() || (label.size() == 10 && label[4] == '-')) << label;
      for (const TickPoint& p : points) {
        // The results are not checked; the calls make the sanitized build abort on any undefined
        // conversion of a broken price or volume.
        chart.PriceY(p.dPrice);
        chart.VolumeY(static_cast<double>(p.llVolume));
        EXPECT_TRUE(IsSaneNumberText(FormatChartAmount(static_cast<double>(p.llVolume)).GetString()));
        EXPECT_TRUE(IsSaneNumberText(FormatChartAmount(p.dAmount).GetString()));
      }
    }
  }
}

TEST(ExtremeTicks, APushAfterTotalsAtTheLimitsSaturates) {
  CTickAndFiveTickDraw chart(nullptr, nullptr);
  const int64_t m = Market(2024, 3, 5, 10, 0, 0);  // a pushed quote's time reads as the market's clock
  // Two minutes of 1e19 each, so the day's sum saturates at the top of int64_t before the push.
  chart.SetData(StockCode("SH600000"), {MakeTickPoint(10, m, 1e19, 0), MakeTickPoint(10, m + 60, 1e19, 0)}, 10);
  CStockPanKou quote{};
  quote.m_Code = StockCode("SH600000");
  quote.m_Time = m + 120;
  quote.m_NewPrice = 10;
  quote.m_LastClose = 10;
  // A running total at the bottom of int64_t against a sum at the top: their difference overflows
  // unless it is saturated, and the resulting minute must not be negative.
  quote.m_Volume = kMin;
  chart.OnQuotePush(&quote);  // the day's sum before this minute is at the top of the range
  ASSERT_EQ(1u, chart.Days().size());
  // The push at m + 120 adds a third minute to the same day instead of replacing the second.
  EXPECT_EQ(3u, chart.Days().begin()->second.size());
  for (const auto& [day, points] : chart.Days()) {
    for (const TickPoint& p : points) EXPECT_GE(p.llVolume, 0);
  }
}

// The limit of what can be shown lies between 9.99e17 and 1e18 in size, on both signs; infinities
// and NaN are never shown.
TEST(ExtremeValues, NumbersThatCannotBeShownReadAsMissing) {
  struct Case {
    double value;
    bool shown;
  } const cases[] = {{0, true},     {-12.5, true}, {9.99e17, true}, {1e18, false}, {-1e18, false},
                     {1e308, false}, {-1e308, false}, {kInf, false},  {-kInf, false}, {kNaN, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.shown, IsShownNumber(c.value));
    // For each format the text is "--" exactly when the value is not shown.
    for (const char* format : {"%.2f", "%.2f%%", "%.4f"}) {
      const std::string text = FormatShownNumber(format, c.value).GetString();
      EXPECT_EQ(!c.shown, text == "--") << text;
      EXPECT_TRUE(IsSaneNumberText(text)) << text;
    }
    // These formatters must give "--" for every value that cannot be shown; for shown values only
    // the sanity of the text is checked.
    for (const CString& text : {FormatAmountText(c.value), FormatChartPrice(c.value), FormatChartAmount(c.value),
                                FormatPaneValue(c.value), FormatTradePrice(c.value, c.value),
                                FormatTradeVolume(c.value)}) {
      EXPECT_TRUE(IsSaneNumberText(text.GetString())) << text.GetString();
      if (!c.shown) EXPECT_EQ("--", std::string(text.GetString()));
    }
  }
  // Volumes at the ends of int64_t read as missing too.
  EXPECT_EQ("--", std::string(FormatVolumeText(kMax).GetString()));
  EXPECT_EQ("--", std::string(FormatVolumeText(kMin).GetString()));
}

// Every double of a quote item at once, as the lists, the detail panel and the trade list show it.
TEST(ExtremeValues, ListCellsDetailPanelAndTradeListShowDashesForBrokenNumbers) {
  for (double bad : {kNaN, kInf, -kInf, 1e308, -1e308}) {
    SCOPED_TRACE(bad);
    QuoteDetailRow item;
    item.code = StockCode("SH600000");
    // Every double of the item takes the same broken value at once.
    for (double* field : {&item.dNewPrice, &item.dHigh, &item.dLow, &item.dOpen, &item.dClose, &item.dLastClose,
                          &item.dVolume, &item.dYearHigh, &item.dYearLow, &item.dBuyPrice1, &item.dSellPrice1,
                          &item.dRate, &item.dRise, &item.dAllTrade, &item.dDividend, &item.dReturnOnEquity,
                          &item.dReturnOnAssets, &item.dEarningsPerShare, &item.dPB, &item.dAnnulInterest,
                          &item.dLiangBi}) {
      *field = bad;
    }
    // Integer fields at the extremes alongside: total equity at the top of int64_t, float at 1.
    item.llTotalEquity = kMax;
    item.llFloat = 1;
    item.nLimitBus = kLimitBusShortRate;
    StockFacts facts;
    facts.bFlagY = true;
    StockListRow row;
    FillQuoteRow(row, item, facts, 1);
    // Each column is checked both as stored and as the list displays it.
    for (int column = 0; column < SLC_COUNT; ++column) {
      EXPECT_TRUE(IsSaneNumberText(row.cells[column])) << column << ": " << row.cells[column];
      EXPECT_TRUE(IsSaneNumberText(DisplayCellText(column, row.cells[column]))) << column;
    }
    EXPECT_EQ("--", row.cells[SLC_PRICE]);
    EXPECT_EQ("--", row.cells[SLC_RATE]);

    // Both forms of the detail panel, with and without valuation.
    for (bool valuation : {false, true}) {
      const StockDetailTexts detail = FormatStockDetail(item, valuation);
      for (const CString& text : detail.text) EXPECT_TRUE(IsSaneNumberText(text.GetString())) << text.GetString();
    }

    TradeDetailRow trade{};
    // A trade time far past the year 9999, with every trade number broken too.
    trade.llTime = kYear3000000;
    trade.dNewPrice = trade.dBuyPrice1 = trade.dSellPrice1 = trade.dVolume = bad;
    CString cells[TRADE_COL_COUNT];
    FormatTradeRow(trade, cells);
    for (const CString& text : cells) EXPECT_TRUE(IsSaneNumberText(text.GetString())) << text.GetString();
    PriceVolumeRow level{};
    level.dPrice = level.dVolume = bad;
    CString levelCells[PRICEVOL_COL_COUNT];
    FormatPriceVolumeRow(level, 1, levelCells);
    for (const CString& text : levelCells) EXPECT_TRUE(IsSaneNumberText(text.GetString())) << text.GetString();
  }
}

TEST(ExtremeValues, IndexLabelsShowDashesForBrokenNumbers) {
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES res;
  // Three items under one code, one per broken value, with the last close negated: -NaN, -Inf and
  // -1e308.
  for (double bad : {kNaN, kInf, 1e308}) {
    auto* detail = res.add_m_stockdetailay();
    detail->set_m_stockid("SH000001");
    detail->set_m_close(bad);
    detail->set_m_lastclose(-bad);
    detail->set_m_dalltrade(bad);
  }
  std::vector<IndexQuoteLabel> labels;
  std::string error;
  ASSERT_TRUE(BuildIndexQuoteLabels(res.SerializeAsString(), nullptr, &labels, &error));
  // Items repeating a code are not merged: one label each.
  ASSERT_EQ(3u, labels.size());
  for (const IndexQuoteLabel& label : labels) {
    EXPECT_TRUE(IsSaneNumberText(label.amount.GetString())) << label.amount.GetString();
    const std::string quote = label.quote.GetString();
    EXPECT_EQ(std::string::npos, quote.find("nan")) << quote;
    EXPECT_EQ(std::string::npos, quote.find("inf")) << quote;
    // Under 40 characters, so no broken number was printed in full.
    EXPECT_LT(quote.size(), 40u) << quote;
  }
}

}  // namespace
