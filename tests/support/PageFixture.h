#pragma once
// What page tests set up alike: the local market server on loopback with the request layer connected
// to it (started once per suite or per program, the demo account signed in where the pages need it),
// and the program's main window as the application's main window. UI thread only; the request layer
// is started once per process.
//
// Usage:
//   s_server = s_market.Start(options);   ASSERT_NE(s_server, nullptr);
//   ASSERT_TRUE(s_market.SignIn());       // only where the pages need the account
//   ...
//   s_market.Stop();                      // then free any callback record of the test's own
//
//   ASSERT_TRUE(CreateMainWindow(m_app, m_dlg));  ...  DestroyMainWindow(m_app, m_dlg);
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/HalvexDlg.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/UiThread.h"
#include "tests/support/Deadline.h"
#include "tests/support/RoundTrip.h"
#include "tests/support/SignInChain.h"
#include "tools/marketsim/MarketServer.h"

class LocalMarket {
 public:
  // Starts the server and the request layer and connects the one to the other, the connection signed
  // in as the demo user ahead of every request (the server answers no data before); null when the
  // server cannot listen. The server lives until Stop.
  marketsim::MarketServer* Start(const marketsim::ServerOptions& options) {
    m_server = std::make_unique<marketsim::MarketServer>(options);
    if (!m_server->Start()) return nullptr;
    theClientAsk.Start();
    theClientAsk.ConnectServer("127.0.0.1:" + std::to_string(m_server->Port()));
    theClientAsk.AskLogin(NetMsgCallback(), "100001", "123456");
    return m_server.get();
  }
  marketsim::MarketServer* Start(int stocksPerMarket) {
    marketsim::ServerOptions options;
    options.stocksPerMarket = stocksPerMarket;
    return Start(options);
  }

  // The code table into the caches, then the demo account signed in as the login window does (the
  // session stored), pumping messages meanwhile;
  // false when a reply failed or nothing ever came.
  bool SignIn() {
    theClientAsk.AskStockName(m_signIn.Callback(), false);
    return krvtest::PumpUntil([this] { return m_signIn.done || m_signIn.failed; }) && !m_signIn.failed;
  }

  // Waits for the answer to one small question: krvtest::RoundTrip (tests/support/RoundTrip.h).
  static bool RoundTrip(bool pump = true) { return krvtest::RoundTrip(pump); }
  // The same with a quote snapshot, which the server delays as it delays every snapshot: it comes
  // back after a delayed snapshot reply asked before it.
  static bool SnapshotRoundTrip() {
    return krvtest::AwaitAnswer(
        [](NetMsgCallback cb) { theClientAsk.AskStockDetail({StockCode("SH600000")}, false, std::move(cb)); }, true);
  }
  // Waits for the replies that the server holds back by `delay` (a test's SetReplyDelay of another ask
  // type, asked before this call): a snapshot held back as long comes after them.
  bool RoundTripBehind(std::chrono::milliseconds delay) {
    marketsim::MarketScript& script = m_server->Script();
    const std::chrono::milliseconds saved = script.ReplyDelay(ASK_STOCK_DETAIL);
    script.SetReplyDelay(ASK_STOCK_DETAIL, delay);
    const bool answered = SnapshotRoundTrip();
    script.SetReplyDelay(ASK_STOCK_DETAIL, saved);
    return answered;
  }

  // The request layer goes first, so that no reply reaches a callback record (the sign-in chain or
  // the test's own) after this; then the server.
  void Stop() {
    theClientAsk.Shutdown();
    if (m_server) m_server->Stop();
    m_server.reset();
  }

 private:
  std::unique_ptr<marketsim::MarketServer> m_server;
  SignInChain m_signIn;
};

// Makes the program's main window and makes it the application's main window first, as the program
// does, so that its pages reach it through AfxGetMainWnd while they are made.
inline bool CreateMainWindow(CWinApp& app, std::unique_ptr<CHalvexDlg>& dlg) {
  dlg = std::make_unique<CHalvexDlg>();
  app.m_pMainWnd = dlg.get();
  return dlg->Create(CHalvexDlg::kTemplateId, nullptr) != FALSE;
}

// Destroys the main window with every page it holds; the application has no main window after it.
inline void DestroyMainWindow(CWinApp& app, std::unique_ptr<CHalvexDlg>& dlg) {
  if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
  dlg.reset();
  app.m_pMainWnd = nullptr;
}
