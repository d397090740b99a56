// Large and crafted replies over a real connection to the local market server: a 12 MiB reply
// arrives whole on one connection, a code table of thirty million empty items is refused
// without taking the memory it asks for, and the local server answers a request that repeats one code
// hundreds of thousands of times with an error, within bounded memory.
#include <atomic>
#include <cstdio>
#include <future>
#include <random>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCKEX_STOCKNAME.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_STOCK_DETAIL.pb.h"
#include "net/AskTypes.h"
#include "net/FrameCodec.h"
#include "net/ReplyRecords.h"
#include "tests/connection/ConnectionFixture.h"
#include "tests/robustness/CraftedFrame.h"

using namespace conntest;

namespace {

struct Answer {
  bool arrived = false;
  int result = -1;
  std::string payload;
};

class LargeReplyTest : public ConnectionTest {
 protected:
  // Timings scaled down, but with the product's 18 s of allowed silence: a server busy with a crafted
  // request (slow under the sanitizers) must not look dead.
  static NetTimings PatientTimings() {
    NetTimings timings = FastTimings();
    timings.receiveTimeout = NetTimings().receiveTimeout;
    return timings;
  }

  Answer Ask(int askType, const std::string& payload, std::chrono::milliseconds wait = kHangDeadline) {
    auto promise = std::make_shared<std::promise<Answer>>();
    auto future = promise->get_future();
    manager->SendRequest(payload, askType, 0, false,
                         [promise](const Min_Net_MsgBody& h, const std::string& p, const int64_t&, const int64_t&) {
                           promise->set_value({true, h.m_lresult(), p});
                           return true;
                         });
    if (future.wait_for(wait) != std::future_status::ready) return Answer();
    return future.get();
  }

  // Answers the next request of askType with the frame that make builds for its sequence.
  void AnswerWith(int64_t askType, std::function<std::string(uint64_t sequence)> make) {
    server->Script().SetHook([this, askType, make](const marketsim::ReceivedEntry& e) {
      if (e.askType != askType) return marketsim::Reaction::Answer;
      server->SendRawToAll(make(e.sequence));
      return marketsim::Reaction::Drop;
    });
  }

