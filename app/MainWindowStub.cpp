// Stand-in until the main window is part of the program: the start-up ends after the sign-in.
// The main window's own source defines RunMainWindow; this file goes away with it.
#include "app/MainWindow.h"

#include "common/Log.h"
#include "app/LoginSession.h"

void RunMainWindow(CWinApp&) {
  WriteLog(LOG_INFO, "用户\"%s\"已登录; 主窗口尚未包含在此版本中\n", g_LoginSession.m_szUserName);
}
