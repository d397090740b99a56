// The main window's rules that need no window: tab table, index rotation and labels, clock text,
// close rule, and the search rows of the wizard and the pop-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "app/CloseRule.h"
#include "app/IndexQuotes.h"
#include "app/MainTabs.h"
#include "app/SearchRows.h"
#include "common/AppSettings.h"
#include "platform/win/Encoding.h"

namespace {

std::vector<std::string> Texts(const std::vector<StockCode>& codes) {
  std::vector<std::string> out;
  for (const StockCode& c : codes) out.emplace_back(c.view());
  return out;
}

// Lookups by tag and by option name reach the same table; an unknown tag, a null tag and indices
// outside the table give null, and of all tabs only 0, 1, 2 and 4 forward nav-back.
TEST(MainTabsTest, TagsOptionsAndContainers) {
  ASSERT_NE(FindMainTabByTag("cnmngdlg"), nullptr);
  EXPECT_EQ(FindMainTabByTag("cnmngdlg")->index, MAIN_TAB_CN);
  EXPECT_EQ(FindMainTabByTag("WatchMngDlg")->index, MAIN_TAB_WATCH);
  EXPECT_EQ(FindMainTabByOption("tradetab")->index, MAIN_TAB_STOCK);
  EXPECT_EQ(FindMainTabByTag("FastTradeDlg"), nullptr);
  EXPECT_EQ(FindMainTabByTag(nullptr), nullptr);
  EXPECT_EQ(GetMainTab(8), nullptr);
  EXPECT_EQ(GetMainTab(-1), nullptr);
  std::vector<int> forwarding;
  for (int i = 0; i < MAIN_TAB_COUNT; ++i) {
    if (GetMainTab(i)->forwardsNavBack) forwarding.push_back(i);
  }
  EXPECT_EQ(forwarding, (std::vector<int>{0, 1, 2, 4}));
}

// The first two codes stay fixed in every request while the third walks the rest of the list,
// wrapping from SH000688 back to SZ399006 on the fifth call; the counter counts every request.
TEST(IndexRotationTest, ThirdIndexRotatesThroughTheRest) {
  CIndexRotation rotation;
  const std::vector<StockCode> codes = MakeIndexCodeList();
  const char* third[] = {"SZ399006", "SH000016", "SH000300", "SH000688", "SZ399006"};
  for (const char* expected : third) {
    EXPECT_EQ(Texts(rotation.NextRequest(codes)), (std::vector<std::string>{"SH000001", "SZ399001", expected}));
  }
  EXPECT_EQ(rotation.GetCounter(), 5u);
}

// Below three codes there is nothing to ask; with exactly three, the request is those codes
// unchanged.
TEST(IndexRotationTest, FewerThanThreeCodesAskNothing) {
  CIndexRotation rotation;
  EXPECT_TRUE(rotation.NextRequest({StockCode("SH000001"), StockCode("SZ399001")}).empty());
  EXPECT_TRUE(rotation.NextRequest({}).empty());
  EXPECT_EQ(Texts(rotation.NextRequest({StockCode("A1"), StockCode("B1"), StockCode("C1")})),
            (std::vector<std::string>{"A1", "B1", "C1"}));
}

struct IndexRecord {
  const char* code;
  double close;
  double lastClose;
  double amount;
};

// Serialises a detail reply with one entry per record, carrying only code, close, last close and
// traded amount; errCode defaults to 0, a successful reply.
std::string DetailReply(const std::vector<IndexRecord>& records, int errCode = 0, const char* info = "") {
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES reply;
  reply.set_m_errcode(errCode);
  reply.set_m_info(info);
  for (const IndexRecord& r : records) {
    auto* detail = reply.add_m_stockdetailay();
    detail->set_m_stockid(r.code);
    detail->set_m_close(r.close);
    detail->set_m_lastclose(r.lastClose);
    detail->set_m_dalltrade(r.amount);
  }
  return reply.SerializeAsString();
}

class IndexLabelTest : public ::testing::Test {
 protected:
  // The labels read the global colour scheme, so it is saved and restored around each test.
  void SetUp() override { m_savedColor = g_AppSettings.Color.load(); }
  void TearDown() override { g_AppSettings.Color = m_savedColor; }

  // Only SH000001 has a name, so any other code exercises the empty-name path.
  static CString NameOf(const StockCode& code) { return code.view() == "SH000001" ? CString("上证指数") : CString(); }

