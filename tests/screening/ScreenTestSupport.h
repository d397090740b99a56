#pragma once
// What the screening window tests share: the UI and the skin once per process, a driver that works
// windows from a timer (so it keeps going inside the modal loops of dialogs, message boxes and runs),
// and the look-ups of windows by their class.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"
#include "tests/support/Deadline.h"

class CPaintManagerUI;
class CControlUI;
class RecordingWindow;

void InitScreenUi();

// The paint manager of a visible window of that class, null for none.
CPaintManagerUI* ManagerOfClass(const char* className);

class Driver {
 public:
  // Past the deadline a step that still waits gives up: every modal loop of a window then open is
  // ended (cancelled), so that the call under test returns and the test fails instead of hanging
  // until the test runner's time-out. Done() stays false. The one deadline of every test's waits.
  static constexpr std::chrono::milliseconds kDeadline = krvtest::kHangDeadline;

  Driver();
  ~Driver();
  // Adds a step: called on every tick until it answers true, then the next one runs.
  Driver& Then(std::function<bool()> step);
  bool Done() const { return m_next >= m_steps.size(); }
  // Pumps messages until every step ran; false when one of them hangs.
  bool RunToEnd();

  // Steps: answer the next message box with a button ("confirm_btn", "cancel_btn", "closebtn"),
  // recording its text.
  std::function<bool()> AnswerBox(const char* button, std::string* text = nullptr);
  // A real click on a control of a window of that class (button down and up at its centre).
  static void Click(CPaintManagerUI* pm, CControlUI* control);
  // Clicks the named control once it has been laid out; false before. A click that opens a modal
  // window must be posted like this, so that the step returns before that window's loop runs.
  static bool ClickWhenLaidOut(CPaintManagerUI* pm, const char* name);

 private:
  static void TimerProc(HWND, UINT, UINT_PTR, DWORD);
  void OnTick();

  std::unique_ptr<RecordingWindow> m_window;
  HWND m_hwnd = nullptr;
  std::vector<std::function<bool()>> m_steps;
  size_t m_next = 0;
  bool m_inTick = false;
  std::chrono::steady_clock::time_point m_deadline;
};
