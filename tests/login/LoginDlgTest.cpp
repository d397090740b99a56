// The login window against the local market server on loopback, under offscreen Qt.
#include "app/LoginDlg.h"

#include "MidWare/ProtoBuf/Proto/VXN_ASK_USATRA_LOGIN.pb.h"
#include "net/NetPack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/LoginSession.h"
#include "app/UserFile.h"
#include "net/AskTypes.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIEdit.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIProgress.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/login/LoginTestSupport.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TempConfigHome.h"
#include "tools/marketsim/MarketServer.h"
#include "ui/UIDialog.h"
#include "tests/support/Deadline.h"

namespace {

using marketsim::ReceivedEntry;

// One market server serves the whole suite. Each test gets a fresh config home and app folder, and
// SetUp points the server list at the server and clears what the previous test left behind.
class LoginDlgTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitLoginTestUi();
    s_server = new marketsim::MarketServer();
    std::string error;
    // Start reports its reason in error, which is printed when the assertion fails.
    ASSERT_TRUE(s_server->Start(&error)) << error;
  }
  static void TearDownTestSuite() {
    // The request layer is shut down before the server it talks to is deleted.
    theClientAsk.Shutdown();
    delete s_server;
    s_server = nullptr;
  }
  void SetUp() override {
    // dir is built anew for each test, so the server list has to be written again each time.
    WriteServerList(dir, s_server->Port());
    // The server's record, its script and the global session are reset, so counts and session
    // checks see only this test's traffic.
    s_server->ClearReceived();
    s_server->Script().SetLoginError(0);
    s_server->Script().SetReplyDelay(0, std::chrono::milliseconds(0));
    // Zeroing the session makes m_szUserName read as an empty string until a sign-in stores a
    // name.
    std::memset(&g_LoginSession, 0, sizeof(g_LoginSession));
  }

  // Gives the number of requests of this ask type the server has received since SetUp cleared its
  // record.
  static size_t Count(int64_t askType) {
    return s_server->ReceivedCount([askType](const ReceivedEntry& e) { return e.askType == askType; });
  }

  static marketsim::MarketServer* s_server;
  TempConfigHome configHome;
  TempAppDir dir;
};

marketsim::MarketServer* LoginDlgTest::s_server = nullptr;

// The login window opens in the middle of the screen's work area, not at its corner. (Also run on a
// real X display by test_login_xvfb where Xvfb is installed.)
TEST_F(LoginDlgTest, OpensCentredOnTheScreen) {
  CLoginDlg dlg;
  LoginDriver drive(dlg);
  RECT window{}, area{};
  // The measurement is taken inside a step, while the modal loop runs and the window exists.
  drive.Then([&] { return drive.Ready(); }).Then([&] {
    ::GetWindowRect(dlg.GetSafeHwnd(), &window);
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    drive.End(IDCANCEL);
    return true;
  });
  drive.Run();
  EXPECT_TRUE(drive.Ok()) << drive.Failure();
  // A 620 by 400 window is expected. The centres may differ by 1 pixel because odd sizes are
  // halved as integers.
  EXPECT_EQ(window.right - window.left, 620);
  EXPECT_EQ(window.bottom - window.top, 400);
  EXPECT_NEAR((window.left + window.right) / 2, (area.left + area.right) / 2, 1);
  EXPECT_NEAR((window.top + window.bottom) / 2, (area.top + area.bottom) / 2, 1);
}

// The account that scripts/run and the README offer must be one the user can type: the user-name edit
// takes digits only.
TEST_F(LoginDlgTest, TheLocalServersDemoAccountCanBeTypedAndSignsIn) {
  // The first user the server offers by default: first is the name and second the password.
  const auto account = marketsim::ServerOptions().users.front();
  CLoginDlg dlg;
  LoginDriver drive(dlg);
  std::string typedUser, typedPassword;
  drive.Then([&] { return drive.Ready(); })
      .Then([&] {
        // Unlike Type, TypeKeys goes through the edit's own key filters, so a name with non-digits
        // would come out changed and fail the comparisons below.
        drive.TypeKeys("useredit", account.first);
        drive.TypeKeys("paswordedit", account.second);
        typedUser = drive.Text("useredit");
        typedPassword = drive.Text("paswordedit");
        drive.Click("Loginbtn");
        return true;
      });
  // IDOK can come only from the dialog itself, because the steps just type and click.
  ASSERT_EQ(IDOK, drive.Run());
  EXPECT_TRUE(drive.Ok()) << drive.Failure();
  EXPECT_EQ(account.first, typedUser);
  EXPECT_EQ(account.second, typedPassword);
  EXPECT_EQ(account.first, std::string(g_LoginSession.m_szUserName));
}

