// The UI thread: the application object, the dispatcher that carries posted messages and calls from
// other threads onto the UI thread, the message filter, the main and modal loops.
#include <QDateTime>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/qt/QtApplication.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/qt/QtX11Colormap.h"
#include "platform/win/PostedRecords.h"
#include "platform/win/UiThread.h"

namespace {

std::mutex g_tableMutex;
std::unordered_map<HWND, WindowPtr> g_table;
uintptr_t g_nextHandle = 0x10000;

QApplication* g_app = nullptr;
std::atomic<std::thread::id> g_uiThread{};
MessageFilterProc g_filter = nullptr;

// The requests for the keyboard still in the queue (a window posts itself WM_SETFOCUS: a chart under
// the mouse), oldest first, each with the number its posted message carries. Posted from any thread.
// Input granted ahead of them answers them all: their messages, when they come round, are dropped.
struct FocusRequest {
  uint64_t number;
  HWND hwnd;
};
std::mutex g_focusMutex;
std::vector<FocusRequest> g_focusRequests;
uint64_t g_lastFocusRequest = 0;

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::User + 401);
const QEvent::Type kCallEvent = static_cast<QEvent::Type>(QEvent::User + 402);

// The releases of posted heap records (SetPostedRecordRelease).
std::mutex& ReleaseMutex() {
  static std::mutex m;
  return m;
}
std::map<UINT, PostedRecordRelease>& Releases() {
  static std::map<UINT, PostedRecordRelease> releases;
  return releases;
}

void ReleasePostedRecord(UINT message, WPARAM wParam, LPARAM lParam) {
  PostedRecordRelease release = nullptr;
  {
    std::lock_guard<std::mutex> lock(ReleaseMutex());
    auto it = Releases().find(message);
    if (it != Releases().end()) release = it->second;
  }
  if (release) release(wParam, lParam);
}

struct PostedMessageEvent : QEvent {
  PostedMessageEvent(HWND h, UINT m, WPARAM w, LPARAM l)
      : QEvent(kPostedMessageEvent), hwnd(h), message(m), wParam(w), lParam(l) {}
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  uint64_t focusRequest = 0;  // a request for the keyboard: its number in g_focusRequests
};

// Takes a request for the keyboard out of the queue as its message comes round. false: input granted
// ahead of it has answered it already.
bool TakeQueuedFocusRequest(uint64_t number) {
  std::lock_guard<std::mutex> lock(g_focusMutex);
  auto it = std::find_if(g_focusRequests.begin(), g_focusRequests.end(),
                         [number](const FocusRequest& r) { return r.number == number; });
  if (it == g_focusRequests.end()) return false;
  g_focusRequests.erase(it);
  return true;
}

// A call carried to the UI thread. The caller may give up waiting (SendMessageTimeout); the shared
// state outlives whichever side leaves first, and a call given up before it started is skipped.
struct CallState {
  std::mutex mutex;
  std::condition_variable done;
  std::function<void()> fn;
  bool started = false;
  bool finished = false;
  bool abandoned = false;
};

struct CallEvent : QEvent {
  explicit CallEvent(std::shared_ptr<CallState> s) : QEvent(kCallEvent), state(std::move(s)) {}
  std::shared_ptr<CallState> state;
};

// A window posts itself WM_SETFOCUS to ask for the keyboard (a chart under the mouse). It gets it
// when it is shown and enabled and the keyboard is in its own top-level window already, so that a
// window in the background never takes the keys from the one the user types into.
bool TakesFocusOnRequest(HWND hwnd) {
  HWND focus = GetFocus();
  if (focus == hwnd || !IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd)) return false;
  HWND root = GetAncestor(hwnd, GA_ROOT);
  if (focus) return GetAncestor(focus, GA_ROOT) == root;
  HWND active = GetActiveWindow();
  return !active || active == root;
}

