// The company pages' rules without their windows: number typing, the JSON text conversion, the typed
// reads of each page's documents, the report grids and the chart scales.
#include <gtest/gtest.h>

#include <json/reader.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/AppSettings.h"
#include "common/Format.h"
#include "market/JsonNumbers.h"
#include "market/JsonText.h"
#include "platform/win/Encoding.h"
#include "stockpage/CompanyJson.h"
#include "stockpage/CompanyNews.h"
#include "stockpage/CompanyProfile.h"
#include "stockpage/FinanceReports.h"
#include "stockpage/HolderTables.h"
#include "stockpage/ReportChartScale.h"
#include "tests/support/LocalTimes.h"
#include "tests/support/ScopedEnv.h"

namespace {

// Every body given to this helper is meant to parse, so a failure is reported with the body. The
// root then stays a default null value, and the later reads on it find nothing.
Json::Value Parse(const std::string& utf8) {
  Json::Value root;
  EXPECT_TRUE(ParseJsonUtf8ToGbk(utf8, &root)) << utf8;
  return root;
}

// This file's plain literals are GBK (as the program's); JSON bodies are written as UTF-8 literals.
std::string G(const char* gbk) { return gbk; }
// A u8 literal has type const char8_t[] and does not convert to std::string, so its bytes are
// reinterpreted as char unchanged. G does no conversion at all, because plain literals are already
// GBK.
std::string U(const char8_t* utf8) { return reinterpret_cast<const char*>(utf8); }

// Integers within int32 are Int, and those up to 4294967295 are UInt. Anything beyond 32 bits
// either way, or written with a fraction or exponent, is Real. Strings, booleans and null are no
// number. IsJsonRealNumber must agree with the Real kind on every token.
TEST(CompanyJsonTest, NumbersAreTypedAsTheProgramsReaderTypesThem) {
  struct Case {
    const char* json;
    JsonNumberKind kind;
  } cases[] = {
      {"0", JsonNumberKind::Int},
      {"-5", JsonNumberKind::Int},
      {"2147483647", JsonNumberKind::Int},
      {"2147483648", JsonNumberKind::UInt},
      {"3000000000", JsonNumberKind::UInt},
      {"4294967289", JsonNumberKind::UInt},
      {"4294967290", JsonNumberKind::UInt},  // one rule with the dates: real only beyond 32 bits
      {"4294967295", JsonNumberKind::UInt},
      {"4294967296", JsonNumberKind::Real},
      {"1700000000000", JsonNumberKind::Real},
      {"-2147483640", JsonNumberKind::Int},
      {"-2147483648", JsonNumberKind::Int},
      {"-2147483649", JsonNumberKind::Real},
      {"-9223372036854775808", JsonNumberKind::Real},
      {"18446744073709551615", JsonNumberKind::Real},
      {"1.5", JsonNumberKind::Real},
      {"1e3", JsonNumberKind::Real},
      {"2E+2", JsonNumberKind::Real},
      {"\"5\"", JsonNumberKind::NotNumber},
      {"true", JsonNumberKind::NotNumber},
      {"null", JsonNumberKind::NotNumber},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // Each token is wrapped in a one-element array and read back as element 0, so bare strings,
    // literals and numbers pass through the same body parser as a whole reply.
    const Json::Value value = Parse(std::string("[") + c.json + "]")[0];
    EXPECT_EQ(ProgramJsonNumberKind(value), c.kind);
    // The share count and the notice date read the same token alike.
    EXPECT_EQ(IsJsonRealNumber(value), c.kind == JsonNumberKind::Real);
  }
}

TEST(CompanyJsonTest, BodyIsParsedAsUtf8ThenEachStringBecomesGbkOnce) {
  // 嘰 and 圽 end in 0x5C in GBK: converted before parsing they would escape the closing quote.
  const Json::Value root = Parse(U(u8R"({"data":{"a":"嘰圽","b":"\u4e2d\u56fd","c":["数据",{"d":"x😀y"}],"n":5}})"));
  // JsonData gives the root's "data" member; for a root that is an array it gives null, as the
  // last check of the typed-read test shows.
  const Json::Value& data = JsonData(root);
  EXPECT_EQ(data["a"].asString(), G("嘰圽"));
  EXPECT_EQ(data["b"].asString(), G("中国")) << "\\u escapes come out as GBK as well";
  EXPECT_EQ(data["c"][0].asString(), G("数据"));
  EXPECT_EQ(data["c"][1]["d"].asString(), "x?y") << "a character without a GBK form becomes ?";
  EXPECT_EQ(data["n"].asInt(), 5);

  // Only the text before a NUL byte is read.
  Json::Value cut;
  // The explicit length keeps the NUL: 10 bytes of JSON, the NUL and 7 bytes of "garbage" make 18.
  // The text before the NUL is a complete object, so the parse succeeds.
  EXPECT_TRUE(ParseJsonUtf8ToGbk(std::string("{\"data\":1}\0garbage", 18), &cut));
  EXPECT_EQ(cut["data"].asInt(), 1);
  // Here 8 bytes of `{"data":`, the NUL and ` 1}` make 12. Only the unfinished `{"data":` is read,
  // so the parse fails.
  EXPECT_FALSE(ParseJsonUtf8ToGbk(std::string("{\"data\":\0 1}", 12), &cut));
  // The same unfinished text without any NUL also fails, which shows that the cut caused the
  // failure above.
  EXPECT_FALSE(ParseJsonUtf8ToGbk("{\"data\":", &cut));
}

// A hostile server can nest a body as deep as it likes: beyond what any page reads it is a body that
// does not parse (the root left as it was), never an exception out of the reader.
TEST(CompanyJsonTest, DeepNestingIsABodyThatDoesNotParse) {
  // Builds depth openers, a 1 and depth closers. Depth 2 with "[" and "]" gives "[[1]]".
  const auto nested = [](const std::string& open, const std::string& close, size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += open;
    text += "1";
    for (size_t i = 0; i < depth; ++i) text += close;
    return text;
  };
  // The limit is 64 levels for arrays and for objects alike. The remaining cases cover far deeper
  // text, text that is never closed, and deep text inside an otherwise valid reply.
  struct Case {
    std::string body;
    bool parses;
  } cases[] = {
      {nested("[", "]", 64), true},
      {nested("[", "]", 65), false},
      {nested("{\"data\":", "}", 64), true},
      {nested("{\"data\":", "}", 65), false},
      {nested("[", "]", 1001), false},
      {std::string(1000000, '['), false},
      {"{\"data\":" + std::string(100000, '{'), false},
      {"{\"state\":1,\"data\":{\"data\":" + nested("[", "]", 5000) + "}}", false},
  };
  for (const auto& c : cases) {
    // The trace shows only 40 characters and the size, so a million-byte body does not flood the
    // failure output.
    SCOPED_TRACE(c.body.substr(0, 40) + " ... " + std::to_string(c.body.size()) + " bytes");
    // The root starts as the string "kept" so that a failed parse can be checked to leave it
    // untouched.
    Json::Value root("kept");
    EXPECT_EQ(ParseJsonUtf8ToGbk(c.body, &root), c.parses);
    // A successful parse replaces the root, so only the failing cases compare it.
    if (!c.parses) {
      EXPECT_EQ(root.asString(), "kept");
    }
  }
}

// ReadJsonText writes its output only when the member exists and is a string. Otherwise it returns
// false and keeps the earlier text, so "text" survives three failed reads.
TEST(CompanyJsonTest, TypedReadsSkipWhatIsMissingOrOfAnotherType) {
  const Json::Value root = Parse(R"({"data":{"s":"text","n":5,"list":[1],"obj":{}}})");
  const Json::Value& data = JsonData(root);
  std::string text = "kept";
  EXPECT_TRUE(ReadJsonText(data, "s", &text));
  EXPECT_EQ(text, "text");
  EXPECT_FALSE(ReadJsonText(data, "n", &text));
  EXPECT_FALSE(ReadJsonText(data, "missing", &text));
  EXPECT_FALSE(ReadJsonText(JsonMember(data, "list"), "s", &text)) << "an array has no members";
  EXPECT_EQ(text, "text");
  // A missing member counts as a list, like a real array; an object does not.
  EXPECT_TRUE(IsJsonList(JsonMember(data, "missing")));
  EXPECT_TRUE(IsJsonList(JsonMember(data, "list")));
  EXPECT_FALSE(IsJsonList(JsonMember(data, "obj")));
  EXPECT_TRUE(JsonData(Parse("[1,2]")).isNull());
}

// With false, the code after its two-letter market prefix is percent-encoded. "US BRK&B=1" leaves
// " BRK&B=1", and its space, & and = become %20, %26 and %3D. A bare prefix leaves nothing.
TEST(CompanyJsonTest, CodesArePercentEncodedAndDatesRead) {
  EXPECT_EQ(CompanyQueryCode(StockCode("SH600519"), true), "SH600519");
  EXPECT_EQ(CompanyQueryCode(StockCode("SH600519"), false), "600519");
  EXPECT_EQ(CompanyQueryCode(StockCode("US BRK&B=1"), false), "%20BRK%26B%3D1");
  EXPECT_EQ(CompanyQueryCode(StockCode("SH"), false), "");

  // DateKey gives yyyymmdd. It accepts - or / as separators, unpadded parts and a trailing time.
  // Impossible dates, a missing day and trailing junk give 0.
  struct Case {
    const char* text;
    int key;
  } dates[] = {{"2023-06-30", 20230630}, {"2023/6/30", 20230630}, {"2024-02-29 00:00:00", 20240229},
               {"2023-02-29", 0},        {"2023-13-01", 0},       {"2023-06", 0},
               {"abc", 0},               {"", 0},                 {"2023-06-30x", 0}};
  for (const auto& c : dates) EXPECT_EQ(DateKey(c.text), c.key) << c.text;

  // IsCurrentYear compares the year at the front of the text with the year of now. Empty or
  // unreadable text is never current.
  const time_t now = Market(2026, 3, 1, 12, 0, 0);
  EXPECT_TRUE(IsCurrentYear("2026-01-31", now));
  EXPECT_FALSE(IsCurrentYear("2025-12-31", now));
  EXPECT_FALSE(IsCurrentYear("", now));
  EXPECT_FALSE(IsCurrentYear("soon", now));

  // The market's year, whatever the computer's: 2026-12-31 20:00 UTC is already 2027 in China.
  for (const char* zone : {"UTC", "Asia/Shanghai", "America/New_York"}) {
    // TZ is set only for this iteration. In UTC and New York the local calendar still shows 2026,
    // so the checks pass only if the market's calendar is used.
    ScopedEnv tz("TZ", zone);
    const time_t newYearInChina = Market(2027, 1, 1, 4, 0, 0);
    EXPECT_TRUE(IsCurrentYear("2027-01-01", newYearInChina)) << zone;
    EXPECT_FALSE(IsCurrentYear("2026-12-31", newYearInChina)) << zone;
  }
}

// A text field given as a number is left empty. Each line of the full profile gets eight leading
// spaces, so "第一段\n第二段" becomes two indented lines.
TEST(CompanyProfileTest, ProfileFieldsAndExecutivesCarryingOver) {
  const CompanyProfileTexts texts = ReadCompanyProfile(Parse(
      U(u8R"({"data":{"properName":"华科股份","industry":5,"ticker":"上海","countryName":"中国","fullProfile":"第一段\n第二段"}})")));
  EXPECT_EQ(texts.name, G("华科股份"));
  EXPECT_EQ(texts.industry, "") << "a number where a text belongs is ignored";
  EXPECT_EQ(texts.exchange, G("上海"));
  EXPECT_EQ(texts.profile, "        " + G("第一段") + "\n        " + G("第二段"));

  // Trace: the first element has only a duty and no name yet, so it adds nothing. The second takes
  // the name 王一 and the duty 董事. The third keeps 王一 with 经理, and the fourth gives 李二(监事). The
  // number 5 repeats that last label, and the empty name adds nothing.
  const std::vector<std::string> labels = ReadExecutiveLabels(Parse(
      U(u8R"({"data":[{"job_function_code":"董事"},{"Full_Name":"王一"},{"job_function_code":"经理"},
                    {"Full_Name":"李二","job_function_code":"监事"},5,{"Full_Name":""}]})")));
  // Nothing before the first name; a name without a duty has empty brackets; a missing name or duty
  // repeats the one before.
  EXPECT_EQ(labels, (std::vector<std::string>{G("王一(董事)"), G("王一(经理)"), G("李二(监事)"), G("李二(监事)")}))
      << "an element that is no object repeats the one before; an empty name adds nothing";
  // A data member that is an object, not an array, gives no labels.
  EXPECT_TRUE(ReadExecutiveLabels(Parse(R"({"data":{"Full_Name":"x"}})")).empty());
}

TEST(CompanyNewsTest, NewsAndNoticeRows) {
  std::vector<CompanyNewsRow> rows;
  // Every element of the list makes a row, even the number 7, whose row has only empty fields.
  ASSERT_TRUE(ReadNewsRows(Parse(U(u8R"({"data":[{"post_title":"标题?","meta_value":"2026-12-01","guid":"http://a/1"},
                                               {"guid":"http://a/2"},7]})")),
                           &rows));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].title, G("标题?")) << "news titles keep their ?";
  EXPECT_EQ(rows[1].title, "");
  EXPECT_EQ(rows[1].link, "http://a/2");
  EXPECT_EQ(rows[2].link, "");
  // A data object is rejected, and the rows from the call before are cleared.
  EXPECT_FALSE(ReadNewsRows(Parse(R"({"data":{"x":1}})"), &rows));
  EXPECT_TRUE(rows.empty());

  const time_t stamp = Market(2026, 12, 14, 10, 0, 0);
  // The time is in milliseconds. stamp * 1000 is far beyond 32 bits, so by the typing above it is
  // a Real and is read as a time. The link comes from "herf".
  const std::string body = U(u8R"({"data":{"data":[{"title":"公告?一😀","createTime":)") + std::to_string(stamp * 1000LL) +
                           R"(,"herf":"http://n/1"},{"title":"x","createTime":0},{"createTime":1.7e12}]}})";
  ASSERT_TRUE(ReadNoticeRows(Parse(body), &rows));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].title, G("公告一")) << "a ? and a character without a GBK form are taken out";
  EXPECT_EQ(rows[0].date, "2026-12-14");
  {
    // A notice of 01:00 on December 14 in China is dated the 14th on every computer.
    ScopedEnv tz("TZ", "America/New_York");
    // The trailing ".0" writes this time as a real number in milliseconds.
    const std::string early = R"({"data":{"data":[{"title":"x","createTime":)" +
                              std::to_string(Market(2026, 12, 14, 1, 0, 0) * 1000LL) + ".0}]}}";
    std::vector<CompanyNewsRow> earlyRows;
    ASSERT_TRUE(ReadNoticeRows(Parse(early), &earlyRows));
    ASSERT_EQ(earlyRows.size(), 1u);
    EXPECT_EQ(earlyRows[0].date, "2026-12-14");
  }
  EXPECT_EQ(rows[0].link, "http://n/1");
  EXPECT_EQ(rows[1].date, "") << "an integer time is no date";
  EXPECT_FALSE(rows[2].date.empty());
}

