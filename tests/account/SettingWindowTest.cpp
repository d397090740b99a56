// The settings and customer-service windows built from the program's skin, driven with real Qt input
// under offscreen Qt, writing a GuideConfig.ini in a fresh application folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/CustomerDlg.h"
#include "app/HotKeyEdits.h"
#include "app/SettingDlg.h"
#include "common/AppSettings.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIEdit.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/AutoRun.h"
#include "platform/win/Profile.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/account/AccountWindowSupport.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TempConfigHome.h"
#include "tests/window/TestWindow.h"
#include "tests/support/Deadline.h"

namespace {

// Each test gets a fresh application folder and config home, plus a visible main window attached
// as the application's main window. That window records the messages it gets, so tests can count
// redraw and system-command notices.
class SettingWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { InitAccountTestUi(); }
  void SetUp() override {
    m_main = std::make_unique<RecordingWindow>(WS_POPUP | WS_VISIBLE, nullptr, RECT{0, 0, 1000, 700});
    m_mainWnd.Attach(m_main->hwnd());
    m_app.m_pMainWnd = &m_mainWnd;
  }
  void TearDown() override {
    if (::IsWindow(m_hwnd)) ::DestroyWindow(m_hwnd);
    m_app.m_pMainWnd = nullptr;
    m_mainWnd.Detach();
  }

  // The settings as GuideConfig.ini holds them, then the window over the main window, laid out.
  HWND Open(const std::string& ini = std::string()) {
    // When ini is empty, no GuideConfig.ini is written and the settings load as they would from a
    // missing file.
    if (!ini.empty()) dir.write("GuideConfig.ini", ini);
    // The settings are loaded before the window is made, so the window starts from this file.
    g_AppSettings.Load();
    CSettingDlg* dlg = MakeOwnPopup<CSettingDlg>(m_main->hwnd());
    EXPECT_NE(nullptr, dlg);
    m_hwnd = dlg ? dlg->GetHWND() : nullptr;
    EXPECT_TRUE(WaitReady(m_hwnd, "autologin"));
    return m_hwnd;
  }
  // The control is on the page shown and laid out.
  bool WaitShown(const char* name) {
    return krvtest::PumpUntil(
        [&] {
          CControlUI* c = FindIn(m_hwnd, name);
          return c && c->IsVisible() && c->GetWidth() > 0;
        });
  }
  void ShowPage(const char* option, const char* control) {
    ClickControl(m_hwnd, option);
    ASSERT_TRUE(WaitShown(control)) << option;
  }
  int Ini(const char* section, const char* key) const {
    // A missing key reads as -1, which these tests take to mean nothing was written.
    return static_cast<int>(GetPrivateProfileIntA(section, key, -1, dir.file("GuideConfig.ini").c_str()));
  }
  bool Selected(const char* option) const {
    auto* o = dynamic_cast<COptionUI*>(FindIn(m_hwnd, option));
    return o && o->IsSelected();
  }
  void Capture(const char* name) {
    std::string path = TestArtifactDir() + "/" + name;
    EXPECT_TRUE(::CaptureWindowToPng(m_hwnd, path.c_str())) << path;
  }

  TempAppDir dir;
  TempConfigHome configHome;
  CWinApp m_app;
  std::unique_ptr<RecordingWindow> m_main;
  CWnd m_mainWnd;
  HWND m_hwnd = nullptr;
};

TEST_F(SettingWindowTest, HotKeyCaptureWaitsForANamedKeyAndWritesIt) {
  Open();
  Capture("settings-basic.png");
  ShowPage("hotkey", "edit_bigK");
  EXPECT_EQ("Up", TextOf(m_hwnd, "edit_bigK"));  // the default of an empty file
  EXPECT_EQ("Left", TextOf(m_hwnd, "edit_leftmove"));

  ClickControl(m_hwnd, "edit_bigK");
  // Clicking the edit starts a capture, and the label shows its prompt until a key with a name
  // arrives.
  EXPECT_EQ(Gbk("直接按键进行设置"), TextOf(m_hwnd, "Label_bigK"));
  Capture("settings-hotkey.png");
  PressKey(m_hwnd, Qt::Key_A);  // no name: still waiting
  EXPECT_EQ(Gbk("直接按键进行设置"), TextOf(m_hwnd, "Label_bigK"));
  EXPECT_EQ(-1, Ini("Key", "Big"));

  PressKey(m_hwnd, Qt::Key_F5);
  EXPECT_EQ("F5", TextOf(m_hwnd, "edit_bigK"));
  // 116 is the Windows virtual-key code of F5, and it is written as soon as F5 is captured.
  EXPECT_EQ(116, Ini("Key", "Big"));
  EXPECT_EQ(Gbk("正常"), TextOf(m_hwnd, "Label_bigK"));

  // Captured once: the next key changes nothing.
  PressKey(m_hwnd, Qt::Key_F6);
  EXPECT_EQ(116, Ini("Key", "Big"));
}

