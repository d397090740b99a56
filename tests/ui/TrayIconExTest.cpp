// The tray icon's hover watcher: one hover when the pointer arrives, one leave once it has gone.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

#include "tests/support/Deadline.h"
#include "tests/window/TestWindow.h"
#include "ui/TrayIconEx.h"

namespace {

const UINT kTrayNotify = WM_USER + 1;

std::vector<LPARAM> Notes(const RecordingWindow& owner) {
  std::vector<LPARAM> notes;
  for (const RecordedMessage& m : owner.Messages(kTrayNotify)) notes.push_back(m.lParam);
  return notes;
}

TEST(TrayIconExTest, MovesGiveOneHoverAndAMovedCursorOneLeave) {
  RecordingWindow owner(WS_POPUP);
  CTrayIconEx::s_nCheckIntervalMs = 20;
  {
    CTrayIconEx tray;
    tray.CreateTrayIcon(owner.hwnd(), 128, "Korvane");  // no status area offscreen: only not shown
    EXPECT_EQ(tray.GetCallbackMessage(), kTrayNotify);
    SetCursorPos(100, 100);
    for (int i = 0; i < 3; ++i) tray.OnMouseMove();
    PumpMessagesUntil([] { return false; }, 120);  // several checks with the pointer resting
    EXPECT_EQ(Notes(owner), (std::vector<LPARAM>{WM_MOUSEHOVER}));

    SetCursorPos(300, 200);
    ASSERT_TRUE(krvtest::PumpUntil([&] { return Notes(owner).size() == 2; }));
    PumpMessagesUntil([] { return false; }, 80);
    EXPECT_EQ(Notes(owner), (std::vector<LPARAM>{WM_MOUSEHOVER, WM_MOUSELEAVE}));

    tray.OnMouseMove();
    krvtest::PumpUntil([&] { return Notes(owner).size() == 3; });
    EXPECT_EQ(Notes(owner).back(), WM_MOUSEHOVER);
  }
  CTrayIconEx::s_nCheckIntervalMs = 1000;
}

std::atomic<int> g_trayNotesQueued{0};

// Every queued message passes the filter: it counts the tray notes that are still posted.
BOOL CountTrayNotes(MSG* msg) {
  if (msg->message == kTrayNotify) ++g_trayNotesQueued;
  return FALSE;
}

TEST(TrayIconExTest, NothingIsPostedAfterTheOwnerIsGone) {
  auto owner = std::make_unique<RecordingWindow>(WS_POPUP);
  CTrayIconEx::s_nCheckIntervalMs = 20;
  CTrayIconEx tray;
  tray.CreateTrayIcon(owner->hwnd(), 128, "Korvane");
  SetCursorPos(10, 10);
  tray.OnMouseMove();
  PumpMessages();  // the hover reaches the owner
  owner.reset();
  g_trayNotesQueued = 0;
  MessageFilterProc previous = SetMessageFilter(&CountTrayNotes);
  SetCursorPos(50, 50);
  PumpMessagesUntil([] { return false; }, 150);  // the watcher's leave finds no window either
  SetMessageFilter(previous);
  EXPECT_EQ(g_trayNotesQueued.load(), 0);

  // The leave was still counted: a new owner hears the next hover, and nothing older.
  RecordingWindow next(WS_POPUP);
  tray.CreateTrayIcon(next.hwnd(), 128, "Korvane");
  tray.OnMouseMove();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return !Notes(next).empty(); }));
  PumpMessagesUntil([] { return false; }, 60);
  EXPECT_EQ(Notes(next), (std::vector<LPARAM>{WM_MOUSEHOVER}));
  CTrayIconEx::s_nCheckIntervalMs = 1000;
}

TEST(TrayIconExTest, DestructionEndsTheWatcherWithinItsWait) {
  InitUi();
  // A check interval twice the hang deadline: a destruction that waited for the watcher's next check
  // instead of waking it would take that long.
  const auto interval = 2 * krvtest::kHangDeadline;
  CTrayIconEx::s_nCheckIntervalMs = static_cast<int>(interval.count());
  auto tray = std::make_unique<CTrayIconEx>();
  auto start = std::chrono::steady_clock::now();
  tray.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, krvtest::kHangDeadline) << "the destruction waited out the check";
  CTrayIconEx::s_nCheckIntervalMs = 1000;
}

}  // namespace
