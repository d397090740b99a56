// What a user waits for when changing pages: the program's main window "Korvane" with every page the
// program registers, signed in to the local market server in process with about 20,000 codes (10,000
// A shares, 5,000 each in Hong Kong and the US), on real windows (offscreen unless QT_QPA_PLATFORM
// names another platform: QT_QPA_PLATFORM=xcb DISPLAY=:N runs it on an X display such as Xvfb).
//
// Each switch is timed from the real input (a Qt mouse click or key delivered at the control's place
// in its window) to the moment the page that must appear has painted at least once after it: every
// main tab whose option shows, every visible sub-tab of the US, Hong Kong and China pages (the US and
// Hong Kong pages are reached untimed, as the keyboard wizard reaches them: their main tab options are
// hidden), opening the stock page by a double click on a row of the Shanghai A-share list, and Esc
// from the stock page back to that list. Before each timed switch the window is brought to the page
// the switch starts from and left to settle (the replies its pages asked for in, and what they posted
// handled), untimed. A paint is seen by an event filter on the application (a page covered by its
// child windows paints through them).
//
// The times are wall time (a user's wait; the UI thread's CPU time beside it), medians of interleaved
// repetitions. The goal is absolute (bench/README.md): every switch within it, its worst case
// included. There is no plain baseline: no simpler program does the same job for a ratio to mean
// anything. After the table the program prints, per switch, the median, the worst case over every
// repetition and whether that worst case meets the goal, then the worst switch of all beside the goal.
// Its quick check (--check) signs the window in to a small market and makes every switch once, untimed:
// each must paint its page.
//
// Beside it, "filled_ms": from the input to the page's last paint by the time the replies its switch
// asked for are in and handled (the rows of the server's lists painted). That wait is mostly the server's (the local
// market server ranks, synthesises quotes and compresses in this process) and the network thread's;
// it is printed for reading, not judged.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/HalvexApp.h"
#include "app/HalvexDlg.h"
#include "app/StockFilterDlg.h"
#include "app/MainTabs.h"
#include "app/main/ProgramPages.h"
#include "bench/support/Goals.h"
#include "bench/support/RatioReporter.h"
#include "bench/support/SkinnedUi.h"
#include "common/AppSettings.h"
#include "common/Log.h"
#include "market/MarketHostDlg.h"
#include "market/MarketListPage.h"
#include "market/MarketPageTable.h"
#include "market/UsStockList.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIControl.h"
#include "platform/dui/UIList.h"
#include "platform/dui/UIManager.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/win/UiThread.h"
#include "platform/win/WinMessages.h"
#include "selflist/SelfMngDlg.h"
#include "tests/support/PageFixture.h"
#include "tests/support/RealInput.h"

namespace {

constexpr int kStocksPerMarket = 10000;
constexpr int kSettleMs = 30000;
constexpr int kIterations = 3;

// Counts the paints the toolkit delivers, per window with everything inside it (a page covered by
// its child windows paints only through them), and keeps the time of each window's last paint.
class PaintCounter : public QObject {
 public:
  int Paints(HWND hwnd) const {
    auto it = m_paints.find(WidgetOf(hwnd));
    return it == m_paints.end() ? 0 : it->second.count;
  }
  std::chrono::steady_clock::time_point LastPaint(HWND hwnd) const {
    auto it = m_paints.find(WidgetOf(hwnd));
    return it == m_paints.end() ? std::chrono::steady_clock::time_point() : it->second.last;
  }
  bool eventFilter(QObject* target, QEvent* e) override {
    if (e->type() != QEvent::Paint || !target->isWidgetType()) return false;
    const auto now = std::chrono::steady_clock::now();
    for (QWidget* w = static_cast<QWidget*>(target); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
      Painted& painted = m_paints[w];
      ++painted.count;
      painted.last = now;
    }
    return false;
  }

 private:
  struct Painted {
    int count = 0;
    std::chrono::steady_clock::time_point last;
  };
  std::unordered_map<const QObject*, Painted> m_paints;
};

struct Rig {
  std::string appDir;
  CHalvexApp app;
  LocalMarket market;
  std::unique_ptr<CHalvexDlg> main;
  PaintCounter paints;
  bool ready = false;

