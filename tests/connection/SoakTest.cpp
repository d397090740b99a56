// Two hundred connection drops under steady traffic: no request that must not be lost is lost,
// none is answered twice, and the order-book subscription is in force afterwards.
#include <charconv>
#include <map>

#include "ConnectionFixture.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "net/StockPanKou.h"
#include "net/StockSubscription.h"
#include "tools/marketsim/MarketAccounts.h"

using namespace conntest;

namespace {

// The order panel: keeps the quote of its stock from the pushes.
struct Panel {
  StockCode code{"SH600519"};
  std::atomic<int> quotes{0};
  std::atomic<int> raw{0};
  CLifetimeToken token;
  bool OnQuote(const Min_Net_MsgBody&, const std::string& payload, const int64_t& askType, const int64_t&) {
    CStockPanKou quote;
    ++raw;
    if (askType == 10008 && StockPanKouFromPush(payload, code, &quote)) ++quotes;
    return true;
  }
};

// Senders' bookkeeping: every request id that must come back, and how often it did. A refusal
// ("sign in first": the request reached a new connection ahead of its sign-in) is counted, not
// taken for an answer.
struct Ledger {
  std::mutex mutex;
  std::map<int, int> answers;  // id -> replies
  int sent = 0;
  int refused = 0;
  std::string firstRefusal;
  // Replies still due may arrive after a failed assertion has ended the test: they must not reach
  // a ledger that is gone. Last member, so revoked (waiting for a running call) before the rest goes.
  CLifetimeToken token;
  bool OnReply(const Min_Net_MsgBody& header, const std::string& payload, const int64_t&, const int64_t&) {
    QZ::QZ_VXN_ASK_STOCK_DETAIL_RES res;
    int id = -1;
    const bool parsed = header.m_lresult() == 0 && res.ParseFromString(payload);
    const std::string& text = res.m_markettype();
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    std::lock_guard<std::mutex> hold(mutex);
    if (!parsed || text.empty() || ec != std::errc() || end != text.data() + text.size()) {
      if (refused++ == 0) firstRefusal = "result " + std::to_string(header.m_lresult()) + ": " + payload;
      return true;
    }
    ++answers[id];
    return true;
  }
  int Answered() {
    std::lock_guard<std::mutex> hold(mutex);
    return int(answers.size());
  }
  // Sent and neither answered nor refused yet.
  int InFlight() {
    std::lock_guard<std::mutex> hold(mutex);
    return sent - int(answers.size()) - refused;
  }
};

// Steady traffic from a thread of its own, with at most kInFlight replies outstanding: a sender
// that runs ahead of a busy machine's server only measures the backlog. Stopped and joined by its
// destructor, so that an assertion that ends the test early leaves no sender behind.
class Traffic {
 public:
  static constexpr int kInFlight = 16;

