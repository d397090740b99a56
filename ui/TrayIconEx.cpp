#include "ui/TrayIconEx.h"

#include <chrono>

int CTrayIconEx::s_nCheckIntervalMs = 1000;

CTrayIconEx::CTrayIconEx() { m_hThread = std::thread([this] { HoverWatchThread(); }); }

CTrayIconEx::~CTrayIconEx() {
  {
    std::lock_guard<std::mutex> lock(m_stopMutex);
    m_bStop = true;
  }
  m_stopEvent.notify_all();
  // The thread ends within its wait; it is joined, never killed, so it cannot die holding m_cs.
  if (m_hThread.joinable()) m_hThread.join();
}

void CTrayIconEx::Notify(LPARAM mouseMessage) {
  HWND owner = GetOwnerWindow();
  if (owner && IsWindow(owner)) PostMessageA(owner, GetCallbackMessage(), 0, mouseMessage);
}

void CTrayIconEx::OnMouseMove() {
  std::lock_guard<std::mutex> lock(m_cs);
  GetCursorPos(&m_ptLast);
  if (m_nHover == 0) {
    Notify(WM_MOUSEHOVER);
    m_nHover = 1;
  }
}

bool CTrayIconEx::WaitStop(int ms) {
  std::unique_lock<std::mutex> lock(m_stopMutex);
  bool set = m_stopEvent.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_bStop; });
  return set;
}

void CTrayIconEx::HoverWatchThread() {
  while (!WaitStop(s_nCheckIntervalMs)) {
    POINT now{};
    GetCursorPos(&now);  // outside the lock: it may wait briefly for the UI thread
    std::lock_guard<std::mutex> lock(m_cs);
    if (m_nHover != 1) continue;
    if (now.x != m_ptLast.x || now.y != m_ptLast.y) {
      m_nHover = 0;
      Notify(WM_MOUSELEAVE);
    }
  }
}
