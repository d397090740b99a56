#pragma once
// Answers the program's message box as a user would, once it is up: records its text, captures it
// when asked to, then presses a button of the box ("confirm_btn", "cancel_btn" or "closebtn"). One
// answerer at a time; it answers every box that opens while it lives. UI thread only; the test links
// tests/window/TestWindow.cpp.
#include <cstring>
#include <string>

#include "platform/dui/UIManager.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinUser.h"
#include "tests/support/TempAppDir.h"
#include "tests/window/TestWindow.h"

class MessageBoxAnswer {
 public:
  // captureName: a PNG file in the test artifact folder for the box, or null for none.
  explicit MessageBoxAnswer(const char* button, const char* captureName = nullptr)
      : m_button(button), m_captureName(captureName) {
    s_self = this;
    m_helper.SetHandler([this](UINT message, WPARAM, LPARAM, LRESULT*) {
      if (message != WM_APP + 7) return false;
      Answer();
      return true;
    });
    m_previous = SetWindowCreateHook(&OnCreate);
  }
  ~MessageBoxAnswer() {
    SetWindowCreateHook(m_previous);
    s_self = nullptr;
  }
  MessageBoxAnswer(const MessageBoxAnswer&) = delete;
  MessageBoxAnswer& operator=(const MessageBoxAnswer&) = delete;

  int Boxes() const { return m_boxes; }
  const std::string& Text() const { return m_text; }

 private:
  static void OnCreate(HWND hwnd) {
    char name[32] = {};
    if (s_self && ::GetClassNameA(hwnd, name, sizeof(name)) > 0 && std::strcmp(name, "MsgWnd") == 0) {
      s_self->m_box = hwnd;
      ::PostMessageA(s_self->m_helper.hwnd(), WM_APP + 7, 0, 0);
    }
    if (s_self && s_self->m_previous) s_self->m_previous(hwnd);
  }
  void Answer() {
    for (CPaintManagerUI* manager : CPaintManagerUI::GetPaintManagers()) {
      if (manager->GetPaintWindow() != m_box) continue;
      ++m_boxes;
      if (CControlUI* text = manager->FindControl("MessageText")) m_text = text->GetText().GetString();
      if (m_captureName) {
        ::InvalidateRect(m_box, nullptr, FALSE);
        PumpMessages();
        CaptureWindowToPng(m_box, (TestArtifactDir() + m_captureName).c_str());
      }
      if (CControlUI* button = manager->FindControl(m_button)) manager->SendNotify(button, "click");
      return;
    }
  }

  static inline MessageBoxAnswer* s_self = nullptr;
  const char* m_button;
  const char* m_captureName;
  RecordingWindow m_helper{WS_POPUP};
  WINDOWCREATEHOOK m_previous = nullptr;
  HWND m_box = nullptr;
  int m_boxes = 0;
  std::string m_text;
};
