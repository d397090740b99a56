// Window lifetime, relations, geometry and focus.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/Deadline.h"
#include "tests/window/TestWindow.h"

namespace {

TEST(WindowTest, CreateSendsCreationMessagesAndSize) {
  // The rect {20,30,320,230} gives 300 by 200. WM_SIZE packs this as MAKELPARAM(300, 200), and a
  // borderless WS_POPUP window has the same client size.
  RecordingWindow window(WS_POPUP, nullptr, {20, 30, 320, 230});
  ASSERT_TRUE(IsWindow(window.hwnd()));
  EXPECT_EQ(window.Count(WM_CREATE), 1u);
  ASSERT_EQ(window.Count(WM_SIZE), 1u);
  EXPECT_EQ(window.Messages(WM_SIZE)[0].lParam, MAKELPARAM(300, 200));
  RECT client{};
  ASSERT_TRUE(GetClientRect(window.hwnd(), &client));
  EXPECT_EQ(client.right, 300);
  EXPECT_EQ(client.bottom, 200);
  // WS_VISIBLE is not in the style, so the window stays hidden until ShowWindow.
  EXPECT_FALSE(IsWindowVisible(window.hwnd()));
  ShowWindow(window.hwnd(), SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(window.hwnd()));
  // The move sends another WM_SIZE, and back() reads the newest one.
  MoveWindow(window.hwnd(), 0, 0, 100, 50, TRUE);
  EXPECT_EQ(window.Messages(WM_SIZE).back().lParam, MAKELPARAM(100, 50));
}

TEST(WindowTest, CreateRefusedByTheProcedureGivesNull) {
  // probe is built first, so InitUi has run and KrvRecordingWindow is registered before the third
  // CreateWindowExA below uses it.
  RecordingWindow probe;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    // When WM_CREATE returns -1, CreateWindowExA fails and returns null.
    return m == WM_CREATE ? -1 : DefWindowProcA(h, m, w, l);
  };
  wc.lpszClassName = "KrvRefusingWindow";
  RegisterClassExA(&wc);
  EXPECT_EQ(CreateWindowExA(0, "KrvRefusingWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
            nullptr);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
  // The class exists, but a WS_CHILD window with no parent is refused.
  EXPECT_EQ(CreateWindowExA(0, "KrvRecordingWindow", "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr),
            nullptr);
}

TEST(WindowTest, DestroyReachesChildrenAndOwnedWindowsInWindowsOrder) {
  std::vector<std::string> order;
  auto parent = std::make_unique<RecordingWindow>(WS_POPUP | WS_VISIBLE);
  RecordingWindow child(WS_CHILD | WS_VISIBLE, parent->hwnd(), {5, 5, 50, 50});
  // WS_POPUP with a parent handle makes an owned window. GetParent still returns the owner for it,
  // but IsChild is false.
  RecordingWindow owned(WS_POPUP, parent->hwnd());
  auto log = [&](const char* who) {
    return [&order, who](UINT message, WPARAM, LPARAM, LRESULT*) {
      if (message == WM_DESTROY) order.push_back(std::string(who) + ".destroy");
      if (message == WM_NCDESTROY) order.push_back(std::string(who) + ".ncdestroy");
      // Returning false lets every message continue to DefWindowProcA, so destruction proceeds
      // normally.
      return false;
    };
  };
  parent->SetHandler(log("parent"));
  child.SetHandler(log("child"));
  owned.SetHandler(log("owned"));
  EXPECT_EQ(GetParent(child.hwnd()), parent->hwnd());
  EXPECT_EQ(GetParent(owned.hwnd()), parent->hwnd());
  EXPECT_EQ(GetAncestor(child.hwnd(), GA_ROOT), parent->hwnd());
  EXPECT_TRUE(IsChild(parent->hwnd(), child.hwnd()));
  EXPECT_FALSE(IsChild(parent->hwnd(), owned.hwnd()));
  EXPECT_TRUE(IsWindowVisible(child.hwnd()));
  ShowWindow(parent->hwnd(), SW_HIDE);
  // The child keeps WS_VISIBLE but counts as invisible while its parent is hidden.
  EXPECT_FALSE(IsWindowVisible(child.hwnd()));

  ASSERT_TRUE(DestroyWindow(parent->hwnd()));
  // Owned windows are destroyed completely first. Then the parent gets WM_DESTROY before its
  // children, and the parent's WM_NCDESTROY comes last.
  EXPECT_EQ(order, (std::vector<std::string>{"owned.destroy", "owned.ncdestroy", "parent.destroy", "child.destroy",
                                             "child.ncdestroy", "parent.ncdestroy"}));
  EXPECT_FALSE(IsWindow(child.hwnd()));
  EXPECT_FALSE(IsWindow(owned.hwnd()));
  // A second DestroyWindow on a handle that is already gone fails.
  EXPECT_FALSE(DestroyWindow(parent->hwnd()));
}

TEST(WindowTest, CoordinatesMapBetweenClientAndScreen) {
  RecordingWindow top(WS_POPUP | WS_VISIBLE, nullptr, {100, 80, 500, 380});
  RecordingWindow child(WS_CHILD | WS_VISIBLE, top.hwnd(), {30, 40, 130, 140});
  POINT p{1, 2};
  ASSERT_TRUE(ClientToScreen(child.hwnd(), &p));
  RECT topRect{};
  GetWindowRect(top.hwnd(), &topRect);
  // The point (1,2) in the child is (31,42) in top's client area. top is a frameless popup, so its
  // window origin is also its client origin.
  EXPECT_EQ(p.x, topRect.left + 31);
  EXPECT_EQ(p.y, topRect.top + 42);
  ASSERT_TRUE(ScreenToClient(top.hwnd(), &p));
  EXPECT_EQ(p.x, 31);
  EXPECT_EQ(p.y, 42);
  RECT childRect{};
  GetWindowRect(child.hwnd(), &childRect);
  // The child's width is 130 - 30 = 100.
  EXPECT_EQ(childRect.right - childRect.left, 100);
}

TEST(WindowTest, FocusMovesWithKillAndSetFocusMessages) {
  RecordingWindow top(WS_POPUP | WS_VISIBLE);
  RecordingWindow a(WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 0, 50, 20});
  RecordingWindow b(WS_CHILD | WS_VISIBLE, top.hwnd(), {0, 30, 50, 50});
  SetFocus(a.hwnd());
  ASSERT_EQ(GetFocus(), a.hwnd());
  // Clear drops the messages from the first SetFocus, so the counts below cover only the move to
  // b.
  a.Clear();
  b.Clear();
  // SetFocus returns the window that had the focus.
  EXPECT_EQ(SetFocus(b.hwnd()), a.hwnd());
  EXPECT_EQ(GetFocus(), b.hwnd());
  ASSERT_EQ(a.Count(WM_KILLFOCUS), 1u);
  // WM_KILLFOCUS carries the window that gains focus in wParam, and WM_SETFOCUS carries the window
  // that lost it.
  EXPECT_EQ(a.Messages(WM_KILLFOCUS)[0].wParam, reinterpret_cast<WPARAM>(b.hwnd()));
  ASSERT_EQ(b.Count(WM_SETFOCUS), 1u);
  EXPECT_EQ(b.Messages(WM_SETFOCUS)[0].wParam, reinterpret_cast<WPARAM>(a.hwnd()));
  EnableWindow(b.hwnd(), FALSE);
  EXPECT_FALSE(IsWindowEnabled(b.hwnd()));
  // Disabling the focused window leaves no window with focus.
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST(WindowTest, TextIsKeptAsGbkBytes) {
  RecordingWindow window;
  const char gbk[] = "\xC7\xF8\xBC\xE4\xCD\xB3\xBC\xC6";  // 区间统计
  ASSERT_TRUE(SetWindowTextA(window.hwnd(), gbk));
  char buffer[64];
  // The length is counted in bytes, not characters: the eight bytes come back unchanged.
  EXPECT_EQ(GetWindowTextA(window.hwnd(), buffer, sizeof buffer), 8);
  EXPECT_STREQ(buffer, gbk);
  EXPECT_EQ(GetWindowTextLengthA(window.hwnd()), 8);
  // A buffer of 5 holds 4 bytes plus the terminator, so 4 is returned.
  EXPECT_EQ(GetWindowTextA(window.hwnd(), buffer, 5), 4);
}

TEST(WindowTest, CaptureAndTrackingReportChanges) {
  RecordingWindow a(WS_POPUP | WS_VISIBLE), b(WS_POPUP | WS_VISIBLE);
  SetCapture(a.hwnd());
  EXPECT_EQ(GetCapture(), a.hwnd());
  SetCapture(b.hwnd());
  // a learns it lost capture when b takes it.
  EXPECT_EQ(a.Count(WM_CAPTURECHANGED), 1u);
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  // Releasing capture notifies b as well.
  EXPECT_EQ(b.Count(WM_CAPTURECHANGED), 1u);
  // Asking for a leave report while the pointer is elsewhere gives it at once.
  SetCursorPos(5000, 5000);
  // The fields are cbSize, dwFlags, hwndTrack and dwHoverTime.
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, a.hwnd(), 0};
  ASSERT_TRUE(TrackMouseEvent(&track));
  // WM_MOUSELEAVE comes through the message queue, so the queue is pumped until a has seen exactly
  // one.
  ASSERT_TRUE(krvtest::PumpUntil([&] { return a.Count(WM_MOUSELEAVE) == 1; }));
}

}  // namespace
