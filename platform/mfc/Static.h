#pragma once
// CStatic: a plain child window of the class "Static" that paints nothing by itself; the program
// derives self-drawn controls from it. The class is registered on first use.
#include "platform/mfc/Wnd.h"

#ifndef SS_NOTIFY
#define SS_NOTIFY 0x00000100L
#endif

class CStatic : public CWnd {
 public:
  BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xffff) {
    PreSubclassWindow();
    return CreateEx(0, ClassName(), text, style | m_dwAddedStyle, rect, parent, id);
  }

 protected:
  // Runs before the window is made; a subclass may add style bits with AddStyle.
  virtual void PreSubclassWindow() {}
  void AddStyle(DWORD style) { m_dwAddedStyle |= style; }

 private:
  static LPCSTR ClassName() {
    static const bool registered = [] {
      WNDCLASSEXA wc{};
      wc.cbSize = sizeof wc;
      wc.style = CS_DBLCLKS;
      wc.lpfnWndProc = &::DefWindowProcA;
      wc.lpszClassName = "Static";
      ::RegisterClassExA(&wc);  // 0 when it is there already
      return true;
    }();
    (void)registered;
    return "Static";
  }

  DWORD m_dwAddedStyle = 0;
};
