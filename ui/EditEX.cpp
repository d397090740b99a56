/*
 * Implements the coloured edit. Erase and CtlColor choose the normal or read-only colour and brush
 * by the ES_READONLY style. Typing redraws the text at once. A click re-centres the line, Enter is
 * swallowed, and a read-only edit can pass hit-tests through.
 */
#include "ui/EditEX.h"

#include "platform/gdi/Gdi.h"
#include "platform/mfc/PaintDC.h"

CEditEX::CEditEX() {
  // The brushes start black whatever the colour fields later hold; the destructor deletes them.
  m_hbrBack = ::CreateSolidBrush(0);
  m_hbrBackReadOnly = ::CreateSolidBrush(0);
}

CEditEX::~CEditEX() {
  ::DeleteObject(m_hbrBack);
  ::DeleteObject(m_hbrBackReadOnly);
  m_font.DeleteObject();
  if (m_hWnd) DestroyWindow();
}

void CEditEX::SetFontIndirect(LOGFONTA logFont) {
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&logFont);
  {
    CClientDC dc(this);
    if (m_font.m_hObject) dc.SelectObject(&m_font);
  }
  // TRUE makes the edit redraw with the new font.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), TRUE);
}

void CEditEX::CenterTextVertically() {
  CClientDC dc(this);
  RECT rc{};
  GetClientRect(&rc);
  TEXTMETRICA tm{};
  ::GetTextMetricsA(dc.GetSafeHdc(), &tm);
  // Example: a 24-pixel-high client area with a 16-pixel font and no external leading gives a top
  // of 4, so the formatting rectangle moves down 4 pixels.
  m_nTextTop = (rc.bottom - rc.top - tm.tmExternalLeading - tm.tmHeight) / 2;
  rc.top += m_nTextTop;
  rc.bottom += m_nTextTop;
  SetRectNP(&rc);
}

BOOL CEditEX::PreTranslateMessage(MSG* msg) {
  if (msg->hwnd == m_hWnd) {
    switch (msg->message) {
      case WM_CHAR: {
        // Draws the text at once, so the line does not lag behind the typing; the paint follows.
        CClientDC dc(this);
        CString text;
        GetWindowText(text);
        RECT rc{};
        GetClientRect(&rc);
        dc.SetBkMode(TRANSPARENT);
        ::DrawTextA(dc.GetSafeHdc(), text, text.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
      }
      case WM_LBUTTONDOWN: CenterTextVertically(); break;
      case WM_KEYDOWN:
        // Returning TRUE keeps the Enter key from being dispatched at all.
        if (msg->wParam == VK_RETURN) return TRUE;
        break;
      default: break;
    }
  }
  return CWnd::PreTranslateMessage(msg);
}

BOOL CEditEX::OnEraseBkgnd(CDC* dc) {
  RECT rc{};
  GetClientRect(&rc);
  if (dc) dc->FillSolidRect(&rc, IsReadOnly() ? m_crBackReadOnly : m_crBack);
  return TRUE;
}

HBRUSH CEditEX::CtlColor(CDC* dc, UINT) {
  bool readOnly = IsReadOnly();
  if (dc) {
    dc->SetBkColor(readOnly ? m_crBackReadOnly : m_crBack);
    dc->SetTextColor(readOnly ? m_crTextReadOnly : m_crText);
  }
  return readOnly ? m_hbrBackReadOnly : m_hbrBack;
}

LRESULT CEditEX::OnNcHitTest(CPoint point) {
  // With HTTRANSPARENT, mouse hits go to the window underneath the read-only edit.
  if (m_bReadOnlyHitTransparent && IsReadOnly()) return HTTRANSPARENT;
  return CEdit::OnNcHitTest(point);
}
