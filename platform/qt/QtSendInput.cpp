// Synthesised typing: key events handed to the focused window's widget as the toolkit hands real ones,
// so they pass the same key translation, message filter and field filters.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/qt/QtWindowTable.h"
#include "platform/qt/QtWindowWidget.h"
#include "platform/win/UiThread.h"

namespace {

// Letters and digits carry their key as the keyboard reports it (the upper-case letter's code); other
// characters come as text alone.
int QtKeyOfCharacter(QChar ch) {
  const char16_t c = ch.unicode();
  if (c >= '0' && c <= '9') return Qt::Key_0 + (c - '0');
  if (c >= 'a' && c <= 'z') return Qt::Key_A + (c - 'a');
  if (c >= 'A' && c <= 'Z') return Qt::Key_A + (c - 'A');
  if (c == ' ') return Qt::Key_Space;
  return 0;
}

QWidget* KeyboardTarget() {
  WindowPtr rec = FindWindowRecord(GetFocus());
  if (!rec || !rec->widget) return nullptr;
  return rec->edit ? static_cast<QWidget*>(rec->edit) : static_cast<QWidget*>(rec->widget);
}

}  // namespace

UINT SendInput(UINT count, LPINPUT inputs, int size) {
  if (!inputs || size != static_cast<int>(sizeof(INPUT))) return 0;
  if (!IsUiThread()) {
    UINT sent = 0;
    RunOnUiThread([&] { sent = SendInput(count, inputs, size); });
    return sent;
  }
  UINT sent = 0;
  for (UINT i = 0; i < count; ++i) {
    const INPUT& in = inputs[i];
    if (in.type != INPUT_KEYBOARD || !(in.ki.dwFlags & KEYEVENTF_UNICODE)) continue;
    // The focus may move between events (a key that closes a window): look it up for each.
    QWidget* target = KeyboardTarget();
    if (!target) break;
    const QChar ch(static_cast<char16_t>(in.ki.wScan));
    const bool up = in.ki.dwFlags & KEYEVENTF_KEYUP;
    QKeyEvent event(up ? QEvent::KeyRelease : QEvent::KeyPress, QtKeyOfCharacter(ch), Qt::NoModifier, QString(ch));
    QApplication::sendEvent(target, &event);
    ++sent;
  }
  return sent;
}
