// The built-in "EDIT" window class: a single-line edit over a QLineEdit, so that input methods,
// selection and the caret behave natively. Its input passes the message filter and the window
// procedure first; only what reaches this class's own procedure goes on to the line edit.
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include "platform/gdi/Gdi.h"
#include "platform/qt/QtFieldFilter.h"
#include "platform/qt/QtGdiObjects.h"
#include "platform/qt/QtInput.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/qt/QtWindowWidget.h"
#include "platform/win/Encoding.h"

// Declared ahead because CreateEditControl applies the style before the definition below, and
// EM_SETREADONLY applies it again after changing rec->style.
void ApplyEditStyle(const WindowPtr& rec);

// Returns false without touching out for a null font or output; otherwise copies the Qt font that
// QtFont builds on first use and keeps with the handle.
bool KrvFontToQt(HFONT font, QFont* out) {
  if (!font || !out) return false;
  *out = krv::gdi::QtFont(font);
  return true;
}

namespace {

// The parent chooses the edit's colours as it does on Windows: WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC when
// read-only) with a DC whose text colour it sets and a brush for the background.
void ApplyControlColours(const WindowPtr& rec) {
  HWND parent = rec->parent;
  // With no parent to ask, or before CreateEditControl has stored the line edit, the palette stays
  // as it is.
  if (!parent || !rec->edit) return;
  HDC hdc = GetDC(rec->hwnd);
  if (!hdc) return;
  UINT message = (rec->style & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageA(parent, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(rec->hwnd)));
  // A parent that returns no brush leaves the current colours in place.
  if (brush) {
    LOGBRUSH lb{};
    // Read after the parent's handler has had the chance to call SetTextColor on this DC.
    COLORREF text = GetTextColor(hdc);
    if (GetObjectA(brush, sizeof lb, &lb)) {
      QPalette pal = rec->edit->palette();
      QColor base(GetRValue(lb.lbColor), GetGValue(lb.lbColor), GetBValue(lb.lbColor));
      QColor fore(GetRValue(text), GetGValue(text), GetBValue(text));
      // Runs on every paint event, so the palette is set only when a colour differs; setting it
      // unconditionally would schedule a fresh repaint each time.
      if (pal.color(QPalette::Base) != base || pal.color(QPalette::Text) != fore) {
        pal.setColor(QPalette::Base, base);
        pal.setColor(QPalette::Text, fore);
        rec->edit->setPalette(pal);
      }
    }
  }
  ReleaseDC(rec->hwnd, hdc);
}

class EditInputFilter : public QtFieldFilter {
 public:
  using QtFieldFilter::QtFieldFilter;

 protected:
  // Returning false for Paint lets the line edit still draw itself, with the colours just
  // refreshed.
  bool OnOtherEvent(const WindowPtr& rec, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
        return OnMouse(rec, static_cast<QMouseEvent*>(e));
      case QEvent::Paint:
        ApplyControlColours(rec);
        return false;
      default: return false;
    }
  }

 private:
  bool OnMouse(const WindowPtr& rec, QMouseEvent* e) {
    // Only presses and double clicks are hit-tested; a release always goes to this window.
    if (e->type() != QEvent::MouseButtonRelease) {
      QPoint global = e->globalPosition().toPoint();
      // The window procedure answers in screen coordinates; HTTRANSPARENT hands the press to the
      // widget below.
      LRESULT hit = DispatchToWindow(rec, WM_NCHITTEST, 0, MAKELPARAM(global.x(), global.y()));
      if (hit == HTTRANSPARENT) return ForwardToParent(rec, e);
    }
    int action = e->type() == QEvent::MouseButtonPress    ? static_cast<int>(MouseAction::Down)
                 : e->type() == QEvent::MouseButtonRelease ? static_cast<int>(MouseAction::Up)
                                                           : static_cast<int>(MouseAction::DoubleClick);
    // EditWindowProc sets passToToolkit for the mouse messages it leaves to the line edit; any
    // message that comes back without it set is swallowed here.
    rec->passToToolkit = false;
    rec->widget->TranslateMouse(e, action);
    return !rec->passToToolkit;
  }

  // A transparent edit lets the window below (its parent) have the click.
  static bool ForwardToParent(const WindowPtr& rec, QMouseEvent* e) {
    QWidget* below = rec->widget->parentWidget();
    // Without a parent widget the click is dropped, not given to the line edit.
    if (!below) return true;
    QPointF pos = below->mapFromGlobal(e->globalPosition());
    // Same button and modifiers, with the position remapped into the parent's coordinates.
    QMouseEvent copy(e->type(), pos, e->globalPosition(), e->button(), e->buttons(), e->modifiers());
    QCoreApplication::sendEvent(below, &copy);
    return true;
  }
};

// Window text is kept as GBK bytes in rec->text; the line edit holds Unicode, so every crossing
// converts through UTF-8.
QString ToQt(const std::string& gbk) { return QString::fromUtf8(GbkToUtf8(gbk).c_str()); }

std::string FromQt(const QString& text) { return Utf8ToGbk(text.toUtf8().toStdString()); }

void FitEdit(const WindowPtr& rec) {
  if (rec->edit && rec->widget) rec->edit->setGeometry(0, 0, rec->widget->width(), rec->widget->height());
}

}  // namespace



