#include "platform/qt/QtFieldFilter.h"

#include <QKeyEvent>

#include "platform/qt/QtWindowWidget.h"

bool QtFieldFilter::eventFilter(QObject*, QEvent* e) {
  WindowPtr rec = FindWindowRecord(m_hwnd);
  if (!rec || !rec->widget) return false;
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      return !rec->widget->TranslateKey(static_cast<QKeyEvent*>(e), e->type() == QEvent::KeyPress);
    case QEvent::FocusIn:
      if (GetFocus() != m_hwnd) SetFocusWindow(m_hwnd);
      return false;
    default: return OnOtherEvent(rec, e);
  }
}