TEST_F(SettingWindowTest, AnotherEditOrAnotherPageEndsTheWait) {
  Open();
  ShowPage("hotkey", "edit_bigK");
  ClickControl(m_hwnd, "edit_bigK");
  // Clicking a second edit ends the first capture without writing and starts one on the new edit.
  ClickControl(m_hwnd, "edit_smallK");
  EXPECT_EQ(Gbk("正常"), TextOf(m_hwnd, "Label_bigK"));
  EXPECT_EQ(Gbk("直接按键进行设置"), TextOf(m_hwnd, "Label_smallK"));
  PressKey(m_hwnd, Qt::Key_Right);
  // 39 is the virtual-key code of the right arrow.
  EXPECT_EQ(39, Ini("Key", "Small"));
  EXPECT_EQ(-1, Ini("Key", "Big"));

  // A capture started and then left by changing pages is over. The F7 after returning writes
  // nothing.
  ClickControl(m_hwnd, "edit_leftmove");
  ShowPage("basicset", "autologin");
  ShowPage("hotkey", "edit_leftmove");
  EXPECT_EQ(Gbk("正常"), TextOf(m_hwnd, "Label_leftmove"));
  PressKey(m_hwnd, Qt::Key_F7);
  EXPECT_EQ(-1, Ini("Key", "Left"));
}

TEST_F(SettingWindowTest, HotKeyEditsShowTheStoredKeys) {
  Open("[Key]\nBig=116\nRight=65\nSmall=123\n");
  EXPECT_EQ("F5", TextOf(m_hwnd, "edit_bigK"));
  EXPECT_EQ("", TextOf(m_hwnd, "edit_rightmove"));  // a key without a name
  EXPECT_EQ("F12", TextOf(m_hwnd, "edit_smallK"));

  // The order panel's names, known though the skin has none of them.
  struct Case {
    const char* edit;
    const char* shown;
    UINT write;
    const char* key;
  } const cases[] = {
      {"edit_buy", "F6", 112, "Buy"},          {"edit_sell", "F7", 113, "Sell"},
      {"edit_addprice", "Up", 37, "AddPrice"}, {"edit_subprice", "Down", 38, "DelPrice"},
      {"edit_addstocknum", "Right", 40, "AddNum"}, {"edit_substocknum", "Left", 39, "DelNum"},
      {"edit_other", "", 112, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edit);
    // A free-standing CEditUI named like an order-panel edit. The lookup and the write go by the
    // name alone.
    CEditUI edit;
    edit.SetName(c.edit);
    EXPECT_EQ(c.shown, GetHotKeyTextByEdit(&edit));
    SetHotKeyByEdit(&edit, c.write);
    if (c.key) {
      EXPECT_EQ(static_cast<int>(c.write), Ini("Key", c.key));
    }
  }
  // A null edit gives empty text.
  EXPECT_EQ("", GetHotKeyTextByEdit(nullptr));
}

TEST_F(SettingWindowTest, BasicSettingsShowTheFileAndWriteThroughAtOnce) {
  Open("[Color]\nColor=1\n[Exit]\nExit=1\n[JPJL]\nAutoShow=1\n[Login]\nAuto=0\n");
  EXPECT_TRUE(Selected("RedRise"));
  EXPECT_TRUE(Selected("quit"));
  EXPECT_TRUE(Selected("autoshowjpjl"));
  EXPECT_FALSE(Selected("autologin"));

  ClickControl(m_hwnd, "GreenRise");
  EXPECT_EQ(0, Ini("Color", "Color"));
  EXPECT_EQ(0, g_AppSettings.Color.load());
  // A colour change also sends the main window exactly one redraw notice.
  EXPECT_TRUE(krvtest::PumpUntil([&] { return m_main->Count(WM_REDRAW_ALL) == 1; }));

  ClickControl(m_hwnd, "noquit");
  EXPECT_EQ(0, Ini("Exit", "Exit"));
  ClickControl(m_hwnd, "quit");
  EXPECT_EQ(1, Ini("Exit", "Exit"));

  ClickControl(m_hwnd, "autoshowjpjl");
  EXPECT_EQ(0, Ini("JPJL", "AutoShow"));
  EXPECT_EQ(0, g_AppSettings.AutoShow.load());

  // Start with the desktop: the flag and the autostart entry with the program's path.
  ClickControl(m_hwnd, "autologin");
  EXPECT_EQ(1, Ini("Login", "Auto"));
  std::string entry;
  {
    FILE* f = std::fopen(GetAutoRunEntryPath().c_str(), "rb");
    ASSERT_NE(nullptr, f);
    char buffer[4096];
    entry.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
    std::fclose(f);
  }
  EXPECT_NE(std::string::npos, entry.find("KRVTerminal")) << entry;
  ClickControl(m_hwnd, "autologin");
  EXPECT_EQ(0, Ini("Login", "Auto"));
  // None of these clicks sent a system command to the main window.
  EXPECT_EQ(0, m_main->Count(WM_SYSCOMMAND));
}