  bool Start() {
    char folder[] = "/tmp/krv-pageswitch-XXXXXX";
    if (!mkdtemp(folder)) return false;
    appDir = std::string(folder) + "/";
    setenv("KRV_APP_DIR", appDir.c_str(), 1);
    InitLog();
    g_AppSettings.Load();
    RegisterProgramPages();
    // The quick check only needs the window signed in and its pages found: a small market does.
    if (!market.Start(krvbench::SizeFor(kStocksPerMarket, 200)) || !market.SignIn()) return false;
    if (!CreateMainWindow(app, main)) return false;
    QCoreApplication::instance()->installEventFilter(&paints);
    // Shown, laid out and painted once, its pop-up made at "windowinit".
    const HWND window = main->GetSafeHwnd();
    if (!PumpMessagesUntil([&] { return g_pStockFilterDlg != nullptr && paints.Paints(window) > 0; }, kSettleMs)) {
      return false;
    }
    Settle();
    ready = true;
    return true;
  }
  void Stop() {
    QCoreApplication::instance()->removeEventFilter(&paints);
    DestroyMainWindow(app, main);
    market.Stop();
    std::error_code ignored;
    if (!appDir.empty()) std::filesystem::remove_all(appDir, ignored);
  }

  // The replies the pages asked for are in and what their callbacks posted has been handled: a round
  // trip behind every request sent so far, then two more for the requests those replies sent in turn
  // (a ranking's snapshot).
  void Settle() {
    for (int i = 0; i < 3; ++i) LocalMarket::RoundTrip();
    PumpMessages();
  }

  CMarketHostDlg* Host(int tab) const { return dynamic_cast<CMarketHostDlg*>(main->GetTabPage(tab)); }
  CControlUI* MainControl(const char* name) const { return main->GetPaintManager().FindControl(name); }
  CControlUI* HostControl(int tab, const char* name) const {
    CMarketHostDlg* host = Host(tab);
    return host ? host->GetPaintManager().FindControl(name) : nullptr;
  }

  // The windows that must have painted for the tab to count as shown: the tab's page and, in a tab of
  // sub-pages, the sub-page it shows.
  std::vector<HWND> TabWindows(int tab) const {
    std::vector<HWND> windows{main->GetTabPage(tab)->GetSafeHwnd()};
    if (CMarketHostDlg* host = Host(tab)) {
      if (CWnd* page = host->GetPage(host->GetCurrentPage())) windows.push_back(page->GetSafeHwnd());
    }
    if (auto* self = dynamic_cast<CSelfMngDlg*>(main->GetTabPage(tab))) {
      if (CWnd* page = self->GetSubPage(self->GetCurrentSubPage())) windows.push_back(page->GetSafeHwnd());
    }
    return windows;
  }
};

Rig* g_rig = nullptr;

POINT CentreOf(CControlUI* control) {
  const RECT& rc = control->GetPos();
  return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

bool Click(CControlUI* control) {
  return control && control->GetManager() && RealClick(control->GetManager()->GetPaintWindow(), CentreOf(control));
}

// The worst of each switch over every iteration of every repetition, in ms: until the page painted,
// and until it painted what its replies brought.
struct Worst {
  double shown = 0;
  double filled = 0;
};
std::map<std::string, Worst> g_worst;

using Clock = std::chrono::steady_clock;
double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// One benchmark of a switch: `from` brings the window to where the switch starts and lets it settle
// (untimed); `input` gives the real input, then the messages are pumped until every window of
// `windows()` (asked after the input: the input may change which page shows) has painted since. Only
// that much is timed. The window is then left to settle, untimed, and the last paint of those windows
// before it has settled gives "filled_ms": the page painted with what its replies brought.
void RunSwitch(benchmark::State& state, const std::string& name, const std::function<bool()>& from,
               const std::function<bool()>& input, const std::function<std::vector<HWND>()>& windows) {
  PaintCounter& paints = g_rig->paints;
  double filledSum = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!from()) {
      state.SkipWithError("the page the switch starts from did not show");
      break;
    }
    g_rig->Settle();
    std::map<HWND, int> before;
    for (const WindowPtr& record : AllWindowRecords()) before[record->hwnd] = paints.Paints(record->hwnd);
    auto paintedSince = [&] {
      for (HWND hwnd : windows()) {
        if (!hwnd || paints.Paints(hwnd) <= before[hwnd]) return false;
      }
      return true;
    };
    state.ResumeTiming();
    const Clock::time_point start = Clock::now();
    const bool painted = input() && PumpMessagesUntil(paintedSince, kSettleMs);
    const Clock::time_point shown = Clock::now();
    state.PauseTiming();
    if (!painted) {
      state.SkipWithError("the page never painted after the input");
      break;
    }
    g_rig->Settle();
    Clock::time_point last = shown;
    for (HWND hwnd : windows()) last = std::max(last, paints.LastPaint(hwnd));
    Worst& worst = g_worst[name];
    worst.shown = std::max(worst.shown, MsBetween(start, shown));
    worst.filled = std::max(worst.filled, MsBetween(start, last));
    filledSum += MsBetween(start, last);
    state.ResumeTiming();
  }
  state.counters["filled_ms"] = benchmark::Counter(filledSum, benchmark::Counter::kAvgIterations);
}

