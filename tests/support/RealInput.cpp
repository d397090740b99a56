/*
 * Finds the Qt widget behind a window handle through the window table, checks that it is enabled
 * and visible, and drives QTest clicks and key presses on it. The window-based calls still deliver
 * the event to a disabled or hidden widget and only report that it would not take input, while
 * RealKeyToFocus targets whichever widget holds QApplication's focus. Named keys go through a
 * small name table, and one-character names go to QTest as the character itself.
 */
#include "tests/support/RealInput.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <cstring>

#include "platform/qt/QtWindowTable.h"

namespace {

// The widget comes back even when takes is false, so callers can still deliver the event; takes is
// false when there is no widget.
QWidget* TakingInput(HWND hwnd, bool* takes) {
  QWidget* widget = WidgetOf(hwnd);
  *takes = widget && widget->isEnabled() && widget->isVisible();
  return widget;
}

// A linear, case-sensitive lookup: "return" or any unlisted name gives Qt::Key_unknown, which is
// then sent as it is.
Qt::Key KeyOf(const char* name) {
  struct Named {
    const char* name;
    Qt::Key key;
  } const table[] = {{"Return", Qt::Key_Return},     {"Escape", Qt::Key_Escape}, {"PageDown", Qt::Key_PageDown},
                     {"PageUp", Qt::Key_PageUp},     {"Tab", Qt::Key_Tab},       {"Backspace", Qt::Key_Backspace},
                     {"Down", Qt::Key_Down},         {"Up", Qt::Key_Up},         {"End", Qt::Key_End},
                     {"Home", Qt::Key_Home}};
  for (const Named& n : table)
    if (std::strcmp(n.name, name) == 0) return n.key;
  return Qt::Key_unknown;
}

// Press and release of a named key (see RealKey) on the widget.
void KeyClick(QWidget* widget, const char* keyName) {
  // Reading keyName[1] needs a non-empty name, which both callers check before getting here; "6"
  // takes this branch and "Tab" takes the table.
  if (keyName[1] == '\0') {
    QTest::keyClick(widget, keyName[0]);
  } else {
    QTest::keyClick(widget, KeyOf(keyName));
  }
}

}  // namespace

bool RealClick(HWND hwnd, POINT client) {
  bool takes = false;
  if (QWidget* widget = TakingInput(hwnd, &takes)) QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(client.x, client.y));
  return takes;
}

bool RealClickCentre(HWND hwnd, const RECT& client) {
  return RealClick(hwnd, POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2});
}

bool RealDoubleClick(HWND hwnd, POINT client) {
  bool takes = false;
  if (QWidget* widget = TakingInput(hwnd, &takes)) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(client.x, client.y));
    // The toolkit's double click is the second press only: the release that ends it comes after.
    QTest::mouseDClick(widget, Qt::LeftButton, {}, QPoint(client.x, client.y));
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(client.x, client.y));
  }
  return takes;
}

bool RealKey(HWND hwnd, const char* keyName) {
  bool takes = false;
  QWidget* widget = TakingInput(hwnd, &takes);
  // A null or empty name sends nothing and gives false, even to a widget that takes input.
  if (!widget || !keyName || !*keyName) return false;
  KeyClick(widget, keyName);
  return takes;
}

bool RealKeyToFocus(const char* keyName) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus || !keyName || !*keyName) return false;
  KeyClick(focus, keyName);
  return true;
}

bool RealBackTab(HWND hwnd) {
  bool takes = false;
  QWidget* widget = TakingInput(hwnd, &takes);
  if (!widget) return false;
  QTest::keyClick(widget, Qt::Key_Backtab, Qt::ShiftModifier);
  return takes;
}

bool RealType(HWND hwnd, const char* text) {
  bool all = true;
  // RealKey comes before && so that every character is sent even after one fails; null or empty
  // text sends nothing and gives true.
  for (const char* c = text; c && *c; ++c) {
    const char one[2] = {*c, '\0'};
    all = RealKey(hwnd, one) && all;
  }
  return all;
}
