// The rules of a screening run without windows: the local rule over indicator states (staleness, the
// condition order, the first-day and the mode rules), the batches of a server run, the stock set, and
// which stocks of a server reply are accepted.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_CAL_SELECTSTOCK.pb.h"
#include "net/SelectStockReply.h"
#include "screening/ScreenBatches.h"
#include "screening/ScreenLocalRule.h"
#include "screening/ScreenMasks.h"

namespace {

constexpr int64_t kDay = 86400;

// IsStale counts whole days between the last bar and the reference: ref − 15·kDay is exactly 15
// days and passes, ref − 16·kDay + 1 is still only 15 whole days, and ref − 16·kDay reaches 16 and
// fails. A bar later than the reference is not stale.
TEST(LocalRule, AStaleLastBarFailsAfterFifteenWholeDays) {
  const int64_t ref = 1'700'000'000;
  EXPECT_FALSE(IsStale(ref - 15 * kDay, ref));
  EXPECT_FALSE(IsStale(ref - 16 * kDay + 1, ref));  // 15 days and 86399 seconds: 15 whole days
  EXPECT_TRUE(IsStale(ref - 16 * kDay, ref));
  EXPECT_FALSE(IsStale(ref + kDay, ref));  // a bar after the reference
}

// StalenessReference reads the screening date as a yyyymmdd integer. In these rows only a real
// date before now moves the reference back; a date after now, zero, or a month of 13 all fall back
// to now.
TEST(LocalRule, AFutureScreeningDateUsesNowAsTheReference) {
  const int64_t now = 1'700'000'000;  // 2023-11-14
  EXPECT_EQ(StalenessReference(now, 20991231), now);
  EXPECT_LT(StalenessReference(now, 20231101), now);
  EXPECT_EQ(StalenessReference(now, 0), now);
  EXPECT_EQ(StalenessReference(now, 20231399), now);  // no such month
}

// One row of the state table: the rule's condition and mode masks, whether this is the shortest
// period's pass, the state pair each indicator returns, and the expected verdict with the exact
// order of lookups.
struct StateCase {
  const char* what;
  int conditions;
  int modes;
  bool shortest;
  std::map<int, IndexStatePair> states;  // by IndexType; absent types are never asked
  bool passes;
  std::vector<int> asked;                // the indicators computed, in order
};

TEST(LocalRule, EvaluateOverStateSequences) {
  // A pair reads {state on the last bar, state on the bar before}. A 0 on the last bar after a
  // different earlier state is a new signal, (0, 0) is held and not new, and −1 before means there
  // is no earlier bar. Any failing tested indicator ends the run, but one new signal among the
  // rest is enough.
  const StateCase cases[] = {
      {"one condition turns", COND_TAMSEL, 0, true, {{INDEX_TAMSEL, {0, 1}}}, true, {INDEX_TAMSEL}},
      {"held on both bars: not new", COND_TAMSEL, 0, true, {{INDEX_TAMSEL, {0, 0}}}, false, {INDEX_TAMSEL}},
      {"fails on the last bar", COND_TAMSEL, 0, true, {{INDEX_TAMSEL, {1, 1}}}, false, {INDEX_TAMSEL}},
      {"Norwick is tested first and stops the rest", COND_TAMSEL | COND_NORWICK, 0, true,
       {{INDEX_NORWICK, {2, 0}}, {INDEX_TAMSEL, {0, 1}}}, false, {INDEX_NORWICK}},
      {"order Norwick, Dravelle, Silvane, Tamsel, Vorrick, Pellaro", COND_ALL & ~COND_QUENMAR, 0, true,
       {{INDEX_NORWICK, {0, 0}}, {INDEX_DRAVELLE, {0, 0}}, {INDEX_SILVANE, {0, 0}}, {INDEX_TAMSEL, {0, 0}},
        {INDEX_VORRICK, {0, 0}}, {INDEX_PELLARO, {0, 1}}}, true,
       {INDEX_NORWICK, INDEX_DRAVELLE, INDEX_SILVANE, INDEX_TAMSEL, INDEX_VORRICK, INDEX_PELLARO}},
      {"one condition new is enough for the first-day rule", COND_TAMSEL | COND_VORRICK, 0, true,
       {{INDEX_TAMSEL, {0, 0}}, {INDEX_VORRICK, {0, 2}}}, true, {INDEX_TAMSEL, INDEX_VORRICK}},
      {"a single bar: no previous state, the signal is new", COND_TAMSEL, 0, true,
       {{INDEX_TAMSEL, {0, -1}}}, true, {INDEX_TAMSEL}},
      {"mode: Dravelle neutral before fails", COND_DRAVELLE, 0x08, true, {{INDEX_DRAVELLE, {0, 2}}}, false,
       {INDEX_DRAVELLE}},
      {"mode: Dravelle bearish before passes", COND_DRAVELLE, 0x08, true, {{INDEX_DRAVELLE, {0, 1}}}, true,
       {INDEX_DRAVELLE}},
      {"mode only in the shortest period's pass", COND_DRAVELLE, 0x08, false, {{INDEX_DRAVELLE, {0, 2}}}, true,
       {INDEX_DRAVELLE}},
      {"mode of an untested indicator counts as bearish", COND_TAMSEL, 0x40 | 0x04, true,
       {{INDEX_TAMSEL, {0, 1}}}, true, {INDEX_TAMSEL}},
      {"mode: Norwick's mode bit is 0x40", COND_NORWICK | COND_TAMSEL, 0x40, true,
       {{INDEX_NORWICK, {0, 0}}, {INDEX_TAMSEL, {0, 1}}}, false, {INDEX_NORWICK, INDEX_TAMSEL}},
      {"Quenmar alone", COND_QUENMAR, 0, true, {{INDEX_QUENMAR, {0, 1}}}, true, {INDEX_QUENMAR}},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.what);
    LocalScreenRule rule;
    rule.conditions = c.conditions;
    rule.modes = c.modes;
    rule.shortestPeriod = c.shortest;
    std::vector<int> asked;
    // The lookup records every indicator it is asked for. Rows therefore prove both the verdict
    // and that evaluation stops at the first failure. An indicator missing from the row gets a
    // default IndexStatePair.
    const bool passes = EvaluateStates(rule, [&](int type) {
      asked.push_back(type);
      auto it = c.states.find(type);
      return it == c.states.end() ? IndexStatePair{} : it->second;
    });
    EXPECT_EQ(passes, c.passes);
    EXPECT_EQ(asked, c.asked);
  }
}