TEST(HolderTablesTest, CountsAndRows) {
  struct Case {
    double value;
    const char* text;
  } counts[] = {{250000000, "2.50亿"}, {100000000, "10000.00万"}, {50000000, "5000.00万"}, {15000, "1.50万"},
                {-20000, "-2.00万"},    {10000, "10000.00"},       {0, "0.00"}};
  // 亿 is used only above 1e8 and 万 only above 1e4 in magnitude, so exactly 100000000 shows as
  // 10000.00万. The sign is kept, as in -2.00万.
  for (const auto& c : counts) EXPECT_EQ(FormatShareCount(c.value), G(c.text)) << c.value;

  const Json::Value root = Parse(U(u8R"({"data":[
      {"holderName":"基金甲","position":"3000000","position_pctos":"1.234","position_chg":"-1500","date":"2026-09-30"},
      {"holderName":"乙","position":"2000","position_chg":"0"},
      {"holderName":"丙"},
      {"position":5,"position_chg":"1e999"}]})"));
  // Numbers here arrive as texts. 3000000 shows as 300.00万, and the change of -1500 against that
  // position is about -0.05%.
  const auto first = HolderRowCells(root["data"][0]);
  EXPECT_EQ(first[0], G("基金甲"));
  EXPECT_EQ(first[1], G("300.00万"));
  EXPECT_EQ(first[2], "1.23%");
  EXPECT_EQ(first[3], "-1500.00");
  EXPECT_EQ(first[4], "-0.05%");
  EXPECT_EQ(first[5], "2026-09-30");
  const auto unchanged = HolderRowCells(root["data"][1]);
  EXPECT_EQ(unchanged[3], G("不变"));
  EXPECT_EQ(unchanged[4], "0.00%");
  const auto nameOnly = HolderRowCells(root["data"][2]);
  EXPECT_EQ(nameOnly[1], "");
  EXPECT_EQ(nameOnly[4], "0.00%");
  // The position 5 is a number, not a text, so its cell stays empty. The change "1e999" overflows
  // to infinity and counts as 0.
  const auto odd = HolderRowCells(root["data"][3]);
  EXPECT_EQ(odd[1], "") << "a number where a text belongs is ignored";
  EXPECT_EQ(odd[3], G("不变")) << "a change that is not finite counts as 0";
  // A known tab name gives its index; any other name gives -1.
  EXPECT_EQ(FindHolderTab("HOLDER_GDCY_TAB"), 2);
  EXPECT_EQ(FindHolderTab("other"), -1);
}

