// An owned window stays above its owner on a real X display with no window manager (an Xvfb of the
// program's own), whatever raises the owner: an alert pop-up shown without activation over the main
// window must not end up under it when the main window is restored or brought to the top, since
// nothing shows it again while it counts as shown. The stacking is read from the X server over a
// connection of the test's own (the screen keeps a covered window's old pixels until the window on top
// paints: they cannot tell), after the pop-up has been seen on the root window.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/qt/QtWindowTable.h"
#include "tests/support/Deadline.h"
#include "tests/window/TestWindow.h"
#include "tests/window/XvfbDisplay.h"

namespace {

// The root window's children, bottom first.
std::vector<xcb_window_t> StackBottomUp(xcb_connection_t* x) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(x, xcb_query_tree(x, screen->root), nullptr), &std::free);
  if (!tree) return {};
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

bool IsAbove(xcb_connection_t* x, xcb_window_t upper, xcb_window_t lower) {
  const std::vector<xcb_window_t> stack = StackBottomUp(x);
  auto up = std::find(stack.begin(), stack.end(), upper);
  auto low = std::find(stack.begin(), stack.end(), lower);
  return up != stack.end() && low != stack.end() && up > low;
}

bool IsViewable(xcb_connection_t* x, xcb_window_t window) {
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr), &std::free);
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The colour a person sees at a point of the screen.
QRgb RootPixel(int x, int y) {
  return QGuiApplication::primaryScreen()->grabWindow(0, x, y, 1, 1).toImage().pixel(0, 0) & 0xFFFFFF;
}

// Fills its window with one colour, so that the screen tells which window lies on top.
void PaintIn(RecordingWindow& window, COLORREF colour) {
  window.SetHandler([hwnd = window.hwnd(), colour](UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != WM_PAINT) return false;
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    EndPaint(hwnd, &ps);
    *result = 0;
    return true;
  });
}

// Waits until the X server has handled every request the toolkit made so far (it buffers them): the
// stacking read next is the one they left, not the one before.
void SyncToolkitWithServer() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(x11, nullptr);
  xcb_connection_t* connection = x11->connection();
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

xcb_window_t XWindowOf(HWND hwnd) { return static_cast<xcb_window_t>(WidgetOf(hwnd)->winId()); }

TEST(OwnedStackingXvfbTest, AnOwnedPopupStaysAboveItsOwnerWhateverRaisesTheOwner) {
  XcbConnection x = ConnectToWindowsDisplay();
  ASSERT_NE(x, nullptr);

  struct Case {
    const char* what;
    std::function<void(HWND)> raise;
  } const cases[] = {
      {"restored (its maximise button)", [](HWND owner) { ShowWindow(owner, SW_RESTORE); }},
      {"put at the top", [](HWND owner) { SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }},
      {"brought to the foreground", [](HWND owner) { SetForegroundWindow(owner); }},
  };
  const COLORREF kOwnerColour = RGB(0, 0, 200), kPopupColour = RGB(200, 0, 0);
  const QRgb kPopupOnScreen = qRgb(200, 0, 0) & 0xFFFFFF;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingWindow owner(WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 600, 400});
    PaintIn(owner, kOwnerColour);
    // The alert pop-up's kind: owned, a tool window that never activates, shown without activation.
    RecordingWindow popup(WS_POPUP, owner.hwnd(), {400, 300, 600, 360}, WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    PaintIn(popup, kPopupColour);
    // One it owns that is hidden stays hidden.
    RecordingWindow hidden(WS_POPUP, owner.hwnd(), {20, 20, 120, 120}, WS_EX_TOOLWINDOW);
    ShowWindow(popup.hwnd(), SW_SHOWNOACTIVATE);
    const xcb_window_t popupX = XWindowOf(popup.hwnd()), ownerX = XWindowOf(owner.hwnd());
    ASSERT_TRUE(krvtest::PumpUntil([&] { return IsViewable(x.get(), popupX) && IsViewable(x.get(), ownerX); }));
    ASSERT_TRUE(krvtest::PumpUntil([&] { return RootPixel(500, 330) == kPopupOnScreen; }))
        << "the pop-up never showed on the screen";

    c.raise(owner.hwnd());
    SyncToolkitWithServer();
    EXPECT_TRUE(IsAbove(x.get(), popupX, ownerX)) << "the owner covers the pop-up it owns";
    EXPECT_FALSE(IsViewable(x.get(), XWindowOf(hidden.hwnd()))) << "a hidden owned window was shown";
  }
}

}  // namespace
