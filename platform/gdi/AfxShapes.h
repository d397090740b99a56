/*
 * The shapes derive from the Win32 structs and add no data members. Arithmetic is plain integer
 * arithmetic with no overflow checks and no normalising: a CRect may hold right below left until
 * NormalizeRect swaps them. Point minus point gives a size, point plus or minus a size gives a
 * point, and CRect's intersection and union follow the Windows rules for empty results.
 */
#pragma once
// CPoint, CSize and CRect: the MFC shapes over POINT, SIZE and RECT. A CRect is a RECT and passes
// wherever a RECT* or const RECT& is taken; right and bottom lie outside the rectangle, as in GDI.
#include <algorithm>

#include "platform/win/WinTypes.h"

class CSize : public SIZE {
 public:
  CSize() : SIZE{0, 0} {}
  CSize(int cx, int cy) : SIZE{cx, cy} {}
  // Implicit, so a SIZE converts wherever a CSize is wanted.
  CSize(SIZE size) : SIZE(size) {}
  bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
  bool operator!=(const SIZE& o) const { return !(*this == o); }
  CSize operator+(const SIZE& o) const { return CSize(cx + o.cx, cy + o.cy); }
  CSize operator-(const SIZE& o) const { return CSize(cx - o.cx, cy - o.cy); }
};

class CPoint : public POINT {
 public:
  CPoint() : POINT{0, 0} {}
  CPoint(int x, int y) : POINT{x, y} {}
  CPoint(POINT pt) : POINT(pt) {}
  void Offset(int dx, int dy) { x += dx; y += dy; }
  void SetPoint(int px, int py) { x = px; y = py; }
  bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
  bool operator!=(const POINT& o) const { return !(*this == o); }
  CPoint operator+(const SIZE& s) const { return CPoint(x + s.cx, y + s.cy); }
  CPoint operator-(const SIZE& s) const { return CPoint(x - s.cx, y - s.cy); }
  // The difference of two points is a size: (5, 7) - (2, 3) gives (3, 4).
  CSize operator-(const POINT& o) const { return CSize(x - o.x, y - o.y); }
  CPoint& operator+=(const SIZE& s) { x += s.cx; y += s.cy; return *this; }
  CPoint& operator-=(const SIZE& s) { x -= s.cx; y -= s.cy; return *this; }
};

class CRect : public RECT {
 public:
  CRect() : RECT{0, 0, 0, 0} {}
  CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  CRect(const RECT& rc) : RECT(rc) {}
  // A null pointer gives the empty rectangle at the origin.
  CRect(const RECT* rc) : RECT(rc ? *rc : RECT{0, 0, 0, 0}) {}
  CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  // These conversions let a CRect go straight to calls that take LPRECT or LPCRECT.
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer division truncates: {0, 0, 5, 5} has the centre (2, 2).
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  // Empty when either side is zero or negative, so an inverted rectangle counts as empty.
  bool IsRectEmpty() const { return right <= left || bottom <= top; }
  bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  // The right and bottom edges lie outside: in {0, 0, 10, 10}, (9, 9) is inside and (10, 0) is
  // not.
  bool PtInRect(POINT pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }

  void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  void SetRectEmpty() { SetRect(0, 0, 0, 0); }
  void CopyRect(const RECT* rc) { if (rc) *static_cast<RECT*>(this) = *rc; }
  bool EqualRect(const RECT* rc) const {
    return rc && left == rc->left && top == rc->top && right == rc->right && bottom == rc->bottom;
  }

  void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
  void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
  // The fields of rc are amounts for each side, not a rectangle.
  void InflateRect(const RECT* rc) { InflateRect(rc->left, rc->top, rc->right, rc->bottom); }
  void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  void DeflateRect(const RECT* rc) { DeflateRect(rc->left, rc->top, rc->right, rc->bottom); }
  void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
  void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
  void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
  // Width is read before left moves, so the size is kept: {2, 0, 7, 4} moved to x 10 becomes {10,
  // 0, 15, 4}.
  void MoveToX(int x) { right = x + Width(); left = x; }
  void MoveToY(int y) { bottom = y + Height(); top = y; }
  void MoveToXY(int x, int y) { MoveToX(x); MoveToY(y); }
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }

  // Both return false and leave an empty rectangle when the result is empty, as Windows does.
  bool IntersectRect(const RECT* a, const RECT* b) {
    // All arguments are evaluated before SetRect writes, so this may be a or b, as in operator&=.
    // Example: {0, 0, 10, 10} and {5, 5, 20, 20} give {5, 5, 10, 10}; {0, 0, 5, 5} and {10, 10,
    // 20, 20} give an inverted result that is reset to all zeros.
    SetRect(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom));
    if (IsRectEmpty()) { SetRectEmpty(); return false; }
    return true;
  }
  bool UnionRect(const RECT* a, const RECT* b) {
    // Copied first so that this may be one of the inputs. An empty input is ignored: {0, 0, 0, 0}
    // with {1, 1, 3, 3} gives {1, 1, 3, 3}, not a rectangle stretched to the origin.
    const CRect ra(a), rb(b);
    if (ra.IsRectEmpty()) *this = rb;
    else if (rb.IsRectEmpty()) *this = ra;
    else SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                 std::max(ra.bottom, rb.bottom));
    if (IsRectEmpty()) { SetRectEmpty(); return false; }
    return true;
  }

  // Compares all four fields as they stand, with no normalising.
  bool operator==(const RECT& rc) const { return EqualRect(&rc); }
  bool operator!=(const RECT& rc) const { return !EqualRect(&rc); }
  CRect& operator=(const RECT& rc) { *static_cast<RECT*>(this) = rc; return *this; }
  CRect& operator&=(const RECT& rc) { IntersectRect(this, &rc); return *this; }
  CRect& operator|=(const RECT& rc) { UnionRect(this, &rc); return *this; }
  // Builds a new rectangle and leaves this one unchanged.
  CRect operator&(const RECT& rc) const { CRect r; r.IntersectRect(this, &rc); return r; }
  CRect operator|(const RECT& rc) const { CRect r; r.UnionRect(this, &rc); return r; }
};