void CreateEditControl(const WindowPtr& rec) {
  auto* edit = new QLineEdit(rec->widget);
  edit->setFrame(false);
  edit->setText(ToQt(rec->text));
  edit->installEventFilter(new EditInputFilter(rec->hwnd, edit));
  HWND hwnd = rec->hwnd;
  // Fires for programmatic setText too, so WM_SETTEXT also reaches the parent as EN_CHANGE. The
  // record is looked up again by handle because the window may be gone when the signal arrives.
  QObject::connect(edit, &QLineEdit::textChanged, [hwnd] {
    WindowPtr r = FindWindowRecord(hwnd);
    if (!r || !r->parent.load()) return;
    SendMessageA(r->parent, WM_COMMAND, MAKEWPARAM(r->id, EN_CHANGE), reinterpret_cast<LPARAM>(hwnd));
  });
  // Must be stored before ApplyEditStyle and FitEdit, which dereference rec->edit.
  rec->edit = edit;
  ApplyEditStyle(rec);
  FitEdit(rec);
  edit->show();
}

void ApplyEditStyle(const WindowPtr& rec) {
  DWORD style = rec->style;
  rec->edit->setReadOnly(style & ES_READONLY);
  rec->edit->setEchoMode((style & ES_PASSWORD) ? QLineEdit::Password : QLineEdit::Normal);
  // ES_NUMBER: only digits get in, whether typed, pasted or committed by an input method.
  if ((style & ES_NUMBER) && !rec->edit->validator()) {
    // The validator is parented to the line edit, so it is freed along with it.
    rec->edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), rec->edit));
  } else if (!(style & ES_NUMBER) && rec->edit->validator()) {
    rec->edit->setValidator(nullptr);
  }
  // ES_CENTER wins when both ES_CENTER and ES_RIGHT are set.
  Qt::Alignment align = (style & ES_CENTER) ? Qt::AlignHCenter : (style & ES_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  rec->edit->setAlignment(align | Qt::AlignVCenter);
}

LRESULT EditWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr rec = FindWindowRecord(hwnd);
  if (!rec || !rec->edit) return DefWindowProcA(hwnd, message, wParam, lParam);
  QLineEdit* edit = rec->edit;
  switch (message) {
    case WM_SETTEXT:
      rec->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      edit->setText(ToQt(rec->text));
      return TRUE;
    case WM_GETTEXT: {
      // rec->text is refreshed from the line edit before the default handling runs, so it reflects
      // what the user typed.
      rec->text = FromQt(edit->text());
      return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // Counts GBK bytes, not characters: two Chinese characters give 4.
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(FromQt(edit->text()).size());
    case WM_SIZE: FitEdit(rec); return 0;
    case WM_SETFOCUS: edit->setFocus(Qt::OtherFocusReason); return 0;
    case WM_SETFONT: {
      QFont font;
      if (wParam && KrvFontToQt(reinterpret_cast<HFONT>(wParam), &font)) edit->setFont(font);
      return 0;
    }
    case EM_SETSEL: {
      int start = static_cast<int>(wParam), end = static_cast<int>(lParam);
      // Positions are QString indices. On "abcdef", (2, -1) selects "cdef" (start 2, length 4);
      // (5, 1) selects from 1 with length 4.
      if (start < 0) {
        edit->deselect();
      } else if (end < 0 || end > edit->text().size()) {
        edit->setSelection(start, edit->text().size() - start);
      } else {
        edit->setSelection(std::min(start, end), std::abs(end - start));
      }
      return 0;
    }
    case EM_GETSEL: {
      // With no selection, both ends report the caret position.
      int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
      int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
      // MAKELONG keeps only 16 bits of each end.
      return MAKELONG(start, end);
    }
    case EM_SETRECT:
    case EM_SETRECTNP: {
      const RECT* r = reinterpret_cast<const RECT*>(lParam);
      if (!r) {
        edit->setTextMargins(0, 0, 0, 0);
        rec->formatTop = 0;
        return 0;
      }
      rec->formatTop = r->top;
      // Right and bottom margins are the gaps between the rectangle and the widget's edges,
      // clamped at zero: width 100 and right 90 give a margin of 10.
      edit->setTextMargins(r->left, r->top, std::max(0, edit->width() - r->right), std::max(0, edit->height() - r->bottom));
      return 0;
    }
    case EM_GETRECT: {
      if (RECT* r = reinterpret_cast<RECT*>(lParam)) {
        QMargins m = edit->textMargins();
        *r = RECT{m.left(), m.top(), edit->width() - m.right(), edit->height() - m.bottom()};
      }
      return 0;
    }
    // The line edit keeps its caret in view itself, so this only reports success.
    case EM_SCROLLCARET: return TRUE;
    case EM_SETREADONLY:
      rec->style = wParam ? (rec->style | ES_READONLY) : (rec->style & ~static_cast<DWORD>(ES_READONLY));
      ApplyEditStyle(rec);
      return TRUE;
    // Zero restores the 32767 default.
    case EM_SETLIMITTEXT: edit->setMaxLength(wParam ? static_cast<int>(wParam) : 32767); return 0;
    case EM_SETPASSWORDCHAR:
      edit->setEchoMode(wParam ? QLineEdit::Password : QLineEdit::Normal);
      // The mask shows the character asked for rather than the style's own dot.
      edit->setStyleSheet(wParam ? QString("QLineEdit { lineedit-password-character: %1; }").arg(static_cast<int>(wParam & 0xFF))
                                 : QString());
      return 0;
    // These are left to the line edit: setting passToToolkit tells the filters to let the event
    // through.
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case WM_SYSKEYDOWN: case WM_SYSKEYUP: case WM_SYSCHAR:
    case WM_LBUTTONDOWN: case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
      rec->passToToolkit = true;
      return 0;
    case WM_PAINT: {
      // Validates the window only; the line edit paints the field itself.
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}
