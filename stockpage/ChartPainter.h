#pragma once
// The drawing steps the stock page's self-drawn charts share, over a control's paint DC: lines with
// solid or dotted 1 px pens, filled rectangles, texts in a box and their measured widths, in a given
// theme font and colour on a transparent background. The DC is handed back as it was found.
#include "platform/gdi/Gdi.h"
#include "platform/mfc/AfxString.h"

class CFont;

class CChartPainter {
 public:
  explicit CChartPainter(HDC hdc);
  ~CChartPainter();
  CChartPainter(const CChartPainter&) = delete;
  CChartPainter& operator=(const CChartPainter&) = delete;

  HDC GetDC() const { return m_hdc; }
  // The start of a chart's paint: the part of the paint rectangle on the control is filled black
  // and drawing is kept inside it until the painter goes. false when none of the control is painted.
  bool BeginChart(const RECT& paint, const RECT& control);
  void Fill(const RECT& rc, COLORREF colour);
  void Line(int x1, int y1, int x2, int y2, COLORREF colour, bool dotted = false);
  void Polyline(const POINT* points, int count, COLORREF colour);
  // The font for the texts and measures that follow.
  void UseFont(const CFont& font);
  void Text(const CString& text, RECT rc, UINT format, COLORREF colour);
  int TextWidth(const CString& text);

 private:
  HDC m_hdc;
  int m_saved;
};

// The GDI colour of an ARGB value.
COLORREF ColourOfArgb(DWORD argb);
