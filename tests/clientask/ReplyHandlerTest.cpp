// The request layer's own reply handler, one row per ask type x envelope result x error code: what
// it keeps (self-selected list, US industry names), whom it asks again, and what it logs.
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_USINDUSTRYBASEINFO.pb.h"
#include "net/AskTypes.h"
#include "tests/clientask/ClientAskFixture.h"

namespace asktest {
namespace {

// Builds a serialized self-selected-list reply with one pack entry per code, in the given order.
// err and info fill the reply's own error fields, which are separate from the envelope result that
// the test sets on the header.
std::string SelfList(std::vector<std::string> codes, int err = 0, const std::string& info = "") {
  QZ::QZ_VXN_ASK_ACCMNG_SELF_STOCKID_RES res;
  for (const auto& c : codes) res.add_m_pack()->set_m_stockid(c);
  res.set_m_errcode(err);
  res.set_m_info(info);
  return res.SerializeAsString();
}

// Builds a serialized reply to a list change that carries only the error code and text. An error
// code of 0 is the case the handler follows with a fresh 1050006 request.
std::string UpdateReply(int err, const std::string& info = "") {
  QZ::QZ_VXN_ASK_ACCMNG_UPDATE_SELF_STOCKID_RES res;
  res.set_m_errcode(err);
  res.set_m_info(info);
  return res.SerializeAsString();
}

// Builds a serialized US industry reply with one item per (code, name) pair, kept in order, so
// repeated codes reach the handler one after another. This message names its error fields
// m_ierrcode and m_strinfo instead of m_errcode and m_info.
std::string Industries(std::vector<std::pair<std::string, std::string>> items, int err = 0,
                       const std::string& info = "") {
  QZ::QZ_VXN_ASK_STOCK_USINDUSTRYBASEINFO_RES res;
  for (const auto& [code, name] : items) {
    auto* item = res.add_m_industrydataay();
    item->set_m_strmarketid(code);
    item->set_m_strmarketname(name);
  }
  res.set_m_ierrcode(err);
  res.set_m_strinfo(info);
  return res.SerializeAsString();
}

// The self-selected list each row starts from. Every row whose reply must leave the list alone
// expects exactly this list afterwards.
const std::vector<std::string> kPreset = {"SH600000"};

// One reply fed straight into the handler, together with everything that must hold once the
// handler has run.
struct ReplyRow {
  const char* name;
  int64_t askType;
  int64_t envelopeResult;
  std::string payload;
  std::vector<std::string> selfList;  // the list afterwards (preset: {"SH600000"})
  int reasks;                         // 1050006 requests that follow
  std::string logged;                 // a log fragment, empty for no failure line
  std::string industry100;            // the name of industry "I100" afterwards (GBK)
};

std::vector<ReplyRow> Rows() {
  // The server sends failure text as UTF-8, while the rows look for it in GBK. A row that matches
  // failGbk therefore shows that the handler converted the server's text before logging it.
  const std::string fail = Utf8(u8"\u5931\u8d25");  // the server's UTF-8 text
  const std::string failGbk = Utf8ToGbk(fail);
  // What GetIndustryName returns for a code the cache lacks. Every row except the industry one
  // expects this, because the test empties the industry names before each row.
  const std::string unknown = "未知行业";
  // The 40-character code comes back as its first 31 characters. The five garbage bytes do not
  // parse, so that row expects the tag without any server text. "update ok" is the only row that
  // expects a re-ask.
  return {
      {"self list ok", ASK_ACCMNG_SELF_STOCKID, 0, SelfList({"SH600519", "SZ000001", "USAAPL"}),
       {"SH600519", "SZ000001", "USAAPL"}, 0, "", unknown},
      {"self list empty", ASK_ACCMNG_SELF_STOCKID, 0, SelfList({}), {}, 0, "", unknown},
      {"self list code too long is cut", ASK_ACCMNG_SELF_STOCKID, 0, SelfList({std::string(40, 'A')}),
       {std::string(31, 'A')}, 0, "", unknown},
      {"self list error code", ASK_ACCMNG_SELF_STOCKID, 0, SelfList({"SH600519"}, 5, fail), kPreset, 0,
       failGbk + "--1050006--CClientAsk--", unknown},
      {"self list envelope failure", ASK_ACCMNG_SELF_STOCKID, 1, fail, kPreset, 0,
       failGbk + "--1050006--CClientAsk--", unknown},
      {"self list garbage", ASK_ACCMNG_SELF_STOCKID, 0, std::string("\xff\xff\xff\xff\x0f", 5), kPreset, 0,
       "--1050006--CClientAsk--", unknown},
      {"update ok", ASK_ACCMNG_UPDATE_SELF_STOCKID, 0, UpdateReply(0), kPreset, 1, "", unknown},
      {"update error code", ASK_ACCMNG_UPDATE_SELF_STOCKID, 0, UpdateReply(3, fail), kPreset, 0,
       failGbk + "--1050007--CClientAsk--", unknown},
      {"update envelope failure", ASK_ACCMNG_UPDATE_SELF_STOCKID, 1, fail, kPreset, 0,
       failGbk + "--1050007--CClientAsk--", unknown},
      {"industries, later item wins", ASK_STOCK_USINDUSTRYBASEINFO, 0,
       Industries({{"I100", Utf8(u8"\u94f6\u884c")}, {"I100", Utf8(u8"\u4fdd\u9669")}}), kPreset, 0, "",
       Utf8ToGbk(Utf8(u8"\u4fdd\u9669"))},
      {"industries error code", ASK_STOCK_USINDUSTRYBASEINFO, 0, Industries({{"I100", "x"}}, 2, fail), kPreset,
       0, failGbk + "--1020011--CClientAsk--", unknown},
      {"detail without callback, failed", ASK_STOCK_DETAIL, 1, fail, kPreset, 0,
       failGbk + "--30002--CClientAsk--", unknown},
      {"detail without callback, ok", ASK_STOCK_DETAIL, 0, "", kPreset, 0, "", unknown},
  };
}

TEST_F(ClientAskTest, ReplyHandlerKeepsLogsAndAsksAgainPerRow) {
  Connect();
  for (const ReplyRow& row : Rows()) {
    SCOPED_TRACE(row.name);
    // Both caches are reset for each row, so one row's reply cannot decide the outcome of the next
    // row.
    ask->Cache().SetSelfStockList({StockCode(kPreset[0])});
    ask->Cache().SetIndustryNames({});
    // Clearing the server's record makes the 1050006 count below cover only this row.
    server->ClearReceived();
    const std::string logBefore = Log();

    Min_Net_MsgBody head;
    head.set_m_lasktype(row.askType);
    head.set_m_lresult(row.envelopeResult);
    // The handler is driven directly, not through the network. It returns true for every row,
    // failures included.
    EXPECT_TRUE(ask->OnNetResponse(head, row.payload, row.askType, 0));

    std::vector<StockCode> list;
    ask->CopySelfStockList(list);
    std::vector<std::string> texts;
    for (const auto& c : list) texts.emplace_back(c.view());
    EXPECT_EQ(texts, row.selfList);
    EXPECT_EQ(ask->GetIndustryName("I100"), row.industry100);

    // A re-ask goes out at once; a marker request sent afterwards shows that nothing else did, and
    // once its reply is in, so are the replies to everything sent before it.
    const int markers = sink->Count(ASK_STOCKEX_STOCKNAME);
    ask->AskStockName(sink->Callback(), false);
    ASSERT_TRUE(WaitUntil([&] { return sink->Count(ASK_STOCKEX_STOCKNAME) == markers + 1; }));
    EXPECT_EQ(server->ReceivedCount(AskIs(ASK_ACCMNG_SELF_STOCKID)), static_cast<size_t>(row.reasks));

    // Only the log written since this row began is searched, so failure lines from earlier rows
    // can neither satisfy nor spoil the check.
    const std::string added = Log().substr(logBefore.size());
    if (row.logged.empty()) {
      // For a row that must log no failure, the check is that no line with this ask type's own tag
      // appeared, for example "--1050007--CClientAsk--" for "update ok".
      const std::string ownLine = "--" + std::to_string(row.askType) + "--CClientAsk--";
      EXPECT_EQ(added.find(ownLine), std::string::npos) << added;
    } else {
      EXPECT_NE(added.find(row.logged), std::string::npos) << added;
    }
  }
}

TEST_F(ClientAskTest, SelfStockLookupIgnoresCase) {
  Min_Net_MsgBody head;
  // There is no Connect here: the reply is handed to the handler with a default-constructed
  // header, and that alone fills the list.
  ask->OnNetResponse(head, SelfList({"SH600519", "SZ000001", "USAAPL"}), ASK_ACCMNG_SELF_STOCKID, 0);
  EXPECT_TRUE(ask->IsSelfStock(StockCode("sz000001")));
  EXPECT_FALSE(ask->IsSelfStock(StockCode("SZ000002")));
}

}  // namespace
}  // namespace asktest
