#pragma once
// A window whose procedure records every message it gets, for the window-layer tests.
#include <functional>
#include <vector>

#include "platform/win/UiThread.h"
#include "platform/win/WinUser.h"

struct RecordedMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class RecordingWindow {
 public:
  // Handlers may answer a message; unanswered ones go to DefWindowProc.
  using Handler = std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)>;

  explicit RecordingWindow(DWORD style = WS_POPUP, HWND parent = nullptr, RECT rect = {10, 10, 210, 160},
                           DWORD exStyle = 0);
  ~RecordingWindow();

  HWND hwnd() const { return m_hwnd; }
  void SetHandler(Handler handler) { m_handler = std::move(handler); }
  std::vector<RecordedMessage> Messages(UINT message) const;
  size_t Count(UINT message) const { return Messages(message).size(); }
  void Clear() { m_log.clear(); }

 private:
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND m_hwnd = nullptr;
  Handler m_handler;
  std::vector<RecordedMessage> m_log;
};
