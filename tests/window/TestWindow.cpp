/*
 * Creates a window of one shared class whose procedure appends every message to its owner's log,
 * then offers it to an optional handler, and falls back to DefWindowProcA. The constructor passes
 * this through CreateWindowExA, and the procedure stores it in GWLP_USERDATA on WM_NCCREATE. Any
 * message that arrives before that store goes to the default procedure without being logged.
 * Messages and Count filter the log by message number.
 */
#include "tests/window/TestWindow.h"

namespace {
const char kClass[] = "KrvRecordingWindow";
}

RecordingWindow::RecordingWindow(DWORD style, HWND parent, RECT rect, DWORD exStyle) {
  InitUi();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &RecordingWindow::Proc;
  wc.lpszClassName = kClass;
  // The result is ignored, so if the class is already registered by an earlier instance, creation
  // still goes ahead.
  RegisterClassExA(&wc);
  // Because this reaches Proc as lpCreateParams, WM_CREATE and the first WM_SIZE are logged before
  // CreateWindowExA returns.
  m_hwnd = CreateWindowExA(exStyle, kClass, "recording", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, nullptr, nullptr, this);
}

RecordingWindow::~RecordingWindow() {
  // The window may already be gone, for example when it was destroyed with its parent, so a second
  // destroy is skipped.
  if (IsWindow(m_hwnd)) DestroyWindow(m_hwnd);
}

std::vector<RecordedMessage> RecordingWindow::Messages(UINT message) const {
  std::vector<RecordedMessage> out;
  for (const RecordedMessage& m : m_log)
    if (m.message == message) out.push_back(m);
  return out;
}

LRESULT RecordingWindow::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  // The message is logged before the handler runs, so it is recorded even when the handler answers
  // it.
  self->m_log.push_back({hwnd, message, wParam, lParam});
  LRESULT result = 0;
  // result starts at 0, so a handler that returns true without setting it answers 0.
  if (self->m_handler && self->m_handler(message, wParam, lParam, &result)) return result;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}
