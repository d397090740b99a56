#include "app/Autopilot.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "net/LoginSession.h"
#include "common/Log.h"
#include "platform/dui/UIManager.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"

namespace {

constexpr UINT kTickMs = 200;
constexpr int kGiveUpTicks = 100 * 1000 / kTickMs;  // the whole drive, sign-in and first quote included

enum class Phase { FindLogin, SignIn, WaitMain, Done };

struct Drive {
  std::string folder;
  std::string user;
  std::string password;
  Phase phase = Phase::FindLogin;
  int ticks = 0;
  bool sawMainWindow = false;
  bool finished = false;
  UINT_PTR timer = 0;
};

Drive* g_drive = nullptr;  // only while KRV_AUTOPILOT is set

void Note(const std::string& line) {
  std::string path = g_drive->folder + "/autopilot.log";
  if (FILE* f = std::fopen(path.c_str(), "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
  WriteLog(LOG_INFO, "autopilot: %s\n", line.c_str());
}

void Finish(const std::string& result) {
  if (g_drive->finished) return;
  g_drive->finished = true;
  g_drive->phase = Phase::Done;
  if (g_drive->timer) ::KillTimer(nullptr, g_drive->timer);
  Note("result: " + result);
}

CPaintManagerUI* ManagerWithControl(const char* name) {
  for (CPaintManagerUI* pm : CPaintManagerUI::GetPaintManagers()) {
    HWND hwnd = pm->GetPaintWindow();
    if (hwnd && ::IsWindowVisible(hwnd) && pm->FindControl(name)) return pm;
  }
  return nullptr;
}

CPaintManagerUI* ManagerOfWindow(HWND hwnd) {
  for (CPaintManagerUI* pm : CPaintManagerUI::GetPaintManagers()) {
    if (pm->GetPaintWindow() == hwnd) return pm;
  }
  return nullptr;
}

bool Capture(HWND hwnd, const char* name) {
  std::string path = g_drive->folder + "/" + name;
  bool ok = ::CaptureWindowToPng(hwnd, path.c_str());
  Note(std::string(ok ? "captured " : "could not capture ") + path);
  return ok;
}

// A real click: button down and up at the control's centre, through the window's own input path.
void ClickControl(CPaintManagerUI* pm, CControlUI* control) {
  const RECT& rc = control->GetPos();
  LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  ::PostMessageA(pm->GetPaintWindow(), WM_MOUSEMOVE, 0, at);
  ::PostMessageA(pm->GetPaintWindow(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageA(pm->GetPaintWindow(), WM_LBUTTONUP, 0, at);
}

void StepFindLogin() {
  CPaintManagerUI* pm = ManagerWithControl("Loginbtn");
  if (!pm) return;
  CControlUI* user = pm->FindControl("useredit");
  CControlUI* password = pm->FindControl("paswordedit");
  if (!user || !password) {
    Finish("failed: the login window has no user or password edit");
    return;
  }
  user->SetText(g_drive->user.c_str());
  password->SetText(g_drive->password.c_str());
  Note("login window: filled in user \"" + g_drive->user + "\" and the password");
  g_drive->phase = Phase::SignIn;
}

void StepSignIn() {
  CPaintManagerUI* pm = ManagerWithControl("Loginbtn");
  if (!pm) return;
  Capture(pm->GetPaintWindow(), "login.png");
  ClickControl(pm, pm->FindControl("Loginbtn"));
  Note("login window: clicked the sign-in button");
  g_drive->phase = Phase::WaitMain;
}

// The main window counts as ready once its first index label shows a quote.
void StepWaitMain() {
  CWnd* main = AfxGetMainWnd();
  HWND hwnd = main ? main->GetSafeHwnd() : nullptr;
  if (!hwnd || !::IsWindowVisible(hwnd)) return;
  if (!g_drive->sawMainWindow) {
    g_drive->sawMainWindow = true;
    Note("signed in; main window shown");
  }
  CPaintManagerUI* pm = ManagerOfWindow(hwnd);
  CControlUI* quote = pm ? pm->FindControl("LableDP1") : nullptr;
  if (!quote || quote->GetText().IsEmpty()) return;
  Note(std::string("main window: first index quote \"") + quote->GetText().GetString() + "\"");
  bool captured = Capture(hwnd, "main.png");
  Finish(captured ? "ok" : "failed: the main window could not be captured");
  ::PostQuitMessage(0);
}

void OnTick(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_drive || g_drive->phase == Phase::Done) return;
  if (++g_drive->ticks > kGiveUpTicks) {
    Finish(g_drive->phase == Phase::WaitMain ? "failed: no index quote in the main window in time"
                                             : "failed: the login window did not come up in time");
    ::PostQuitMessage(1);
    return;
  }
  switch (g_drive->phase) {
    case Phase::FindLogin: StepFindLogin(); break;
    case Phase::SignIn: StepSignIn(); break;
    case Phase::WaitMain: StepWaitMain(); break;
    case Phase::Done: break;
  }
}

}  // namespace

void StartAutopilot() {
  const char* folder = std::getenv("KRV_AUTOPILOT");
  const char* login = std::getenv("KRV_AUTOPILOT_LOGIN");
  if (!folder || !*folder) return;
  static Drive drive;
  g_drive = &drive;
  drive.folder = folder;
  std::string account = login ? login : "";
  size_t colon = account.find(':');
  if (colon == std::string::npos || colon == 0) {
    Finish("failed: KRV_AUTOPILOT_LOGIN must be user:password");
    return;
  }
  drive.user = account.substr(0, colon);
  drive.password = account.substr(colon + 1);
  Note("started");
  drive.timer = ::SetTimer(nullptr, 0, kTickMs, &OnTick);
}

void FinishAutopilot() {
  if (!g_drive || g_drive->finished) return;
  if (g_drive->phase == Phase::WaitMain && !g_drive->sawMainWindow && g_LoginSession.m_szUserName[0]) {
    // A build without the main window ends after the sign-in; nothing more can be looked at.
    Note("signed in as \"" + std::string(g_LoginSession.m_szUserName) + "\"");
    Note("unchecked: main window (not in this build), its index quotes and main.png");
    Finish("ok");
    return;
  }
  Finish("failed: the program ended before the drive was done");
}
