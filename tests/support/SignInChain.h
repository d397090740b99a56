#pragma once
// The login window's part of the sign-in, for tests that need a signed-in request layer without the
// login window: the code table fills the caches, then the demo account signs in. Runs on the network
// thread; a test pumps messages until done or failed.
#include <atomic>
#include <string>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/LoginSession.h"
#include "net/ReplyRecords.h"

struct SignInChain {
  std::atomic<bool> done{false};
  std::atomic<bool> failed{false};

  NetMsgCallback Callback() { return NetMsgCallback::Member(&SignInChain::OnReply, this); }
  bool OnReply(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType, const int64_t&) {
    std::string error;
    if (head.m_lresult() != 0) return failed = true;
    if (askType == ASK_STOCKEX_STOCKNAME) {
      CodeTableReply table;
      if (ParseCodeTableReply(payload, &table, &error) != ReplyResult::Ok) return failed = true;
      theClientAsk.SetStockTable(table.stocks);
      theClientAsk.SetTradableStockTable(table.tradable);
      theClientAsk.SetStockIndustries(table.industries);
      theClientAsk.AskLogin(Callback(), "100001", "123456");
    } else if (askType == ASK_ACCMNG_LOGIN) {
      QZ::QZ_VXN_ASK_ACCMNG_LOGIN_RES reply;
      if (!reply.ParseFromString(payload) || reply.m_errcode() != 0) return failed = true;
      StoreLoginSession(reply, "100001");
      done = true;
    }
    return true;
  }
};
