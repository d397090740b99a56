// On a real X display with no window manager, a shown window takes the screen's default colormap, the
// one that is always installed: a colormap of the window's own is installed by nobody, and whatever
// reads the screen through the colormaps (xwd -root, screen grabbers) then shows the window black. The
// display is an Xvfb of this program's own (ctest runs it under tests/support/on_xvfb.sh); the window's
// attributes are read back from the X server over a connection of the test's own, not through Qt.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/qt/QtWindowTable.h"
#include "tests/support/Deadline.h"
#include "tests/window/TestWindow.h"
#include "tests/window/XvfbDisplay.h"

namespace {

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
  XcbConnection x = ConnectToWindowsDisplay();
  ASSERT_NE(x, nullptr);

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
