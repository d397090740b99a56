#include "app/ChildKeyRouting.h"

#include <algorithm>
#include <vector>

#include "platform/dui/UIManager.h"
#include "platform/win/WinMessages.h"

namespace {
// The living routings, newest last, and the thread filter that was there before the first.
std::vector<CChildKeyRouting*> s_routings;
MessageFilterProc s_previous = nullptr;
}  // namespace

CChildKeyRouting::CChildKeyRouting(HWND window, IMessageFilterUI* filter) : m_hWnd(window), m_pFilter(filter) {
  if (s_routings.empty()) s_previous = SetMessageFilter(&CChildKeyRouting::Route);
  s_routings.push_back(this);
}

CChildKeyRouting::~CChildKeyRouting() {
  s_routings.erase(std::remove(s_routings.begin(), s_routings.end(), this), s_routings.end());
  if (s_routings.empty()) SetMessageFilter(s_previous);
}

BOOL CChildKeyRouting::Route(MSG* msg) {
  const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  for (auto it = s_routings.rbegin(); keyDown && it != s_routings.rend(); ++it) {
    CChildKeyRouting* routing = *it;
    if (!::IsWindow(routing->m_hWnd) || !::IsChild(routing->m_hWnd, msg->hwnd)) continue;
    bool handled = false;
    routing->m_pFilter->MessageHandler(msg->message, msg->wParam, msg->lParam, handled);
    if (handled) return TRUE;
    break;  // the window of this field has had the key
  }
  return s_previous ? s_previous(msg) : FALSE;
}
