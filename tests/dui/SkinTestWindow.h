#pragma once
// A real top-level window whose messages go to a paint manager holding a page built from skin XML,
// for the tests of controls that own native windows or need painting.
#include <functional>
#include <string>

#include "platform/dui/UIDlgBuilder.h"
#include "platform/dui/UIManager.h"
#include "tests/dui/DuiTestSupport.h"

class SkinTestWindow {
 public:
  // Builds xml (UTF-8) in a shown window of the given client size; callback answers custom tags.
  SkinTestWindow(const std::string& xml, int width, int height, IDialogBuilderCallback* callback = nullptr);
  ~SkinTestWindow();
  SkinTestWindow(const SkinTestWindow&) = delete;
  SkinTestWindow& operator=(const SkinTestWindow&) = delete;

  HWND hwnd() const { return m_hwnd; }
  // The window whose page is being built, for builder callbacks that make child windows.
  static HWND Building();
  CControlUI* Find(const char* name) const { return manager.FindControl(name); }
  // Presses and releases the left button at pt (client coordinates), or in the middle of a control.
  void Click(POINT pt);
  void Click(const char* name);
  // Runs the message loop until done() or about five seconds have passed.
  bool WaitFor(const std::function<bool()>& done);

  CPaintManagerUI manager;
  CDialogBuilder builder;
  NotifyRecorder recorder;

 private:
  static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  HWND m_hwnd = nullptr;
  std::string m_xml;
  IDialogBuilderCallback* m_callback = nullptr;
};
