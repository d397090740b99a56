#pragma once
// The keys typed into an edit of a skin window go to the edit's own native field, which the window's
// key filter would never see. While a CChildKeyRouting lives, the key presses addressed to a child
// window of its window pass that window's key filter first (Esc closes it from inside an edit too);
// a key the filter leaves alone still reaches the field. UI thread only.
#include "platform/win/UiThread.h"
#include "platform/win/WinTypes.h"

class IMessageFilterUI;

class CChildKeyRouting {
 public:
  CChildKeyRouting(HWND window, IMessageFilterUI* filter);
  ~CChildKeyRouting();
  CChildKeyRouting(const CChildKeyRouting&) = delete;
  CChildKeyRouting& operator=(const CChildKeyRouting&) = delete;

 private:
  static BOOL Route(MSG* msg);

  HWND m_hWnd;
  IMessageFilterUI* m_pFilter;
};
