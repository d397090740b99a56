#include "platform/qt/QtWindowWidget.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include "platform/qt/QtGdiBridge.h"
#include "platform/qt/QtInput.h"
#include "platform/win/Encoding.h"
#include "platform/win/UiThread.h"

void NoteKeyState(UINT vk, bool down);
void NoteWindowSize(const WindowPtr& rec, bool force);
void NoteWindowMove(const WindowPtr& rec);

KrvWindowWidget::KrvWindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_hwnd(hwnd) {
  setMouseTracking(true);
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(240, 240, 240));
  setPalette(pal);
}

void KrvWindowWidget::paintEvent(QPaintEvent* e) {
  WindowPtr rec = Record();
  if (!rec) return;
  QPainter painter(this);
  HDC hdc = KrvCreatePainterDC(&painter, this);
  HDC outer = rec->paintDC;
  QRect outerRect = rec->paintRect;
  rec->paintDC = hdc;
  rec->paintRect = e->rect();
  rec->eraseDue = true;
  DispatchToWindow(rec, WM_PAINT, 0, 0);
  rec->paintDC = outer;
  rec->paintRect = outerRect;
  if (hdc) KrvDeletePainterDC(hdc);
}

void KrvWindowWidget::resizeEvent(QResizeEvent*) {
  if (WindowPtr rec = Record()) NoteWindowSize(rec, false);
}

void KrvWindowWidget::moveEvent(QMoveEvent*) {
  if (WindowPtr rec = Record()) NoteWindowMove(rec);
}

void KrvWindowWidget::closeEvent(QCloseEvent* e) {
  // The window decides: WM_CLOSE's default destroys it.
  e->ignore();
  if (WindowPtr rec = Record()) DispatchToWindow(rec, WM_CLOSE, 0, 0);
}

void KrvWindowWidget::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::WindowStateChange) return;
  WindowPtr rec = Record();
  if (!rec) return;
  rec->iconic = isMinimized();
  rec->zoomed = isMaximized();
  NoteWindowSize(rec, true);
}

bool KrvWindowWidget::event(QEvent* e) {
  if (m_hwnd && isWindow() && (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)) {
    WindowPtr rec = Record();
    bool active = e->type() == QEvent::WindowActivate;
    if (rec && active && !rec->enabled) {
      // A disabled window is never active. With no window manager the X server activates whatever
      // is clicked, the owner behind a modal window too: the activation goes back to the modal
      // window, raised in case it went under, and the keyboard stays with it.
      if (QWidget* modal = WidgetOf(ModalWindowOver(m_hwnd))) {
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) modal->raise();
        modal->activateWindow();
      }
    } else if (rec && active && (rec->exStyle & WS_EX_NOACTIVATE)) {
      // A window that never activates (an alert pop-up shown or clicked) takes no keyboard: the
      // activation goes back to its owner, where the keys were.
      HWND owner = rec->owner.load();
      if (QWidget* ownerWidget = WidgetOf(owner); ownerWidget && IsWindowVisible(owner) && IsWindowEnabled(owner))
        ownerWidget->activateWindow();
    } else if (rec) {
      DispatchToWindow(rec, WM_NCACTIVATE, active, 0);
      DispatchToWindow(rec, WM_ACTIVATE, active ? 1 : 0, 0);
    }
  }
  return QWidget::event(e);
}

// Tab never moves the toolkit's focus from widget to widget: it reaches the window procedures as any
// key does, and the windows decide where the focus goes (a skin page moves it along its own fields).
// Left to the toolkit, a Tab would land in whichever line edit happens to be shown, or be lost.
bool KrvWindowWidget::focusNextPrevChild(bool) { return false; }

// Non-client hit test of a press: a caption drags the window, a border sizes it, a transparent child
// lets the window below take the click. true when the press was used up here.
bool KrvWindowWidget::HandleNonClientPress(QMouseEvent* e, bool doubleClick) {
  WindowPtr rec = Record();
  if (!rec) return true;
  QPoint global = e->globalPosition().toPoint();
  LPARAM screen = MAKELPARAM(global.x(), global.y());
  LRESULT hit = DispatchToWindow(rec, WM_NCHITTEST, 0, screen);
  if (hit == HTCLIENT) return false;
  if (hit == HTTRANSPARENT) {
    if (isWindow()) return false;
    e->ignore();  // the parent widget gets the press
    return true;
  }
  if (hit == HTNOWHERE || hit == HTERROR || e->button() != Qt::LeftButton) return false;
  if (rec->widget == nullptr) return true;
  FilterAndDispatch(m_hwnd, doubleClick ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN, static_cast<WPARAM>(hit), screen);
  return true;
}

void KrvWindowWidget::TranslateMouse(QMouseEvent* e, int action) {
  HWND target = m_hwnd;
  QPoint pos = e->position().toPoint();
  HWND capture = GetCapture();
  if (capture && capture != m_hwnd) {
    if (QWidget* w = WidgetOf(capture)) {
      target = capture;
      pos = w->mapFromGlobal(e->globalPosition().toPoint());
    }
  }
  WindowPtr rec = FindWindowRecord(target);
  if (!rec) return;
  UINT message = WM_MOUSEMOVE;
  if (action >= 0) {
    MouseAction act = static_cast<MouseAction>(action);
    if (act == MouseAction::DoubleClick && !(rec->classStyle & CS_DBLCLKS)) act = MouseAction::Down;
    message = KrvMouseButtonMessage(e->button(), act);
    if (message == 0) return;
    UINT vk = e->button() == Qt::LeftButton ? VK_LBUTTON : e->button() == Qt::RightButton ? VK_RBUTTON : VK_MBUTTON;
    NoteKeyState(vk, act != MouseAction::Up);
  }
  WPARAM keys = KrvMouseKeyState(e->buttons(), e->modifiers());
  LPARAM lp = MAKELPARAM(static_cast<short>(pos.x()), static_cast<short>(pos.y()));
  FilterAndDispatch(target, message, keys, lp);
}

