// Posting, sending and timers across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>

#include "platform/win/PostedRecords.h"
#include "tests/support/Deadline.h"
#include "tests/window/TestWindow.h"

namespace {

const UINT kPosted = WM_USER + 1;
const UINT kSent = WM_USER + 2;

TEST(MessageTest, PostsFromEightThreadsArriveInOrderPerSender) {
  RecordingWindow window;
  std::map<WPARAM, std::vector<LPARAM>> received;
  window.SetHandler([&](UINT message, WPARAM sender, LPARAM seq, LRESULT*) {
    if (message == kPosted) received[sender].push_back(seq);
    return false;
  });
  const int kThreads = 8, kEach = 400;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t)
    senders.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) ASSERT_TRUE(PostMessageA(window.hwnd(), kPosted, t, i));
    });
  for (auto& s : senders) s.join();
  ASSERT_TRUE(krvtest::PumpUntil([&] { return window.Count(kPosted) == kThreads * kEach; }));
  ASSERT_EQ(received.size(), static_cast<size_t>(kThreads));
  for (auto& [sender, seqs] : received) {
    ASSERT_EQ(seqs.size(), static_cast<size_t>(kEach)) << "sender " << sender;
    for (int i = 0; i < kEach; ++i) EXPECT_EQ(seqs[i], i) << "sender " << sender;
  }
}

TEST(MessageTest, SendFromWorkerRunsOnUiThreadAndReturnsHandlerResult) {
  RecordingWindow window;
  std::thread::id handlerThread;
  window.SetHandler([&](UINT message, WPARAM w, LPARAM, LRESULT* result) {
    if (message != kSent) return false;
    handlerThread = std::this_thread::get_id();
    *result = static_cast<LRESULT>(w * 2);
    return true;
  });
  std::atomic<LRESULT> answer{-1};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    answer = SendMessageA(window.hwnd(), kSent, 21, 0);
    done = true;
  });
  ASSERT_TRUE(krvtest::PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(answer.load(), 42);
  EXPECT_EQ(handlerThread, std::this_thread::get_id());
  // On the UI thread itself the handler runs at once.
  EXPECT_EQ(SendMessageA(window.hwnd(), kSent, 5, 0), 10);
}

TEST(MessageTest, SendTimeoutGivesUpWhileUiThreadIsBusyAndTheCallNeverRunsLater) {
  RecordingWindow window;
  int handled = 0;
  window.SetHandler([&](UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != kSent) return false;
    ++handled;
    *result = 7;
    return true;
  });
  DWORD_PTR result = 99;
  LRESULT ok = 1;
  // The UI thread waits for the worker without pumping: the worker's call cannot be taken.
  std::thread worker([&] { ok = SendMessageTimeoutA(window.hwnd(), kSent, 0, 0, SMTO_NORMAL, 50, &result); });
  worker.join();
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(result, 99u);
  PumpMessagesUntil([] { return false; }, 50);
  EXPECT_EQ(handled, 0);

  std::atomic<bool> done{false};
  std::thread second([&] {
    ok = SendMessageTimeoutA(window.hwnd(), kSent, 0, 0, SMTO_NORMAL, 5000, &result);
    done = true;
  });
  ASSERT_TRUE(krvtest::PumpUntil([&] { return done.load(); }));
  second.join();
  EXPECT_NE(ok, 0);
  EXPECT_EQ(result, 7u);
  EXPECT_EQ(handled, 1);
}

TEST(MessageTest, MessagesToAGoneWindowAreRefusedOrDropped) {
  auto window = std::make_unique<RecordingWindow>();
  HWND hwnd = window->hwnd();
  ASSERT_TRUE(PostMessageA(hwnd, kPosted, 0, 0));
  window.reset();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(PostMessageA(hwnd, kPosted, 0, 0));
  EXPECT_EQ(SendMessageA(hwnd, kSent, 0, 0), 0);
  PumpMessages();  // the message posted before the window went is dropped, not delivered to a stale object
}

// A heap record carried by a posted message: the window frees it when the message arrives, the
// queue's registered release when the window went first. Never both, never neither.
std::atomic<int> g_released{0};
void ReleaseRecord(WPARAM wParam, LPARAM) {
  delete reinterpret_cast<int*>(wParam);
  ++g_released;
}

TEST(MessageTest, HeapRecordOfAMessageDroppedWithItsWindowIsReleased) {
  constexpr UINT kRecordMessage = WM_APP + 31;
  SetPostedRecordRelease(kRecordMessage, &ReleaseRecord);
  g_released = 0;
  RecordingWindow alive;
  int delivered = 0;
  alive.SetHandler([&](UINT message, WPARAM wParam, LPARAM, LRESULT*) {
    if (message != kRecordMessage) return false;
    delete reinterpret_cast<int*>(wParam);
    ++delivered;
    return true;
  });
  auto gone = std::make_unique<RecordingWindow>();
  ASSERT_TRUE(PostMessageA(alive.hwnd(), kRecordMessage, reinterpret_cast<WPARAM>(new int(1)), 0));
  ASSERT_TRUE(PostMessageA(gone->hwnd(), kRecordMessage, reinterpret_cast<WPARAM>(new int(2)), 0));
  gone.reset();  // before either message is delivered
  ASSERT_TRUE(krvtest::PumpUntil([&] { return delivered == 1 && g_released.load() == 1; }));
  PumpMessages();
  EXPECT_EQ(delivered, 1);
  EXPECT_EQ(g_released.load(), 1);
  SetPostedRecordRelease(kRecordMessage, nullptr);
}

