/*
 * Runs CHalvexDlg modally, with app.m_pMainWnd pointing at it meanwhile.
 */
#include "app/MainWindow.h"

#include "app/HalvexDlg.h"
#include "platform/mfc/WinApp.h"

void RunMainWindow(CWinApp& app) {
  CHalvexDlg dlg;
  app.m_pMainWnd = &dlg;
  dlg.DoModal();
  app.m_pMainWnd = nullptr;
}