void KrvWindowWidget::mousePressEvent(QMouseEvent* e) {
  if (HandleNonClientPress(e, false)) return;
  TranslateMouse(e, static_cast<int>(MouseAction::Down));
}

void KrvWindowWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (HandleNonClientPress(e, true)) return;
  TranslateMouse(e, static_cast<int>(MouseAction::DoubleClick));
}

void KrvWindowWidget::mouseReleaseEvent(QMouseEvent* e) { TranslateMouse(e, static_cast<int>(MouseAction::Up)); }

void KrvWindowWidget::mouseMoveEvent(QMouseEvent* e) {
  WindowPtr rec = Record();
  if (!rec) return;
  rec->mouseInside = true;
  if ((rec->trackFlags & TME_HOVER) && rec->hoverTimer) rec->hoverTimer->start(static_cast<int>(rec->hoverTime));
  TranslateMouse(e, -1);
}

void KrvWindowWidget::wheelEvent(QWheelEvent* e) {
  int delta = e->angleDelta().y();
  if (delta == 0) delta = e->angleDelta().x();
  if (delta == 0) return;
  QPoint global = e->globalPosition().toPoint();
  FilterAndDispatch(m_hwnd, WM_MOUSEWHEEL, KrvWheelWParam(delta, e->buttons(), e->modifiers()),
                    MAKELPARAM(static_cast<short>(global.x()), static_cast<short>(global.y())));
}

void KrvWindowWidget::enterEvent(QEnterEvent*) {
  if (WindowPtr rec = Record()) rec->mouseInside = true;
}

void KrvWindowWidget::leaveEvent(QEvent*) {
  WindowPtr rec = Record();
  if (!rec) return;
  rec->mouseInside = false;
  if (rec->hoverTimer) rec->hoverTimer->stop();
  if (rec->trackFlags & TME_LEAVE) {
    rec->trackFlags = 0;
    PostMessageA(m_hwnd, WM_MOUSELEAVE, 0, 0);
  }
}

bool KrvWindowWidget::TranslateKey(QKeyEvent* e, bool press) {
  WindowPtr rec = Record();
  if (!rec) return false;
  UINT vk = KrvVirtualKeyFromQt(e->key(), e->modifiers());
  bool system = KrvIsSystemKey(vk, e->modifiers());
  bool alt = e->modifiers() & Qt::AltModifier;
  rec->passToToolkit = false;
  if (vk) {
    NoteKeyState(vk, press);
    UINT message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lp = KrvKeyLParam(vk, e->nativeScanCode() > 8 ? e->nativeScanCode() - 8 : 0, alt, e->isAutoRepeat(), !press);
    if (!FilterAndDispatch(m_hwnd, message, vk, lp)) return false;  // the filter ate the key: no characters
  }
  bool pass = rec->passToToolkit || !vk;
  if (press && !e->text().isEmpty()) {
    rec->passToToolkit = false;
    SendChars(e->text(), system);
    pass = pass && rec->passToToolkit;
  }
  return pass;
}

void KrvWindowWidget::SendChars(const QString& text, bool system) {
  std::string gbk = Utf8ToGbk(text.toUtf8().toStdString());
  for (unsigned char c : gbk) {
    if (c == 0x7F) continue;  // Delete gives no character on Windows
    if (!FilterAndDispatch(m_hwnd, system ? WM_SYSCHAR : WM_CHAR, c, 1)) continue;
  }
}

void KrvWindowWidget::keyPressEvent(QKeyEvent* e) { DeliverKey(e, true); }

void KrvWindowWidget::keyReleaseEvent(QKeyEvent* e) { DeliverKey(e, false); }

// A window's request for the keyboard posted before this key came is granted first; the key is then
// the window's that took the keyboard.
void KrvWindowWidget::DeliverKey(QKeyEvent* e, bool press) {
  if (HWND granted = GrantPendingFocusRequest(); granted && granted != m_hwnd) {
    if (auto* target = dynamic_cast<KrvWindowWidget*>(WidgetOf(granted))) {
      target->TranslateKey(e, press);
      return;
    }
  }
  TranslateKey(e, press);
}

void KrvWindowWidget::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  if (m_hwnd && GetFocus() != m_hwnd && IsWindowEnabled(m_hwnd)) SetFocusWindow(m_hwnd);
}

void KrvWindowWidget::inputMethodEvent(QInputMethodEvent* e) {
  WindowPtr rec = Record();
  if (!rec || e->commitString().isEmpty()) {
    e->accept();
    return;
  }
  rec->imeResult = Utf8ToGbk(e->commitString().toUtf8().toStdString());
  WPARAM first = 0;
  if (!rec->imeResult.empty()) {
    unsigned char lead = static_cast<unsigned char>(rec->imeResult[0]);
    first = lead;
    if (IsGbkLeadByte(lead) && rec->imeResult.size() > 1)
      first = (lead << 8) | static_cast<unsigned char>(rec->imeResult[1]);
  }
  FilterAndDispatch(m_hwnd, WM_IME_COMPOSITION, first, GCS_RESULTSTR);
  e->accept();
}

QVariant KrvWindowWidget::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (query == Qt::ImEnabled) return true;
  return QWidget::inputMethodQuery(query);
}
