#pragma once
// The common controls the program uses beyond "EDIT": the date picker (window class
// "SysDateTimePick32", a date field with a drop-down calendar). It tells its parent of a change with
// WM_NOTIFY (wParam: its id; lParam: an NMDATETIMECHANGE valid during the call).
#include "platform/win/WinMessages.h"
#include "platform/win/WinTypes.h"

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;  // 0 Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
typedef NMHDR* LPNMHDR;

struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags;  // GDT_VALID
  SYSTEMTIME st;
};
typedef NMDATETIMECHANGE* LPNMDATETIMECHANGE;

#define DATETIMEPICK_CLASSA "SysDateTimePick32"
#define DATETIMEPICK_CLASS DATETIMEPICK_CLASSA

#define DTS_SHORTDATEFORMAT 0x0000
#define DTS_UPDOWN 0x0001

#define GDT_ERROR (-1)
#define GDT_VALID 0
#define GDT_NONE 1

// DTM_GETSYSTEMTIME: lParam SYSTEMTIME* filled, result GDT_VALID. DTM_SETSYSTEMTIME: wParam GDT_VALID,
// lParam the date (its time part is not shown); TRUE when the date is valid. Neither notifies.
#define DTM_FIRST 0x1000
#define DTM_GETSYSTEMTIME (DTM_FIRST + 1)
#define DTM_SETSYSTEMTIME (DTM_FIRST + 2)

#define DTN_FIRST (0U - 740U)
#define DTN_DATETIMECHANGE (DTN_FIRST - 19)

// The local date and time now.
void GetLocalTime(LPSYSTEMTIME st);