// A switch: the page it starts from, the input, the windows that must paint after it (RunSwitch).
struct Switch {
  std::string name;
  std::function<bool()> from;
  std::function<bool()> input;
  std::function<std::vector<HWND>()> windows;
};
std::vector<Switch> g_switches;

// Every switch alike: wall time in ms, a few iterations per repetition (each needs the page it starts
// from, which takes longer than the switch).
void Register(const std::string& name, std::function<bool()> from, std::function<bool()> input,
              std::function<std::vector<HWND>()> windows) {
  g_switches.push_back(Switch{name, from, input, windows});
  benchmark::RegisterBenchmark(name.c_str(), [name, from, input, windows](benchmark::State& state) {
    RunSwitch(state, name, from, input, windows);
  })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kIterations);
}

// The quick check: every switch once, untimed, its page painted after its input. A switch that does
// not get there stops the program, as it would skip itself in the timed run.
void CheckEverySwitch() {
  for (const Switch& s : g_switches) {
    bool painted = s.from();
    if (painted) {
      g_rig->Settle();
      std::map<HWND, int> before;
      for (const WindowPtr& record : AllWindowRecords()) before[record->hwnd] = g_rig->paints.Paints(record->hwnd);
      painted = s.input() && PumpMessagesUntil(
                                 [&] {
                                   for (HWND hwnd : s.windows()) {
                                     if (!hwnd || g_rig->paints.Paints(hwnd) <= before[hwnd]) return false;
                                   }
                                   return true;
                                 },
                                 kSettleMs);
    }
    std::printf("%-40s %s\n", s.name.c_str(), painted ? "painted" : "NOT painted");
    if (!painted) {
      g_rig->Stop();
      std::exit(1);
    }
  }
}

// The main window shows this tab: a click on its option, or for a tab whose option is hidden (the US
// and Hong Kong pages, which the keyboard wizard opens) the page-back message the wizard sends.
bool ShowTab(int tab) {
  if (g_rig->main->GetCurrentMainTab() == tab) return true;
  CControlUI* option = g_rig->MainControl(GetMainTab(tab)->option);
  if (option && option->IsVisible()) {
    if (!Click(option)) return false;
  } else {
    CMarketHostDlg* host = g_rig->Host(tab);
    ::PostMessageA(g_rig->main->GetSafeHwnd(), WM_NAV_BACK, tab, host ? host->GetCurrentPage() : 0);
  }
  return PumpMessagesUntil([tab] { return g_rig->main->GetCurrentMainTab() == tab; }, kSettleMs);
}

// The market tab shows this sub-page.
bool ShowSubPage(int tab, int pageIndex) {
  if (!ShowTab(tab)) return false;
  CMarketHostDlg* host = g_rig->Host(tab);
  if (!host) return false;
  if (host->GetCurrentPage() == pageIndex) return true;
  const MarketPageSpec* spec = FindMarketPage(tab, pageIndex);
  if (!spec || !Click(g_rig->HostControl(tab, spec->option))) return false;
  return PumpMessagesUntil([&] { return host->GetCurrentPage() == pageIndex; }, kSettleMs);
}

