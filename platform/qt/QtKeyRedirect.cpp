// Keys follow the window layer's focus, not the desktop's. When a modal window opens, its owner is
// disabled and the focus moves to the modal window at once; the X server, though, hands the keys
// typed in the next moments to the window it still thinks active, where Qt drops them because that
// window is disabled. A person typing "600000" over a page would find "6000" in the keyboard wizard.
// Keys that reach a disabled window go on to the window that has the focus.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "platform/qt/QtWindowTable.h"
#include "platform/qt/QtWindowWidget.h"

namespace {

class KeyRedirect : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->isEnabled() || m_forwarding) return false;
    WindowPtr focus = FindWindowRecord(GetFocus());
    if (!focus || !focus->widget) return false;
    QWidget* target = focus->edit ? static_cast<QWidget*>(focus->edit) : static_cast<QWidget*>(focus->widget);
    if (target == widget || !target->isEnabled() || !target->isVisible()) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
    m_forwarding = true;
    QCoreApplication::sendEvent(target, &copy);
    m_forwarding = false;
    return true;
  }

 private:
  bool m_forwarding = false;
};

}  // namespace

void InstallKeyRedirect(QApplication* app) {
  static KeyRedirect* redirect = nullptr;
  if (redirect || !app) return;
  redirect = new KeyRedirect(app);
  app->installEventFilter(redirect);
}
