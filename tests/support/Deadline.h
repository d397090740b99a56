#pragma once
// The one deadline every test waits with. A test asserts what happened, not how fast: it waits for the
// event it expects, and the deadline is there only so that a hang ends the test with a message instead of
// ctest's timeout. It is far beyond what any wait takes on a machine loaded to several times its cores.
//
//   ASSERT_TRUE(krvtest::WaitUntil([&] { return received.load() == 5; }));   // any thread, polls
//   ASSERT_TRUE(krvtest::PumpUntil([&] { return page.Rows() > 0; }));        // UI thread, pumps messages
//
// Where a time is itself the behaviour (a heartbeat period, a reconnect delay), a test checks order and
// counts against the program's own clock or an injected one, never a wall-clock gap between events.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/win/UiThread.h"

namespace krvtest {

inline constexpr std::chrono::milliseconds kHangDeadline{120000};

// Polls pred until it holds; false when the deadline passed first.
inline bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds deadline = kHangDeadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > end) return pred();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The same on the UI thread, handling its messages and Qt's events meanwhile.
inline bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds deadline = kHangDeadline) {
  return PumpMessagesUntil(pred, static_cast<int>(deadline.count()));
}

}  // namespace krvtest