 private:
  int m_savedColor = 1;
};

TEST_F(IndexLabelTest, TextsAndColoursFollowTheChangeAndTheConvention) {
  struct Case {
    int colorScheme;
    IndexRecord record;
    const char* quote;
    DWORD colour;
    const char* amount;
  };
  // Worked: 3100 against 3000 is a change of 100, and 100/3000 gives 3.33%. Scheme 1 shows a rise
  // in 0xFFFF3232 and a fall in 0xFF3FC155, scheme 0 the reverse. 3.5e11 / 1e8 gives 3500.00亿,
  // 50000 / 1e4 gives 5.00万, and 12 stays plain.
  const Case cases[] = {
      {1, {"SH000001", 3100.0, 3000.0, 3.5e11}, "3100.00  100.00  3.33%  ", 0xFFFF3232, "3500.00亿"},
      {1, {"SH000001", 2900.0, 3000.0, 50000}, "2900.00  -100.00  -3.33%  ", 0xFF3FC155, "5.00万"},
      {0, {"SH000001", 3100.0, 3000.0, 12}, "3100.00  100.00  3.33%  ", 0xFF3FC155, "12.00"},
      {0, {"SH000001", 2900.0, 3000.0, 0}, "2900.00  -100.00  -3.33%  ", 0xFFFF3232, "0.00"},
      // No last close: the close with no change, in the neutral colour.
      {1, {"SH000001", 3100.0, 0.0, 0}, "3100.00  0.00  0.00%  ", kIndexUnchangedColour, "0.00"},
      {1, {"SH000001", 3000.0, 3000.0, 0}, "3000.00  0.00  0.00%  ", kIndexUnchangedColour, "0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quote);
    g_AppSettings.Color = c.colorScheme;
    std::vector<IndexQuoteLabel> labels;
    ASSERT_TRUE(BuildIndexQuoteLabels(DetailReply({c.record}), NameOf, &labels, nullptr));
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_STREQ(labels[0].quote, c.quote);
    EXPECT_EQ(labels[0].colour, c.colour);
    EXPECT_STREQ(labels[0].amount, c.amount);
    EXPECT_STREQ(labels[0].name, "上证指数");
  }
}

// Four records come back, yet only the first three make labels, in reply order rather than sorted.
TEST_F(IndexLabelTest, AtMostThreeLabelsInReplyOrderAndUnknownNamesEmpty) {
  std::vector<IndexQuoteLabel> labels;
  ASSERT_TRUE(BuildIndexQuoteLabels(DetailReply({{"SZ399001", 1, 1, 0},
                                                 {"SH000001", 1, 1, 0},
                                                 {"SZ399006", 1, 1, 0},
                                                 {"SH000016", 1, 1, 0}}),
                                    NameOf, &labels, nullptr));
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(labels[0].code.view(), "SZ399001");
  EXPECT_STREQ(labels[0].name, "");
  EXPECT_EQ(labels[1].code.view(), "SH000001");
  EXPECT_EQ(labels[2].code.view(), "SZ399006");
}

TEST_F(IndexLabelTest, FailedAndUnreadableRepliesGiveNoLabels) {
  std::vector<IndexQuoteLabel> labels;
  std::string error;
  // A non-zero error code fails the build; the server's info, sent converted by GbkToUtf8, comes
  // back in error equal to the source literal, and no labels are made.
  EXPECT_FALSE(BuildIndexQuoteLabels(DetailReply({{"SH000001", 1, 1, 0}}, 7, GbkToUtf8("行情不可用").c_str()), NameOf,
                                     &labels, &error));
  EXPECT_EQ(error, "行情不可用");
  EXPECT_TRUE(labels.empty());
  // A server that sends a code without a message still leaves something to read in the log.
  EXPECT_FALSE(BuildIndexQuoteLabels(DetailReply({}, 7), NameOf, &labels, &error));
  EXPECT_EQ(error, "index quote reply: error code 7");
  // A reply that does not parse says where its bytes break and how; that text is the log line's.
  const std::string stock = "of QZ.QZ_VXN_ASK_STOCK_DETAIL_RES";
  const std::string detail = "of QZ.QZ_VXN_ASK_STOCK_DETAIL_RES.QZ_VXN_STOCKDETAIL";
  // Each broken payload pairs with the fragment of the parse message naming the field, message
  // type, byte offset and problem it should report.
  const struct {
    std::string payload;
    std::string why;
  } broken[] = {
      {std::string("\xff\xff\xff\x01", 4), "at byte 0: wire type 7, which does not exist"},
      {std::string("\x00\x01", 2), "field 0 " + stock + " at byte 0: field number 0"},
      {std::string("\x10\xff", 2), "field 2 (m_ErrCode) " + stock + " at byte 0: a varint that does not end"},
      {std::string("\x22\x10\x0a\x00", 4),
       "field 4 (m_StockDetailAy) " + stock + " at byte 0: a length of 16 with 2 bytes left"},
      {std::string("\x08\x01\x22\x04\x31\x00\x00\x00", 8),
       "field 6 (m_Close) " + detail + " at byte 4: an 8-byte value cut short"},
  };
  for (const auto& c : broken) {
    SCOPED_TRACE(c.why);
    // Cleared each time so a message left from the last case cannot satisfy the find.
    error.clear();
    EXPECT_FALSE(BuildIndexQuoteLabels(c.payload, NameOf, &labels, &error));
    // rfind from position 0 returning 0 means the error begins with this prefix.
    EXPECT_EQ(error.rfind("index quote reply does not parse: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_TRUE(labels.empty());
  }
  // An over-long code from the server is cut to the record, not overrun.
  ASSERT_TRUE(BuildIndexQuoteLabels(DetailReply({{std::string(100, 'X').c_str(), 1, 1, 0}}), NameOf, &labels,
                                    &error));
  // The 100 X characters are cut to kMaxText, the longest code a StockCode holds.
  EXPECT_EQ(labels[0].code.Length(), StockCode::kMaxText);
}

// TZ is switched to Asia/Shanghai, eight hours ahead of UTC, so epoch 0 reads as 01/01 08:00:00;
// the old value, or its absence, is put back afterwards.
TEST(ClockTextTest, LocalTimeOfTheStatusBar) {
  const char* saved = getenv("TZ");
  std::string savedTz = saved ? saved : "";
  setenv("TZ", "Asia/Shanghai", 1);
  // tzset makes the C library pick up the new TZ before the formatter runs.
  tzset();
  EXPECT_STREQ(FormatClockText(1765589405), "12/13 09:30:05");  // 2025-12-13 01:30:05 UTC
  EXPECT_STREQ(FormatClockText(0), "01/01 08:00:00");
  if (saved) setenv("TZ", savedTz.c_str(), 1); else unsetenv("TZ");
  tzset();
}

TEST(CloseRuleTest, ExitModeDecidesWhetherToAsk) {
  struct Case {
    int exitMode;
    int boxAnswer;
    int expected;
    bool asked;
  };
  // Mode 0 goes to the tray without calling the question; modes 1 and 2 ask, and the box's answer
  // maps 1 to quit, 0 to tray, and 2 or -1 to dismissed.
  const Case cases[] = {
      {0, 1, CLOSE_TO_TRAY, false}, {1, 1, CLOSE_QUIT, true},      {1, 0, CLOSE_TO_TRAY, true},
      {1, 2, CLOSE_DISMISSED, true}, {2, 0, CLOSE_TO_TRAY, true}, {1, -1, CLOSE_DISMISSED, true},
  };
  for (const Case& c : cases) {
    bool asked = false;
    // The lambda records whether the decision called it, so asking is checked apart from the
    // answer.
    int answer = DecideCloseAnswer(c.exitMode, [&] {
      asked = true;
      return c.boxAnswer;
    });
    EXPECT_EQ(answer, c.expected) << c.exitMode << "/" << c.boxAnswer;
    EXPECT_EQ(asked, c.asked);
  }
}

TEST(SearchRowsTest, RowsAndCandidatesFromTheCodeTable) {
  // Three records: a full one, one with only a code, and one filled to the last byte.
  std::list<CStockInfo> records(3);
  auto it = records.begin();
  std::strcpy(it->szCode, "SH600519");
  std::strcpy(it->szName, "贵州茅台");
  ++it;
  std::strcpy(it->szCode, "XX1");
  ++it;
  // A record filled to the last byte without a NUL: cut, never read past.
  std::memset(it->szCode, 'A', sizeof(it->szCode));
  std::memset(it->szName, 'B', sizeof(it->szName));
  // Even the unterminated record yields a candidate, its code cut to kMaxText and its name to 64
  // characters.
  std::vector<StockSearchCandidate> candidates = ToSearchCandidates(records);
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_EQ(candidates[2].code.Length(), StockCode::kMaxText);
  EXPECT_EQ(candidates[2].name.GetLength(), 64);

  // Rows take the name and code from a candidate; for these two the first two characters of the
  // code are dropped, SH giving the region 上海 and XX the region 未知.
  StockSearchRow row = MakeSearchRow({candidates[0].name, candidates[0].code});
  EXPECT_STREQ(row.code, "600519");
  EXPECT_STREQ(row.name, "贵州茅台");
  EXPECT_STREQ(row.region, "上海");
  row = MakeSearchRow({candidates[1].name, candidates[1].code});
  EXPECT_STREQ(row.code, "1");
  EXPECT_STREQ(row.region, "未知");
}

}  // namespace
