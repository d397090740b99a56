#include "app/HalvexApp.h"

#include "app/Autopilot.h"
#include "app/LogPurge.h"
#include "app/LoginDlg.h"
#include "app/MainWindow.h"
#include "app/StaleSaves.h"
#include "common/Log.h"
#include "net/ClientAsk.h"
#include "platform/dui/UIResource.h"
#include "platform/gdi/GdiPlus.h"
#include "platform/win/WinMessages.h"

namespace {
// A click on the pop-up itself, or on a window inside it, keeps it open.
bool IsInsideWindow(HWND target, HWND window) {
  for (HWND hwnd = target; hwnd; hwnd = ::GetParent(hwnd)) {
    if (hwnd == window) return true;
  }
  return false;
}

// Esc is the program's "back" key only for the main window and its pages. A window above them (a
// message box, the keyboard wizard, any dialog running its own modal loop) answers Esc itself, and
// while the search pop-up is open the main window takes Esc to keep the pop-up's keys together.
bool EscapeGoesBack(HWND target, HWND mainWindow, HWND popup) {
  if (!target || ::GetAncestor(target, GA_ROOT) != mainWindow) return false;
  return !(popup && ::IsWindow(popup) && ::IsWindowVisible(popup));
}
}  // namespace

CHalvexApp::CHalvexApp() : CWinApp(nullptr) {}

// The framework's own record of the application object, which forgets it when it goes.
CHalvexApp* GetHalvexApp() { return dynamic_cast<CHalvexApp*>(AfxGetApp()); }

// The Windows start-up also initialises the common controls, OLE and the control container, names a
// registry key and hands the skin library its instance handle. None of that exists here: controls,
// clipboard and drag and drop come with the toolkit, settings live in INI files, and skin files are
// found through the resource manager, so those steps have nothing to do.
BOOL CHalvexApp::InitInstance() {
  CWinApp::InitInstance();
  InitLog();
  StartAutopilot();
  LoadSkinResources();
  PurgeOldLogs();
  RemoveStaleSaves();
  Gdiplus::GdiplusStartupInput gdiplusInput;
  Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplusInput, nullptr);

  CLoginDlg login;
  if (login.DoModal() == IDOK) RunMainWindow(*this);
  return FALSE;
}

int CHalvexApp::ExitInstance() {
  FinishAutopilot();
  Gdiplus::GdiplusShutdown(m_gdiplusToken);
  m_gdiplusToken = 0;
  // What ending the skin library amounts to here: the skin zip is let go.
  ClearSkinZip();
  return CWinApp::ExitInstance();
}

BOOL CHalvexApp::PreTranslateMessage(MSG* msg) {
  if (ProcessMessageFilter(MSGF_DIALOGBOX, msg)) return TRUE;
  return CWinApp::PreTranslateMessage(msg);
}

BOOL CHalvexApp::ProcessMessageFilter(int code, LPMSG msg) {
  if (!msg || !m_pMainWnd || !m_pMainWnd->GetSafeHwnd()) return FALSE;
  HWND popup = m_hStockFilterWnd;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE &&
      EscapeGoesBack(msg->hwnd, m_pMainWnd->GetSafeHwnd(), popup)) {
    theClientAsk.PopActiveDialog();
    return TRUE;
  }
  if (msg->message == WM_LBUTTONDOWN && popup && ::IsWindow(popup) && ::IsWindowVisible(popup) &&
      !IsInsideWindow(msg->hwnd, popup)) {
    ::ShowWindow(popup, SW_HIDE);
  }
  return FALSE;
}