TEST(FinanceReportsTest, MillionsUnitsAndChanges) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {{"1.5", "1.50百万"}, {"250", "2.50亿"}, {"0.005", "5000.00"}, {"-0.02", "-2.00万"},
               {"", "--"},          {"1e400", "--"},   {"1", "100.00万"}, {"100", "100.00百万"},
               // Too many digits for any cell: missing, not the first 63 of them.
               {"1e10", "100000000.00亿"}, {"1e300", "--"}, {"-1e300", "--"}};
  // Amounts are in millions. 1 million shows as 100.00万 and 100 million as 100.00百万, so 百万 starts
  // only above 1e6 and 亿 only above 1e8. Empty, overflowing or too long results show "--".
  for (const auto& c : cases) EXPECT_EQ(FormatMillions(c.text), G(c.shown)) << c.text;

  // The expected colours are taken from GetRiseFallColor itself with a positive and a negative
  // change, not written out.
  DWORD rise = 0, fall = 0;
  GetRiseFallColor(rise, 1, 0);
  GetRiseFallColor(fall, -1, 0);
  const struct {
    const char* before;
    const char* after;
    const char* change;
    DWORD colour;
  } changes[] = {
      {"1.50百万", "2.50亿", "16566.67%", rise},  // computed on the full amounts
      {"2.50亿", "1.50百万", "-99.40%", fall},
      {"-1.00百万", "1.00百万", "200.00%", rise},  // a loss turned into a profit rises
      {"-1.00百万", "-3.00百万", "-200.00%", fall},
  };
  std::string text;
  DWORD colour = 0;
  // The change is (after - before) / |before| on the full amounts. 1.5 million to 250 million
  // gives 248.5 / 1.5 = 16566.67%, and -1 to -3 gives -2 / 1 = -200%.
  for (const auto& c : changes) {
    ReportChangeText(G(c.before), G(c.after), &text, &colour);
    EXPECT_EQ(text, c.change) << c.before << " -> " << c.after;
    EXPECT_EQ(colour, c.colour) << c.before << " -> " << c.after;
  }
  for (const auto& [before, after] : std::vector<std::pair<std::string, std::string>>{
           {"--", "1.00"}, {"1.00", "--"}, {"0.00", "5.00"}}) {
    // A "--" on either side, or a before of zero, gives "--" in the plain report colour.
    ReportChangeText(before, after, &text, &colour);
    EXPECT_EQ(text, "--") << before << " -> " << after;
    EXPECT_EQ(colour, kReportTextColour);
  }
}

