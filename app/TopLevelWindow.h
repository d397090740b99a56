#pragma once
// What the two top-level windows (the login window and the main window) add to the window that their
// skin page builds: they can be minimised and maximised by the desktop, their children are clipped,
// and they open centred on the screen (their templates place them at the screen's corner).
class CWnd;

// Call while the window is being created (WM_CREATE), once the skin has sized it and before it is shown.
void PrepareTopLevelWindow(CWnd& wnd);
