/*
 * Keeps the application object in g_app, which also serves as the UI thread, and runs it:
 * AfxWinMain calls InitInstance, then Run only when that succeeds, and returns the ExitInstance
 * code.
 */
#include "platform/mfc/WinApp.h"

#include "platform/win/UiThread.h"

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp(LPCSTR appName) : m_pszAppName(appName ? appName : "") { g_app = this; }

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

int CWinThread::Run() {
  m_nExitCode = RunMessageLoop();
  return ExitInstance();
}

// A message inside the main window's family can reach the main window through the walk itself,
// which asks hwndStop before stopping there.
BOOL CWinThread::PreTranslateMessage(MSG* msg) {
  HWND main = HwndOf(m_pMainWnd);
  if (CWnd::WalkPreTranslateTree(main, msg)) return TRUE;
  // A message of a window outside the main window's family still gives the main window its say.
  if (main && msg->hwnd && ::GetAncestor(msg->hwnd, GA_ROOTOWNER) != main) return m_pMainWnd->PreTranslateMessage(msg);
  return FALSE;
}

CWinApp* AfxGetApp() { return g_app; }

CWinThread* AfxGetThread() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->GetMainWnd() : nullptr; }

HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : nullptr; }

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

BOOL AfxPreTranslateMessage(MSG* msg) {
  // Without an application the walk has no stop and runs up to the top.
  if (CWinThread* thread = AfxGetThread()) return thread->PreTranslateMessage(msg);
  return CWnd::WalkPreTranslateTree(nullptr, msg);
}

int AfxWinMain(int argc, char** argv) {
  InitUi(&argc, argv);
  CWinApp* app = AfxGetApp();
  if (!app) return -1;
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}
