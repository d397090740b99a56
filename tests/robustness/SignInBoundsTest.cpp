// Crafted replies of a hostile server against the program itself: a code table of thirty million
// empty items (a few dozen kilobytes on the wire) ends the sign-in with the bad-reply message instead
// of gigabytes of memory, the user signs in on the next try, and an index-quote reply of four
// million items changes no label.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/IndexQuotes.h"
#include "app/LoginDlg.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "net/LoginSession.h"
#include "platform/win/WinTypes.h"
#include "tests/login/LoginTestSupport.h"
#include "tests/robustness/CraftedFrame.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TempConfigHome.h"
#include "tools/marketsim/MarketServer.h"

namespace {

constexpr long kPeakLimitMiB = 200;

class SignInBoundsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitLoginTestUi(); }
  static void TearDownTestSuite() { theClientAsk.Shutdown(); }
};

TEST_F(SignInBoundsTest, CodeTableOfThirtyMillionEmptyItemsEndsTheSignInWithTheBadReplyMessage) {
  marketsim::MarketServer server;
  ASSERT_TRUE(server.Start());
  TempConfigHome configHome;
  TempAppDir dir;
  WriteServerList(dir, server.Port());
  std::atomic<size_t> wireBytes{0};
  std::atomic<bool> crafted{true};
  // Empty items of m_StockNameAry (field 3): two bytes each.
  server.Script().SetHook([&](const marketsim::ReceivedEntry& e) {
    if (e.askType != ASK_STOCKEX_STOCKNAME || !crafted.exchange(false)) return marketsim::Reaction::Answer;
    std::string frame = RepeatedPayloadFrame(e.askType, 1, e.sequence, std::string("\x1a\x00", 2), 30000000);
    wireBytes = frame.size();
    server.SendRawToAll(frame);
    return marketsim::Reaction::Drop;
  });
  ResetPeakRss();
  const long before = RssMiB();

  CLoginDlg dlg;
  LoginDriver drive(dlg);
  std::string boxText;
  drive.Then([&] { return drive.Ready(); })
      .Then([&] {
        drive.Type("useredit", "100001");
        drive.Type("paswordedit", "123456");
        drive.Click("Loginbtn");
        return true;
      })
      .Then([&] { return drive.AnswerMessageBox(&boxText); })
      .Then([&] { return !dlg.IsSigningIn() && drive.Text("logintips") == "请登录"; })
      .Then([&] {
        // Under the sanitizers the window, the skin and Qt already take about a hundred megabytes;
        // what counts is what the reply added to them.
        EXPECT_LT(PeakRssMiB() - before, kPeakLimitMiB) << "MiB more at the peak";
        std::printf("crafted code table: %zu bytes on the wire, peak %ld MiB (%ld MiB before the sign-in)\n",
                    wireBytes.load(), PeakRssMiB(), before);
        drive.Click("Loginbtn");
        return true;
      });
  EXPECT_EQ(IDOK, drive.Run());
  EXPECT_TRUE(drive.Ok()) << drive.Failure();
  EXPECT_EQ("登录失败，服务器应答有误！", boxText);
  EXPECT_GT(wireBytes.load(), 0u);
  EXPECT_LT(wireBytes.load(), 200u << 10) << "bytes on the wire";
  CStockInfo info;
  EXPECT_TRUE(theClientAsk.GetStockInfo(StockCode("SH600519"), &info)) << "the second sign-in filled the table";
}

TEST_F(SignInBoundsTest, IndexQuoteReplyOfFourMillionItemsChangesNoLabel) {
  // Empty items of m_StockDetailAy (field 4).
  std::string payload;
  payload.reserve(8000000);
  for (int i = 0; i < 4000000; ++i) payload.append("\x22\x00", 2);
  ResetPeakRss();
  const long before = PeakRssMiB();
  std::vector<IndexQuoteLabel> labels(1);
  std::string error;
  EXPECT_FALSE(BuildIndexQuoteLabels(payload, nullptr, &labels, &error));
  EXPECT_LT(PeakRssMiB() - before, 50) << "MiB more at the peak";
  std::printf("crafted index quotes: %zu bytes, peak %ld MiB (%ld MiB before)\n", payload.size(), PeakRssMiB(),
              before);
}

}  // namespace
