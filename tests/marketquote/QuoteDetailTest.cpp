// The quantities the lists and the detail panel derive from a quote item, and the reading of a
// stock detail reply.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "net/QuoteDetail.h"

namespace {

// Renders one derived quantity as the list would, through FormatDerived with a printf-style
// format; the cases below expect "--" wherever a quantity is not shown.
std::string Text(const std::optional<double>& value, const char* format) {
  return FormatDerived(value, format).GetString();
}

// One input row with the valuation flag and price passed to DeriveQuote, plus the expected text of
// each quantity; market value, float value and P/E are read with "%.2f", the rest with "%.2f%%".
struct DerivedCase {
  const char* name;
  bool valuation;
  double price;
  QuoteDetailRow row;
  const char* marketValue;
  const char* floatMarketValue;
  const char* pe;
  const char* turnover;
  const char* amplitude;
  const char* dividendYield;
  const char* shortRate;
};

// Sets only the fields DeriveQuote reads in these cases, in the order price, high, low, last
// close, volume, equity, float, dividend, earnings, limit bits, interest.
QuoteDetailRow Row(double newPrice, double high, double low, double lastClose, double volume, int64_t equity,
                   int64_t floatShares, double dividend, double eps, int32_t limitBus, double interest) {
  QuoteDetailRow r;
  r.dNewPrice = newPrice;
  r.dHigh = high;
  r.dLow = low;
  r.dLastClose = lastClose;
  r.dVolume = volume;
  r.llTotalEquity = equity;
  r.llFloat = floatShares;
  r.dDividend = dividend;
  r.dEarningsPerShare = eps;
  r.nLimitBus = limitBus;
  r.dAnnulInterest = interest;
  return r;
}

TEST(QuoteDerivedTest, RulesAndTheirLimits) {
  // The ordinary case traced: market value 10 × 1000000 = 10000000.00; float value 10 × 500000;
  // P/E 10 / 2 = 5.00; amplitude (10.5 − 9.5) / 9.8 = 10.20%; dividend yield 0.3 / 10 = 3.00%;
  // short rate 0.0525 shown as 5.25% because bit 4 is set. With bits 3 | 8 it stays "--". A
  // negative P/E is hidden, while a zero one shows 0.00.
  const DerivedCase cases[] = {
      {"ordinary", true, 10.0, Row(10.0, 10.5, 9.5, 9.8, 5000, 1000000, 500000, 0.3, 2.0, 4, 0.0525),
       "10000000.00", "5000000.00", "5.00", "100.00%", "10.20%", "3.00%", "5.25%"},
      {"flag off hides valuation fields", false, 10.0, Row(10.0, 10.5, 9.5, 9.8, 5000, 1000000, 500000, 0.3, 2.0, 0, 0),
       "--", "--", "--", "100.00%", "10.20%", "--", "--"},
      {"earnings zero", true, 10.0, Row(10.0, 10, 10, 10, 0, 1, 1, 0, 0.0, 0, 0), "10.00", "10.00", "0.00",
       "0.00%", "0.00%", "0.00%", "--"},
      {"earnings negative", true, 10.0, Row(10.0, 10, 10, 10, 0, 1, 1, 0, -0.5, 0, 0), "10.00", "10.00", "--",
       "0.00%", "0.00%", "0.00%", "--"},
      {"no float shares", true, 10.0, Row(10.0, 10, 10, 10, 123, 1, 0, 0, 1, 0, 0), "10.00", "0.00", "10.00",
       "0.00%", "0.00%", "0.00%", "--"},
      {"last close zero", true, 10.0, Row(10.0, 11, 9, 0, 0, 1, 1, 0, 1, 0, 0), "10.00", "10.00", "10.00", "0.00%",
       "0.00%", "0.00%", "--"},
      {"price zero", true, 0.0, Row(0.0, 0, 0, 1, 0, 100, 100, 0.2, 1, 0, 0), "0.00", "0.00", "0.00", "0.00%",
       "0.00%", "0.00%", "--"},
      {"other limit bits only", true, 1.0, Row(1.0, 1, 1, 1, 0, 1, 1, 0, 1, 3 | 8, 0.1), "1.00", "1.00", "1.00",
       "0.00%", "0.00%", "0.00%", "--"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QuoteDerived d = DeriveQuote(c.row, c.valuation, c.price);
    EXPECT_EQ(Text(d.marketValue, "%.2f"), c.marketValue);
    EXPECT_EQ(Text(d.floatMarketValue, "%.2f"), c.floatMarketValue);
    EXPECT_EQ(Text(d.peRatio, "%.2f"), c.pe);
    EXPECT_EQ(Text(d.turnoverRate, "%.2f%%"), c.turnover);
    EXPECT_EQ(Text(d.amplitude, "%.2f%%"), c.amplitude);
    EXPECT_EQ(Text(d.dividendYield, "%.2f%%"), c.dividendYield);
    EXPECT_EQ(Text(d.shortRate, "%.2f%%"), c.shortRate);
    // Turnover and amplitude are plain doubles, so a zero float count or a zero last close must
    // still give a finite number rather than an infinity or NaN.
    EXPECT_TRUE(std::isfinite(d.turnoverRate));
    EXPECT_TRUE(std::isfinite(d.amplitude));
  }
}

TEST(QuoteDerivedTest, MarketValueUsesTheGivenPriceAndFloatValueTheLastPrice) {
  // A list passes its rounded "最新价" text; the float market value always uses m_NewPrice.
  QuoteDetailRow r = Row(0.12345, 0, 0, 0, 0, 1000, 1000, 0, 0, 0, 0);
  // Market value uses the price passed in, 0.1235 × 1000 = 123.5. Float value uses dNewPrice,
  // 0.12345 × 1000 = 123.45.
  QuoteDerived d = DeriveQuote(r, true, 0.1235);
  EXPECT_DOUBLE_EQ(*d.marketValue, 123.5);
  EXPECT_DOUBLE_EQ(*d.floatMarketValue, 123.45);
}

TEST(StockDetailReplyTest, ReadsItemsInOrderAndCutsLongCodes) {
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES reply;
  reply.set_m_errcode(0);
  // The protobuf names map onto the row fields, for example m_i64totalequity to llTotalEquity and
  // m_dsellsmallsinglee to dSellSmall.
  auto* a = reply.add_m_stockdetailay();
  a->set_m_stockid("SH600519");
  a->set_m_newprice(1700.5);
  a->set_m_i64totalequity(1256197800);
  a->set_m_ilimitbus(4);
  a->set_m_dannulinterest(0.0525);
  a->set_m_dsellsmallsinglee(6);
  auto* b = reply.add_m_stockdetailay();
  // An 80-character code must come back cut to StockCode::kMaxText characters rather than
  // rejected.
  b->set_m_stockid(std::string(80, 'X'));
  std::vector<QuoteDetailRow> rows;
  std::string error;
  ASSERT_EQ(ParseStockDetailReply(reply.SerializeAsString(), &rows, &error), ReplyResult::Ok);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_STREQ(rows[0].code.c_str(), "SH600519");
  EXPECT_DOUBLE_EQ(rows[0].dNewPrice, 1700.5);
  EXPECT_EQ(rows[0].llTotalEquity, 1256197800);
  EXPECT_EQ(rows[0].nLimitBus, 4);
  EXPECT_DOUBLE_EQ(rows[0].dSellSmall, 6);
  EXPECT_EQ(rows[1].code.Length(), StockCode::kMaxText);
}

TEST(StockDetailReplyTest, FailuresLeaveTheRowsAsTheyWere) {
  // Three rows stand for what the list held before; neither failure may touch them.
  std::vector<QuoteDetailRow> rows(3);
  std::string error;
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES failed;
  failed.set_m_errcode(5);
  failed.set_m_info("\xE5\xA4\xB1\xE8\xB4\xA5");  // "失败" in UTF-8
  failed.add_m_stockdetailay()->set_m_stockid("SH600000");
  // A nonzero error code gives Failed, even though the reply carries an item, and m_info becomes
  // the error text byte for byte.
  EXPECT_EQ(ParseStockDetailReply(failed.SerializeAsString(), &rows, &error), ReplyResult::Failed);
  EXPECT_EQ(error, "失败");
  EXPECT_EQ(rows.size(), 3u);
  // Three 0xff bytes do not parse as the reply message, so the result is Malformed.
  EXPECT_EQ(ParseStockDetailReply(std::string("\xff\xff\xff", 3), &rows, &error), ReplyResult::Malformed);
  EXPECT_EQ(rows.size(), 3u);
}

}  // namespace
