#include "app/Autopilot.h"

#include "app/AutopilotLogin.h"
#include "app/AutopilotTours.h"
#include "app/MainTabs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "net/LoginSession.h"
#include "common/Log.h"
#include "platform/dui/UIManager.h"
#include "platform/mfc/WinApp.h"
#include "platform/win/Encoding.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"

namespace {

constexpr UINT kTickMs = kAutopilotTickMs;
using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds kHang{kAutopilotHangMs};

enum class Phase { LoginTours, FindLogin, SignIn, WaitMain, Tours, Done };

struct Tour {
  std::string name;
  AutopilotTour step;
};

std::vector<Tour>& Tours() {
  static std::vector<Tour> tours;
  return tours;
}

// The tours over the login window, run before the sign-in.
std::vector<Tour>& LoginTours() {
  static std::vector<Tour> tours;
  return tours;
}

struct Drive {
  std::string folder;
  std::string user;
  std::string password;
  Phase phase = Phase::LoginTours;
  Clock::time_point waitSince;  // the last step forward: a phase's or a tour's start, or a note
  bool sawMainWindow = false;
  bool finished = false;
  UINT_PTR timer = 0;
  HWND mainWindow = nullptr;
  size_t tour = 0;       // the tour running now
  int tourTicks = 0;     // its steps so far
  std::string failures;  // tours that failed, for the outcome
  // The person signs in and asks for each tour by name (KRV_AUTOPILOT_ON_REQUEST); the drive then
  // never gives up and never quits.
  bool onRequest = false;
  int requested = -1;  // the asked-for tour running now, -1 for none
};

Drive* g_drive = nullptr;  // only while KRV_AUTOPILOT is set

// Every line is a step forward: the wait for the next one starts.
void Note(const std::string& line) {
  g_drive->waitSince = Clock::now();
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

// Types text as the user does: a click puts the keyboard into the edit, then one key press and
// release per character through the toolkit's input, so the edit's own filters apply. A text left in
// the edit from an earlier sign-in is cleared first, as the user would select and delete it.
bool TypeInto(CPaintManagerUI* pm, CControlUI* edit, const std::string& text) {
  edit->SetText("");
  ClickControl(pm, edit);
  ::PumpMessages();
  std::vector<INPUT> keys;
  for (wchar_t ch : Utf8ToWide(GbkToUtf8(text))) {
    for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
      INPUT key{};
      key.type = INPUT_KEYBOARD;
      key.ki.wScan = static_cast<WORD>(ch);
      key.ki.dwFlags = KEYEVENTF_UNICODE | up;
      keys.push_back(key);
    }
  }
  ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  ::PumpMessages();
  return std::string(edit->GetText().GetString()) == text;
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
  if (!TypeInto(pm, user, g_drive->user)) {
    Finish("failed: the user-name edit took \"" + std::string(user->GetText().GetString()) + "\" of the typed \"" +
           g_drive->user + "\"");
    return;
  }
  if (!TypeInto(pm, password, g_drive->password)) {
    Finish("failed: the password edit did not take the typed password");
    return;
  }
  Note("login window: typed user \"" + g_drive->user + "\" and the password");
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
  if (!Capture(hwnd, "main.png") && !g_drive->onRequest) {
    Finish("failed: the main window could not be captured");
    ::PostQuitMessage(0);
    return;
  }
  g_drive->mainWindow = hwnd;
  g_drive->phase = Phase::Tours;
}

void EndTours() {
  Finish(g_drive->failures.empty() ? "ok" : "failed:" + g_drive->failures);
  ::PostQuitMessage(g_drive->failures.empty() ? 0 : 1);
}

// The login window's tours are done: the sign-in follows.
void EndLoginTours() {
  g_drive->tour = 0;
  g_drive->tourTicks = 0;
  g_drive->phase = Phase::FindLogin;
  g_drive->waitSince = Clock::now();
}

// One step of a tour; true when the tour ended (done or failed, noted in the log).
bool StepTour(Tour& tour) {
  if (g_drive->tourTicks == 0) Note("tour " + tour.name + ": started");
  AutopilotContext context;
  context.mainWindow = g_drive->mainWindow;
  context.tick = g_drive->tourTicks++;
  TourStep step = tour.step(context);
  if (step == TourStep::Going && Clock::now() - g_drive->waitSince > kHang) {
    step = TourStep::Failed;
    context.why = "no step forward in " + std::to_string(kAutopilotHangMs / 1000) + " s, taken as hung" +
                  (context.why.empty() ? "" : ": " + context.why);
  }
  if (step == TourStep::Going) return false;
  if (step == TourStep::Done) {
    Note("tour " + tour.name + ": done");
  } else {
    Note("tour " + tour.name + ": failed: " + context.why);
    g_drive->failures += " " + tour.name;
  }
  g_drive->tourTicks = 0;
  return true;
}

// One step of the current tour of the list; a tour that ends hands over to the next one, and the
// last one to `after`.
void StepTours(std::vector<Tour>& tours, void (*after)()) {
  if (g_drive->tour >= tours.size()) {
    after();
    return;
  }
  if (StepTour(tours[g_drive->tour])) ++g_drive->tour;
}

// Tours on request: the file "request" in the folder names the next tour to run; the drive takes
// the file away as it starts it.
void StepRequestedTour() {
  if (g_drive->requested < 0) {
    const std::string path = g_drive->folder + "/request";
    std::ifstream file(path);
    if (!file) return;
    std::string name;
    std::getline(file, name);
    file.close();
    while (!name.empty() && (name.back() == '\r' || name.back() == ' ')) name.pop_back();
    // A file still empty is a request being written: it is read again at the next tick.
    if (name.empty()) return;
    std::remove(path.c_str());
    for (size_t i = 0; i < Tours().size(); ++i) {
      if (Tours()[i].name == name) g_drive->requested = static_cast<int>(i);
    }
    if (g_drive->requested < 0) {
      Note("tour " + name + ": no such tour");
      return;
    }
    g_drive->tourTicks = 0;
  }
  if (StepTour(Tours()[static_cast<size_t>(g_drive->requested)])) g_drive->requested = -1;
}

void OnTick(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_drive || g_drive->phase == Phase::Done) return;
  if (g_drive->phase == Phase::Tours) {
    if (g_drive->onRequest) {
      StepRequestedTour();
    } else {
      StepTours(Tours(), &EndTours);
    }
    return;
  }
  // A tour over the login window answers for its own wait.
  const bool loginTourRuns = g_drive->phase == Phase::LoginTours && ManagerWithControl("Loginbtn");
  if (!g_drive->onRequest && !loginTourRuns && Clock::now() - g_drive->waitSince > kHang) {
    const std::string hung = " in " + std::to_string(kAutopilotHangMs / 1000) + " s, taken as hung";
    Finish(g_drive->phase == Phase::WaitMain ? "failed: no index quote in the main window" + hung
                                             : "failed: the login window did not come up" + hung);
    ::PostQuitMessage(1);
    return;
  }
  switch (g_drive->phase) {
    case Phase::FindLogin: StepFindLogin(); break;
    case Phase::SignIn: StepSignIn(); break;
    case Phase::WaitMain: StepWaitMain(); break;
    case Phase::LoginTours:
      // The login window must be up first; its tours find it themselves.
      if (ManagerWithControl("Loginbtn")) StepTours(LoginTours(), &EndLoginTours);
      break;
    case Phase::Tours: break;
    case Phase::Done: break;
  }
}

}  // namespace

