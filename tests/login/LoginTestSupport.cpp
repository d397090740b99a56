/*
 * Shared helpers for the login tests: UI and skin setup, a one-server list, an unused port, and
 * LoginDriver, which runs the dialog modally and moves through its steps from a thread timer. Run
 * stores the driver in g_driver so the static TimerProc can reach it. Each tick runs steps in
 * order until one answers false, and a tick budget turns a hang into IDABORT with a failure
 * message. The input helpers post real mouse and key input to the window, and Text, IsTicked and
 * ProgressValue read controls back by name through the dialog's paint manager.
 */
#include "tests/login/LoginTestSupport.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/HalvexApp.h"
#include "app/LoginDlg.h"
#include "platform/dui/UIButton.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIProgress.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "tests/support/TempAppDir.h"

namespace {
// The tick period. Run divides the timeout by it, so a 10000 ms timeout gives 500 ticks.
constexpr UINT kTickMs = 20;
// The driver whose dialog is running. It is set only during Run, and it is how TimerProc, which
// gets no object, reaches the driver.
LoginDriver* g_driver = nullptr;

// Takes the first non-empty text in the order ForEach visits the controls. Returning true keeps
// the walk going, and later texts are ignored once one is found.
void CollectTexts(CControlUI* control, std::string* out) {
  control->ForEach([out](CControlUI* c) {
    std::string text = c->GetText().GetString();
    // Checking out->empty() keeps the first text found rather than the last.
    if (!text.empty() && out->empty()) *out = text;
    return true;
  });
}
}  // namespace

void InitLoginTestUi() {
  InitUi();
  LoadSkinResources();
}

void WriteServerList(const TempAppDir& dir, uint16_t port) {
  dir.write("Halvex.XML", "<?xml version=\"1.0\"?><config><tradeip><ip>127.0.0.1:" + std::to_string(port) +
                              "</ip></tradeip></config>");
}

uint16_t ClosedPort() {
  boost::asio::io_context io;
  // Binding port 0 lets the system choose a free loopback port. It is read and then released, so
  // nothing listens on it afterwards.
  boost::asio::ip::tcp::acceptor acceptor(io, {boost::asio::ip::address_v4::loopback(), 0});
  uint16_t port = acceptor.local_endpoint().port();
  acceptor.close();
  return port;
}

LoginDriver& LoginDriver::Then(std::function<bool()> step) {
  m_steps.push_back(std::move(step));
  return *this;
}

INT_PTR LoginDriver::Run(int timeoutMs) {
  g_driver = this;
  // The budget in whole ticks, rounded down.
  m_ticksLeft = timeoutMs / static_cast<int>(kTickMs);
  UINT_PTR timer = ::SetTimer(nullptr, 0, kTickMs, &LoginDriver::TimerProc);
  // DoModal runs its own loop. The timer fires inside it and drives the steps until something ends
  // the dialog.
  INT_PTR result = m_dlg.DoModal();
  ::KillTimer(nullptr, timer);
  g_driver = nullptr;
  // Steps left over after a normal end count as a failure, unless a time-out has already recorded
  // one.
  if (m_next < m_steps.size() && m_failure.empty()) {
    m_failure = "the dialog ended before step " + std::to_string(m_next) + " was done";
  }
  return result;
}

void LoginDriver::TimerProc(HWND, UINT, UINT_PTR, DWORD) {
  if (g_driver) g_driver->OnTick();
}

void LoginDriver::OnTick() {
  // When the budget runs out, the failure names the current step. The dialog is ended with IDABORT
  // only if its window still exists.
  if (--m_ticksLeft < 0) {
    if (m_failure.empty()) m_failure = "timed out at step " + std::to_string(m_next);
    if (m_dlg.GetSafeHwnd()) m_dlg.EndDialog(IDABORT);
    return;
  }
  // A step may open a nested loop (a message box); the ticks that arrive inside it run on.
  while (m_next < m_steps.size()) {
    size_t current = m_next;
    // A false answer leaves m_next where it is, so the same step is tried again on the next tick.
    if (!m_steps[current]()) return;
    // m_next advances only if it has not moved already. A tick arriving inside this step's message
    // box may have run further steps.
    if (m_next == current) ++m_next;
  }
}

