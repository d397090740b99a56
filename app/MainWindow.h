#pragma once
// The one call from the start-up into the main window: runs CHalvexDlg modally as the application's
// main window once the user has signed in, and returns when it has closed.
class CWinApp;

void RunMainWindow(CWinApp& app);