TEST_F(SettingWindowTest, GreenRiseIsShownForColourZero) {
  Open("[Color]\nColor=0\n[Exit]\nExit=0\n");
  EXPECT_TRUE(Selected("GreenRise"));
  EXPECT_TRUE(Selected("noquit"));
  // Showing the file writes nothing back and tells nobody.
  EXPECT_EQ(0, m_main->Count(WM_REDRAW_ALL));
}

TEST_F(SettingWindowTest, PasswordPageChecksBeforeSending) {
  Open();
  ShowPage("modifypwd", "modifypwdok");
  struct Case {
    const char* oldPassword;
    const char* newPassword;
    const char* confirm;
    const char* message;
  } const cases[] = {
      {"", "abcdef", "abcdef", "请输入旧密码！"},
      {"old", "abcde", "abcde", "请输入6-20位密码！"},
      {"old", "abcdef", "abcdeg", "密码输入不一致！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The edits are emptied directly, because typing appends to whatever each case left behind.
    FindIn(m_hwnd, "oldpasswordedit")->SetText("");
    FindIn(m_hwnd, "newpasswordedit")->SetText("");
    FindIn(m_hwnd, "surepaswordedit")->SetText("");
    TypeInto(m_hwnd, "oldpasswordedit", c.oldPassword);
    TypeInto(m_hwnd, "newpasswordedit", c.newPassword);
    TypeInto(m_hwnd, "surepaswordedit", c.confirm);
    // A new answerer per case means Last is this case's box.
    MessageBoxAnswerer boxes;
    ClickControl(m_hwnd, "modifypwdok");
    ASSERT_TRUE(boxes.WaitAnswered());
    EXPECT_EQ(Gbk(c.message), boxes.Last()) << Utf8(boxes.Last());
  }
  // 21 characters cannot be typed.
  TypeInto(m_hwnd, "newpasswordedit", std::string(25, 'x'));
  EXPECT_EQ(20u, TextOf(m_hwnd, "newpasswordedit").size());
  Capture("settings-password.png");
}

TEST_F(SettingWindowTest, AboutPageShowsTheVersionAndEscCloses) {
  Open();
  ShowPage("about", "versionlabel");
  const std::string version = TextOf(m_hwnd, "versionlabel");
  EXPECT_EQ(0u, version.find("Korvane(")) << version;
  Capture("settings-about.png");
  // Escape on the window closes it.
  PressKey(m_hwnd, Qt::Key_Escape);
  EXPECT_TRUE(WaitClosed(m_hwnd));
}

TEST_F(SettingWindowTest, CustomerWindowShowsThePhoneAndCloses) {
  CCustomerDlg* dlg = MakeOwnPopup<CCustomerDlg>(m_main->hwnd());
  ASSERT_NE(nullptr, dlg);
  HWND hwnd = dlg->GetHWND();
  // The window counts as laid out once its confirm button has a width.
  ASSERT_TRUE(krvtest::PumpUntil([&] { return FindIn(hwnd, "confirm_btn")->GetWidth() > 0; }));
  EXPECT_EQ("XXX-XXXXXXXX", TextOf(hwnd, "customePhone"));
  std::string path = TestArtifactDir() + "/customer.png";
  EXPECT_TRUE(::CaptureWindowToPng(hwnd, path.c_str()));
  ClickControl(hwnd, "confirm_btn");
  EXPECT_TRUE(WaitClosed(hwnd));
}

}  // namespace
