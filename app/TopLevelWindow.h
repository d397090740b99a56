#pragma once
// What the two top-level windows (the login window and the main window) add to the window that their
// skin page builds: they can be minimised and maximised by the desktop, and their children are clipped.
class CWnd;

// Call while the window is being created (WM_CREATE), before it is shown.
void PrepareTopLevelWindow(CWnd& wnd);