class Dispatcher : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == kPostedMessageEvent) {
      auto* pm = static_cast<PostedMessageEvent*>(e);
      if (pm->focusRequest && !TakeQueuedFocusRequest(pm->focusRequest)) return true;
      DeliverPosted(pm->hwnd, pm->message, pm->wParam, pm->lParam);
      return true;
    }
    if (e->type() == kCallEvent) {
      RunCall(*static_cast<CallEvent*>(e)->state);
      return true;
    }
    return QObject::event(e);
  }

 private:
  static void DeliverPosted(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == nullptr) {
      // A thread message: only the filter sees it.
      MSG msg{nullptr, message, wParam, lParam, 0, {0, 0}};
      if (g_filter) g_filter(&msg);
      return;
    }
    WindowPtr rec = FindWindowRecord(hwnd);
    if (!rec || !rec->alive) {
      ReleasePostedRecord(message, wParam, lParam);
      return;
    }
    if (message == WM_SETFOCUS) {
      if (TakesFocusOnRequest(hwnd)) {
        SetFocusWindow(hwnd);  // sends WM_KILLFOCUS and WM_SETFOCUS as the move happens
        return;
      }
    }
    FilterAndDispatch(hwnd, message, wParam, lParam);
  }

  static void RunCall(CallState& state) {
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      if (state.abandoned) return;
      state.started = true;
    }
    state.fn();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.finished = true;
    state.done.notify_all();
  }
};

Dispatcher* g_dispatcher = nullptr;

// Loops on the UI thread, innermost last.
struct LoopFrame {
  HWND hwnd = nullptr;  // null: the main loop
  QEventLoop* loop = nullptr;
  int result = -1;
  bool ended = false;
};
std::vector<LoopFrame*> g_loops;
bool g_quitPending = false;
int g_quitCode = 0;

// Carries fn to the UI thread and waits at most timeoutMs (negative: for ever). true when it ran.
bool CallOnUiThread(const std::function<void()>& fn, int timeoutMs) {
  if (!g_dispatcher) return false;
  if (IsUiThread()) {
    fn();
    return true;
  }
  auto state = std::make_shared<CallState>();
  state->fn = fn;
  QCoreApplication::postEvent(g_dispatcher, new CallEvent(state));
  std::unique_lock<std::mutex> lock(state->mutex);
  if (timeoutMs < 0) {
    state->done.wait(lock, [&] { return state->finished; });
    return true;
  }
  if (state->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return state->finished; })) return true;
  if (state->started) {
    // The handler is already running; a call cannot be taken back halfway, so its result is awaited.
    state->done.wait(lock, [&] { return state->finished; });
    return true;
  }
  state->abandoned = true;
  return false;
}

}  // namespace

// ---- window table ----

WindowPtr FindWindowRecord(HWND hwnd) {
  if (!hwnd) return nullptr;
  std::lock_guard<std::mutex> lock(g_tableMutex);
  auto it = g_table.find(hwnd);
  return it == g_table.end() ? nullptr : it->second;
}

HWND AddWindowRecord(const WindowPtr& record) {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  HWND hwnd = reinterpret_cast<HWND>(g_nextHandle);
  g_nextHandle += 4;
  record->hwnd = hwnd;
  g_table[hwnd] = record;
  return hwnd;
}

void RemoveWindowRecord(HWND hwnd) {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  g_table.erase(hwnd);
}

std::vector<WindowPtr> AllWindowRecords() {
  std::lock_guard<std::mutex> lock(g_tableMutex);
  std::vector<WindowPtr> all;
  all.reserve(g_table.size());
  for (auto& [h, rec] : g_table) all.push_back(rec);
  std::sort(all.begin(), all.end(), [](const WindowPtr& a, const WindowPtr& b) { return a->hwnd < b->hwnd; });
  return all;
}

LRESULT DispatchToWindow(const WindowPtr& rec, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!rec || !rec->alive || !rec->proc) return 0;
  WindowPtr keep = rec;  // the procedure may destroy its window
  return keep->proc(keep->hwnd, message, wParam, lParam);
}

