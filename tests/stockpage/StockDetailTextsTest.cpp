// The quote detail panel's texts: one pure function from a quote item and the stock's valuation flag.
#include <gtest/gtest.h>

#include "stockpage/StockDetailTexts.h"

namespace {

QuoteDetailRow Item() {
  QuoteDetailRow row;
  row.code = StockCode("SH600519");
  row.dNewPrice = 30;
  row.dHigh = 31.5;
  row.dLow = 29.4;
  row.dOpen = 29.9;
  row.dLastClose = 30;
  row.dVolume = 123456;
  row.dAllTrade = 370000000;
  row.dYearHigh = 45.678;
  row.dYearLow = 0.5;
  row.llFloat = 1000000000;
  row.llTotalEquity = 1250000000;
  row.dLiangBi = 1.234;
  row.dEarningsPerShare = 2;
  row.dPB = 3.456;
  row.dDividend = 0.9;
  row.dReturnOnEquity = 18.25;
  row.dReturnOnAssets = 7.5;
  return row;
}

}  // namespace

TEST(StockDetailTextsTest, EveryFigureOfAValuedStock) {
  // The valuation flag is set, so the valuation rows carry figures rather than dashes.
  const StockDetailTexts t = FormatStockDetail(Item(), true);
  const struct {
    int field;
    const char* text;
  } cases[] = {
      {DETAIL_HIGH, "31.50"},          {DETAIL_LOW, "29.40"},          {DETAIL_OPEN, "29.90"},
      {DETAIL_LAST_CLOSE, "30.00"},    {DETAIL_VOLUME, "12.35万"},     {DETAIL_TURNOVER, "3.70亿"},
      {DETAIL_EXCHANGE, "1.23%"},      {DETAIL_AMPLITUDE, "7.00%"},    {DETAIL_YEAR_HIGH, "45.68"},
      {DETAIL_YEAR_LOW, "0.50"},       {DETAIL_FLOAT_SHARES, "10.00亿"}, {DETAIL_TOTAL_SHARES, "12.50亿"},
      {DETAIL_LIANGBI, "1.23"},        {DETAIL_PE, "15.00"},           {DETAIL_TOTAL_MARKET, "375.00亿"},
      {DETAIL_FLOAT_MARKET, "300.00亿"}, {DETAIL_PB, "3.46"},           {DETAIL_EPS, "2.00"},
      {DETAIL_DIVIDEND, "0.90"},       {DETAIL_DIVIDEND_YIELD, "3.00%"}, {DETAIL_ROE, "18.25"},
      {DETAIL_ROA, "7.50"},
  };
  // The field's label in the failure message names which of the 22 figures differs.
  for (const auto& c : cases) EXPECT_STREQ(t.text[c.field], c.text) << GetStockDetailField(c.field)->label;
}

// Each case changes one field of a fresh Item() and checks one text, so a case's change never
// leaks into the next.
TEST(StockDetailTextsTest, EdgesOfTheRules) {
  struct Case {
    const char* what;
    void (*change)(QuoteDetailRow&);
    bool valuation;
    int field;
    const char* text;
  };
  // Prices below 1 get four decimals and 1.0 gets two, but the 52-week high keeps two even at 0.5.
  // Negative earnings show "--" for PE while zero earnings show "0.00". A zero divisor (float
  // shares, last close, price) yields a zero text.
  const Case cases[] = {
      {"a high below 1 keeps four decimals", [](QuoteDetailRow& r) { r.dHigh = 0.5; }, true, DETAIL_HIGH, "0.5000"},
      {"1.0 itself has two", [](QuoteDetailRow& r) { r.dLow = 1.0; }, true, DETAIL_LOW, "1.00"},
      {"just below 1", [](QuoteDetailRow& r) { r.dOpen = 0.9999; }, true, DETAIL_OPEN, "0.9999"},
      {"a 52-week high of 0.5 has two", [](QuoteDetailRow& r) { r.dYearHigh = 0.5; }, true, DETAIL_YEAR_HIGH, "0.50"},
      {"negative earnings", [](QuoteDetailRow& r) { r.dEarningsPerShare = -0.12; }, true, DETAIL_PE, "--"},
      {"zero earnings", [](QuoteDetailRow& r) { r.dEarningsPerShare = 0; }, true, DETAIL_PE, "0.00"},
      {"no float shares: turnover", [](QuoteDetailRow& r) { r.llFloat = 0; }, true, DETAIL_EXCHANGE, "0.00%"},
      {"no float shares: float value", [](QuoteDetailRow& r) { r.llFloat = 0; }, true, DETAIL_FLOAT_MARKET, "0.00"},
      {"no last close: amplitude", [](QuoteDetailRow& r) { r.dLastClose = 0; }, true, DETAIL_AMPLITUDE, "0.00%"},
      {"no price: dividend yield", [](QuoteDetailRow& r) { r.dNewPrice = 0; }, true, DETAIL_DIVIDEND_YIELD, "0.00%"},
  };
  for (const Case& c : cases) {
    QuoteDetailRow row = Item();
    c.change(row);
    EXPECT_STREQ(FormatStockDetail(row, c.valuation).text[c.field], c.text) << c.what;
  }
}

// Both calls take the same row, so each non-valuation text must match exactly whatever the flag.
TEST(StockDetailTextsTest, WithoutTheFlagTheNineValuationRowsShowDashes) {
  const StockDetailTexts with = FormatStockDetail(Item(), true);
  const StockDetailTexts without = FormatStockDetail(Item(), false);
  int dashed = 0;
  for (int f = 0; f < DETAIL_FIELD_COUNT; ++f) {
    // The per-field valuation flag in the table decides which rows the flag turns to dashes; the
    // test counts them to pin the table at nine.
    if (GetStockDetailField(f)->valuation) {
      EXPECT_STREQ(without.text[f], "--") << GetStockDetailField(f)->label;
      ++dashed;
    } else {
      EXPECT_STREQ(without.text[f], with.text[f]) << GetStockDetailField(f)->label;
      EXPECT_STRNE(without.text[f], "--");
    }
  }
  EXPECT_EQ(dashed, 9);
  // The lookup returns null one past the last field, which marks the table's end.
  EXPECT_EQ(GetStockDetailField(DETAIL_FIELD_COUNT), nullptr);
}
