// The built-in "SysDateTimePick32" window class: a date field over a QDateEdit with its drop-down
// calendar. Keys pass the message filter and the window procedure first, as for the built-in edit, so
// that a page's key handling sees them; a date the user picks is told to the parent as WM_NOTIFY
// DTN_DATETIMECHANGE.
#include <QDateEdit>
#include <QSignalBlocker>

#include "platform/qt/QtFieldFilter.h"
#include "platform/qt/QtWindowTable.h"
#include "platform/qt/QtWindowWidget.h"
#include "platform/win/CommCtrl.h"

namespace {

QDateEdit* DateEditOf(const WindowPtr& rec) { return rec && rec->widget ? rec->widget->findChild<QDateEdit*>() : nullptr; }

void ToSystemTime(const QDate& date, SYSTEMTIME* st) {
  *st = SYSTEMTIME{};
  st->wYear = static_cast<WORD>(date.year());
  st->wMonth = static_cast<WORD>(date.month());
  st->wDay = static_cast<WORD>(date.day());
  st->wDayOfWeek = static_cast<WORD>(date.dayOfWeek() % 7);
}

}  // namespace

void CreateDatePickerControl(const WindowPtr& rec) {
  auto* edit = new QDateEdit(QDate::currentDate(), rec->widget);
  edit->setCalendarPopup(!(rec->style & DTS_UPDOWN));
  edit->setDisplayFormat("yyyy-MM-dd");
  edit->setGeometry(0, 0, rec->widget->width(), rec->widget->height());
  edit->installEventFilter(new QtFieldFilter(rec->hwnd, edit));
  // Focus given to the window goes on to the date field.
  rec->widget->setFocusProxy(edit);
  HWND hwnd = rec->hwnd;
  QObject::connect(edit, &QDateEdit::dateChanged, [hwnd](const QDate& date) {
    WindowPtr r = FindWindowRecord(hwnd);
    if (!r || !r->parent.load()) return;
    NMDATETIMECHANGE change{};
    change.nmhdr = NMHDR{hwnd, static_cast<UINT_PTR>(r->id), DTN_DATETIMECHANGE};
    change.dwFlags = GDT_VALID;
    ToSystemTime(date, &change.st);
    SendMessageA(r->parent, WM_NOTIFY, static_cast<WPARAM>(r->id), reinterpret_cast<LPARAM>(&change));
  });
  edit->show();
}

LRESULT DatePickerWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowPtr rec = FindWindowRecord(hwnd);
  QDateEdit* edit = DateEditOf(rec);
  if (!edit) return DefWindowProcA(hwnd, message, wParam, lParam);
  switch (message) {
    case DTM_GETSYSTEMTIME:
      if (!lParam) return GDT_ERROR;
      ToSystemTime(edit->date(), reinterpret_cast<SYSTEMTIME*>(lParam));
      return GDT_VALID;
    case DTM_SETSYSTEMTIME: {
      const auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
      if (wParam != GDT_VALID || !st) return FALSE;
      QDate date(st->wYear, st->wMonth, st->wDay);
      if (!date.isValid()) return FALSE;
      QSignalBlocker quiet(edit);
      edit->setDate(date);
      return TRUE;
    }
    case WM_SIZE:
      edit->setGeometry(0, 0, LOWORD(lParam), HIWORD(lParam));
      return 0;
    case WM_SETFOCUS: edit->setFocus(Qt::OtherFocusReason); return 0;
    case WM_SETFONT: {
      QFont font;
      if (wParam && KrvFontToQt(reinterpret_cast<HFONT>(wParam), &font)) edit->setFont(font);
      return 0;
    }
    case WM_KEYDOWN: case WM_KEYUP: case WM_CHAR: case WM_SYSKEYDOWN: case WM_SYSKEYUP: case WM_SYSCHAR:
      rec->passToToolkit = true;
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}
