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
#include <memory>
#include <string>

#include "app/HalvexDlg.h"
#include "net/ClientAsk.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/UiThread.h"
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
  // false when a reply failed or nothing came within 30 s.
  bool SignIn() {
    theClientAsk.AskStockName(m_signIn.Callback(), false);
    return PumpMessagesUntil([this] { return m_signIn.done || m_signIn.failed; }, 30000) && !m_signIn.failed;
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
