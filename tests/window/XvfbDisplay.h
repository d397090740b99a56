#pragma once
// The window tests' own connection to the X display their windows go to (an Xvfb of the program's own,
// tests/support/on_xvfb.sh), to read back from the X server what the windows became, not through Qt.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include "platform/win/UiThread.h"

struct XcbClose {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using XcbConnection = std::unique_ptr<xcb_connection_t, XcbClose>;

// Starts the window layer on DISPLAY and connects to it; null, with the failure recorded, when there
// is no display or the windows would not go to it.
inline XcbConnection ConnectToWindowsDisplay() {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    ADD_FAILURE() << "no X display: run the test under tests/support/on_xvfb.sh";
    return nullptr;
  }
  InitUi();
  if (QGuiApplication::platformName() != "xcb") {
    ADD_FAILURE() << "the windows must go to that display (QT_QPA_PLATFORM=xcb)";
    return nullptr;
  }
  XcbConnection x(xcb_connect(display, nullptr));
  if (xcb_connection_has_error(x.get()) != 0) {
    ADD_FAILURE() << "cannot connect to " << display;
    return nullptr;
  }
  return x;
}
