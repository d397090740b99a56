#pragma once
// The widget behind every HWND: turns Qt's events into window messages for its window procedure.
#include <QWidget>

#include "platform/qt/QtWindowTable.h"

class KrvWindowWidget : public QWidget {
 public:
  KrvWindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags);

  HWND hwnd() const { return m_hwnd; }
  // The window is gone: the widget stays silent until the toolkit deletes it.
  void Detach() { m_hwnd = nullptr; }

  // Input that the built-in EDIT forwards from its line edit; true when the toolkit may handle it.
  bool TranslateKey(QKeyEvent* e, bool press);
  void DeliverKey(QKeyEvent* e, bool press);
  void TranslateMouse(QMouseEvent* e, int action);  // MouseAction, or -1 for a move

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
  bool event(QEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  WindowPtr Record() const { return FindWindowRecord(m_hwnd); }
  bool HandleNonClientPress(QMouseEvent* e, bool doubleClick);
  void SendChars(const QString& text, bool system);

  HWND m_hwnd;
};
