/*
 * Adds clipping and the minimise and maximise boxes to a window, then centres it.
 */
#include "app/TopLevelWindow.h"

#include "platform/mfc/Wnd.h"
#include "platform/win/WinMessages.h"

void PrepareTopLevelWindow(CWnd& wnd) {
  // The first argument removes nothing, so the styles the skin set stay and only these three are
  // added.
  wnd.ModifyStyle(0, WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  ::CenterWindowOver(wnd.GetSafeHwnd(), nullptr);
}