TEST_F(LoginDlgTest, SignInFillsTheCachesWritesUserFileAndEndsWithOk) {
  CLoginDlg dlg;
  LoginDriver drive(dlg);
  drive.Then([&] { return drive.Ready(); })
      .Then([&] {
        drive.Type("useredit", "100001");
        drive.Type("paswordedit", "123456");
        drive.Tick("save_pass");
        // The window is saved as an image before the click, while it still shows the filled
        // fields.
        drive.Capture("login_window.png");
        drive.Click("Loginbtn");
        return true;
      });
  ASSERT_EQ(IDOK, drive.Run());
  EXPECT_TRUE(drive.Ok()) << drive.Failure();

  CStockInfo info;
  // A filled stock cache and a non-empty market group show that the code-table replies were
  // stored.
  EXPECT_TRUE(theClientAsk.GetStockInfo(StockCode("SH600519"), &info));
  std::vector<StockCode> shanghai;
  theClientAsk.GetMarketGroupList(1, shanghai);
  EXPECT_FALSE(shanghai.empty());
  EXPECT_STREQ("100001", g_LoginSession.m_szUserName);
  EXPECT_NE(0, g_LoginSession.m_nUserID);
  // Each request of the sign-in chain reaches the server exactly once.
  EXPECT_EQ(1u, Count(ASK_STOCKEX_STOCKNAME));
  EXPECT_EQ(1u, Count(ASK_STOCKEX_USCQ));
  EXPECT_EQ(1u, Count(ASK_ACCMNG_LOGIN));

  // user.dat: the record with a zero password field, then the protected password.
  std::string bytes = dir.read("user.dat");
  // The file must be longer than 136 bytes. That covers the 132-byte record (64 bytes of name, 64
  // of password, a 4-byte flag) and a 4-byte length, with at least one byte of protected password
  // after them.
  ASSERT_GT(bytes.size(), 136u);
  // c_str stops at the first zero byte, so this reads only the name field.
  EXPECT_EQ("100001", std::string(bytes.c_str()));
  EXPECT_EQ(std::string(64, '\0'), bytes.substr(64, 64));
  // The clear password must appear nowhere in the file.
  EXPECT_EQ(std::string::npos, bytes.find("123456"));
  UserRecord record;
  // Reading the file back recovers the password from its protected part.
  ASSERT_TRUE(ReadUserFile(GetUserFilePath(), record));
  EXPECT_STREQ("123456", record.szPassword);
  EXPECT_EQ(1, record.nSavePassword);
}