// Every period also gets the same netMgn of 12.5 and sales of 100, so those rows never change.
std::string ProfitReply(const std::vector<std::pair<std::string, std::string>>& periods) {
  // Newest first, as the endpoint sends them: (date, netIncome or "" for none).
  std::string body = R"({"data":[)";
  for (size_t i = 0; i < periods.size(); ++i) {
    if (i) body += ",";
    body += R"({"date":")" + periods[i].first + "\"";
    if (!periods[i].second.empty()) body += R"(,"netIncome":")" + periods[i].second + "\"";
    body += R"(,"netMgn":"12.5","sales":"100"})";
  }
  return body + "]}";
}

TEST(FinanceReportsTest, GridColumnsRunFromTheOldestPeriodWithChangesAgainstTheColumnBefore) {
  // The reply lists 2025 first, while the grid must start its columns with 2023.
  const Json::Value root = Parse(ProfitReply({{"2025-12-31", "150"}, {"2024-12-31", ""}, {"2023-12-31", "100"}}));
  ReportGrid grid;
  ASSERT_TRUE(BuildReportGrid(REPORT_PROFIT, root, kAnnualReport, Market(2026, 5, 1, 0, 0, 0), &grid));
  ASSERT_EQ(grid.columns.size(), 3u);
  EXPECT_EQ(grid.columns[0].date, "2023-12-31");
  EXPECT_EQ(grid.columns[2].date, "2025-12-31");
  const ReportCell& first = grid.columns[0].cells[0];
  EXPECT_EQ(first.value, G("100.00百万"));
  EXPECT_EQ(first.change, "--");
  // The 2024 period has no netIncome, so its cell is absent. 2025's 150 is then compared with
  // 2023's 100, which gives 50%.
  EXPECT_FALSE(grid.columns[1].cells[0].present) << "a missing field leaves the row empty";
  EXPECT_EQ(grid.columns[2].cells[0].change, "50.00%") << "against the nearest column that had the row";
  EXPECT_EQ(grid.columns[2].cells[1].value, "12.50%");
  EXPECT_EQ(grid.columns[2].cells[1].change, "0.00%");
  EXPECT_FALSE(grid.columns[2].cells[2].present);
  // The chart takes every period, a missing value from the column before.
  ASSERT_EQ(grid.points.size(), 3u);
  EXPECT_EQ(grid.points[0].key, 20231231);
  EXPECT_DOUBLE_EQ(grid.points[0].value, 100000000);
  EXPECT_DOUBLE_EQ(grid.points[1].value, 100000000);
  EXPECT_DOUBLE_EQ(grid.points[2].value, 150000000);
}