// Every main tab with a visible option, each reached from the visible one before it.
void RegisterMainTabs() {
  std::vector<int> tabs;
  for (int tab = 0; tab < MAIN_TAB_COUNT; ++tab) {
    CControlUI* option = g_rig->MainControl(GetMainTab(tab)->option);
    if (option && option->IsVisible()) tabs.push_back(tab);
  }
  for (size_t i = 0; i < tabs.size(); ++i) {
    const int tab = tabs[i], from = tabs[(i + tabs.size() - 1) % tabs.size()];
    const std::string name = std::string("MainTab/") + GetMainTab(tab)->option;
    Register(
        name, [from] { return ShowTab(from); }, [tab] { return Click(g_rig->MainControl(GetMainTab(tab)->option)); },
        [tab] { return g_rig->TabWindows(tab); });
  }
}

// Every sub-tab a user can click, each reached from the visible one before it in its host.
void RegisterSubTabs() {
  size_t count = 0;
  const MarketPageSpec* pages = MarketPages(&count);
  for (size_t i = 0; i < count; ++i) {
    const MarketPageSpec& spec = pages[i];
    if (!spec.bOptionVisible) continue;
    int from = -1;
    for (size_t j = 0; j < count; ++j) {
      const MarketPageSpec& other = pages[(i + count - 1 - j) % count];
      if (other.nMainTab == spec.nMainTab && other.bOptionVisible && &other != &spec) {
        from = other.nPageIndex;
        break;
      }
    }
    const std::string name = std::string("SubTab/") + GetMainTab(spec.nMainTab)->option + "/" + spec.option;
    const int tab = spec.nMainTab, index = spec.nPageIndex;
    const char* option = spec.option;
    Register(
        name, [tab, from] { return ShowSubPage(tab, from); },
        [tab, option] { return Click(g_rig->HostControl(tab, option)); },
        [tab, index] {
          CWnd* page = g_rig->Host(tab)->GetPage(index);
          return std::vector<HWND>{page ? page->GetSafeHwnd() : nullptr};
        });
  }
}

// The own-lists tab: self-selected stocks, plates and recently viewed, by their options.
const char* const kSelfOptions[CSelfMngDlg::kSubPages] = {"Self_Stock_Tab", "My_Plate_Tab", "Recently_List_Tab"};

CSelfMngDlg* SelfTab() { return dynamic_cast<CSelfMngDlg*>(g_rig->main->GetTabPage(MAIN_TAB_SELF)); }

CControlUI* SelfOption(int index) {
  CSelfMngDlg* self = SelfTab();
  return self ? self->GetPaintManager().FindControl(kSelfOptions[index]) : nullptr;
}

bool ShowSelfSubPage(int index) {
  if (!ShowTab(MAIN_TAB_SELF)) return false;
  CSelfMngDlg* self = SelfTab();
  if (!self) return false;
  if (self->GetCurrentSubPage() == index) return true;
  if (!Click(SelfOption(index))) return false;
  return PumpMessagesUntil([&] { return self->GetCurrentSubPage() == index; }, kSettleMs);
}

void RegisterSelfSubTabs() {
  if (!SelfTab()) return;
  for (int index = 0; index < CSelfMngDlg::kSubPages; ++index) {
    const int from = (index + CSelfMngDlg::kSubPages - 1) % CSelfMngDlg::kSubPages;
    const std::string name = std::string("SubTab/") + GetMainTab(MAIN_TAB_SELF)->option + "/" + kSelfOptions[index];
    Register(
        name, [from] { return ShowSelfSubPage(from); }, [index] { return Click(SelfOption(index)); },
        [index] {
          CWnd* page = SelfTab()->GetSubPage(index);
          return std::vector<HWND>{page ? page->GetSafeHwnd() : nullptr};
        });
  }
}

// The Shanghai A-share list with its rows: the list the stock page is opened from.
constexpr int kListPage = 2;
CMarketListPage* AShareList() {
  CMarketHostDlg* host = g_rig->Host(MAIN_TAB_CN);
  return host ? dynamic_cast<CMarketListPage*>(host->GetPage(kListPage)) : nullptr;
}

