// The local market server's data for the analysis pages: tick replies carry a fund inflow that runs
// from each day's start and only grows with turnover, and a year of short-selling statistics comes
// as settlement days (the 15th and the month's end, on weekdays) newest first, consistent within
// each day.
#include <gtest/gtest.h>

#include <ctime>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_SHORT_STATISTICAL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_TICK.pb.h"
#include "tests/support/LocalTimes.h"
#include "tools/marketsim/AnalysisHandlers.h"
#include "tools/marketsim/MarketData.h"

namespace {

using namespace marketsim;

QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_RES ShortReply(const MarketData& data, const std::string& code,
                                                                int begin, int end) {
  QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_REQ req;
  req.set_m_strstockid(code + std::string(32 - code.size(), '\0'));
  req.set_m_ibegintime(begin);
  req.set_m_iendtime(end);
  QZ::QZ_VXN_ASK_STOCKEX_SHORT_STATISTICAL_DETAIL_RES res;
  EXPECT_TRUE(res.ParseFromString(ShortStatisticsReply(data, req.SerializeAsString(), Utc(2025, 12, 15, 5, 0, 0)).payload));
  return res;
}

TEST(MarketSimAnalysisTest, SettlementDatesAreMidAndEndOfMonthWeekdaysNewestFirst) {
  EXPECT_EQ(ShortSettlementDates(20240101, 20240331),
            (std::vector<int>{20240329, 20240315, 20240229, 20240215, 20240131, 20240115}));
  // 2024-06-15 is a Saturday and 2024-06-30 a Sunday: both move back to their Friday.
  EXPECT_EQ(ShortSettlementDates(20240601, 20240630), (std::vector<int>{20240628, 20240614}));
  EXPECT_EQ(ShortSettlementDates(20240316, 20240328), std::vector<int>{});
  EXPECT_TRUE(ShortSettlementDates(20240401, 20240301).empty());
}

TEST(MarketSimAnalysisTest, AYearOfShortStatisticsPerStock) {
  const MarketData data(20150801, 50);
  const SimStock* stock = data.Find("SH600519");
  ASSERT_NE(stock, nullptr);
  const auto res = ShortReply(data, "SH600519", 20241216, 20251215);
  EXPECT_EQ(res.m_ierrcode(), 0);
  ASSERT_EQ(res.m_shortdataay_size(), 24);
  EXPECT_EQ(res.m_shortdataay(0).m_idate(), 20251215);
  EXPECT_EQ(res.m_shortdataay(23).m_idate(), 20241231);
  for (int i = 0; i < res.m_shortdataay_size(); ++i) {
    const auto& day = res.m_shortdataay(i);
    if (i > 0) EXPECT_LT(day.m_idate(), res.m_shortdataay(i - 1).m_idate());
    EXPECT_EQ(day.m_i64float(), stock->floatShares);
    EXPECT_GT(day.m_i64uncovershortsingle(), 0);
    EXPECT_LT(day.m_i64uncovershortsingle(), stock->floatShares / 10);
    EXPECT_GT(day.m_i64volume(), 0);
    EXPECT_NEAR(day.m_dperholdingtime(),
                static_cast<double>(day.m_i64uncovershortsingle()) / static_cast<double>(day.m_i64volume()), 0.01);
  }
  // The same question gets the same answer.
  EXPECT_EQ(ShortReply(data, "SH600519", 20241216, 20251215).SerializeAsString(), res.SerializeAsString());

  EXPECT_NE(ShortReply(data, "SH999999", 20241216, 20251215).m_ierrcode(), 0);
  EXPECT_NE(ShortReply(data, "SH600519", 20251215, 20241216).m_ierrcode(), 0);
  EXPECT_NE(ShortReply(data, "SH600519", 20241316, 20251215).m_ierrcode(), 0);
  // A request without dates gets the year up to the server's day.
  const auto year = ShortReply(data, "SH600519", 0, 0);
  EXPECT_EQ(year.m_ierrcode(), 0);
  EXPECT_EQ(year.m_shortdataay(0).m_idate(), 20251215);
}

TEST(MarketSimAnalysisTest, FundInflowRunsFromEachDayStart) {
  QZ::QZ_VXN_ASK_TICK_RES reply;
  const double prices[] = {10, 10.1, 10.05, 10.05, 20, 19, 19.5};
  const double amounts[] = {1000, 3000, 6000, 6000, 500, 1500, 4000};
  for (int i = 0; i < 7; ++i) {
    auto* item = reply.add_m_tickdataay();
    item->set_m_price(prices[i]);
    item->set_m_dtrade(amounts[i]);
  }
  reply.add_m_tickdayay()->set_m_iticknum(4);
  reply.add_m_tickdayay()->set_m_iticknum(3);
  AddFundInflow(&reply);
  EXPECT_DOUBLE_EQ(reply.m_tickdataay(0).m_dintrade(), 500);
  // A rise buys most of the minute's 2000, a fall sells most of its 3000, no turnover adds nothing.
  EXPECT_GT(reply.m_tickdataay(1).m_dintrade() - 500, 1000);
  EXPECT_LT(reply.m_tickdataay(2).m_dintrade() - reply.m_tickdataay(1).m_dintrade(), 1500);
  EXPECT_DOUBLE_EQ(reply.m_tickdataay(3).m_dintrade(), reply.m_tickdataay(2).m_dintrade());
  // The second day starts again.
  EXPECT_DOUBLE_EQ(reply.m_tickdataay(4).m_dintrade(), 250);
  for (int i = 1; i < 7; ++i) EXPECT_GE(reply.m_tickdataay(i).m_dintrade(), i == 4 ? 0 : reply.m_tickdataay(i - 1).m_dintrade());

  // Day counts that do not add up make one day of everything.
  reply.mutable_m_tickdayay(1)->set_m_iticknum(99);
  AddFundInflow(&reply);
  EXPECT_DOUBLE_EQ(reply.m_tickdataay(4).m_dintrade(), reply.m_tickdataay(3).m_dintrade());
}

}  // namespace
