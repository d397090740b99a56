#pragma once
// CTrayIconEx: the main window's tray icon with hover detection. The desktop reports moves over the
// icon but not the pointer leaving it, so the owner feeds every tray mouse move to OnMouseMove (one
// "hover" notification when the pointer arrives) and a watcher thread checks the cursor once a second
// (one "leave" notification when it has moved away). Both reach the owner as the tray callback message
// with lParam WM_MOUSEHOVER or WM_MOUSELEAVE, posted, never sent.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/dui/UITrayIcon.h"

class CTrayIconEx : public CTrayIcon {
 public:
  CTrayIconEx();
  ~CTrayIconEx() override;

  void OnMouseMove();

  // The watcher's period; tests shorten it.
  static int s_nCheckIntervalMs;

 private:
  void HoverWatchThread();
  void Notify(LPARAM mouseMessage);
  // Waits for the stop event (auto-reset) at most ms; true when it was set.
  bool WaitStop(int ms);

  POINT m_ptLast{0, 0};
  std::thread m_hThread;
  std::mutex m_stopMutex;
  std::condition_variable m_stopEvent;
  bool m_bStop = false;
  int m_nHover = 0;
  std::mutex m_cs;  // guards m_ptLast and m_nHover
};
