#include "platform/qt/QtFieldFilter.h"

#include <QKeyEvent>

#include "platform/qt/QtWindowWidget.h"

bool QtFieldFilter::eventFilter(QObject* field, QEvent* e) {
  WindowPtr rec = FindWindowRecord(m_hwnd);
  if (!rec || !rec->widget) return false;
  switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      if (!rec->widget->TranslateKey(static_cast<QKeyEvent*>(e), e->type() == QEvent::KeyPress)) return true;
      // The field has the key, and there it ends. A key the field does not use (Up, Down, Esc in a
      // line edit) would otherwise go on up to the field's own window and reach the window procedure
      // a second time, as if pressed twice.
      field->event(e);
      e->accept();
      return true;
    }
    case QEvent::FocusIn:
      if (GetFocus() != m_hwnd) SetFocusWindow(m_hwnd);
      return false;
    default: return OnOtherEvent(rec, e);
  }
}