TEST(FinanceReportsTest, QuarterlyLoadsKeepTheCurrentYearOnlyAndFeedNoChart) {
  const Json::Value root =
      Parse(ProfitReply({{"2026-09-30", "3"}, {"2026-06-30", "2"}, {"2026-03-31", "1"}, {"2025-12-31", "4"}}));
  ReportGrid grid;
  // On 2026-11-01 only the three 2026 quarters are current, so the 2025-12-31 period is dropped.
  ASSERT_TRUE(BuildReportGrid(REPORT_PROFIT, root, kQuarterlyReport, Market(2026, 11, 1, 0, 0, 0), &grid));
  ASSERT_EQ(grid.columns.size(), 3u);
  EXPECT_EQ(grid.columns[0].date, "2026-03-31");
  EXPECT_FALSE(grid.columns[0].annual);
  EXPECT_TRUE(grid.points.empty());
  // On 2027-01-05 the current year is 2027, and no period in the reply belongs to it.
  ASSERT_TRUE(BuildReportGrid(REPORT_PROFIT, root, kQuarterlyReport, Market(2027, 1, 5, 0, 0, 0), &grid));
  EXPECT_TRUE(grid.columns.empty()) << "in January before any report of the year";

  // A null data member is a valid reply with no periods, while an object in its place is rejected.
  EXPECT_TRUE(BuildReportGrid(REPORT_BALANCE, Parse(R"({"data":null})"), kAnnualReport, 0, &grid));
  EXPECT_TRUE(grid.columns.empty());
  EXPECT_FALSE(BuildReportGrid(REPORT_BALANCE, Parse(R"({"data":{"date":"x"}})"), kAnnualReport, 0, &grid));

  // The balance chart takes assets as value and debt as value2, both in full units: 200 and 50
  // million.
  ASSERT_TRUE(BuildReportGrid(REPORT_BALANCE, Parse(R"({"data":[{"date":"2025-12-31","assets":"200","debt":"50"}]})"),
                              kAnnualReport, 0, &grid));
  ASSERT_EQ(grid.points.size(), 1u);
  EXPECT_DOUBLE_EQ(grid.points[0].value, 200000000);
  EXPECT_DOUBLE_EQ(grid.points[0].value2, 50000000);
  // The stock id in the URL is the code without its market prefix.
  EXPECT_EQ(FinanceReportUrl("http://h/f", StockCode("SZ000001"), REPORT_CASH_FLOW, kQuarterlyReport),
            "http://h/f?stockId=000001&reportType=1&reportScope=3&pageNum=0&pageSize=4");
}