bool LoginDriver::Ready() const {
  HWND hwnd = m_dlg.GetSafeHwnd();
  // A width above zero means layout has happened. A visible window alone does not show that.
  return hwnd && ::IsWindowVisible(hwnd) && Find("Loginbtn") && Find("Loginbtn")->GetWidth() > 0;
}

CControlUI* LoginDriver::Find(const char* name) const {
  return m_dlg.GetSafeHwnd() ? m_dlg.GetPaintManager().FindControl(name) : nullptr;
}

void LoginDriver::Type(const char* edit, const char* text) {
  // Sets the text directly, past the edit's input filters. An unknown name does nothing.
  if (CControlUI* control = Find(edit)) control->SetText(text);
}

void LoginDriver::TypeKeys(const char* edit, const std::string& text) {
  Click(edit);
  // Messages are pumped before the keys so the click has given the edit focus, and after them so
  // the keys are handled before TypeKeys returns.
  PumpMessages();
  std::vector<INPUT> keys;
  for (unsigned char ch : text) {
    for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
      INPUT key{};
      key.type = INPUT_KEYBOARD;
      // Each byte is sent as a Unicode key down and key up that carry the character itself.
      key.ki.wScan = ch;
      key.ki.dwFlags = KEYEVENTF_UNICODE | up;
      keys.push_back(key);
    }
  }
  ::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
  PumpMessages();
}

void LoginDriver::Tick(const char* checkBox) {
  // Only the box's state is set; no click goes through the window.
  if (auto* box = static_cast<CCheckBoxUI*>(Find(checkBox))) box->Selected(true);
}

void LoginDriver::Click(const char* name) {
  CControlUI* control = Find(name);
  if (!control) return;
  const RECT& rc = control->GetPos();
  // The control's centre is packed into one LPARAM. The messages are posted, so the click is
  // handled later by the running loop, not before Click returns.
  LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  ::PostMessageA(m_dlg.GetSafeHwnd(), WM_MOUSEMOVE, 0, at);
  ::PostMessageA(m_dlg.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageA(m_dlg.GetSafeHwnd(), WM_LBUTTONUP, 0, at);
}

void LoginDriver::End(int result) { m_dlg.EndDialog(result); }

std::string LoginDriver::Text(const char* name) const {
  CControlUI* control = Find(name);
  return control ? control->GetText().GetString() : std::string();
}

bool LoginDriver::IsTicked(const char* checkBox) const {
  auto* box = static_cast<CCheckBoxUI*>(Find(checkBox));
  return box && box->IsSelected();
}

// -1 tells a missing bar apart from a value of 0.
int LoginDriver::ProgressValue() const {
  auto* bar = static_cast<CProgressUI*>(Find("login_progress"));
  return bar ? bar->GetValue() : -1;
}

void LoginDriver::Capture(const char* fileName) {
  std::string path = TestArtifactDir() + "/" + fileName;
  EXPECT_TRUE(::CaptureWindowToPng(m_dlg.GetSafeHwnd(), path.c_str()));
}

bool LoginDriver::AnswerMessageBox(std::string* text) {
  // Takes the first visible window with a root in any other paint manager, skipping the login
  // window itself.
  for (CPaintManagerUI* pm : CPaintManagerUI::GetPaintManagers()) {
    HWND hwnd = pm->GetPaintWindow();
    if (!hwnd || hwnd == m_dlg.GetSafeHwnd() || !::IsWindowVisible(hwnd) || !pm->GetRoot()) continue;
    CControlUI* textControl = pm->FindControl("MessageText");
    // text is cleared first, so a box without text gives an empty string rather than the caller's
    // old value.
    text->clear();
    if (textControl) {
      *text = textControl->GetText().GetString();
    } else {
      CollectTexts(pm->GetRoot(), text);
    }
    ::PostMessageA(hwnd, WM_KEYDOWN, VK_RETURN, 0);
    return true;
  }
  return false;
}
