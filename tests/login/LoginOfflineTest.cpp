// The login window when its server cannot be reached. A process of its own: the request layer keeps
// every server it was given for the whole run.
#include <gtest/gtest.h>

#include "app/LoginDlg.h"
#include "net/ClientAsk.h"
#include "platform/win/WinMessages.h"
#include "tests/login/LoginTestSupport.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TempConfigHome.h"

namespace {

TEST(LoginOfflineTest, ServerDownShowsTheFailureAndLetsTheUserTryAgain) {
  InitLoginTestUi();
  TempConfigHome configHome;
  TempAppDir dir;
  WriteServerList(dir, ClosedPort());
  std::string boxText;
  {
    CLoginDlg dlg;
    LoginDriver drive(dlg);
    drive.Then([&] { return drive.Ready(); })
        .Then([&] {
          drive.Type("useredit", "100001");
          drive.Type("paswordedit", "123456");
          drive.Click("Loginbtn");
          return true;
        })
        .Then([&] { return dlg.IsSigningIn(); })
        .Then([&] { return drive.AnswerMessageBox(&boxText); })
        .Then([&] { return !dlg.IsSigningIn() && drive.Text("logintips") == "请登录"; })
        .Then([&] {
          drive.End(IDCANCEL);
          return true;
        });
    EXPECT_EQ(IDCANCEL, drive.Run());
    EXPECT_TRUE(drive.Ok()) << drive.Failure();
  }
  EXPECT_EQ("连接服务器失败，请检查网络后重试！", boxText);
  EXPECT_FALSE(dir.exists("user.dat"));
  theClientAsk.Shutdown();
}

}  // namespace
