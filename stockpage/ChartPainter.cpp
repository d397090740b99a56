/*
 * Wraps a paint DC for chart drawing. The constructor saves the DC state and sets a transparent
 * background. Each drawing call creates and frees its own pen or brush. The destructor restores
 * the saved state, which also undoes the clip and font set in between.
 */
#include "stockpage/ChartPainter.h"

#include <algorithm>

#include "common/Format.h"
#include "platform/gdi/AfxGdi.h"

CChartPainter::CChartPainter(HDC hdc) : m_hdc(hdc), m_saved(::SaveDC(hdc)) { ::SetBkMode(hdc, TRANSPARENT); }

CChartPainter::~CChartPainter() {
  // SaveDC gives 0 on failure, and then nothing is restored.
  if (m_saved) ::RestoreDC(m_hdc, m_saved);
}

bool CChartPainter::BeginChart(const RECT& paint, const RECT& control) {
  // This is the intersection of the two rectangles: paint 0,0-100,50 and control 20,10-200,40 give
  // 20,10-100,40.
  const RECT area{std::max(paint.left, control.left), std::max(paint.top, control.top),
                  std::min(paint.right, control.right), std::min(paint.bottom, control.bottom)};
  if (area.left >= area.right || area.top >= area.bottom) return false;
  Fill(area, RGB(0, 0, 0));
  ::IntersectClipRect(m_hdc, area.left, area.top, area.right, area.bottom);
  return true;
}

void CChartPainter::Fill(const RECT& rc, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(m_hdc, &rc, brush);
  ::DeleteObject(brush);
}

void CChartPainter::Line(int x1, int y1, int x2, int y2, COLORREF colour, bool dotted) {
  HPEN pen = ::CreatePen(dotted ? PS_DOT : PS_SOLID, 1, colour);
  // The previous pen is selected back before deletion, since a GDI object should not be deleted
  // while it is selected into a DC.
  HGDIOBJ old = ::SelectObject(m_hdc, pen);
  ::MoveToEx(m_hdc, x1, y1, nullptr);
  ::LineTo(m_hdc, x2, y2);
  ::SelectObject(m_hdc, old);
  ::DeleteObject(pen);
}

void CChartPainter::Polyline(const POINT* points, int count, COLORREF colour) {
  if (count < 2) return;
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = ::SelectObject(m_hdc, pen);
  ::Polyline(m_hdc, points, count);
  ::SelectObject(m_hdc, old);
  ::DeleteObject(pen);
}

void CChartPainter::UseFont(const CFont& font) {
  // A font without a handle leaves the current font in place.
  if (font.GetSafeHandle()) ::SelectObject(m_hdc, font.GetSafeHandle());
}

void CChartPainter::Text(const CString& text, RECT rc, UINT format, COLORREF colour) {
  ::SetTextColor(m_hdc, colour);
  ::DrawTextA(m_hdc, text, text.GetLength(), &rc, format);
}

int CChartPainter::TextWidth(const CString& text) {
  SIZE size{0, 0};
  ::GetTextExtentPoint32A(m_hdc, text, text.GetLength(), &size);
  return size.cx;
}

COLORREF ColourOfArgb(DWORD argb) { return SwapRedBlue(argb); }

