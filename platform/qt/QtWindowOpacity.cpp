// Whole-window opacity of top-level windows (the skin's opacity attribute).
#include <QWidget>

#include "platform/qt/QtWindowTable.h"
#include "platform/win/UiThread.h"


BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF, BYTE alpha, DWORD flags) {
  if (!(flags & LWA_ALPHA)) return FALSE;
  BOOL ok = FALSE;
  RunOnUiThread([&] {
    QWidget* w = WidgetOf(hwnd);
    if (!w || !w->isWindow()) return;
    w->setWindowOpacity(alpha / 255.0);
    ok = TRUE;
  });
  return ok;
}
