#pragma once
// Input of a native Qt field that stands inside one of our windows (the edit, the date field): keys
// pass the message filter and the window procedure first and reach the field only when the window
// passes them on, and focus the field takes makes its window the focused one.
#include <QObject>

#include "platform/qt/QtWindowTable.h"

class QtFieldFilter : public QObject {
 public:
  QtFieldFilter(HWND hwnd, QObject* parent) : QObject(parent), m_hwnd(hwnd) {}

  bool eventFilter(QObject*, QEvent* e) override;

 protected:
  // The field's other events; true swallows the event.
  virtual bool OnOtherEvent(const WindowPtr& rec, QEvent* e) { return false; }

 private:
  HWND m_hwnd;
};
