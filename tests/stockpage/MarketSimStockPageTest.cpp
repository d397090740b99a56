// The local market server's stock-page data tell one story: the trades listed (30009) add up to the
// pushed day volume, the volume per price (30011) covers the same trades, pages of 200 go back
// through the day, and the pushed day volume grows during the session.
#include <gtest/gtest.h>

#include <cmath>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMX.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_CJMXTJ_QJ.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_STOCK_PANKOUNEW.pb.h"
#include "tests/support/ScopedEnv.h"
#include "tools/marketsim/MarketData.h"
#include "tools/marketsim/StockPageHandlers.h"
#include "tools/marketsim/TradeTape.h"

namespace {

using namespace marketsim;

// 2025-12-15, 13:17:25 in Shanghai (05:17:25 UTC): in the afternoon session of the synthetic day.
constexpr int64_t kDay = 20437;
constexpr int64_t kInSession = kDay * 86400 + 5 * 3600 + 17 * 60 + 25;
constexpr int64_t kBeforeOpen = kDay * 86400 + 1 * 3600;

class MarketSimStockPageTest : public ::testing::Test {
 protected:
  MarketSimStockPageTest() : m_data(20150801, 50), m_stock(*m_data.Find("SH600519")) {}

  // Trade and quote times are stamps that read as Beijing time; in Shanghai they are the real times.
  ScopedEnv m_zone{"TZ", "Asia/Shanghai"};

  QZ::QZ_VXN_ASK_STOCK_CJMX_RES TradePage(int page, int64_t now) {
    QZ::QZ_VXN_ASK_STOCK_CJMX_REQ req;
    req.set_m_stockid(std::string("SH600519") + std::string(24, '\0'));
    req.set_m_page(page);
    req.set_m_singlesize(200);
    QZ::QZ_VXN_ASK_STOCK_CJMX_RES res;
    EXPECT_TRUE(res.ParseFromString(TradeListPage(m_data, req.SerializeAsString(), now).payload));
    return res;
  }

