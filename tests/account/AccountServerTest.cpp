// The registration window and the change of password against the local market server on loopback:
// what travels, what the windows show of the answers, and that the next reconnect signs in with a
// changed password.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>

#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_LOGIN.pb.h"
#include "MidWare/ProtoBuf/Proto/VXN_ASK_ACCMNG_REGISTER.pb.h"
#include "app/RegisterDlg.h"
#include "app/SettingDlg.h"
#include "app/UserFile.h"
#include "net/AskTypes.h"
#include "net/ClientNClass.h"
#include "net/KeptLogin.h"
#include "platform/mfc/WinApp.h"
#include "tests/account/AccountWindowSupport.h"
#include "tests/support/PageFixture.h"
#include "tests/support/TempAppDir.h"
#include "tests/window/TestWindow.h"
#include "tools/marketsim/MarketAccounts.h"
#include "tests/support/Deadline.h"

namespace {

using marketsim::Md5Hex;
using marketsim::ReceivedEntry;

// The account that user.dat is made to remember. The password-change test puts it back on the
// server and in the kept login at its end, so later tests find it as before.
constexpr const char* kDemoUser = "100001";
constexpr const char* kDemoPassword = "123456";

// One local market server is shared by the whole suite and signs in once. Each test gets a fresh
// application folder and a visible owner popup that serves as the application's main window. The
// server's received log is cleared at the start of each test.
class AccountServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InitAccountTestUi();
    // If the start or the sign-in fails, the suite stops here. Every SetUp after that then fails
    // on the null server instead of running against nothing.
    s_server = s_market.Start(50);
    ASSERT_NE(nullptr, s_server);
    ASSERT_TRUE(s_market.SignIn());
  }
  static void TearDownTestSuite() { s_market.Stop(); }
  void SetUp() override {
    ASSERT_NE(nullptr, s_server);
    // Clearing the log here means Count, WaitFor and Received see only what this test sent.
    s_server->ClearReceived();
    m_owner = std::make_unique<RecordingWindow>(WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 1000, 700});
    // The dialogs are given a main window through the owner's own handle. TearDown detaches that
    // handle again before m_owner goes.
    m_ownerWnd.Attach(m_owner->hwnd());
    m_app.m_pMainWnd = &m_ownerWnd;
  }
  void TearDown() override {
    if (::IsWindow(m_hwnd)) ::DestroyWindow(m_hwnd);
    s_server->Script().SetReplyDelay(0, std::chrono::milliseconds(0));
    m_app.m_pMainWnd = nullptr;
    m_ownerWnd.Detach();
  }

  // Makes a T popup owned by the owner window and waits until the named control is laid out and
  // the window has the keyboard. The handle is kept in m_hwnd so that TearDown destroys the window
  // if the test left it open.
  template <class T>
  HWND Open(const char* laidOut) {
    T* dlg = MakeOwnPopup<T>(m_owner->hwnd());
    EXPECT_NE(nullptr, dlg);
    m_hwnd = dlg ? dlg->GetHWND() : nullptr;
    EXPECT_TRUE(WaitReady(m_hwnd, laidOut));
    return m_hwnd;
  }
  // The same password goes into the password edit and its confirmation, so these tests never reach
  // the mismatch check.
  void FillRegistration(const std::string& user, const std::string& password, const std::string& referral) {
    TypeInto(m_hwnd, "registuseredit", user);
    TypeInto(m_hwnd, "registpaswordedit", password);
    TypeInto(m_hwnd, "surepaswordedit", password);
    TypeInto(m_hwnd, "codeedit", referral);
  }
  // The settings window opens on the page that has autologin. Clicking modifypwd switches to the
  // password page, which counts as shown once its confirm button has a width.
  HWND OpenPasswordPage() {
    Open<CSettingDlg>("autologin");
    ClickControl(m_hwnd, "modifypwd");
    EXPECT_TRUE(krvtest::PumpUntil([&] { return FindIn(m_hwnd, "modifypwdok")->GetWidth() > 0; }));
    return m_hwnd;
  }
  void FillPasswordChange(const std::string& oldPassword, const std::string& newPassword) {
    TypeInto(m_hwnd, "oldpasswordedit", oldPassword);
    TypeInto(m_hwnd, "newpasswordedit", newPassword);
    TypeInto(m_hwnd, "surepaswordedit", newPassword);
  }
  // user.dat remembers the demo account with its password.
  static bool RememberDemoAccount() {
    // Zeroing first means the fixed char fields end in NUL after strcpy, and the unused bytes are
    // written as zeros.
    UserRecord remembered = {};
    std::strcpy(remembered.szUser, kDemoUser);
    std::strcpy(remembered.szPassword, kDemoPassword);
    remembered.nSavePassword = 1;
    return WriteUserFile(GetUserFilePath(), remembered);
  }
  // Count counts entries of one ask type in the server's log. WaitFor blocks until count such
  // entries have arrived, or until the hang deadline passes.
  static size_t Count(int64_t askType) {
    return s_server->ReceivedCount([askType](const ReceivedEntry& e) { return e.askType == askType; });
  }
  static bool WaitFor(int64_t askType, size_t count) {
    return s_server->WaitReceived([askType](const ReceivedEntry& e) { return e.askType == askType; }, count,
                                  krvtest::kHangDeadline);
  }

  static LocalMarket s_market;
  static marketsim::MarketServer* s_server;
  TempAppDir dir;
  CWinApp m_app;
  std::unique_ptr<RecordingWindow> m_owner;
  CWnd m_ownerWnd;
  HWND m_hwnd = nullptr;
};

