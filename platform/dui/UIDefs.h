#pragma once
// The shared vocabulary of the skin control tree: notifications, control states, the builder callback,
// and the parsers of attribute values. Every parser answers false for text it cannot read, so that the
// builder can report the attribute instead of silently using a half-read value.
#include <string_view>

#include "platform/gdi/AfxShapes.h"
#include "platform/mfc/AfxString.h"
#include "platform/win/WinTypes.h"

typedef CString CDuiString;

class CControlUI;
class CPaintManagerUI;

// A notification from a control to the window that listens: sType names what happened ("click",
// "selectchanged", "windowinit" ...), pSender is the control.
struct TNotifyUI {
  CDuiString sType;
  CDuiString sVirtualWnd;
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;
  POINT ptMouse = {0, 0};
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class INotifyUI {
 public:
  virtual ~INotifyUI() = default;
  virtual void Notify(TNotifyUI& msg) = 0;
};

// A window's own filter of messages ahead of the controls; bHandled true consumes the message.
class IMessageFilterUI {
 public:
  virtual ~IMessageFilterUI() = default;
  virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;
};

// Asked by the builder for every tag it does not know itself; NULL leaves the tag out.
class IDialogBuilderCallback {
 public:
  virtual ~IDialogBuilderCallback() = default;
  virtual CControlUI* CreateControl(LPCTSTR pstrClass) = 0;
};

// Button and option states, combined as bits.
#define UISTATE_FOCUSED 0x00000001
#define UISTATE_SELECTED 0x00000002
#define UISTATE_DISABLED 0x00000004
#define UISTATE_HOT 0x00000008
#define UISTATE_PUSHED 0x00000010
#define UISTATE_READONLY 0x00000020
#define UISTATE_CAPTURED 0x00000040

// Events the paint manager hands to a control.
enum UIEventType {
  UIEVENT_MOUSEMOVE = 1,
  UIEVENT_MOUSELEAVE,
  UIEVENT_MOUSEENTER,
  UIEVENT_BUTTONDOWN,
  UIEVENT_BUTTONUP,
  UIEVENT_RBUTTONDOWN,
  UIEVENT_DBLCLICK,
  UIEVENT_KEYDOWN,
  UIEVENT_SETFOCUS,
  UIEVENT_KILLFOCUS,
  UIEVENT_TIMER,
  // The wheel over the control; wParam is the message's (GET_WHEEL_DELTA_WPARAM gives the notches).
  UIEVENT_SCROLLWHEEL,
};

struct TEventUI {
  int Type = 0;
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;
  POINT ptMouse = {0, 0};
  char chKey = 0;
  WORD wKeyState = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

namespace dui {

bool ParseInt(std::string_view text, int* value);
bool ParseBool(std::string_view text, bool* value);
// "#AARRGGBB", "#RRGGBB", "0xAARRGGBB" or "0xRRGGBB". A colour whose alpha is 0 (written with all
// eight digits) means "none"; *hasColor says whether anything is to be painted.
bool ParseColor(std::string_view text, COLORREF* color, bool* hasColor);
// "l,t,r,b" with an optional fifth number kept out; fewer than four numbers is an error.
bool ParseRect(std::string_view text, RECT* rect);
// "cx,cy".
bool ParseSize(std::string_view text, SIZE* size);
// "left|center|right|top|vcenter|bottom|wordbreak|endellipsis" and the like, into DT_* bits that
// replace the horizontal and vertical parts of *format they name.
bool ParseTextAlign(std::string_view text, UINT* format);

inline bool RectContains(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

}  // namespace dui

// Asked for the text of a control by its id and type before the skin's own text is used; NULL keeps
// the skin's text.
class IQueryControlText {
 public:
  virtual ~IQueryControlText() = default;
  virtual LPCTSTR QueryControlText(LPCTSTR lpstrId, LPCTSTR lpstrType) = 0;
};
