#pragma once
// A modal skin-library window for the tests of input to modal windows (the loop the keyboard wizard
// and the message boxes run). Once its modal loop runs it runs the test's step; it counts the left
// clicks it gets and closes on one key as a dialog does: Return with IDOK, Esc with IDCANCEL. A step
// that ends before that key has come closes it with failCode, so that a key that never arrived fails
// the test instead of hanging it.
#include <functional>
#include <utility>

#include "platform/dui/UIWindow.h"
#include "platform/win/WinUser.h"

class ModalStepWindow : public CWindowWnd {
 public:
  ModalStepWindow(WPARAM closeKey, UINT failCode, std::function<void(ModalStepWindow*)> step)
      : m_closeKey(closeKey), m_failCode(failCode), m_step(std::move(step)) {}

  // Makes the window over owner at rc (screen coordinates), posts the step and runs the modal loop:
  // the code it ended with, 0 when the window could not be made.
  UINT Run(HWND owner, const RECT& rc) {
    if (!Create(owner, "modal", WS_POPUP, 0, rc)) return 0;
    PostMessage(kStep);
    return ShowModal();
  }
  int Clicks() const { return m_clicks; }

 protected:
  LPCTSTR GetWindowClassName() const override { return "KrvModalStepWindow"; }
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kStep) {
      m_step(this);
      if (!m_closing) Close(m_failCode);
      return 0;
    }
    if (message == WM_LBUTTONDOWN) ++m_clicks;
    if (message == WM_KEYDOWN && wParam == m_closeKey && !m_closing) {
      m_closing = true;
      Close(m_closeKey == VK_ESCAPE ? IDCANCEL : IDOK);
    }
    return CWindowWnd::HandleMessage(message, wParam, lParam);
  }

 private:
  static constexpr UINT kStep = WM_USER + 21;

  WPARAM m_closeKey;
  UINT m_failCode;
  std::function<void(ModalStepWindow*)> m_step;
  int m_clicks = 0;
  bool m_closing = false;
};
