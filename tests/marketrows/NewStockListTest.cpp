// The US new-issue answer: the JSON rules, the date rule for real numbers and the links that may be
// opened.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include <json/reader.h>

#include "market/JsonNumbers.h"
#include "market/JsonText.h"
#include "market/NewStockList.h"
#include "platform/win/Encoding.h"
#include "tests/support/LocalTimes.h"

namespace {

Json::Value Parse(const std::string& text) {
  Json::Value value;
  Json::Reader reader;
  EXPECT_TRUE(reader.parse(text, value)) << text;
  return value;
}

// The date the list shows: the market's calendar (UTC+8), whatever this computer's zone.
std::string LocalDate(time_t seconds) { return MarketText(seconds, "%Y-%m-%d"); }

TEST(JsonNumbersTest, RealByTheReadersTyping) {
  struct Case {
    const char* json;
    bool real;
  } cases[] = {
      {"1733961600000", true},   // a 13-digit millisecond stamp
      {"3000000000", false},     // fits unsigned 32 bits: a whole number
      {"4294967295", false},     {"4294967296", true},
      {"-5", false},             {"-2147483649", true},
      {"1.5", true},             {"2e3", true},
      {"1E2", true},             {"0", false},
      {"\"1733961600000\"", false}, {"null", false},
      {"true", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Json::Value root = Parse(std::string("[") + c.json + "]");
    EXPECT_EQ(IsJsonRealNumber(root[0]), c.real);
  }
}

TEST(JsonNumbersTest, MillisToLocalDate) {
  const time_t seconds = 1733961600;  // 2024-12-12 00:00 UTC
  EXPECT_EQ(JsonMillisToLocalDate(Parse("[1733961600999]")[0]), LocalDate(seconds));
  EXPECT_EQ(JsonMillisToLocalDate(Parse("[1733961600000.7]")[0]), LocalDate(seconds));
  EXPECT_EQ(JsonMillisToLocalDate(Parse("[20241212]")[0]), "");  // a whole number is no date
  EXPECT_EQ(JsonMillisToLocalDate(Parse("[\"2024-12-12\"]")[0]), "");
  EXPECT_EQ(JsonMillisToLocalDate(Parse("[1e300]")[0]), "");  // no date that far out, and no overflow
}

TEST(NewStockListTest, Fixtures) {
  struct Case {
    const char* name;
    std::string body;
    bool accepted;
    size_t rows;
  } cases[] = {
      {"state 1", R"({"state":1,"data":{"data":[{"symbol":"ABCD","companyName":"甲","price":"1-2","dateRriced":1733961600000,"symbolUrl":"https://x.example/ABCD"}]}})", true, 1},
      {"state 0", R"({"state":0,"data":{"data":[{"symbol":"A"}]}})", false, 0},
      {"state as text", R"({"state":"1","data":{"data":[]}})", false, 0},
      {"no state", R"({"data":{"data":[]}})", false, 0},
      {"missing outer data", R"({"state":1})", true, 0},
      {"null outer data", R"({"state":1,"data":null})", true, 0},
      {"null inner data", R"({"state":1,"data":{"data":null}})", true, 0},
      {"outer data an array", R"({"state":1,"data":[1,2]})", false, 0},
      {"outer data a string", R"({"state":1,"data":"x"})", false, 0},
      {"inner data an object", R"({"state":1,"data":{"data":{"a":1}}})", false, 0},
      {"root an array", R"([{"state":1}])", false, 0},
      {"root null", "null", false, 0},
      {"not json", "<html>", false, 0},
      {"elements of other kinds", R"({"state":1,"data":{"data":[1,"x",null,{"symbol":5,"companyName":["a"],"price":2.5,"dateRriced":20241212}]}})", true, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NewStockRow> rows(7);  // what the list showed before
    EXPECT_EQ(ParseNewStockList(GbkToUtf8(c.body), &rows), c.accepted);
    EXPECT_EQ(rows.size(), c.accepted ? c.rows : 7u);
    for (const NewStockRow& row : rows) {
      if (!c.accepted || c.rows != 4) continue;
      // Nothing of another type reaches a cell.
      EXPECT_EQ(row.symbol, "");
      EXPECT_EQ(row.companyName, "");
      EXPECT_EQ(row.price, "");
      EXPECT_EQ(row.date, "");
    }
  }
  std::vector<NewStockRow> rows;
  ASSERT_TRUE(ParseNewStockList(GbkToUtf8(cases[0].body), &rows));
  EXPECT_EQ(rows[0].symbol, "ABCD");
  EXPECT_EQ(rows[0].companyName, "甲");
  EXPECT_EQ(rows[0].price, "1-2");
  EXPECT_EQ(rows[0].date, LocalDate(1733961600));
  EXPECT_EQ(rows[0].url, "https://x.example/ABCD");
}

// The body is UTF-8 and its texts become GBK one by one: names whose GBK form ends in the byte of '\'
// (衆 誠 謀 籠 ...) and escaped characters read as they were sent.
TEST(NewStockListTest, TextsBecomeGbkAfterTheParse) {
  const std::string body = GbkToUtf8(R"({"state":1,"data":{"data":[{"symbol":"DAZH","companyName":"大衆"},)"
                                     R"({"symbol":"MOU","companyName":"謀略籠\"誠\""},)"
                                     R"({"symbol":"ESC","companyName":"\u5927\u8846"},)"
                                     R"({"symbol":"PLN","companyName":"甲乙"}]}})");
  std::vector<NewStockRow> rows;
  ASSERT_TRUE(ParseNewStockList(body, &rows));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].companyName, "大衆");
  EXPECT_EQ(rows[1].companyName, "謀略籠\"誠\"");
  EXPECT_EQ(rows[2].companyName, "大衆");
  EXPECT_EQ(rows[3].companyName, "甲乙");
  EXPECT_EQ(rows[3].symbol, "PLN");

  Json::Value root;
  ASSERT_TRUE(ParseJsonUtf8ToGbk(GbkToUtf8(R"(["衆", 5, null])"), &root));
  EXPECT_EQ(root[0].asString(), "衆");
  EXPECT_TRUE(root[1].isInt());
  EXPECT_TRUE(root[2].isNull());
  EXPECT_FALSE(ParseJsonUtf8ToGbk(Utf8ToGbk(GbkToUtf8(R"(["衆"])")), &root));  // the old order: converted first
}

TEST(NewStockListTest, QueryAndLinks) {
  EXPECT_EQ(NewStockQueryUrl("http://127.0.0.1:9101/newstock"), "http://127.0.0.1:9101/newstock?type=1&pageNum=1&pageSize=100");
  struct Case {
    const char* url;
    bool open;
  } cases[] = {
      {"https://www.example.com/ipo/ABCD", true}, {"http://127.0.0.1:9101/newstock/ABCD", true},
      {"HTTPS://EXAMPLE.COM/", true},              {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},              {"//example.com/x", false},
      {"www.example.com", false},                  {"http://", false},
      {"http:///path", false},                     {"http://exa mple.com", false},
      {"-oProxyCommand=x", false},                 {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOpenableWebUrl(c.url), c.open) << c.url;
}

}  // namespace
