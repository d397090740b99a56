#pragma once
// CWatchMngDlg: the main window's watch tab. On the left the settings of one watched stock (periods,
// indicator conditions, AND/OR, the stock and whether its watch runs) with the buttons to add a
// stock, start and stop; on the right the quote list of the watched stocks (at most ten), a
// stock-list page refreshed every 30 seconds. It keeps the records in WatchData.dat, runs one watch
// task per started stock and feeds the alert pop-up.
//
// Threads: every handler runs on the UI thread except the refresh timer (pool thread) and the quote
// reply (network thread). m_recordsLock guards the records while they are added or deleted and while
// the refresh collects their codes. Tasks report by posting WM_WATCH_RESULT with a heap copy of the
// code, which the page frees.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/RWSpinLock.h"
#include "common/StockCode.h"
#include "market/StockListPage.h"
#include "watch/WatchBook.h"
#include "watch/WatchFile.h"
#include "watch/WatchingReminder.h"

class CButtonUI;
class CCheckBoxUI;
class CLabelUI;
class CMenuWnd;
class COptionUI;
class CWatchRemindDlg;

class CWatchMngDlg : public CStockListPage {
 public:
  explicit CWatchMngDlg(CWnd* parent);
  ~CWatchMngDlg() override;

  // The main tab's maker: creates the page as a child of parent.
  static CWnd* MakePage(CWnd* parent);

  CDuiString GetSkinFile() override { return "WatchMng/WatchMngDlg.xml"; }
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT OnMenuClick(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

  // The page's operations (public for the tour and the tests, which work them as a user would).
  CWatchingContent* FindContent(const CString& code);
  void ShowContent(const CWatchingContent* record);
  void SetPeriodText(int nMask);
  LRESULT AddWatchedStock(const StockCode& code);
  void StartWatch(const CString& code);
  void StopWatch(const CString& code);
  void DeleteWatch(const CString& code);

  CWatchRemindDlg* GetRemindDlg() { return m_pRemindDlg; }
  int GetWatchCount();
  bool IsTaskRunning(const CString& code);
  // Tests run the tasks' cycles and the list refresh faster.
  void SetTaskCycleMs(int ms) { m_nTaskCycleMs = ms; }

 protected:
  // The records' codes, in order (pool thread, under m_recordsLock).
  void CollectCodes(std::vector<StockCode>& codes) override;

 private:
  void FindControls();
  void CreateRemindPopup();
  void LoadWatches();
  void SaveWatches();
  void RestoreTask(const CWatchingContent& record);
  void StartTask(const CWatchingContent& record);
  bool AllTasksStopped();
  void ChoosePeriods();
  void AddStockDialog();
  void OnConditionClick(CControlUI* box, bool checked);
  void ShowListMenu();
  LRESULT OnWatchResult(WPARAM wParam, LPARAM lParam);
  int ConditionsFromBoxes();
  void RemoveListRow(const CString& code);
  HWND MainWindow() const;

  int m_nSortColumn = SLC_CODE;
  CRWSpinLock m_recordsLock;  // m_book
  CWatchBook m_book;
  std::unique_ptr<CWatchingContent> m_pDefaultContent;
  std::map<StockCode, std::shared_ptr<CWatchingReminder>> m_mapTasks;
  CWatchRemindDlg* m_pRemindDlg = nullptr;
  CMenuWnd* m_pMenu = nullptr;
  CWatchFile m_file;
  int m_nTaskCycleMs = CWatchingReminder::kCycleDelayMs;

  CButtonUI* m_pPeriodBtn = nullptr;
  COptionUI* m_pAnd = nullptr;
  COptionUI* m_pOr = nullptr;
  CCheckBoxUI* m_pFirstDay = nullptr;
  CLabelUI* m_pStockLabel = nullptr;
  CLabelUI* m_pStateLabel = nullptr;
};

void RegisterWatchPages();
