#pragma once
// The pages' parts of the unattended drive behind `scripts/run --headless`. Once the main window has
// been captured, the drive runs each tour that was added, in the order added: one step per tick on the
// UI thread, until the step answers Done or Failed. A tour waits for what it works on as long as it
// takes; one that notes and captures nothing for kAutopilotHangMs is taken as hung and fails. A tour works the
// windows as a user would (clicks on controls, keys) and saves its captures through the context.
#include <functional>
#include <string>

#include "platform/win/WinTypes.h"

class CControlUI;
class CPaintManagerUI;

enum class TourStep { Going, Done, Failed };

struct AutopilotContext {
  HWND mainWindow = nullptr;
  int tick = 0;     // steps this tour has taken before the current one
  std::string why;  // what went wrong, with Failed; with Going, what the tour waits for (for a hang)

  // A line in autopilot.log (and the program's log).
  void Note(const std::string& line) const;
  // Saves the window as <fileName> in the capture folder; false when it could not.
  bool Capture(HWND hwnd, const char* fileName) const;
  // A real click: button down and up at the control's centre, through the window's input path.
  void Click(CPaintManagerUI* pm, CControlUI* control) const;
  // Selects a main tab by clicking its option in the main window; false when there is no such option.
  bool SelectMainTab(int mainTab) const;
  // The paint manager of a visible window whose skin has a control of that name; null for none.
  CPaintManagerUI* ManagerWithControl(const char* name) const;
  CPaintManagerUI* ManagerOfWindow(HWND hwnd) const;
};

using AutopilotTour = std::function<TourStep(AutopilotContext&)>;

// Adds a tour; name goes into the log.
void AddAutopilotTour(const std::string& name, AutopilotTour tour);
// The tick of the drive: a tour's step runs this often.
constexpr unsigned kAutopilotTickMs = 200;
// How long the drive may go without a step forward (a line in autopilot.log: a tour's note, a capture,
// the sign-in's stages) before it counts as hung: far beyond the slowest wait (a screener's run over a
// market) on a machine loaded to several times its cores, which is when a page's data come late.
constexpr int kAutopilotHangMs = 300000;
