#pragma once
// The application object and its thread. AfxWinMain runs InitInstance, then Run (the main loop) when
// InitInstance answered TRUE, and returns ExitInstance's code. Every queued message of the UI thread's
// loops, modal ones included, passes the thread's PreTranslateMessage first.
#include "platform/mfc/Wnd.h"

class CWinThread {
 public:
  CWinThread() = default;
  virtual ~CWinThread() = default;
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return m_nExitCode; }
  virtual int Run();
  // The window chain of the message up to the main window, then the main window itself.
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }

  CWnd* m_pMainWnd = nullptr;

 protected:
  int m_nExitCode = 0;
};

class CWinApp : public CWinThread {
 public:
  explicit CWinApp(LPCSTR appName = nullptr);
  ~CWinApp() override;
  void SetRegistryKey(LPCSTR key) { m_strRegistryKey = key ? key : ""; }

  CString m_pszAppName;
  CString m_strRegistryKey;
  HINSTANCE m_hInstance = nullptr;
};

CWinApp* AfxGetApp();
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
int AfxWinMain(int argc, char** argv);