  Traffic(QZ_CClientNClass& m, Ledger& ledger) : m_thread([this, &m, &ledger] { Run(m, ledger); }) {}
  ~Traffic() { Stop(); }
  void Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  void Run(QZ_CClientNClass& m, Ledger& ledger) {
    int id = 0;
    while (!m_stop) {
      if (ledger.InFlight() >= kInFlight) {
        std::this_thread::sleep_for(1ms);
        continue;
      }
      QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ req;
      req.add_m_stockiday("SH600519");
      req.set_m_markettype(std::to_string(id));  // echoed back: tells the replies apart
      {
        std::lock_guard<std::mutex> hold(ledger.mutex);
        ++ledger.sent;
      }
      m.SendRequest(req.SerializeAsString(), 30002, 0, false,
                    NetMsgCallback::Member(&Ledger::OnReply, &ledger, &ledger.token));
      // A refresh that may be forgotten at a reconnect rides along; its reply comes ahead of the
      // request's above on the same connection, so the bound holds it too.
      m.SendRequest(req.SerializeAsString(), 30006, 0, true, nullptr);
      ++id;
      std::this_thread::sleep_for(5ms);
    }
  }

  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

}  // namespace

TEST_F(ConnectionTest, TwoHundredDropsUnderSteadyTrafficLoseNothingThatMustArrive) {
  NetTimings t = FastTimings();
  t.reconnectDelay = 5ms;
  // The drops are injected; a busy CI machine must not add silence time-outs of its own.
  t.receiveTimeout = 10s;
  QZ_CClientNClass& m = Connected(t);
  CStockSubscription subscription(m);
  Panel panel;
  // Revoked before the subscription goes: a reconnect after an early end must not resubscribe
  // through a subscription that is gone.
  CLifetimeToken statusToken;
  m.SetConnectStatusCallback(NetStatusCallback([&](int status) {
                               if (status == NET_STATUS_CONNECTED) subscription.Resubscribe();
                             }).WithToken(statusToken));
  QZ::QZ_VXN_ASK_ACCMNG_LOGIN_REQ login;
  login.set_m_username("100001");
  login.set_m_password(marketsim::Md5Hex("123456"));
  m.SetLoginRequest(nullptr, login.SerializeAsString(), 1050001);
  m.SendRequest(login.SerializeAsString(), 1050001, 0, false, nullptr);
  subscription.Subscribe(NetMsgCallback::Member(&Panel::OnQuote, &panel, &panel.token), {panel.code});
  ASSERT_TRUE(WaitUntil([&] { return panel.quotes > 0; })) << [&] {
    std::string seen;
    for (const auto& e : server->Received()) seen += std::to_string(e.askType) + "/" + std::to_string(e.session) + " ";
    seen += " raw=" + std::to_string(panel.raw);
    return seen;
  }();

  Ledger ledger;
  Traffic traffic(m, ledger);
  for (int drop = 0; drop < 200; ++drop) {
    const int answeredBefore = ledger.Answered();
    // Steady traffic between drops: a few requests get through on every connection.
    ASSERT_TRUE(WaitUntil([&] { return server->OpenSessions() == 1 && ledger.Answered() >= answeredBefore + 5; }))
        << "drop " << drop << ", in flight " << ledger.InFlight();
    server->CloseAll();
    ASSERT_TRUE(WaitUntil([&] { return server->AcceptedSessions() >= drop + 2; })) << "drop " << drop;
  }
  traffic.Stop();

  EXPECT_TRUE(WaitUntil([&] { return ledger.Answered() == ledger.sent; }))
      << ledger.Answered() << " of " << ledger.sent << " answered; link " << m.IsLinkUp() << ", queued "
      << m.QueuedCount() << ", awaiting " << m.AwaitingCount() << ", sessions " << server->OpenSessions() << "/"
      << server->AcceptedSessions() << ", received " << server->ReceivedCount(AskIs(30002));
  {
    std::lock_guard<std::mutex> hold(ledger.mutex);
    EXPECT_EQ(ledger.refused, 0) << "first refusal: " << ledger.firstRefusal;
    for (const auto& [id, replies] : ledger.answers) EXPECT_EQ(replies, 1) << "request " << id;
    int missing = -1;
    for (int id = 0; id < ledger.sent; ++id) {
      if (!ledger.answers.count(id)) {
        missing = id;
        break;
      }
    }
    if (missing >= 0) {
      int lastSession = 0;
      std::string where;
      for (const auto& e : server->Received()) lastSession = std::max(lastSession, e.session);
      for (const auto& e : server->Received()) {
        QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ req;
        if (e.askType == 30002 && req.ParseFromString(e.payload) && req.m_markettype() == std::to_string(missing))
          where += std::to_string(e.session) + "/" + std::to_string(e.sequence) + " ";
      }
      ADD_FAILURE() << "request " << missing << " seen in sessions " << where << "; last session " << lastSession;
    }
  }
  // The last connection carries the subscription again: pushes keep coming.
  panel.quotes = 0;
  EXPECT_TRUE(WaitUntil([&] { return panel.quotes >= 3; }));
  EXPECT_EQ(subscription.Codes().size(), 1u);
}