// The list shows its rows, laid out where a click can reach them, and has handled the refresh that
// showing it asked for (a person's double click comes after it; one given at once would overtake it).
bool ShowAShareRows() {
  if (!ShowSubPage(MAIN_TAB_CN, kListPage)) return false;
  g_rig->Settle();
  CMarketListPage* page = AShareList();
  return page && PumpMessagesUntil(
                     [page] {
                       CListExUI* rows = page->GetStockList()->GetStockList();
                       if (rows->GetCount() == 0) return false;
                       const RECT& rc = rows->GetItemAt(0)->GetPos();
                       return rc.bottom > rc.top;
                     },
                     kSettleMs);
}

// A double click on the list's first row, as a person opens a stock.
bool DoubleClickFirstRow() {
  CListExUI* rows = AShareList()->GetStockList()->GetStockList();
  CControlUI* first = rows->GetCount() > 0 ? rows->GetItemAt(0) : nullptr;
  if (!first || !first->GetManager()) return false;
  return RealDoubleClick(first->GetManager()->GetPaintWindow(), CentreOf(first));
}

// Esc to the window that has the keyboard, or to the main window.
bool PressEscape() {
  HWND focus = ::GetFocus();
  HWND main = g_rig->main->GetSafeHwnd();
  if (!focus || ::GetAncestor(focus, GA_ROOT) != main) focus = main;
  return RealKey(focus, "Escape");
}

void RegisterStockPage() {
  Register("StockPage/DoubleClickRow", ShowAShareRows, DoubleClickFirstRow,
           [] { return std::vector<HWND>{g_rig->main->GetTabPage(MAIN_TAB_STOCK)->GetSafeHwnd()}; });
  Register(
      "StockPage/EscBackToList",
      [] {
        return ShowAShareRows() && DoubleClickFirstRow() &&
               PumpMessagesUntil([] { return g_rig->main->GetCurrentMainTab() == MAIN_TAB_STOCK; }, kSettleMs);
      },
      PressEscape, [] { return std::vector<HWND>{AShareList()->GetSafeHwnd()}; });
}

}  // namespace

int main(int argc, char** argv) {
  krvbench::TakeQuickCheck(&argc, argv);  // before Qt reads the command line
  if (!krvbench::StartSkinnedUi(&argc, argv, "bench_pageswitch")) return 1;
  Rig rig;
  g_rig = &rig;
  // The switches are known once the main window stands: which of its tab options show.
  const int result = krvbench::RunWithRatios(
      argc, argv,
      [&rig] {
        if (!rig.Start()) {
          std::fprintf(stderr, "bench_pageswitch: the main window did not start\n");
          return;
        }
        RegisterMainTabs();
        RegisterSubTabs();
        RegisterSelfSubTabs();
        RegisterStockPage();
        if (krvbench::QuickCheck()) CheckEverySwitch();
      },
      [](const krvbench::RatioReporter& times) {
        const krvbench::TimeGoal& goal = krvbench::goals::kPageSwitch;
        std::printf("\nclick to painted at ~%d codes, in ms: median wall, median UI-thread CPU, worst wall and whether\n"
                    "it meets the goal (%s); then until painted with what its replies brought (mostly the server's\n"
                    "time), for reading: median, worst\n",
                    kStocksPerMarket * 2, krvbench::GoalText(goal).c_str());
        const std::string* worstName = nullptr;
        double worstMs = 0;
        for (const auto& [name, worst] : g_worst) {
          const auto wall = times.RealTimeOf(name);
          const auto cpu = times.TimeOf(name);
          const auto filled = times.CounterOf(name, "filled_ms");
          if (!wall || !cpu || !filled) continue;  // skipped: its error is in the table
          // The worst case in the goal's terms, with as many digits as keep it on its side of the limit.
          const std::string shown = krvbench::FigureText(goal, worst.shown);
          std::printf("  %-32s %7.1f %7.1f %10s  %-7s | filled %7.1f %7.1f\n", name.c_str(), *wall, *cpu,
                      shown.c_str(), krvbench::Met(goal, worst.shown) ? "met" : "NOT met", *filled, worst.filled);
          if (!worstName || worst.shown > worstMs) worstName = &name, worstMs = worst.shown;
        }
        if (worstName)
          krvbench::PrintFigure(goal, "the slowest page switch, worst case (" + *worstName + "), wall", worstMs);
      });
  const bool started = rig.ready;
  rig.Stop();
  g_rig = nullptr;
  return started ? result : 1;
}
