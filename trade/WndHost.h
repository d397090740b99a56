#pragma once
// The place of a child window in a page's skin: a CWndUI that holds the window and moves it over
// itself whenever its rectangle changes. The page keeps the window; the host never destroys it.
#include "platform/win/WinTypes.h"

class CWndUI;

// visible: the host (and with it the window) is shown at once.
CWndUI* HostChildWindow(HWND hwnd, bool visible);