TEST(MessageTest, TimersFireRepeatedlyAndStopWhenKilled) {
  RecordingWindow window;
  ASSERT_EQ(SetTimer(window.hwnd(), 7, 15, nullptr), 7u);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return window.Count(WM_TIMER) >= 3; }));
  for (const RecordedMessage& m : window.Messages(WM_TIMER)) EXPECT_EQ(m.wParam, 7u);
  ASSERT_TRUE(KillTimer(window.hwnd(), 7));
  EXPECT_FALSE(KillTimer(window.hwnd(), 7));
  PumpMessages();
  size_t count = window.Count(WM_TIMER);
  PumpMessagesUntil([] { return false; }, 100);
  EXPECT_EQ(window.Count(WM_TIMER), count);
}

std::atomic<int> g_procTicks{0};
HWND g_procWindow = nullptr;
UINT_PTR g_procId = 0;
void CountTick(HWND hwnd, UINT message, UINT_PTR id, DWORD) {
  if (message != WM_TIMER) return;
  ++g_procTicks;
  g_procWindow = hwnd;
  g_procId = id;
}

// A timer with a procedure calls the procedure in place of the window's: a window that answers every
// WM_TIMER itself, for timers of its own, neither sees the tick nor keeps it from the procedure.
TEST(MessageTest, TimerProcRunsInPlaceOfTheWindowProcedureAndDiesWithItsWindow) {
  auto window = std::make_unique<RecordingWindow>();
  window->SetHandler([](UINT message, WPARAM, LPARAM, LRESULT* result) {
    if (message != WM_TIMER) return false;
    *result = 0;
    return true;
  });
  g_procTicks = 0;
  SetTimer(window->hwnd(), 1, 10, CountTick);
  SetTimer(window->hwnd(), 2, 10, nullptr);
  ASSERT_TRUE(krvtest::PumpUntil([&] { return g_procTicks >= 2 && window->Count(WM_TIMER) >= 2; }));
  EXPECT_EQ(g_procWindow, window->hwnd());
  EXPECT_EQ(g_procId, 1u);
  for (const RecordedMessage& m : window->Messages(WM_TIMER)) EXPECT_EQ(m.wParam, 2u) << "the procedure's tick";
  window.reset();
  int ticks = g_procTicks;
  PumpMessagesUntil([] { return false; }, 60);
  EXPECT_EQ(g_procTicks, ticks);
}

// The message filter (the application's PreTranslateMessage chain) sees a procedure's tick as the
// WM_TIMER that carries the procedure; a filter that takes it keeps the procedure from running.
struct TimerFilterSeen {
  int ticks = 0;
  bool takes = false;
  HWND hwnd = nullptr;
  WPARAM id = 0;
  LPARAM proc = 0;
} g_timerFilter;

BOOL FilterTimerTicks(MSG* msg) {
  if (msg->message != WM_TIMER) return FALSE;
  ++g_timerFilter.ticks;
  g_timerFilter.hwnd = msg->hwnd;
  g_timerFilter.id = msg->wParam;
  g_timerFilter.proc = msg->lParam;
  return g_timerFilter.takes ? TRUE : FALSE;
}

TEST(MessageTest, TimerProcTicksPassTheMessageFilterThatMayTakeThem) {
  for (bool takes : {true, false}) {
    SCOPED_TRACE(takes ? "the filter takes the ticks" : "the filter lets them pass");
    RecordingWindow window;
    g_timerFilter = TimerFilterSeen{};
    g_timerFilter.takes = takes;
    g_procTicks = 0;
    MessageFilterProc old = SetMessageFilter(&FilterTimerTicks);
    SetTimer(window.hwnd(), 3, 10, CountTick);
    // Four sightings: the filter's, and the procedure's where the filter let the tick pass.
    EXPECT_TRUE(krvtest::PumpUntil([&] { return g_timerFilter.ticks + g_procTicks >= 4; }));
    KillTimer(window.hwnd(), 3);
    SetMessageFilter(old);
    EXPECT_GE(g_timerFilter.ticks, 2) << "the ticks went round the filter";
    EXPECT_EQ(g_timerFilter.hwnd, window.hwnd());
    EXPECT_EQ(g_timerFilter.id, 3u);
    EXPECT_EQ(g_timerFilter.proc, reinterpret_cast<LPARAM>(&CountTick));
    if (takes)
      EXPECT_EQ(g_procTicks, 0) << "the procedure ran for ticks the filter took";
    else
      EXPECT_EQ(g_procTicks, g_timerFilter.ticks);
    EXPECT_EQ(window.Count(WM_TIMER), 0u);
  }
}

TEST(MessageTest, RunOnUiThreadCarriesTheCallAndWaits) {
  InitUi();
  std::thread::id ran;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    EXPECT_TRUE(RunOnUiThread([&] { ran = std::this_thread::get_id(); }));
    done = true;
  });
  ASSERT_TRUE(krvtest::PumpUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(ran, std::this_thread::get_id());
}

}  // namespace
