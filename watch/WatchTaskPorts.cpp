// The watch task's ports in the program: the request layer's pool timer and K-line requests, messages
// posted to the watch page and the main window, the clock and the proprietary indicators.
#include <ctime>
#include <memory>

#include "app/PoolTimer.h"
#include "formula/IndexBase.h"
#include "net/ClientAsk.h"
#include "platform/win/PostedRecords.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinUser.h"
#include "watch/WatchingReminder.h"

namespace {

class CPoolWatchTimer : public IWatchTimer {
 public:
  CPoolWatchTimer(boost::asio::io_context& io, WatchTaskPorts::TimerHandler handler) : m_timer(io, std::move(handler)) {}
  void Start(int delayMs) override { m_timer.Start(delayMs); }
  void Cancel() override { m_timer.Cancel(); }
  void Stop() override { m_timer.Stop(); }

 private:
  CPoolTimer m_timer;
};

// Page 1 is the newest; adjusted prices; no date limits: the latest bars.
constexpr int kNewestPage = -1;
constexpr int kExType = 1;

void AskKline(int period, const StockCode& code, NetMsgCallback cb) {
  const int bars = CWatchingReminder::kBarsPerRequest;
  if (period >= 1 && period <= 5) {
    theClientAsk.AskKlineMin(period, bars, kNewestPage, kExType, 0, 0, false, std::move(cb), code);
  } else if (period >= 6 && period <= 9) {
    theClientAsk.AskKlineDayline(period - 5, bars, kNewestPage, kExType, 0, 0, false, std::move(cb), code);
  }
}

int LastBarState(int type, const std::vector<KLineBar>& bars) {
  std::unique_ptr<CIndexBase> index(CreateIndex(type));
  if (!index) return -1;
  index->m_pBars->assign(bars.begin(), bars.end());
  index->m_nBarCount = static_cast<int>(index->m_pBars->size());
  index->Calculate();
  return index->GetState(index->m_nBarCount - 1);
}

// A result posted to a page that is destroyed before it arrives: the platform frees its code copy.
void FreeResultCode(WPARAM wParam, LPARAM) { delete reinterpret_cast<StockCode*>(wParam); }
[[maybe_unused]] const bool kResultCodeRelease = (SetPostedRecordRelease(WM_WATCH_RESULT, &FreeResultCode), true);

}  // namespace

WatchTaskPorts WatchTaskPorts::ForWindows(HWND page, HWND mainWnd) {
  WatchTaskPorts ports;
  ports.makeTimer = [](TimerHandler handler) -> std::unique_ptr<IWatchTimer> {
    return std::make_unique<CPoolWatchTimer>(theClientAsk.GetIoService(), std::move(handler));
  };
  ports.askKline = &AskKline;
  ports.postResult = [page](const StockCode& code, int state) {
    // The page frees the copy; a post that fails (the page is gone) frees it here.
    auto* copy = new StockCode(code);
    if (!::PostMessage(page, WM_WATCH_RESULT, reinterpret_cast<WPARAM>(copy), static_cast<LPARAM>(state))) delete copy;
  };
  if (mainWnd) ports.postAlert = [mainWnd] { ::PostMessage(mainWnd, WM_WATCH_ALERT, 0, 0); };
  ports.now = [] { return static_cast<int64_t>(std::time(nullptr)); };
  ports.indexState = &LastBarState;
  return ports;
}