LocalMarket AccountServerTest::s_market;
marketsim::MarketServer* AccountServerTest::s_server = nullptr;

TEST_F(AccountServerTest, RegistrationCreatesAnAccountThatCanSignIn) {
  Open<CRegisterDlg>("completeregistbtn");
  // The referral is typed in capitals with spaces around it. The request checked below is still
  // expected to carry 12 in m_ctrlid.
  FillRegistration("13912345678", "pw123456", "  QILM12 ");
  std::string path = TestArtifactDir() + "/register.png";
  EXPECT_TRUE(::CaptureWindowToPng(m_hwnd, path.c_str()));
  MessageBoxAnswerer boxes;
  ClickControl(m_hwnd, "completeregistbtn");
  ASSERT_TRUE(boxes.WaitAnswered());
  EXPECT_EQ(Gbk("注册成功！"), boxes.Last()) << Utf8(boxes.Last());
  EXPECT_TRUE(WaitClosed(m_hwnd));

  auto sent = s_server->Received();
  QZ::QZ_VXN_ASK_ACCMNG_REGISTER_REQ request;
  // If several register entries are in the log, the last one parsed wins. The password arrives as
  // the MD5 hex of the typed text, not as the text.
  for (const ReceivedEntry& e : sent) {
    if (e.askType == ASK_ACCMNG_REGISTER) {
      ASSERT_TRUE(request.ParseFromString(e.payload));
    }
  }
  EXPECT_EQ("13912345678", request.m_username());
  EXPECT_EQ(Md5Hex("pw123456"), request.m_password());
  EXPECT_EQ(12, request.m_ctrlid());
  EXPECT_EQ(1, request.m_userattribute());
  // A nonzero SignIn result is read here as the server accepting the new account.
  EXPECT_NE(0, s_server->Accounts().SignIn("13912345678", Md5Hex("pw123456")));
}

TEST_F(AccountServerTest, RefusedRegistrationShowsTheServersTextAndKeepsTheInput) {
  // A 0 result means the name is now taken, so the window's attempt below is refused by the
  // server.
  ASSERT_EQ(0, s_server->Accounts().Register("13900000001", Md5Hex("other1")));
  Open<CRegisterDlg>("completeregistbtn");
  FillRegistration("13900000001", "pw123456", "qilm7");
  MessageBoxAnswerer boxes;
  ClickControl(m_hwnd, "completeregistbtn");
  ASSERT_TRUE(boxes.WaitAnswered());
  EXPECT_EQ(Gbk("该用户名已注册"), boxes.Last()) << Utf8(boxes.Last());
  // After the refusal the window stays open with the typed name and referral kept, so the user can
  // correct them.
  EXPECT_TRUE(::IsWindow(m_hwnd));
  EXPECT_EQ("13900000001", TextOf(m_hwnd, "registuseredit"));
  EXPECT_EQ("qilm7", TextOf(m_hwnd, "codeedit"));
}

TEST_F(AccountServerTest, InvalidInputIsShownAndNothingIsSent) {
  Open<CRegisterDlg>("completeregistbtn");
  FillRegistration("13912340000", "pw123456", "qilm0");
  MessageBoxAnswerer boxes;
  ClickControl(m_hwnd, "completeregistbtn");
  ASSERT_TRUE(boxes.WaitAnswered());
  EXPECT_EQ(Gbk("请输入有效的推荐码！"), boxes.Last()) << Utf8(boxes.Last());
  // Enter on the window itself checks the same way.
  PressKey(m_hwnd, Qt::Key_Return);
  // The same answerer keeps every text, so the Enter key's box is the second one answered.
  ASSERT_TRUE(boxes.WaitAnswered(2));
  EXPECT_EQ(Gbk("请输入有效的推荐码！"), boxes.Last());
  // Both attempts stopped in the window, so no register request reached the server.
  EXPECT_EQ(0u, Count(ASK_ACCMNG_REGISTER));
}

