#pragma once
// What the local and the server screening runs share: the run window (skin
// "SelectStockMng/SelectStockProgress.xml": page 0 while running, page 1 when finished), its inputs,
// the stop handshake and the finish.
//
// Threads: the reply handlers run on the network thread and only compute, under m_lock, and post;
// the UI thread shows progress, switches pages, writes the record and posts the tab its refresh.
// Closing while a run goes on never waits on the UI thread: the run is told to stop, and the window
// ends when the next reply acknowledges that or after m_nStopWaitMs, whichever comes first. Every
// callback carries the window's lifetime token, so a reply that arrives later reaches nothing.
// The window deletes itself when it is gone.
#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "common/RWSpinLock.h"
#include "common/StockCode.h"
#include "net/LifetimeToken.h"
#include "platform/dui/WindowImplBase.h"
#include "platform/mfc/Wnd.h"

class CStockFilterContent;

class CSelectStockProgressBase : public WindowImplBase {
 public:
  // Inputs, set by the screener tab before the window is created.
  CWnd* m_pOwner = nullptr;                   // the tab that started the run (may be null)
  CStockFilterContent* m_pContent = nullptr;  // the screener; not owned
  std::set<StockCode> m_setStocks;            // candidates, ordered without regard to case
  int m_nPeriods = 0;                         // KlinePeriodMask
  int m_nLogic = 0;                           // always 0 (AND)
  int m_nConditions = 0;                      // IndexCondMask
  int m_nFirstDay = 1;                        // always 1
  int m_nModes = 0;                           // IndexModeMask
  int m_nDate = 0;                            // yyyymmdd
  // How long a close waits for the running request's reply before the window goes anyway.
  UINT m_nStopWaitMs = 2000;

  // Creates the window as a pop-up owned by owner, centres it and runs it modally; the object is
  // gone when this returns.
  UINT RunModal(HWND owner);

  // UI-thread views, for the tab and for tests.
  bool IsFinished() const { return m_bFinished; }
  std::vector<StockCode> GetMatches();

  void Notify(TNotifyUI& msg) override;

 protected:
  CSelectStockProgressBase() = default;
  ~CSelectStockProgressBase() override;

  LPCTSTR GetWindowClassName() const override { return "SelectStockProgressDlg"; }
  CDuiString GetSkinFile() override { return "SelectStockMng/SelectStockProgress.xml"; }
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnFinalMessage(HWND hWnd) override;

  // Starts the run ("windowinit").
  virtual void Start() = 0;
  // A UI-thread timer of the subclass fired.
  virtual void OnRunTimer(UINT_PTR id) {}
  // The UI thread is told that the subclass has work for it (wParam, lParam its own).
  virtual void OnRunMessage(WPARAM wParam, LPARAM lParam) {}

  // --- any thread ---
  // The progress label's new percentage.
  void PostProgress(double percent);
  // Ends the run with these matches (UI thread: page 1, record, tab refresh).
  void PostFinish(const std::vector<StockCode>& matches);
  // Shows a failure text in a message box over the run window (UI thread), then ends the run with
  // these matches.
  void PostFailure(const std::string& gbkText, const std::vector<StockCode>& matches);
  // The stop has been seen by a reply handler: the window may go.
  void AcknowledgeStop();
  // The run cannot go on and ends without a result: no request is outstanding, the window stays on
  // its running page, and a close ends it at once.
  void Halt() { m_bStopped = true; }
  void PostRunMessage(WPARAM wParam, LPARAM lParam);
  // True once the user asked to stop.
  bool StopRequested() const { return m_bStop.load(); }

  CLifetimeToken m_token;
  CRWSpinLock m_lock;  // the run's working members, between the network thread and the UI thread

 private:
  void OnClose();
  void ApplyFinish();
  void ShowPage(int page);
  void SetLabel(const char* name, const CString& text);

  std::atomic<bool> m_bStop{false};
  std::atomic<bool> m_bStopped{false};
  bool m_bFinished = false;  // UI thread: page 1 is shown
  // What the UI thread applies next; its own mutex, as the handlers post while they hold m_lock.
  std::mutex m_postMutex;
  double m_dProgress = 0;
  std::vector<StockCode> m_vecFinal;
  std::string m_strFailure;
};

// Timer ids of the run windows.
enum : UINT_PTR { kRunStopTimer = 1, kRunPauseTimer = 2 };

// The finishing time of a run as the record keeps it: "%Y-%m-%d %H:%M:%S", local time.
CString ScreenRunStateText();
// Today as yyyymmdd on the market's calendar (UTC+8, TimeToDateNumber): the date the bars are read on.
int TodayDateNumber();
