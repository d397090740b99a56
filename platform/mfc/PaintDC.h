#pragma once
// The window DCs of MFC: CPaintDC for WM_PAINT (BeginPaint/EndPaint), CClientDC for the client area
// outside a paint (drawing there is replaced by the next paint; good for measuring).
#include "platform/gdi/AfxDC.h"
#include "platform/mfc/Wnd.h"

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd) : m_hWnd(HwndOf(wnd)) { Attach(::BeginPaint(m_hWnd, &m_ps)); }
  ~CPaintDC() override {
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
  }

  PAINTSTRUCT m_ps{};

 protected:
  HWND m_hWnd;
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd) : m_hWnd(HwndOf(wnd)) { Attach(::GetDC(m_hWnd)); }
  ~CClientDC() override {
    HDC hdc = Detach();
    if (hdc) ::ReleaseDC(m_hWnd, hdc);
  }

 protected:
  HWND m_hWnd;
};

typedef CClientDC CWindowDC;
