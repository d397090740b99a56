// The login window ending while the network thread waits for it to show the "server unreachable"
// box. A process of its own: the request layer keeps every server it was given for the whole run.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "app/LoginDlg.h"
#include "common/Log.h"
#include "net/ClientAsk.h"
#include "platform/win/UiThread.h"
#include "tests/login/LoginTestSupport.h"
#include "tests/support/TempAppDir.h"
#include "tests/support/TempConfigHome.h"
#include "tests/support/Deadline.h"

namespace {

constexpr const char* kUnreachable = "连接服务器失败，请检查网络后重试！";

bool LogsContain(const TempAppDir& dir, const std::string& text) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file("Logs"), ec)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (content.find(text) != std::string::npos) return true;
  }
  return false;
}

LoginDriver* g_answerer = nullptr;
std::string g_boxText;

void AnswerBox(HWND, UINT, UINT_PTR, DWORD) {
  std::string text;
  if (g_answerer && g_answerer->AnswerMessageBox(&text)) g_boxText = text;
}

// The connection is lost while a sign-in waits: the loss handler, on the network thread, has logged
// the failure and waits for the UI thread to show its box when the window ends. Ending must show the
// box (answered here) and return, not wait for a handler that waits for it.
TEST(LoginDetachTest, EndingWhileTheLossBoxWaitsShowsItAndReturns) {
  InitLoginTestUi();
  TempConfigHome configHome;
  TempAppDir dir;
  InitLog();
  WriteServerList(dir, ClosedPort());
  auto* dlg = new CLoginDlg;
  ASSERT_TRUE(dlg->Create(103, nullptr));
  dlg->ShowWindow(SW_SHOW);
  LoginDriver drive(*dlg);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return drive.Ready(); }));
  drive.Type("useredit", "100001");
  drive.Type("paswordedit", "123456");
  dlg->OnLogin();
  ASSERT_TRUE(dlg->IsSigningIn());

  // No messages are pumped here, so the handler that logged the loss is still waiting for its box.
  ASSERT_TRUE(krvtest::WaitUntil([&] { return LogsContain(dir, kUnreachable); }));

  g_answerer = &drive;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, &AnswerBox);
  delete dlg;  // the window ends here
  ::KillTimer(nullptr, timer);
  g_answerer = nullptr;
  EXPECT_EQ(kUnreachable, g_boxText);
  theClientAsk.Shutdown();
}

}  // namespace
