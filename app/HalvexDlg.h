#pragma once
// CHalvexDlg: the main window. It hosts one page per main tab and the quick-trade panel, keeps a
// clock and three index quotes in its status bar, shows the connection state, owns the tray icon and
// its menu and the stock search edit with its pop-up, and routes the messages that open a stock, go
// back to a page and pass a code to the order panel. It also takes the server's pushes and ends the
// program on a forced logout.
//
// Threads: the clock and index timers run on the request layer's pool, the push handler and the
// connection callbacks on the network thread. None of them touches a control: each leaves its result
// in the window (under the window's lock or a mutex) and posts the window a message, and the UI
// thread applies it. At shutdown the callbacks are unregistered and revoked and the timers stopped,
// each waiting for a handler that is still running, before any member goes away.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/EmptyPage.h"
#include "app/IndexQuotes.h"
#include "app/PoolTimer.h"
#include "common/RWSpinLock.h"
#include "net/LifetimeToken.h"
#include "net/NetMsgCallback.h"
#include "ui/TrayIconEx.h"
#include "ui/UIDialog.h"

class CButtonUI;
class CContainerUI;
class CEditUI;
class CLabelUI;
class CMenuWnd;
class COptionUI;
class CTabLayoutUI;
class CWndUI;

class CHalvexDlg : public CUIDialog {
 public:
  static constexpr UINT kTemplateId = 102;

  explicit CHalvexDlg(CWnd* parent = nullptr);
  ~CHalvexDlg() override;

  BOOL OnInitDialog() override;
  int OnCreate(LPCREATESTRUCT cs) override;
  CDuiString GetSkinFile() override { return "XML_MAIN"; }
  CControlUI* CreateControl(LPCTSTR pstrClass) override;
  void InitWindow() override;
  void Notify(TNotifyUI& msg) override;
  bool HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* lRes) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT OnMenuClick(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnDestroy() override;

  // Network thread: pushes and the index quote replies; the connection state; repeated sign-in failure.
  bool OnPushMessage(const Min_Net_MsgBody& head, const std::string& payload, const int64_t& askType,
                     const int64_t& reserved);
  void OnConnectionState(int state);
  void OnQuitRequest();
  // Pool threads.
  void OnClockTimer(const boost::system::error_code& error);
  void OnIndexTimer(const boost::system::error_code& error);

  // The main tab shown now (0..7).
  int GetCurrentMainTab() const;
  // The page behind a main tab: the empty page until the tab's page is registered.
  CWnd* GetTabPage(int tab) const;
  CWndUI* GetTabHost(int tab) const;
  CPaintManagerUI& GetPaintManager() { return m_PaintManager; }

 private:
  struct TabHost {
    CWndUI* host = nullptr;
    CWnd* page = nullptr;
  };

  // Private messages: results from the pool and network threads, applied on the UI thread.
  enum : UINT {
    WM_APP_CLOCK = WM_APP + 1,
    WM_APP_INDEX_LABELS,
    WM_APP_CONNECTION,
    WM_APP_FORCED_LOGOUT,
    WM_APP_QUIT_REQUEST,
  };

  CWndUI* CreatePageHost(CWnd* page, bool showNow);
  bool OnHostSize(void* param);
  void FitStatusBar();
  bool HandOnNeighbourKey(MSG* msg);
  void InitOnce();
  void FindControls();
  void OnWindowInit();
  void OnClick(TNotifyUI& msg);
  void OnTabSelected(int tab);
  void OnCloseButton();
  void OnSearchTextChanged();
  void OnSysCommand(WPARAM command);
  void OnTrayNotify(LPARAM mouseMessage);
  void ShowTrayMenu();
  LRESULT OnOpenStock(WPARAM wParam, LPARAM lParam);
  LRESULT OnNavBack(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetTradeCode(WPARAM wParam, LPARAM lParam);
  LRESULT OnRedrawAll();
  void ApplyClock();
  void ApplyIndexLabels();
  void ApplyConnectionState();
  void ShowForcedLogout();
  void ShutdownCallbacks();
  bool IsSearchEditFocused() const;
  void SelectTabOption(int tab);

  CTrayIconEx m_trayIcon;
  HICON m_hIcon = nullptr;  // the window's icon, resource 128
  CMenuWnd* m_pTrayMenu = nullptr;
  TabHost m_tabs[MAIN_TAB_COUNT];
  std::vector<StockCode> m_indexCodes;
  CIndexRotation m_rotation;
  std::mutex m_rotationMutex;  // a restarted index timer may overlap the tick still running
  std::atomic<int> m_nFlash{0};
  CRWSpinLock m_lock;  // the index labels and the forced-logout text the network thread leaves here
  std::vector<IndexQuoteLabel> m_pendingLabels;
  std::string m_strLogoutText;
  std::mutex m_clockMutex;
  CString m_strClock;
  std::atomic<int> m_nConnectionState{0};
  bool m_bCallbacksDown = false;
  bool m_bInitDone = false;
  bool m_bLoggingOut = false;
  CLifetimeToken m_token;  // revoked before the window goes: no callback runs on a dying window
  std::unique_ptr<CPoolTimer> m_clockTimer;
  std::unique_ptr<CPoolTimer> m_indexTimer;

  CControlUI* m_pUserImg = nullptr;
  CControlUI* m_pToolbar = nullptr;
  CEditUI* m_pSearchEdit = nullptr;
  CTabLayoutUI* m_pMainTabs = nullptr;
  COptionUI* m_pTabOptions[MAIN_TAB_COUNT] = {};
  CLabelUI* m_pTime = nullptr;
  CControlUI* m_pAccount = nullptr;
  CContainerUI* m_pStatusBar = nullptr;
  CLabelUI* m_pQuote[3] = {};
  CLabelUI* m_pQuoteName[3] = {};
  CLabelUI* m_pQuoteAmount[3] = {};
};

// Opens the keyboard wizard for a key typed over a page (or an input-method text), with the main
// window's current tab as its market scope; false for a key that does not open it. The main window
// installs it as the pages' wizard hook while it lives.
bool OpenKeyboardWizardForPage(CUIDialog* page, UINT virtualKey, const CString* imeText);

// The quick-trade panel and its host below the tabs, made by the main window.
extern CFastTradeDlg* g_pFastTradeDlg;
extern CWndUI* g_pFastTradeHost;