// Keys are year ends from 20211231 onward, and each point's second value is 0.
std::vector<YearChartPoint> Points(std::initializer_list<double> amounts) {
  std::vector<YearChartPoint> points;
  int year = 2021;
  for (double a : amounts) points.push_back({year++ * 10000 + 1231, a, 0});
  return points;
}

TEST(ReportChartScaleTest, YearChartScales) {
  // One point: the change axis from -100% to 100%.
  YearChartScale one = ComputeYearChartScale(YearChartKind::CashFlow, Points({-5000}), 5);
  EXPECT_DOUBLE_EQ(one.low, -1);
  EXPECT_DOUBLE_EQ(one.high, 1);
  EXPECT_DOUBLE_EQ(one.largest, 5000);
  ASSERT_EQ(one.ticks.size(), 5u);
  EXPECT_DOUBLE_EQ(one.ticks[2], 0);

  const auto profits = Points({150000000, 30000000});
  YearChartScale profit = ComputeYearChartScale(YearChartKind::Profit, profits, 5);
  EXPECT_EQ(profit.unit, G("亿美元"));
  // Amounts are shown in the scale's unit: 150000000 in 亿 is 1.50.
  EXPECT_EQ(YearAmountText(150000000, profit), "1.50");
  EXPECT_EQ(YearAmountText(30000000, profit), "0.30");
  EXPECT_EQ(YearAmountText(1e300, profit), "--") << "a tip never shows the first digits of a huge amount";
  EXPECT_EQ(FormatShareCount(1e300), "--");
  // (30000000 - 150000000) / 150000000 = -0.8.
  EXPECT_DOUBLE_EQ(YearChangeRatio(profits, 1), -0.8);
  EXPECT_DOUBLE_EQ(profit.smallest, 0) << "the band always holds 0";

  // For profits made only of losses, the band runs from -3000000 up to 0. A magnitude below 1e8
  // picks the 百万 unit.
  YearChartScale losses = ComputeYearChartScale(YearChartKind::Profit, Points({-3000000, -1000000}), 5);
  EXPECT_DOUBLE_EQ(losses.largest, 0);
  EXPECT_DOUBLE_EQ(losses.smallest, -3000000);
  EXPECT_EQ(losses.unit, G("百万美元"));
  // The zero line sits at the top of the bar band.
  EXPECT_EQ(AxisY(0, losses.smallest, losses.largest, 300, 200), 100);

  // From a start of 0, the ratio is the sign of the change: 1 for a rise and -1 for a fall.
  const auto fromZero = Points({0, 10});
  EXPECT_DOUBLE_EQ(YearChangeRatio(fromZero, 1), 1);
  EXPECT_DOUBLE_EQ(YearChangeRatio(Points({0, -10}), 1), -1);

  // Two points: the change axis has no extent; values sit in its middle instead of dividing by 0.
  YearChartScale flat = ComputeYearChartScale(YearChartKind::CashFlow, Points({1, 2}), 5);
  EXPECT_DOUBLE_EQ(flat.low, flat.high);
  EXPECT_EQ(AxisY(flat.low, flat.low, flat.high, 300, 200), 200);

  std::vector<YearChartPoint> assets = {{20241231, 1000000000, 250000000}, {20251231, 0, 100}};
  YearChartScale asset = ComputeYearChartScale(YearChartKind::TotalAssets, assets, 3);
  // The ratio is value2 / value, and 250000000 / 1000000000 = 0.25. The year with assets of 0 adds
  // no ratio, so 0.25 is the top.
  EXPECT_DOUBLE_EQ(asset.high, 0.25) << "assets of 0 give no ratio";
  EXPECT_EQ(asset.unit, G("亿美元"));
  EXPECT_EQ(ComputeYearChartScale(YearChartKind::TotalAssets, {{1, 500, 400}}, 3).unit, G("万美元"));
  // Pixels are clamped: a huge value stops at 1000000 and NaN becomes 0.
  EXPECT_EQ(ToPixel(1e300), 1000000);
  EXPECT_EQ(ToPixel(std::nan("")), 0);
}