  MarketData m_data;
  const SimStock& m_stock;
};

TEST_F(MarketSimStockPageTest, TradesAddUpToTheLiveQuoteAndThePush) {
  const std::vector<SimTrade> tape = TradeTape(m_data, m_stock, kInSession);
  ASSERT_GT(tape.size(), 500u);
  double sum = 0;
  for (size_t i = 0; i < tape.size(); ++i) {
    sum += tape[i].volume;
    EXPECT_GT(tape[i].volume, 0);
    EXPECT_LE(tape[i].time, kInSession);
    if (i > 0) {
      EXPECT_GE(tape[i].time, tape[i - 1].time);
    }
  }
  const SimQuote live = LiveQuote(m_data, m_stock, kInSession);
  EXPECT_DOUBLE_EQ(sum, live.volume);
  EXPECT_DOUBLE_EQ(tape.back().price, live.price);

  QZ::QZ_VXN_STOCK_PANKOUNEW push;
  ASSERT_TRUE(push.ParseFromString(LiveOrderBookPush(m_data, m_stock, kInSession)));
  EXPECT_DOUBLE_EQ(push.m_volume(), live.volume);
  ASSERT_EQ(push.m_buyary_size(), 10);
  ASSERT_EQ(push.m_sellary_size(), 10);
  EXPECT_LT(push.m_buyary(0).m_price(), push.m_newprice());
  EXPECT_GT(push.m_sellary(0).m_price(), push.m_newprice());
  EXPECT_GT(push.m_buyary(0).m_price(), push.m_buyary(9).m_price());

  // The day goes on: a minute later more has traded and the book has moved.
  QZ::QZ_VXN_STOCK_PANKOUNEW later;
  ASSERT_TRUE(later.ParseFromString(LiveOrderBookPush(m_data, m_stock, kInSession + 60)));
  EXPECT_GT(later.m_volume(), push.m_volume());
  bool moved = false;
  for (int i = 0; i < 10; ++i) moved = moved || later.m_buyary(i).m_volume() != push.m_buyary(i).m_volume();
  EXPECT_TRUE(moved);
}

TEST_F(MarketSimStockPageTest, TradePagesGoBackThroughTheDayNewestFirst) {
  const std::vector<SimTrade> tape = TradeTape(m_data, m_stock, kInSession);
  const int total = static_cast<int>(tape.size());
  auto newest = TradePage(-1, kInSession);
  ASSERT_EQ(newest.m_stockdetailay_size(), 200);
  EXPECT_EQ(newest.m_stockdetailay(0).m_time(), tape.back().time);
  EXPECT_GE(newest.m_stockdetailay(0).m_time(), newest.m_stockdetailay(199).m_time());
  auto second = TradePage(-2, kInSession);
  ASSERT_EQ(second.m_stockdetailay_size(), 200);
  EXPECT_LE(second.m_stockdetailay(0).m_time(), newest.m_stockdetailay(199).m_time());
  // The last page is short, and a page beyond it is empty.
  const int pages = (total + 199) / 200;
  EXPECT_EQ(TradePage(-pages, kInSession).m_stockdetailay_size(), total - (pages - 1) * 200);
  EXPECT_EQ(TradePage(-pages - 1, kInSession).m_stockdetailay_size(), 0);
  // Before the open the last session still shows: its trades, and the quote of its close.
  const int64_t lastClose = (kDay - 1) * 86400 + 7 * 3600;
  const std::vector<SimTrade> overnight = TradeTape(m_data, m_stock, kBeforeOpen);
  ASSERT_EQ(overnight.size(), TradeTape(m_data, m_stock, lastClose).size());
  ASSERT_FALSE(overnight.empty());
  EXPECT_LT(overnight.back().time, kDay * 86400);
  EXPECT_EQ(TradePage(-1, kBeforeOpen).m_stockdetailay_size(), 200);
  const SimQuote shown = LiveQuote(m_data, m_stock, kBeforeOpen);
  EXPECT_DOUBLE_EQ(shown.volume, LiveQuote(m_data, m_stock, lastClose).volume);
  EXPECT_DOUBLE_EQ(shown.price, overnight.back().price);
}

TEST_F(MarketSimStockPageTest, VolumePerPriceCoversTheSameTrades) {
  QZ::QZ_VXN_ASK_STOCK_CJMXTJ_QJ_REQ req;
  req.set_m_stockid("SH600519");
  req.set_m_page(-1);
  req.set_m_singlesize(2000);  // one page holds every price of the day
  req.set_m_sort(1);
  QZ::QZ_VXN_ASK_STOCK_CJMXTJ_QJ_RES res;
  ASSERT_TRUE(res.ParseFromString(TradeVolumeByPrice(m_data, req.SerializeAsString(), kInSession).payload));
  ASSERT_GT(res.m_stockdetailay_size(), 1);
  double sum = 0;
  for (int i = 0; i < res.m_stockdetailay_size(); ++i) {
    sum += res.m_stockdetailay(i).m_volume();
    if (i > 0) {
      EXPECT_GT(res.m_stockdetailay(i - 1).m_newprice(), res.m_stockdetailay(i).m_newprice());
    }
  }
  EXPECT_DOUBLE_EQ(sum, LiveQuote(m_data, m_stock, kInSession).volume);
  req.set_m_stockid("SH999999");
  ASSERT_TRUE(res.ParseFromString(TradeVolumeByPrice(m_data, req.SerializeAsString(), kInSession).payload));
  EXPECT_NE(res.m_errcode(), 0);
}

TEST_F(MarketSimStockPageTest, DetailCarriesTheStockPageFields) {
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES_QZ_VXN_STOCKDETAIL item;
  const SimQuote q = m_data.QuoteAt(m_stock, kInSession);
  FillStockPageDetail(&item, m_stock, q);
  const double flow = item.m_dbuybigsinglee() + item.m_dbuymiddlesinglee() + item.m_dbuysmallsinglee() +
                      item.m_dsellbigsinglee() + item.m_dsellmiddlesinglee() + item.m_dsellsmallsinglee();
  EXPECT_NEAR(flow, q.amount, 6);
  EXPECT_GT(item.m_ddividend(), 0);
  EXPECT_GT(item.m_dreturnonequity(), 0);
  EXPECT_GT(item.m_dreturnonassets(), 0);
  EXPECT_GT(item.m_dannulinterest(), 0);
}

}  // namespace
