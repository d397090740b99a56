#pragma once
// What the login window tests share: the UI and the skin, the server list, and a driver that works
// the window's controls from a timer while the dialog runs its own modal loop.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"
#include "tests/support/Deadline.h"

class CLoginDlg;
class CControlUI;
class TempAppDir;

// The UI thread and the skin files, once per process.
void InitLoginTestUi();
// Halvex.XML in the folder, naming one server on loopback.
void WriteServerList(const TempAppDir& dir, uint16_t port);
// A loopback port that nobody listens on: bound and released again.
uint16_t ClosedPort();

class LoginDriver {
 public:
  explicit LoginDriver(CLoginDlg& dlg) : m_dlg(dlg) {}

  // Adds a step: called on every tick until it answers true, then the next one runs.
  LoginDriver& Then(std::function<bool()> step);
  // Runs the dialog modally with the steps; gives up (IDABORT) after timeoutMs of ticks, which only a
  // hang reaches.
  INT_PTR Run(int timeoutMs = static_cast<int>(krvtest::kHangDeadline.count()));
  bool Ok() const { return m_failure.empty(); }
  const std::string& Failure() const { return m_failure; }

  // The window is up and has been laid out.
  bool Ready() const;
  void Type(const char* edit, const char* text);
  // Types as the user does: a click into the edit, then a key press and release per character through
  // the toolkit's input, so the edit's own filters apply. ASCII text.
  void TypeKeys(const char* edit, const std::string& text);
  void Tick(const char* checkBox);
  // A real click: button down and up at the control's centre, through the window's input path.
  void Click(const char* control);
  void End(int result);
  std::string Text(const char* control) const;
  bool IsTicked(const char* checkBox) const;
  int ProgressValue() const;
  void Capture(const char* fileName);
  // A message box over the login window: collects its text and confirms it with Enter; false while
  // there is none.
  bool AnswerMessageBox(std::string* text);

 private:
  CControlUI* Find(const char* name) const;
  void OnTick();
  static void TimerProc(HWND, UINT, UINT_PTR, DWORD);

  CLoginDlg& m_dlg;
  std::vector<std::function<bool()>> m_steps;
  size_t m_next = 0;
  std::string m_failure;
  int m_ticksLeft = 0;
};
