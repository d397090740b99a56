/*
 * Implements the device context wrapper's ownership and the calls that need more than one
 * forwarding line. A single flag tells whether the held DC was created here: CreateCompatibleDC
 * sets it, Attach and Detach clear it, and DeleteDC and the destructor free the handle only while
 * it is set. Each SelectObject overload for a wrapper returns the previously selected object
 * wrapped by FromHandle, and the point-returning calls hand back the old or current GDI position
 * as a CPoint.
 */
#include "platform/gdi/AfxDC.h"

#include "platform/gdi/AfxTempMap.h"

CDC::~CDC() {
  // A borrowed DC is left to whoever owns it.
  if (m_owned) DeleteDC();
}

BOOL CDC::Attach(HDC hdc) {
  if (!hdc) return FALSE;
  // An owned DC is released before the new handle is taken; the new one is always borrowed.
  if (m_owned) DeleteDC();
  m_hDC = hdc;
  m_owned = false;
  return TRUE;
}

HDC CDC::Detach() {
  HDC hdc = m_hDC;
  m_hDC = nullptr;
  m_owned = false;
  return hdc;
}

CDC* CDC::FromHandle(HDC hdc) { return TempWrapper<CDC>(hdc); }

BOOL CDC::CreateCompatibleDC(CDC* dc) {
  HDC hdc = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  if (!hdc) return FALSE;
  // Attach marks the handle as borrowed, so ownership must be set after it; with the two lines
  // swapped the DC would never be deleted.
  Attach(hdc);
  m_owned = true;
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Read before Detach, which clears the flag.
  const bool owned = m_owned;
  HDC hdc = Detach();
  // A borrowed handle is only forgotten, and that counts as success.
  return owned ? ::DeleteDC(hdc) : TRUE;
}

CPen* CDC::SelectObject(CPen* pen) {
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}

CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}

CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}

// A region is selected as the clip region, so the result is the region type GDI reports rather
// than a previous object.
int CDC::SelectObject(CRgn* region) {
  return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr);
}

CGdiObject* CDC::SelectStockObject(int index) {
  HGDIOBJ stock = ::GetStockObject(index);
  // An unknown stock index gives null and leaves the DC untouched.
  return stock ? CGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}

CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const {
  return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const { return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT))); }
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPoint CDC::SetViewportOrg(int x, int y) {
  // Zero-initialised, so a failed call answers (0, 0).
  POINT old{0, 0};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  POINT old{0, 0};
  ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
  return CPoint(old);
}

CPoint CDC::GetViewportOrg() const {
  POINT origin{0, 0};
  ::GetViewportOrgEx(m_hDC, &origin);
  return CPoint(origin);
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old{0, 0};
  ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CPoint CDC::GetCurrentPosition() const {
  POINT pt{0, 0};
  ::GetCurrentPositionEx(m_hDC, &pt);
  return CPoint(pt);
}

void CDC::FillSolidRect(LPCRECT rc, COLORREF color) {
  ::SetBkColor(m_hDC, color);
  ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rc, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  // Width and height become right and bottom: (10, 20, 5, 3) fills from (10, 20) up to, but not
  // including, (15, 23).
  const CRect rc(x, y, x + cx, y + cy);
  FillSolidRect(&rc, color);
}

void CDC::Draw3dRect(LPCRECT rc, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, topLeft, bottomRight);
}

// The top and left edges in one colour, the right and bottom edges in the other, each one pixel
// wide, inside the rectangle.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  // For (0, 0, 10, 5): the top row x 0 to 8 and the left column y 0 to 3 take the first colour,
  // then the right column at x 9 (all 5 rows) and the bottom row at y 4 (all 10 columns) take the
  // second, which therefore owns the top-right and bottom-left corners.
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
  FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
  return ::FillRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr,
                   brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
  return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
  return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
}

CSize CDC::GetTextExtent(LPCSTR text, int count) const {
  SIZE size{0, 0};
  ::GetTextExtentPoint32A(m_hDC, text, count, &size);
  return CSize(size);
}
