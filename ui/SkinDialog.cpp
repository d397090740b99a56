/*
 * Double-buffered painting for skin dialogs. OnInitDialog and every OnPaint size a memory bitmap
 * to the client area, fill it with kBackground, let DrawClient draw into it, and copy it to the
 * screen with one BitBlt. The memory DC and its bitmap live until the destructor frees them.
 */
#include "ui/SkinDialog.h"

#include "net/ClientAsk.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/PaintDC.h"
#include "ui/SkinManager.h"

CSkinDialog::CSkinDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

CSkinDialog::~CSkinDialog() {
  FreeMemoryDC();
  // The window is destroyed here, not in CWnd's destructor, while the object is still whole.
  if (m_hWnd) DestroyWindow();
}

void CSkinDialog::FreeMemoryDC() {
  // The original bitmap goes back into the DC before the dialog's own one is deleted, because GDI
  // does not delete a bitmap that is still selected into a DC.
  if (m_hMemDC && m_hMemBitmap) {
    ::SelectObject(m_hMemDC, m_hOldBitmap);
    ::DeleteObject(m_hMemBitmap);
  }
  if (m_hMemDC) ::DeleteDC(m_hMemDC);
  m_hMemDC = nullptr;
  m_hMemBitmap = nullptr;
  m_hOldBitmap = nullptr;
}

BOOL CSkinDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  RECT rc{};
  GetClientRect(&rc);
  EnsureBitmap(rc.right, rc.bottom);
  return TRUE;
}

// Makes the memory DC hold a bitmap of exactly width x height; an unchanged size keeps the bitmap.
void CSkinDialog::EnsureBitmap(int width, int height) {
  if (!m_hMemDC) {
    HDC windowDC = ::GetDC(m_hWnd);
    m_hMemDC = ::CreateCompatibleDC(windowDC);
    ::ReleaseDC(m_hWnd, windowDC);
    if (!m_hMemDC) return;
  }
  BITMAP bm{};
  // Example: a client resized from 400x300 to 400x320 fails this size check and gets a new bitmap,
  // while a repaint at the same size reuses the old one.
  if (m_hMemBitmap && ::GetObjectA(m_hMemBitmap, sizeof bm, &bm) && bm.bmWidth == width && bm.bmHeight == height) return;
  if (m_hMemBitmap) {
    ::SelectObject(m_hMemDC, m_hOldBitmap);
    ::DeleteObject(m_hMemBitmap);
    m_hMemBitmap = nullptr;
  }
  m_hMemBitmap = ::CreateCompatibleBitmap(m_hMemDC, width, height);
  if (m_hMemBitmap) m_hOldBitmap = ::SelectObject(m_hMemDC, m_hMemBitmap);
}

void CSkinDialog::OnPaint() {
  CPaintDC dc(this);
  RECT rc{};
  GetClientRect(&rc);
  EnsureBitmap(rc.right, rc.bottom);
  CSkinManager::GetInstance();
  // Without a memory DC or bitmap, nothing is painted for this frame.
  if (!m_hMemDC || !m_hMemBitmap) return;
  ::SetBkColor(m_hMemDC, kBackground);
  ::ExtTextOutA(m_hMemDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
  // The opaque ExtTextOut with no text has just filled the client rectangle with kBackground.
  DrawClient(CDC::FromHandle(m_hMemDC), rc.right, rc.bottom);
  ::BitBlt(dc.GetSafeHdc(), 0, 0, rc.right, rc.bottom, m_hMemDC, 0, 0, SRCCOPY);
}

BOOL CSkinDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

void CSkinDialog::OnDestroy() {
  // The listener is removed while m_hWnd still names the window, before the base class tears it
  // down.
  theClientAsk.RemoveListener(m_hWnd);
  CDialog::OnDestroy();
}