// The reply comes after the window has gone: it reaches nobody, and nothing breaks.
TEST_F(AccountServerTest, ClosingWhileTheRegistrationIsOutIsSafe) {
  // The register reply is held back 300 ms. This lets the window be destroyed after the request is
  // on the server but before the answer comes.
  s_server->Script().SetReplyDelay(ASK_ACCMNG_REGISTER, std::chrono::milliseconds(300));
  Open<CRegisterDlg>("completeregistbtn");
  FillRegistration("13912349999", "pw123456", "qilm3");
  MessageBoxAnswerer boxes;
  ClickControl(m_hwnd, "completeregistbtn");
  ASSERT_TRUE(WaitFor(ASK_ACCMNG_REGISTER, 1));
  ::DestroyWindow(m_hwnd);
  // A second registration behind it on the same connection: once it is answered, so is the first.
  std::atomic<bool> answered{false};
  // The callback here only sets the flag. The window's own handlers are never involved.
  theClientAsk.AskRegister(
      [&answered](const Min_Net_MsgBody&, const std::string&, const int64_t&, const int64_t&) {
        answered = true;
        return true;
      },
      "13912348888", "pw123456", 3);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return answered.load(); }));
  // One more pump lets anything the delayed first reply posted run before the box list is checked.
  PumpMessages();
  EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(AccountServerTest, ChangedPasswordIsUsedByTheNextReconnectAndRemembered) {
  ASSERT_TRUE(RememberDemoAccount());

  OpenPasswordPage();
  FillPasswordChange(kDemoPassword, "abc12345");
  MessageBoxAnswerer boxes;
  ClickControl(m_hwnd, "modifypwdok");
  ASSERT_TRUE(boxes.WaitAnswered());
  EXPECT_EQ(Gbk("修改成功！"), boxes.Last()) << Utf8(boxes.Last());
  // The server now accepts the new password's hash.
  EXPECT_NE(0, s_server->Accounts().SignIn(kDemoUser, Md5Hex("abc12345")));
  UserRecord record;
  // The remembered record in user.dat now holds the new password as plain text.
  ASSERT_TRUE(ReadUserFile(GetUserFilePath(), record));
  EXPECT_STREQ("abc12345", record.szPassword);

  // The connection drops; the replayed sign-in carries the new password and is accepted.
  QZ_CClientNClass* net = theClientAsk.GetConnection();
  // Generation changes when the link is built again. Waiting for a new generation with the link up
  // tells a fresh reconnect apart from the old link.
  const int generation = net->Generation();
  // The log is cleared so that the only login in it is the one replayed by the reconnect.
  s_server->ClearReceived();
  s_server->CloseAll();
  ASSERT_TRUE(WaitFor(ASK_ACCMNG_LOGIN, 1));
  ASSERT_TRUE(krvtest::PumpUntil([&] { return net->Generation() != generation && net->IsLinkUp(); }));
  QZ::QZ_VXN_ASK_ACCMNG_LOGIN_REQ replayed;
  for (const ReceivedEntry& e : s_server->Received()) {
    if (e.askType == ASK_ACCMNG_LOGIN) {
      ASSERT_TRUE(replayed.ParseFromString(e.payload));
    }
  }
  EXPECT_EQ(Md5Hex("abc12345"), replayed.m_password());
  // No failed login was counted, so the replayed sign-in with the new hash went through.
  EXPECT_EQ(0, net->LoginFailureCount());

  // The demo account as the other tests know it.
  s_server->Accounts().AddUser(kDemoUser, kDemoPassword);
  // The kept login goes back to the old password too, so a later reconnect uses what the server
  // accepts again.
  UpdateKeptLoginPassword(kDemoUser, kDemoPassword);
}

TEST_F(AccountServerTest, RefusedChangeShowsTheServersTextAndChangesNothing) {
  ASSERT_TRUE(RememberDemoAccount());

  OpenPasswordPage();
  FillPasswordChange("wrong1", "abc12345");
  MessageBoxAnswerer boxes;
  ClickControl(m_hwnd, "modifypwdok");
  ASSERT_TRUE(boxes.WaitAnswered());
  EXPECT_EQ(Gbk("原密码错误"), boxes.Last()) << Utf8(boxes.Last());
  // The server still takes the old password, so the refused change altered nothing there.
  EXPECT_NE(0, s_server->Accounts().SignIn(kDemoUser, Md5Hex(kDemoPassword)));
  UserRecord record;
  ASSERT_TRUE(ReadUserFile(GetUserFilePath(), record));
  EXPECT_STREQ(kDemoPassword, record.szPassword);
}

}  // namespace