// What the window shows for the user file it finds, and the state it leaves behind.
TEST_F(LoginDlgTest, ShowsTheRememberedUser) {
  struct Case {
    const char* what;
    std::function<void(const TempAppDir&)> file;
    const char* user;
    const char* password;
    bool ticked;
  };
  // Builds a bare 132-byte record: the name at offset 0, a clear password at 64 and the 4-byte
  // save flag at 128, with no protected part after it.
  auto record = [](const char* user, const char* clearPassword, int32_t flag) {
    std::string bytes(132, '\0');
    std::memcpy(bytes.data(), user, std::strlen(user));
    std::memcpy(bytes.data() + 64, clearPassword, std::strlen(clearPassword));
    std::memcpy(bytes.data() + 128, &flag, 4);
    return bytes;
  };
  const Case cases[] = {
      {"no file", [](const TempAppDir&) {}, "", "", false},
      {"remembered password",
       [](const TempAppDir&) {
         // Written through WriteUserFile, so the password is stored the protected way.
         UserRecord r = {};
         std::strcpy(r.szUser, "13800001111");
         std::strcpy(r.szPassword, "pw123456");
         r.nSavePassword = 1;
         WriteUserFile(GetUserFilePath(), r);
       },
       "13800001111", "pw123456", true},
      {"name only", [&](const TempAppDir& d) { d.write("user.dat", record("13800001111", "", 0)); }, "13800001111", "",
       false},
      {"legacy clear password", [&](const TempAppDir& d) { d.write("user.dat", record("13800001111", "old", 1)); },
       "13800001111", "old", true},
      {"tampered protected password",
       [&](const TempAppDir& d) {
         // A length of 29 followed by 29 filler bytes takes the place of the protected password.
         // The window keeps the name and the tick but shows no password.
         uint32_t n = 29;
         d.write("user.dat", record("13800001111", "", 1) + std::string(reinterpret_cast<char*>(&n), 4) +
                                 std::string(29, 'x'));
       },
       "13800001111", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own folder and server list, so one case's file does not reach the next.
    TempAppDir fresh;
    WriteServerList(fresh, s_server->Port());
    c.file(fresh);
    CLoginDlg dlg;
    LoginDriver drive(dlg);
    std::string user, password;
    bool ticked = false;
    drive.Then([&] { return drive.Ready(); }).Then([&] {
      user = drive.Text("useredit");
      password = drive.Text("paswordedit");
      ticked = drive.IsTicked("save_pass");
      drive.End(IDCANCEL);
      return true;
    });
    EXPECT_EQ(IDCANCEL, drive.Run());
    EXPECT_EQ(c.user, user);
    EXPECT_EQ(c.password, password);
    EXPECT_EQ(c.ticked, ticked);
    // A record with a clear password and the flag set is rewritten as soon as it is loaded, so its
    // clear field is zero again.
    if (std::string(c.what) == "legacy clear password") {
      EXPECT_EQ(std::string(64, '\0'), fresh.read("user.dat").substr(64, 64)) << "rewritten protected at once";
    }
  }
}

TEST_F(LoginDlgTest, WrongPasswordShowsTheServersTextAndTheUserCanTryAgain) {
  CLoginDlg dlg;
  LoginDriver drive(dlg);
  std::string boxText;
  drive.Then([&] { return drive.Ready(); })
      .Then([&] {
        drive.Type("useredit", "100001");
        drive.Type("paswordedit", "wrong");
        drive.Click("Loginbtn");
        return true;
      })
      .Then([&] { return drive.AnswerMessageBox(&boxText); })
      .Then([&] { return !dlg.IsSigningIn() && drive.Text("logintips") == "请登录"; })
      .Then([&] {
        // The progress bar must be back at 0 after the failure.
        EXPECT_EQ(0, drive.ProgressValue());
        drive.Type("paswordedit", "123456");
        drive.Click("Loginbtn");
        return true;
      });
  EXPECT_EQ(IDOK, drive.Run());
  EXPECT_TRUE(drive.Ok()) << drive.Failure();
  EXPECT_EQ("用户名或密码错误", boxText);
  // Two login requests: the refused one and the one that succeeds.
  EXPECT_EQ(2u, Count(ASK_ACCMNG_LOGIN));
}

// Only the name is filled. A missing password is enough for the box, and no request goes out, not
// even the code table.
TEST_F(LoginDlgTest, EmptyFieldsAskForBothAndSendNothing) {
  CLoginDlg dlg;
  LoginDriver drive(dlg);
  std::string boxText;
  drive.Then([&] { return drive.Ready(); })
      .Then([&] {
        drive.Type("useredit", "100001");
        drive.Click("Loginbtn");
        return true;
      })
      .Then([&] { return drive.AnswerMessageBox(&boxText); })
      .Then([&] {
        drive.End(IDCANCEL);
        return true;
      });
  EXPECT_EQ(IDCANCEL, drive.Run());
  EXPECT_EQ("请输入用户名或者密码！", boxText);
  EXPECT_EQ(0u, Count(ASK_STOCKEX_STOCKNAME));
}

// Typed keys never open the keyboard wizard over the login window; Enter signs in.
TEST_F(LoginDlgTest, EnterSignsInAndTypingOpensNoWizard) {
  // The counter is static so that the lambda, which must not capture to become a function pointer,
  // can reach it. It is reset because a static keeps its value between runs.
  static int wizardCalls = 0;
  wizardCalls = 0;
  // The hook stands in for the wizard during the test, and the previous hook is restored after
  // Run.
  JpjlWizardHook previous = SetJpjlWizardHook([](CUIDialog*, UINT, const CString*) {
    ++wizardCalls;
    return true;
  });
  CLoginDlg dlg;
  LoginDriver drive(dlg);
  drive.Then([&] { return drive.Ready(); }).Then([&] {
    drive.Type("useredit", "100001");
    drive.Type("paswordedit", "123456");
    // The keys are posted, not sent, so the dialog's own loop handles them as it would real key
    // presses.
    dlg.PostMessage(WM_KEYDOWN, 'A', 0);
    dlg.PostMessage(WM_KEYDOWN, VK_RETURN, 0);
    return true;
  });
  EXPECT_EQ(IDOK, drive.Run());
  SetJpjlWizardHook(previous);
  EXPECT_TRUE(drive.Ok()) << drive.Failure();
  EXPECT_EQ(0, wizardCalls);
  EXPECT_EQ(1u, Count(ASK_ACCMNG_LOGIN));
}

TEST_F(LoginDlgTest, SecondClickWhileSigningInStartsNoSecondChain) {
  // The code table comes late, so that the second click certainly lands while the chain runs.
  s_server->Script().SetReplyDelay(ASK_STOCKEX_STOCKNAME, std::chrono::milliseconds(300));
  CLoginDlg dlg;
  LoginDriver drive(dlg);
  drive.Then([&] { return drive.Ready(); }).Then([&] {
    drive.Type("useredit", "100001");
    drive.Type("paswordedit", "123456");
    drive.Click("Loginbtn");
    // Both clicks are posted back to back, so the second one is handled while the delayed code
    // table is still pending.
    drive.Click("Loginbtn");
    return true;
  });
  EXPECT_EQ(IDOK, drive.Run());
  EXPECT_TRUE(drive.Ok()) << drive.Failure();
  // One request of each kind shows that the second click started nothing.
  EXPECT_EQ(1u, Count(ASK_STOCKEX_STOCKNAME));
  EXPECT_EQ(1u, Count(ASK_ACCMNG_LOGIN));
}

// A trading sign-in reply (ask type 1050006) to the login request signs in as well.
TEST_F(LoginDlgTest, TradeLoginReplySignsIn) {
  CLoginDlg dlg;
  LoginDriver drive(dlg);
  drive.Then([&] { return drive.Ready(); }).Then([&] {
    drive.Type("useredit", "13800001111");
    drive.Type("paswordedit", "pw");
    dlg.OnLogin();  // fills the record the reply is stored with, and asks for the code table
    return true;
  })
  .Then([&] { return Count(ASK_STOCKEX_STOCKNAME) == 1; })
  .Then([&] {
    QZ::QZ_VXN_ASK_USATRA_LOGIN_RES reply;
    // The high 32 bits are 5 and the low bits 4242. The check below expects only 4242 to be kept.
    reply.set_m_userid((int64_t{5} << 32) | 4242);
    Min_Net_MsgBody head;
    std::string payload;
    reply.SerializeToString(&payload);
    int64_t askType = ASK_ACCMNG_SELF_STOCKID, reserved = 0;
    // The reply handler is called directly, with a default message head, instead of a reply from
    // the server.
    dlg.OnLoginResponse(head, payload, askType, reserved);
    return true;
  });
  EXPECT_EQ(IDOK, drive.Run());
  EXPECT_EQ(4242, g_LoginSession.m_nUserID);
  EXPECT_STREQ("13800001111", g_LoginSession.m_szUserName);
  EXPECT_TRUE(dir.exists("user.dat"));
}

TEST_F(LoginDlgTest, ReplyArrivingAfterTheWindowEndedChangesNothing) {
  // The code-table reply is delayed, so the window can end while that reply is still outstanding.
  s_server->Script().SetReplyDelay(ASK_STOCKEX_STOCKNAME, std::chrono::milliseconds(200));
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
        .Then([&] { return Count(ASK_STOCKEX_STOCKNAME) == 1; })
        .Then([&] {
          drive.End(IDCANCEL);
          return true;
        });
    EXPECT_EQ(IDCANCEL, drive.Run());
  }
  // Two more code-table round trips on the same connection: the late reply has been handled (and
  // dropped) before the first of them comes back, and anything it sent would reach the server
  // before the second.
  for (int i = 0; i < 2; ++i) {
    // The flag is held by a shared_ptr, so it stays alive for the callback however late that runs.
    auto done = std::make_shared<std::atomic<bool>>(false);
    theClientAsk.AskStockName(NetMsgCallback([done](const Min_Net_MsgBody&, const std::string&, const int64_t&,
                                                    const int64_t&) {
                                done->store(true);
                                return true;
                              }),
                              false);
    ASSERT_TRUE(krvtest::PumpUntil([&] { return done->load(); }));
  }
  // No follow-up request, user file or stored name came from the late reply.
  EXPECT_EQ(0u, Count(ASK_STOCKEX_USCQ));
  EXPECT_EQ(0u, Count(ASK_ACCMNG_LOGIN));
  EXPECT_FALSE(dir.exists("user.dat"));
  EXPECT_STREQ("", g_LoginSession.m_szUserName);
}

}  // namespace