// EvaluateBars rejects an empty bar list before any lookup. It also rejects sixty flat bars whose
// last time is 20 days before the reference, since 20 whole days exceeds the 15 that IsStale
// allows.
TEST(LocalRule, NoBarsAndStaleBarsFailBeforeAnyIndicator) {
  LocalScreenRule rule;
  rule.conditions = COND_TAMSEL;
  EXPECT_FALSE(EvaluateBars(rule, {}, 1'700'000'000));
  KLineBar bar{};
  bar.time = 1'700'000'000 - 20 * kDay;
  bar.close = bar.open = bar.high = bar.low = 10;
  EXPECT_FALSE(EvaluateBars(rule, std::vector<KLineBar>(60, bar), 1'700'000'000));
}

// SortBarsByTime orders by time and keeps only the later of two bars with the same time. The two
// bars at 200 (close 1, then close 3) collapse to the close-3 bar, leaving times 100 and 200.
TEST(LocalRule, BarsWithOneTimeKeepTheLaterOne) {
  std::vector<KLineBar> bars(3);
  bars[0].time = 200;
  bars[0].close = 1;
  bars[1].time = 100;
  bars[1].close = 2;
  bars[2].time = 200;
  bars[2].close = 3;
  SortBarsByTime(&bars);
  ASSERT_EQ(bars.size(), 2u);
  const int64_t firstTime = bars[0].time;  // the bar is packed: copy before comparing
  const double secondClose = bars[1].close;
  EXPECT_EQ(firstTime, 100);
  EXPECT_EQ(secondClose, 3.0);
}

// Builds n distinct codes SH600000, SH600001, …; the batching test joins the batches back together
// and compares them with this list.
std::vector<StockCode> Codes(int n) {
  std::vector<StockCode> codes;
  for (int i = 0; i < n; ++i) codes.emplace_back(("SH" + std::to_string(600000 + i)).c_str());
  return codes;
}

// The second argument of MakeScreenBatches changes the split. With 0, 130 codes become 60 batches
// growing from 2 to 12 codes, while 59 codes become 59 single batches. With 2, 12 codes make 5
// batches of 2 to 4, and zero codes make no batches.
TEST(ServerBatches, TheBatchingTable) {
  const struct {
    int codes;
    int canModify;
    size_t batches;
    size_t firstSize;
    size_t lastSize;
  } cases[] = {
      {130, 0, 60, 2, 12}, {59, 0, 59, 1, 1}, {12, 2, 5, 2, 4}, {5, 1, 5, 1, 1}, {4, 1, 4, 1, 1}, {0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.codes) + "/" + std::to_string(c.canModify));
    const auto codes = Codes(c.codes);
    const auto batches = MakeScreenBatches(codes, c.canModify);
    ASSERT_EQ(batches.size(), c.batches);
    // An empty result has no front or back to inspect, so the zero-code row checks only the count.
    if (batches.empty()) continue;
    EXPECT_EQ(batches.front().size(), c.firstSize);
    EXPECT_EQ(batches.back().size(), c.lastSize);
    std::vector<StockCode> joined;  // every code once, in order
    for (const auto& b : batches) joined.insert(joined.end(), b.begin(), b.end());
    EXPECT_EQ(joined, codes);
  }
}

// The two selected markets read groups 1 and 2. SH600002 and SH600003 carry the special-treatment
// mark and are left out. The lowercase sh600001 in group 2 counts as a repeat of SH600001 and is
// dropped, so repeats are matched without regard to case.
TEST(StockSet, MarketsAreJoinedWithoutSpecialTreatmentNamesAndWithoutRepeats) {
  const std::map<int, std::vector<std::string>> groups = {
      {1, {"SH600001", "SH600002", "SH600003", "SH600004"}},
      {2, {"SZ000001", "sh600001"}},  // a repeat in another case
      {3, {"SZ300001"}},
  };
  const std::map<std::string, std::string> names = {
      {"SH600001", "华能科技"}, {"SH600002", "ST华达"}, {"SH600003", "*st东方"},
      {"SH600004", "\x98\x73T"},  // a character whose second byte is 's', then a 'T': no "ST"
      {"SZ000001", "平安银行"}, {"SZ300001", "Sz创业"},
  };
  // groupList returns nothing for a group key it does not know. nameOf gives an empty name for an
  // unlisted code.
  auto groupList = [&](int key, std::vector<StockCode>& out) {
    auto it = groups.find(key);
    if (it == groups.end()) return;
    for (const auto& c : it->second) out.emplace_back(c.c_str());
  };
  auto nameOf = [&](const StockCode& code) {
    auto it = names.find(std::string(code.view()));
    return it == names.end() ? std::string() : it->second;
  };
  const auto set = BuildScreenStockSet(MARKET_SHA | MARKET_SZA, groupList, nameOf);
  std::vector<std::string> got;
  for (const StockCode& code : set) got.emplace_back(code.view());
  EXPECT_EQ(got, (std::vector<std::string>{"SH600001", "SH600004", "SZ000001"}));
  EXPECT_TRUE(BuildScreenStockSet(0, groupList, nameOf).empty());
  EXPECT_EQ(BuildScreenStockSet(MARKET_CYB, groupList, nameOf).size(), 1u);
}

// The mark is found regardless of letter case or position ("华达sT" counts). Both letters must be
// present ("华达S" does not count). Empty and null names are never marked.
TEST(StockSet, SpecialTreatmentMarks) {
  EXPECT_TRUE(NameMarksSpecialTreatment("ST华达"));
  EXPECT_TRUE(NameMarksSpecialTreatment("*ST华达"));
  EXPECT_TRUE(NameMarksSpecialTreatment("华达sT"));
  EXPECT_FALSE(NameMarksSpecialTreatment("华达S"));
  EXPECT_FALSE(NameMarksSpecialTreatment("\x98\x73T"));
  EXPECT_FALSE(NameMarksSpecialTreatment(""));
  EXPECT_FALSE(NameMarksSpecialTreatment(nullptr));
}

// One stock of a server reply: per period, per indicator (reply number), the (time, colour) items.
using Series = std::vector<std::pair<int64_t, int>>;
// Builds one reply stock with code SH600519. Each map becomes a period entry, each key an
// indicator series by reply number, and each pair a (time, colour) item. Items are added in the
// given order, so the cases can supply unordered or repeated times.
QZ::QZ_VXN_STOCKINFO Stock(const std::vector<std::map<int, Series>>& periods) {
  QZ::QZ_VXN_STOCKINFO info;
  info.set_m_stockid("SH600519");
  for (const auto& period : periods) {
    auto* entry = info.add_m_klinetypes();
    for (const auto& [type, items] : period) {
      auto* series = entry->add_m_indexs();
      series->set_m_indextype(type);
      for (const auto& [time, colour] : items) {
        auto* c = series->add_m_colours();
        c->set_m_time(time);
        c->set_m_colour(colour);
      }
    }
  }
  return info;
}

// Within a series, items are ordered by time, and the later of two equal times wins. A stock
// passes when every non-empty series ends in colour 0 and at least one began in 1. An entry whose
// series are all empty fails, while a stock with no entry passes. Each entry must pass, but mode
// bits are checked only in the first entry. A mode bit, such as 0x08 for reply number 3 or 0x40
// for 7, rejects its indicator beginning in 2.
TEST(ServerJudge, WhichStocksOfAReplyAreAccepted) {
  const struct {
    const char* what;
    std::vector<std::map<int, Series>> periods;
    int modes;
    bool accepted;
  } cases[] = {
      {"no period entry", {}, 0, true},
      {"ends in 0, began in 1", {{{1, {{1, 1}, {2, 0}}}}}, 0, true},
      {"0 at both ends: not new", {{{1, {{1, 0}, {2, 0}}}}}, 0, false},
      {"one series ends in 1", {{{1, {{1, 1}, {2, 0}}}, {2, {{1, 1}, {2, 1}}}}}, 0, false},
      {"one of two began in 1", {{{1, {{1, 0}, {2, 0}}}, {2, {{1, 1}, {2, 0}}}}}, 0, true},
      {"the only entry has no colours", {{{1, {}}, {2, {}}}}, 0, false},
      {"empty series are skipped", {{{1, {}}, {2, {{1, 1}, {2, 0}}}}}, 0, true},
      {"items in any order", {{{1, {{2, 0}, {1, 1}}}}}, 0, true},
      {"equal times: the later item counts", {{{1, {{1, 0}, {2, 0}, {1, 1}}}}}, 0, true},
      {"equal times at the end", {{{1, {{1, 1}, {2, 0}, {2, 1}}}}}, 0, false},
      {"mode 0x08: Dravelle began in 2", {{{3, {{1, 2}, {2, 0}}}}}, 0x08, false},
      {"mode 0x08: Dravelle began in 1", {{{3, {{1, 1}, {2, 0}}}}}, 0x08, true},
      {"mode only in the first entry", {{{1, {{1, 1}, {2, 0}}}}, {{3, {{1, 2}, {2, 0}}}}}, 0x08, true},
      {"mode of Norwick is 0x40", {{{7, {{1, 2}, {2, 0}}}, {1, {{1, 1}, {2, 0}}}}}, 0x40, false},
      {"mode for an indicator not in the reply", {{{1, {{1, 1}, {2, 0}}}}}, 0x10, true},
      {"a later entry fails", {{{1, {{1, 1}, {2, 0}}}}, {{1, {{1, 0}, {2, 0}}}}}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AcceptSelectStockInfo(Stock(c.periods), c.modes), c.accepted);
  }
}

// The first stock is accepted and the second, held at 0, is dropped. The third has no periods, so
// it passes, and its 80-character id comes back cut to 31 characters.
TEST(ServerJudge, AReplyIsParsedIntoItsAcceptedCodes) {
  QZ::QZ_VXN_ASK_CAL_SELECTSTOCK_RES reply;
  *reply.add_m_stockinfos() = Stock({{{1, {{1, 1}, {2, 0}}}}});
  *reply.add_m_stockinfos() = Stock({{{1, {{1, 0}, {2, 0}}}}});
  auto* longCode = reply.add_m_stockinfos();
  longCode->set_m_stockid(std::string(80, 'X'));  // longer than a code: copied bounded
  std::vector<StockCode> accepted;
  std::string error;
  ASSERT_EQ(ParseSelectStockReply(reply.SerializeAsString(), 0, &accepted, &error), ReplyResult::Ok);
  ASSERT_EQ(accepted.size(), 2u);
  EXPECT_EQ(accepted[0].view(), "SH600519");
  EXPECT_EQ(accepted[1].view(), std::string(31, 'X'));

  // A non-zero error code fails the whole parse: no codes are returned even though the accepted
  // stocks are still present, and the server's UTF-8 text is converted for error.
  reply.set_m_errcode(7);
  reply.set_m_info(reinterpret_cast<const char*>(u8"服务器忙"));  // server text is UTF-8
  accepted.clear();
  EXPECT_EQ(ParseSelectStockReply(reply.SerializeAsString(), 0, &accepted, &error), ReplyResult::Failed);
  EXPECT_TRUE(accepted.empty());
  EXPECT_EQ(error, "\xB7\xFE\xCE\xF1\xC6\xF7\xC3\xA6");  // the text in GBK
  // Bytes that do not parse as the message give Malformed, a result separate from a failure the
  // server reports.
  EXPECT_EQ(ParseSelectStockReply("\xFF\xFF\xFF", 0, &accepted, &error), ReplyResult::Malformed);
}

}  // namespace