bool PassesMessageFilter(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_filter) return true;
  MSG msg{hwnd, message, wParam, lParam, static_cast<DWORD>(QDateTime::currentMSecsSinceEpoch()), {0, 0}};
  GetCursorPos(&msg.pt);
  return !g_filter(&msg);
}

bool FilterAndDispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec) return false;
  if (!PassesMessageFilter(hwnd, message, wParam, lParam)) return false;
  LRESULT r = DispatchToWindow(rec, message, wParam, lParam);
  if (result) *result = r;
  return true;
}

// ---- UI thread ----

void InitUi(int* argc, char** argv) {
  if (g_app || QCoreApplication::instance()) {
    if (!g_dispatcher) {
      g_app = qobject_cast<QApplication*>(QCoreApplication::instance());
      g_uiThread = std::this_thread::get_id();
      g_dispatcher = new Dispatcher;
      InstallKeyRedirect(g_app);
      InstallDefaultColormaps(g_app);
    }
    return;
  }
  if (argc && argv) {
    // Qt keeps references to the arguments for the application's whole life.
    g_app = new QApplication(*argc, argv);
  } else {
    g_app = KrvEnsureQtApplication();
  }
  QApplication::setQuitOnLastWindowClosed(false);
  g_uiThread = std::this_thread::get_id();
  g_dispatcher = new Dispatcher;
  InstallKeyRedirect(g_app);
  InstallDefaultColormaps(g_app);
}

void SetPostedRecordRelease(UINT message, PostedRecordRelease release) {
  std::lock_guard<std::mutex> lock(ReleaseMutex());
  if (release) {
    Releases()[message] = release;
  } else {
    Releases().erase(message);
  }
}

bool IsUiReady() { return g_dispatcher != nullptr; }

bool IsUiThread() { return g_dispatcher && std::this_thread::get_id() == g_uiThread.load(); }

bool RunOnUiThread(const std::function<void()>& fn) { return CallOnUiThread(fn, -1); }

bool RunOnUiThreadFor(const std::function<void()>& fn, int timeoutMs) { return CallOnUiThread(fn, timeoutMs); }

MessageFilterProc SetMessageFilter(MessageFilterProc filter) {
  MessageFilterProc old = g_filter;
  g_filter = filter;
  return old;
}

// ---- messages ----

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!g_dispatcher) return FALSE;
  if (hwnd && !IsWindow(hwnd)) return FALSE;
  auto* event = new PostedMessageEvent(hwnd, message, wParam, lParam);
  if (message == WM_SETFOCUS && hwnd) {
    // Posted under the lock, so that the requests are listed in the queue's order.
    std::lock_guard<std::mutex> lock(g_focusMutex);
    event->focusRequest = ++g_lastFocusRequest;
    g_focusRequests.push_back({event->focusRequest, hwnd});
    QCoreApplication::postEvent(g_dispatcher, event);
    return TRUE;
  }
  QCoreApplication::postEvent(g_dispatcher, event);
  return TRUE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsUiThread()) return DispatchToWindow(FindWindowRecord(hwnd), message, wParam, lParam);
  if (!IsWindow(hwnd)) return 0;
  LRESULT result = 0;
  CallOnUiThread([&] { result = DispatchToWindow(FindWindowRecord(hwnd), message, wParam, lParam); }, -1);
  return result;
}

LRESULT SendMessageTimeoutA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                            DWORD_PTR* result) {
  if (!IsWindow(hwnd)) return 0;
  if (IsUiThread()) {
    LRESULT r = DispatchToWindow(FindWindowRecord(hwnd), message, wParam, lParam);
    if (result) *result = static_cast<DWORD_PTR>(r);
    return 1;
  }
  auto value = std::make_shared<LRESULT>(0);
  bool ran = CallOnUiThread(
      [hwnd, message, wParam, lParam, value] { *value = DispatchToWindow(FindWindowRecord(hwnd), message, wParam, lParam); },
      static_cast<int>(timeoutMs));
  if (!ran) return 0;
  if (result) *result = static_cast<DWORD_PTR>(*value);
  return 1;
}