TEST(ReportChartScaleTest, TotalShareScales) {
  // The largest count, 3000000000, is raised by a tenth to 3300000000. Three ticks then fall at 0,
  // 16.5亿 and 33亿.
  TotalShareScale big = ComputeTotalShareScale({{20230630, 3000000000.0}, {20221231, 1}}, 3);
  EXPECT_DOUBLE_EQ(big.maximum, 3300000000.0);
  EXPECT_EQ(big.unit, G("(单位:亿股)"));
  ASSERT_EQ(big.ticks.size(), 3u);
  EXPECT_EQ(ShareAxisText(big.ticks[1], big), G("16.50亿"));
  EXPECT_EQ(ShareAxisText(big.ticks[2], big), G("33.00亿"));

  // Below the 亿 range the unit is plain shares, and 900 raised by a tenth gives ticks 495 and 990.
  TotalShareScale small = ComputeTotalShareScale({{20230630, 900}}, 3);
  EXPECT_EQ(small.unit, G("(单位:股)"));
  EXPECT_EQ(ShareAxisText(small.ticks[1], small), "495");
  EXPECT_EQ(ShareAxisText(small.ticks[2], small), "990");

  // With no positive count, the maximum is 1, so the axis still has a range.
  EXPECT_DOUBLE_EQ(ComputeTotalShareScale({{20230630, -5}, {20230101, 0}}, 3).maximum, 1);
  EXPECT_EQ(ShareDateText(20230630), "23-06-30");
  // An empty list gives no ticks.
  EXPECT_TRUE(ComputeTotalShareScale({}, 3).ticks.empty());
}

}  // namespace
