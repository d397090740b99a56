/*
 * Sets up the UI, log and skin once per process, finds the paint manager of a visible window by
 * its window class, and drives UI tests from a 30 ms timer on a hidden recording window. Each
 * Driver registers its window in a static map so that the timer callback, which only gets the
 * HWND, can reach the object. Each tick runs the current step until it returns true, then moves to
 * the next. Because any message loop dispatches WM_TIMER, steps keep advancing inside modal loops
 * that earlier steps opened.
 */
#include "tests/screening/ScreenTestSupport.h"

#include <chrono>
#include <cstring>
#include <map>

#include "common/Log.h"
#include "platform/dui/UIManager.h"
#include "platform/dui/UIResource.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinUser.h"
#include "tests/window/TestWindow.h"

namespace {
// A function-local static, so the map exists on first use whatever the order in which statics are
// initialised.
std::map<HWND, Driver*>& Drivers() {
  static std::map<HWND, Driver*> drivers;
  return drivers;
}
}  // namespace

void InitScreenUi() {
  // The flag is set before the init calls, so a later or nested call never repeats them.
  static bool done = false;
  if (done) return;
  done = true;
  InitUi();
  InitLog();
  SetSkinZipFromResource();
  LoadSkinIndex();
}

CPaintManagerUI* ManagerOfClass(const char* className) {
  for (CPaintManagerUI* pm : CPaintManagerUI::GetPaintManagers()) {
    HWND hwnd = pm->GetPaintWindow();
    // A class name longer than 63 characters is truncated here and so never matches.
    char name[64] = {};
    if (::IsWindow(hwnd) && ::IsWindowVisible(hwnd) && ::GetClassNameA(hwnd, name, sizeof name) > 0 &&
        std::strcmp(name, className) == 0 && pm->GetRoot())
      return pm;
  }
  return nullptr;
}

Driver::Driver() {
  m_window = std::make_unique<RecordingWindow>(WS_POPUP);
  m_hwnd = m_window->hwnd();
  // Registered before the timer starts, so the first tick already finds this driver.
  Drivers()[m_hwnd] = this;
  m_deadline = std::chrono::steady_clock::now() + kDeadline;
  ::SetTimer(m_hwnd, 1, 30, &Driver::TimerProc);
}

Driver::~Driver() {
  ::KillTimer(m_hwnd, 1);
  // The timer is killed first; after the erase, TimerProc ignores any tick for this window.
  Drivers().erase(m_hwnd);
}

Driver& Driver::Then(std::function<bool()> step) {
  m_steps.push_back(std::move(step));
  return *this;
}

void Driver::TimerProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
  auto it = Drivers().find(hwnd);
  if (it != Drivers().end()) it->second->OnTick();
}

void Driver::OnTick() {
  // Once past the deadline with steps left, every tick lands here and cancels open modal loops; no
  // further step runs.
  if (!Done() && std::chrono::steady_clock::now() > m_deadline) {
    for (CPaintManagerUI* pm : CPaintManagerUI::GetPaintManagers()) {
      HWND hwnd = pm->GetPaintWindow();
      if (::IsWindow(hwnd) && IsInModalLoop(hwnd)) EndModalLoop(hwnd, IDCANCEL);
    }
    return;
  }
  // A step that opens a modal loop has not returned yet, so ticks dispatched inside that loop must
  // not re-enter it.
  if (m_inTick || Done()) return;  // a step that runs a modal loop ticks on inside it
  m_inTick = true;
  // Done() was false above, so m_next is a valid index.
  if (m_steps[m_next]()) ++m_next;
  m_inTick = false;
}

bool Driver::RunToEnd() {
  return krvtest::PumpUntil([this] { return Done(); });
}

void Driver::Click(CPaintManagerUI* pm, CControlUI* control) {
  if (!pm || !control) return;
  const RECT rc = control->GetPos();
  // The centre is in the paint window's client coordinates. Posting instead of sending lets the
  // calling step return before the click is handled.
  const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
  ::PostMessageA(pm->GetPaintWindow(), WM_MOUSEMOVE, 0, at);
  ::PostMessageA(pm->GetPaintWindow(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageA(pm->GetPaintWindow(), WM_LBUTTONUP, 0, at);
}

bool Driver::ClickWhenLaidOut(CPaintManagerUI* pm, const char* name) {
  CControlUI* control = pm ? pm->FindControl(name) : nullptr;
  if (!control) return false;
  const RECT rc = control->GetPos();
  // An empty rectangle means the control has not been laid out yet; the step answers false and is
  // tried again on the next tick.
  if (rc.right <= rc.left || rc.bottom <= rc.top) return false;
  Click(pm, control);
  return true;
}

std::function<bool()> Driver::AnswerBox(const char* button, std::string* text) {
  return [button, text] {
    CPaintManagerUI* pm = ManagerOfClass("MsgWnd");
    if (!pm) return false;
    if (text) {
      CControlUI* label = pm->FindControl("MessageText");
      *text = label ? label->GetText().GetString() : "";
    }
    CControlUI* target = pm->FindControl(button);
    // These names occur once per button row, so FindControl may return a hidden one.
    if (std::strcmp(button, "cancel_btn") == 0 || std::strcmp(button, "confirm_btn") == 0) {
      // Each button row has its own buttons: take the one on the row shown.
      pm->GetRoot()->ForEach([&](CControlUI* c) {
        // The last visible control whose parent is also visible wins.
        if (c->GetName() == button && c->IsVisible() && c->GetParent() && c->GetParent()->IsVisible()) target = c;
        return true;
      });
    }
    if (!target) return false;
    pm->SendNotify(target, "click");
    return true;
  };
}