void AutopilotContext::Note(const std::string& line) const { ::Note(line); }

bool AutopilotContext::Capture(HWND hwnd, const char* fileName) const { return ::Capture(hwnd, fileName); }

void AutopilotContext::Click(CPaintManagerUI* pm, CControlUI* control) const {
  if (pm && control) ClickControl(pm, control);
}

bool AutopilotContext::SelectMainTab(int mainTab) const {
  const MainTabInfo* tab = GetMainTab(mainTab);
  CPaintManagerUI* pm = ManagerOfWindow(mainWindow);
  CControlUI* option = tab && pm ? pm->FindControl(tab->option) : nullptr;
  if (!option) return false;
  ClickControl(pm, option);
  return true;
}

CPaintManagerUI* AutopilotContext::ManagerWithControl(const char* name) const { return ::ManagerWithControl(name); }

CPaintManagerUI* AutopilotContext::ManagerOfWindow(HWND hwnd) const { return ::ManagerOfWindow(hwnd); }

void AddAutopilotTour(const std::string& name, AutopilotTour tour) { Tours().push_back(Tour{name, std::move(tour)}); }

void AddLoginWindowTour(const std::string& name, AutopilotTour tour) {
  LoginTours().push_back(Tour{name, std::move(tour)});
}

void StartAutopilot() {
  const char* folder = std::getenv("KRV_AUTOPILOT");
  const char* login = std::getenv("KRV_AUTOPILOT_LOGIN");
  if (!folder || !*folder) return;
  static Drive drive;
  g_drive = &drive;
  drive.folder = folder;
  const char* onRequest = std::getenv("KRV_AUTOPILOT_ON_REQUEST");
  if (onRequest && std::string(onRequest) == "1") {
    drive.onRequest = true;
    drive.phase = Phase::WaitMain;
    Note("started: the user signs in; tours on request");
    drive.timer = ::SetTimer(nullptr, 0, kTickMs, &OnTick);
    return;
  }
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