void PostQuitMessage(int exitCode) {
  auto quit = [exitCode] {
    g_quitPending = true;
    g_quitCode = exitCode;
    for (LoopFrame* frame : g_loops) frame->loop->exit(0);
  };
  if (IsUiThread())
    quit();
  else
    CallOnUiThread(quit, -1);
}

// ---- loops ----

int RunMessageLoop() {
  if (!IsUiThread()) return -1;
  QEventLoop loop;
  LoopFrame frame;
  frame.loop = &loop;
  g_loops.push_back(&frame);
  while (!g_quitPending) loop.exec();
  g_loops.erase(std::find(g_loops.begin(), g_loops.end(), &frame));
  g_quitPending = false;
  return g_quitCode;
}

int RunModalLoop(HWND hwnd) {
  if (!IsUiThread() || !IsWindow(hwnd) || g_quitPending) return -1;
  QEventLoop loop;
  LoopFrame frame;
  frame.hwnd = hwnd;
  frame.loop = &loop;
  g_loops.push_back(&frame);
  while (!frame.ended && !g_quitPending && IsWindow(hwnd)) loop.exec();
  g_loops.erase(std::find(g_loops.begin(), g_loops.end(), &frame));
  return frame.ended ? frame.result : -1;
}

BOOL EndModalLoop(HWND hwnd, int result) {
  for (auto it = g_loops.rbegin(); it != g_loops.rend(); ++it) {
    LoopFrame* frame = *it;
    if (frame->hwnd == hwnd && !frame->ended) {
      frame->ended = true;
      frame->result = result;
      frame->loop->exit(0);
      return TRUE;
    }
  }
  return FALSE;
}

bool IsInModalLoop(HWND hwnd) {
  for (LoopFrame* frame : g_loops)
    if (frame->hwnd == hwnd && !frame->ended) return true;
  return false;
}

// A destroyed window's loops end; each keeps the result it was ended with, or -1.
void EndLoopsOfWindow(HWND hwnd) {
  for (LoopFrame* frame : g_loops)
    if (frame->hwnd == hwnd) frame->loop->exit(0);
}

void PumpMessages() {
  if (!IsUiThread()) return;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool PumpMessagesUntil(const std::function<bool()>& done, int timeoutMs) {
  if (!IsUiThread()) return done();
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() >= timeoutMs) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

// The queue hands out posted messages before the input that came after them: a key pressed right after
// the mouse moved onto a chart is the chart's, even when a busy program reads the move and the key in
// one go, before the chart's request for the keyboard has come round. Input delivery calls this first.
// Every request queued so far is answered here, and the keyboard ends where handling them in order
// would leave it: with the last one that can take it (the chart the mouse went on to, not one it
// crossed), or where it is when that window has it already.
HWND GrantPendingFocusRequest() {
  if (!IsUiThread()) return nullptr;
  std::vector<FocusRequest> queued;
  {
    std::lock_guard<std::mutex> lock(g_focusMutex);
    queued.swap(g_focusRequests);
  }
  const HWND focus = GetFocus();
  for (auto it = queued.rbegin(); it != queued.rend(); ++it) {
    const HWND hwnd = it->hwnd;
    if (hwnd == focus) return nullptr;
    if (!IsWindow(hwnd) || !TakesFocusOnRequest(hwnd)) continue;
    SetFocusWindow(hwnd);
    return GetFocus() == hwnd ? hwnd : nullptr;
  }
  return nullptr;
}

// Runs fn on the UI thread later, without waiting (any thread).
void PostToUiThread(std::function<void()> fn) {
  if (!g_dispatcher) return;
  auto state = std::make_shared<CallState>();
  state->fn = std::move(fn);
  QCoreApplication::postEvent(g_dispatcher, new CallEvent(state));
}