  std::string DetailRequest(const std::string& code, size_t times) {
    QZ::QZ_VXN_ASK_STOCK_DETAIL_REQ req;
    for (size_t i = 0; i < times; ++i) req.add_m_stockiday(code);
    return req.SerializeAsString();
  }
};

TEST_F(LargeReplyTest, TwelveMebibyteReplyArrivesWholeOnOneConnection) {
  // A 12 MiB reply arrives whole, on the connection that asked for it. How long it takes is the
  // machine's business (a fixed 8 KiB receive buffer once made it slower than the product's 18 s
  // receive timer): the timer is set beyond any wait here, so that a loaded machine's slowness cannot
  // end the connection and make the test measure the machine.
  NetTimings timings = PatientTimings();
  timings.receiveTimeout = kHangDeadline * 2;
  Connected(timings);
  const int generation = manager->Generation();

  std::string payload(12u << 20, '\0');
  std::mt19937 rng(5);
  for (char& c : payload) c = static_cast<char>(rng());  // does not compress: 12 MiB on the wire
  AnswerWith(ASK_STOCK_DETAIL, [&payload](uint64_t sequence) {
    Min_Net_MsgBody head;
    InitMsgBody(head, 1, ASK_STOCK_DETAIL, 0, static_cast<int64_t>(sequence));
    std::string envelope, frame;
    BuildEnvelope(envelope, head, payload);
    EncodeFrame(envelope, 0, frame);
    return frame;
  });

  const auto start = std::chrono::steady_clock::now();
  Answer a = Ask(ASK_STOCK_DETAIL, DetailRequest("SH600519", 1));
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(a.arrived) << "generation " << generation << " -> " << manager->Generation();
  EXPECT_TRUE(a.payload == payload);
  std::printf("12 MiB reply: %lld ms\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  EXPECT_EQ(generation, manager->Generation()) << "the connection was lost on the way";
}

TEST_F(LargeReplyTest, CodeTableOfThirtyMillionEmptyItemsIsRefusedAndTheConnectionGoesOn) {
  Connected(PatientTimings());
  // Thirty million empty items: 60 MB as a reply, a few dozen kilobytes on the wire.
  ASSERT_EQ(3, QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_RES::kMStockNameAryFieldNumber);
  std::atomic<size_t> wireBytes{0};
  AnswerWith(ASK_STOCKEX_STOCKNAME, [&wireBytes](uint64_t sequence) {
    std::string frame = RepeatedPayloadFrame(ASK_STOCKEX_STOCKNAME, 1, sequence, std::string("\x1a\x00", 2), 30000000);
    wireBytes = frame.size();
    return frame;
  });
  ResetPeakRss();
  const long before = RssMiB();

  // The reply is read where it arrives, as the sign-in does: no copy of it in the test.
  struct Outcome {
    size_t size = 0;
    ReplyResult result = ReplyResult::Ok;
    size_t stocks = 0;
  };
  auto promise = std::make_shared<std::promise<Outcome>>();
  auto future = promise->get_future();
  manager->SendRequest(QZ::QZ_VXN_ASK_STOCKEX_STOCKNAME_REQ().SerializeAsString(), ASK_STOCKEX_STOCKNAME, 0, false,
                       [promise](const Min_Net_MsgBody&, const std::string& p, const int64_t&, const int64_t&) {
                         CodeTableReply table;
                         std::string error;
                         Outcome o;
                         o.size = p.size();
                         o.result = ParseCodeTableReply(p, &table, &error);
                         o.stocks = table.stocks.size();
                         promise->set_value(o);
                         return true;
                       });
  ASSERT_EQ(std::future_status::ready, future.wait_for(kHangDeadline));
  const Outcome o = future.get();
  EXPECT_EQ(60000000u, o.size);
  EXPECT_EQ(ReplyResult::Malformed, o.result);
  EXPECT_EQ(0u, o.stocks);
  EXPECT_LT(wireBytes.load(), 200u << 10);
  // What earlier tests of this program left resident is not the reply's doing.
  EXPECT_LT(PeakRssMiB() - before, 200) << "MiB more at the peak";
  std::printf("crafted code table: %zu bytes on the wire, peak %ld MiB (%ld MiB before)\n", wireBytes.load(),
              PeakRssMiB(), before);

  server->Script().SetHook(nullptr);
  Answer next = Ask(ASK_STOCK_DETAIL, DetailRequest("SH600519", 1));
  EXPECT_TRUE(next.arrived) << "the connection goes on";
}

TEST_F(LargeReplyTest, LocalServerAnswersACodeRepeatedFourHundredThousandTimesWithAnErrorInBoundedMemory) {
  SignedIn(PatientTimings());
  ResetPeakRss();
  const long before = PeakRssMiB();
  // 400,000 times one code: a few megabytes as a request, a few dozen kilobytes compressed.
  Answer a = Ask(ASK_STOCK_DETAIL, DetailRequest("SH600519", 400000));
  ASSERT_TRUE(a.arrived);
  QZ::QZ_VXN_ASK_STOCK_DETAIL_RES res;
  ASSERT_EQ(0, a.result);
  ASSERT_TRUE(res.ParseFromString(a.payload));
  EXPECT_NE(0, res.m_errcode());
  EXPECT_EQ(0, res.m_stockdetailay_size());
  EXPECT_LT(PeakRssMiB() - before, 150) << "MiB more at the peak";
  std::printf("400,000 codes: peak %ld MiB (%ld MiB before)\n", PeakRssMiB(), before);

  // A repeated code within the limit is answered item by item.
  Answer some = Ask(ASK_STOCK_DETAIL, DetailRequest("SZ000001", 1000));
  ASSERT_TRUE(some.arrived);
  ASSERT_TRUE(res.ParseFromString(some.payload));
  EXPECT_EQ(0, res.m_errcode());
  ASSERT_EQ(1000, res.m_stockdetailay_size());
  EXPECT_EQ("SZ000001", res.m_stockdetailay(999).m_stockid());
}

}  // namespace
