// On a real X display with no window manager, a shown window takes the screen's default colormap, the
// one that is always installed: a colormap of the window's own is installed by nobody, and whatever
// reads the screen through the colormaps (xwd -root, screen grabbers) then shows the window black. The
// display is an Xvfb of this program's own; the window's attributes are read back from the X server
// over a connection of the test's own, not through Qt.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/qt/QtWindowTable.h"
#include "tests/support/Deadline.h"
#include "tests/window/TestWindow.h"

namespace {

// Starts Xvfb on a display number it picks itself (-displayfd) and points this process at it, once.
// The server goes with this process however it ends; ":N" on success, "" when it did not start.
std::string OwnDisplay() {
  static const std::string display = [] {
    int out[2];
    if (pipe(out) != 0) return std::string();
    const std::string fd = std::to_string(out[1]);
    const pid_t child = fork();
    if (child < 0) return std::string();
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(out[0]);
      // Its output is not the test's: ctest would wait on it.
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      execl(KRV_XVFB, KRV_XVFB, "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string number;
    const auto end = std::chrono::steady_clock::now() + krvtest::kHangDeadline;
    for (char c = 0; c != '\n';) {
      pollfd p{out[0], POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0 || read(out[0], &c, 1) != 1) {
        close(out[0]);
        return std::string();
      }
      if (c >= '0' && c <= '9') number += c;
    }
    close(out[0]);
    if (number.empty()) return std::string();
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    return ":" + number;
  }();
  return display;
}

struct XcbClose {
  void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// What the X server says of a window: whether it is viewable, its colormap, and the screen's default
// and installed colormaps.
struct ColormapFacts {
  bool viewable = false;
  xcb_colormap_t colormap = 0;
  xcb_colormap_t screenDefault = 0;
  bool installed = false;
};

ColormapFacts ReadColormap(xcb_connection_t* x, xcb_window_t window) {
  ColormapFacts facts;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  facts.screenDefault = screen->default_colormap;
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr), &std::free);
  if (!attributes) return facts;
  facts.viewable = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
  facts.colormap = attributes->colormap;
  std::unique_ptr<xcb_list_installed_colormaps_reply_t, decltype(&std::free)> installed(
      xcb_list_installed_colormaps_reply(x, xcb_list_installed_colormaps(x, screen->root), nullptr), &std::free);
  if (installed) {
    const xcb_colormap_t* maps = xcb_list_installed_colormaps_cmaps(installed.get());
    const int count = xcb_list_installed_colormaps_cmaps_length(installed.get());
    facts.installed = std::find(maps, maps + count, facts.colormap) != maps + count;
  }
  return facts;
}

TEST(ColormapXvfbTest, AShownWindowTakesTheScreensDefaultColormap) {
  const std::string display = OwnDisplay();
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";
  InitUi();
  std::unique_ptr<xcb_connection_t, XcbClose> x(xcb_connect(display.c_str(), nullptr));
  ASSERT_EQ(0, xcb_connection_has_error(x.get()));

  // A window of the window layer, and one that the toolkit makes itself (menus and pickers are such).
  RecordingWindow layered(WS_POPUP | WS_VISIBLE, nullptr, {40, 40, 340, 240});
  QWidget own;
  own.setGeometry(400, 40, 200, 150);
  own.show();
  struct Case {
    const char* what;
    xcb_window_t window;
  } const cases[] = {{"a window of the window layer", static_cast<xcb_window_t>(WidgetOf(layered.hwnd())->winId())},
                     {"a window of the toolkit's own", static_cast<xcb_window_t>(own.winId())}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColormapFacts facts;
    ASSERT_TRUE(krvtest::PumpUntil([&] {
      facts = ReadColormap(x.get(), c.window);
      return facts.viewable;
    })) << "the window was never mapped";
    EXPECT_EQ(facts.screenDefault, facts.colormap);
    EXPECT_TRUE(facts.installed) << "nobody installs colormap " << facts.colormap;
  }
}

}  // namespace
