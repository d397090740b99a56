// The sign-in chain as the login window runs it, against the local market server: the code table
// (30001), whose reply asks for the ex-rights data (1020003), whose reply signs in (1050001); then
// the main window's self-selected list (1050006) and a change of it (1050007). The caches are full
// afterwards.
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "net/LoginSession.h"
#include "net/AskTypes.h"
#include "tests/clientask/ClientAskFixture.h"

namespace asktest {
namespace {

// The login window's part of the chain, on the network thread.
struct SignInChain {
  CClientAsk* ask = nullptr;
  std::atomic<bool> signedIn{false};
  std::atomic<bool> failed{false};
  std::atomic<int> steps{0};

  NetMsgCallback Callback() { return NetMsgCallback::Member(&SignInChain::OnLoginResponse, this); }

  bool OnLoginResponse(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                       const int64_t&) {
    ++steps;
    std::string error;
    if (head.m_lresult() != 0) return Fail();
    if (askType == ASK_STOCKEX_STOCKNAME) {
      CodeTableReply table;
      if (ParseCodeTableReply(payload, &table, &error) != ReplyResult::Ok) return Fail();
      ask->SetStockTable(table.stocks);
      ask->SetTradableStockTable(table.tradable);
      ask->SetStockIndustries(table.industries);
      for (const auto& [board, codes] : table.boards) ask->SetBoardList(board, codes);
      ask->AskStockUscq(Callback(), 0, 0);
    } else if (askType == ASK_STOCKEX_USCQ) {
      CorpActionTable actions;
      if (ParseCorpActionReply(payload, &actions, &error) != ReplyResult::Ok) return Fail();
      ask->SetCorpActionTable(actions);
      ask->AskLogin(Callback(), "100001", "123456");
    } else if (askType == ASK_ACCMNG_LOGIN) {
      QZ::QZ_VXN_ASK_ACCMNG_LOGIN_RES reply;
      if (!reply.ParseFromString(payload) || reply.m_errcode() != 0) return Fail();
      StoreLoginSession(reply, "100001");
      signedIn = true;
    }
    return true;
  }
  bool Fail() {
    failed = true;
    return true;
  }
};

TEST_F(ClientAskTest, SignInChainFillsTheCaches) {
  Connect();
  auto chain = std::make_shared<SignInChain>();
  chain->ask = ask.get();
  ask->AskStockName(chain->Callback(), true);
  ASSERT_TRUE(WaitUntil([&] { return chain->signedIn || chain->failed; }));
  ASSERT_FALSE(chain->failed);
  EXPECT_EQ(chain->steps, 3);

  // Code table, tradable order, boards and industries.
  CStockInfo info;
  ASSERT_TRUE(ask->GetStockInfo(&info, StockCode("sh600519")));
  EXPECT_STREQ(info.szCode, "SH600519");
  EXPECT_NE(info.szName[0], '\0');
  std::vector<StockCode> shanghai;
  ask->GetMarketGroupList(1, shanghai);
  EXPECT_FALSE(shanghai.empty());
  std::list<CStockInfo> china;
  ask->GetStockInfoList(china, CMarketCache::MARKET_CN);
  EXPECT_FALSE(china.empty());
  EXPECT_NE(ask->GetAdjacentStock(StockCode("SH600519"), true), StockCode("SH600519"));

  // Ex-rights of a stock that has them.
  const marketsim::SimStock* withActions = nullptr;
  for (const auto& s : server->Data().Stocks())
    if (s.marketType == "CNS" && s.seed % 10 == 0) withActions = &s;
  ASSERT_NE(withActions, nullptr);
  CorpActionMap actions;
  EXPECT_TRUE(ask->GetCorpActions(StockCode(withActions->code), actions));
  EXPECT_FALSE(actions.empty());

  // The main window asks for the self-selected list; a change made without a callback is followed
  // by a fresh copy of the server's list.
  EXPECT_NE(g_LoginSession.m_nUserID, 0);
  ask->AskSelfStockId();
  ask->AskUpdateSelfStockId(nullptr, 1, {StockCode("SZ000001"), StockCode("SH600519")});
  EXPECT_TRUE(WaitUntil([&] { return ask->IsSelfStock(StockCode("sh600519")); }));
  EXPECT_TRUE(ask->IsSelfStock(StockCode("SZ000001")));
  ask->AskUpdateSelfStockId(nullptr, 2, {StockCode("SZ000001")});
  EXPECT_TRUE(WaitUntil([&] { return !ask->IsSelfStock(StockCode("SZ000001")); }));
  EXPECT_TRUE(ask->IsSelfStock(StockCode("SH600519")));
  ask->Shutdown();  // before the chain goes: no reply can reach it afterwards
}

}  // namespace
}  // namespace asktest
