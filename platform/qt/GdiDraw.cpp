// Lines, shapes, fills, pixels and bitmap copies on a DC. GDI leaves out the last pixel of a line
// and the right and bottom edges of a rectangle; the conversions below keep those rules.
#include <QVarLengthArray>

#include <cmath>

#include "platform/gdi/Gdi.h"
#include "platform/qt/QtGdiObjects.h"

using namespace krv::gdi;

namespace {

// A DC that can draw now: live and with a painter (a memory DC without a bitmap draws nothing).
HDC__* Drawable(HDC hdc) {
  HDC__* dc = ToDc(hdc);
  return dc && dc->painter ? dc : nullptr;
}

// The shape rectangle in Qt terms: Qt's outline of QRect(l, t, w, h) covers l .. l + w, GDI's
// covers l .. r - 1.
QRect ShapeRect(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return QRect(left, top, right - left - 1, bottom - top - 1);
}

QRect FillArea(const RECT* rc) { return QRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top); }

using PointBuffer = QVarLengthArray<QPoint, 256>;

void ToQPoints(const POINT* points, int count, PointBuffer& out) {
  out.resize(count);
  for (int i = 0; i < count; ++i) out[i] = QPoint(points[i].x, points[i].y);
}

// Wide pens have GDI's round caps, which Qt strokes as a path with curved ends: many times the
// cost of filling the same pixels. Charts draw a stick of a two- or three-pixel pen per bar, so a
// vertical line of such a pen is filled here as the rectangles Qt's aliased stroke covers (a test
// compares the two pixel for pixel): the columns x - 1 and x from one above the upper end point to
// the lower one, and for a three-pixel pen the column x + 1 from the upper end point to one above
// the lower.
bool FillVerticalWideLine(QPainter* p, const QPoint& from, const QPoint& to) {
  const QPen& pen = p->pen();
  const int width = pen.width();
  if (from.x() != to.x() || (width != 2 && width != 3) || pen.style() != Qt::SolidLine ||
      pen.capStyle() != Qt::RoundCap || pen.isCosmetic() || pen.brush().style() != Qt::SolidPattern ||
      pen.color().alpha() != 255) {
    return false;
  }
  if (p->testRenderHint(QPainter::Antialiasing) || p->compositionMode() != QPainter::CompositionMode_SourceOver ||
      p->opacity() != 1.0) {
    return false;
  }
  const QTransform& t = p->transform();
  if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) return false;
  const QColor colour = pen.color();
  const int x = from.x();
  const int top = std::min(from.y(), to.y()), bottom = std::max(from.y(), to.y());
  p->fillRect(QRect(x - 1, top - 1, 2, bottom - top + 2), colour);
  if (width == 3) p->fillRect(QRect(x + 1, top, 1, bottom - top), colour);
  return true;
}

}  // namespace

int GetDeviceCaps(HDC hdc, int index) {
  HDC__* dc = ToDc(hdc);
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case HORZRES: return dc && dc->image ? dc->image->width() : (dc && dc->device ? dc->device->width() : 0);
    case VERTRES: return dc && dc->image ? dc->image->height() : (dc && dc->device ? dc->device->height() : 0);
    default: return 0;
  }
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return FALSE;
  if (previous) *previous = POINT{dc->state.position.x(), dc->state.position.y()};
  dc->state.position = QPoint(x, y);
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
  HDC__* dc = ToDc(hdc);
  if (!dc || !position) return FALSE;
  *position = POINT{dc->state.position.x(), dc->state.position.y()};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  HDC__* dc = ToDc(hdc);
  if (!dc) return FALSE;
  const QPoint from = dc->state.position;
  const QPoint to(x, y);
  dc->state.position = to;
  if (!dc->painter || from == to) return TRUE;
  if (FillVerticalWideLine(dc->painter, from, to)) return TRUE;
  // Qt's flat-capped one-pixel line leaves out its last pixel, as GDI's does.
  dc->painter->drawLine(from, to);
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  HDC__* dc = Drawable(hdc);
  if (!dc || !points || count < 2) return FALSE;
  PointBuffer pts;
  ToQPoints(points, count, pts);
  dc->painter->drawPolyline(pts.constData(), count);
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  HDC__* dc = Drawable(hdc);
  if (!dc || !points || count < 2) return FALSE;
  PointBuffer pts;
  ToQPoints(points, count, pts);
  dc->painter->drawPolygon(pts.constData(), count, dc->state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  return TRUE;
}

int SetPolyFillMode(HDC hdc, int mode) {
  HDC__* dc = ToDc(hdc);
  if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
  int old = dc->state.polyFillMode;
  dc->state.polyFillMode = mode;
  return old;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  HDC__* dc = Drawable(hdc);
  if (!dc) return FALSE;
  dc->painter->drawRect(ShapeRect(left, top, right, bottom));
  return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  HDC__* dc = Drawable(hdc);
  if (!dc) return FALSE;
  dc->painter->drawRoundedRect(ShapeRect(left, top, right, bottom), width / 2.0, height / 2.0);
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  HDC__* dc = Drawable(hdc);
  if (!dc) return FALSE;
  dc->painter->drawEllipse(ShapeRect(left, top, right, bottom));
  return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  HDC__* dc = Drawable(hdc);
  HBRUSH__* b = ToBrush(brush);
  if (!dc || !rect || !b) return 0;
  if (b->brush.style() != Qt::NoBrush) dc->painter->fillRect(FillArea(rect), b->brush);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  HDC__* dc = Drawable(hdc);
  HBRUSH__* b = ToBrush(brush);
  if (!dc || !rect || !b) return 0;
  const QRect r = FillArea(rect);
  if (r.isEmpty() || b->brush.style() == Qt::NoBrush) return 1;
  QPainter* p = dc->painter;
  p->fillRect(QRect(r.left(), r.top(), r.width(), 1), b->brush);
  p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), b->brush);
  p->fillRect(QRect(r.left(), r.top(), 1, r.height()), b->brush);
  p->fillRect(QRect(r.right(), r.top(), 1, r.height()), b->brush);
  return 1;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
  HDC__* dc = Drawable(hdc);
  HBRUSH__* b = ToBrush(brush);
  if (!dc || !b || !ToRegion(region)) return FALSE;
  if (b->brush.style() == Qt::NoBrush) return TRUE;
  // Region coordinates are logical units here, as in GDI's FillRgn.
  for (const QRect& r : RegionOf(region)) dc->painter->fillRect(r, b->brush);
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  HDC__* dc = Drawable(hdc);
  if (!dc) return CLR_INVALID;
  dc->painter->fillRect(QRect(x, y, 1, 1), ToQColor(color));
  return color & 0x00FFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  HDC__* dc = ToDc(hdc);
  if (!dc || !dc->image) return CLR_INVALID;
  const QPoint p = dc->painter ? dc->painter->transform().map(QPoint(x, y)) : QPoint(x, y);
  if (!dc->image->rect().contains(p)) return CLR_INVALID;
  return ToColorRef(dc->image->pixel(p));
}

// Bitmap copies. Only plain copies and the two solid fills are drawn; other raster operations are
// refused, so a caller never silently gets a different picture.

namespace {

bool FillRop(HDC__* dc, const QRect& target, DWORD rop) {
  if (rop == BLACKNESS) dc->painter->fillRect(target, Qt::black);
  else if (rop == WHITENESS) dc->painter->fillRect(target, Qt::white);
  else return false;
  return true;
}

// The source rectangle in the pixels of the source image.
QRect SourcePixels(HDC__* src, int x, int y, int width, int height) {
  const QRect logical(x, y, width, height);
  return src->painter ? src->painter->transform().mapRect(logical) : logical;
}

BOOL Blit(HDC dest, const QRect& target, HDC src, QRect source, DWORD rop, bool mirrorX, bool mirrorY) {
  HDC__* d = Drawable(dest);
  if (!d) return FALSE;
  if (FillRop(d, target, rop)) return TRUE;
  HDC__* s = ToDc(src);
  if (rop != SRCCOPY || !s || !s->image) return FALSE;
  if (target.isEmpty() || source.isEmpty()) return TRUE;
  QPainter* p = d->painter;
  const QImage& image = *s->image;
  const bool copyFirst = (s->image == d->image) || mirrorX || mirrorY;
  const QImage* from = &image;
  QImage copy;
  if (copyFirst) {
    // Copying within one bitmap, or mirroring, needs the source pixels taken before drawing.
    copy = image.copy(source).mirrored(mirrorX, mirrorY);
    source = copy.rect();
    from = &copy;
  }
  const bool smooth = d->state.stretchMode == HALFTONE && target.size() != source.size();
  if (smooth) p->setRenderHint(QPainter::SmoothPixmapTransform, true);
  if (from->hasAlphaChannel()) {
    p->setCompositionMode(QPainter::CompositionMode_Source);
    p->drawImage(target, *from, source);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
  } else {
    p->drawImage(target, *from, source);
  }
  if (smooth) p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  if (width < 0 || height < 0) return FALSE;
  HDC__* s = ToDc(src);
  const QRect source = s ? SourcePixels(s, srcX, srcY, width, height) : QRect();
  return Blit(dest, QRect(x, y, width, height), src, source, rop, false, false);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
  // Opposite signs of the two widths (or heights) mirror the picture, as in GDI.
  const bool mirrorX = (width < 0) != (srcWidth < 0);
  const bool mirrorY = (height < 0) != (srcHeight < 0);
  QRect target = QRect(x, y, width, height).normalized();
  if (width < 0) target = QRect(x + width, target.top(), -width, target.height());
  if (height < 0) target = QRect(target.left(), y + height, target.width(), -height);
  QRect logical(srcWidth < 0 ? srcX + srcWidth : srcX, srcHeight < 0 ? srcY + srcHeight : srcY, std::abs(srcWidth),
                std::abs(srcHeight));
  HDC__* s = ToDc(src);
  const QRect source = s ? SourcePixels(s, logical.x(), logical.y(), logical.width(), logical.height()) : QRect();
  return Blit(dest, target, src, source, rop, mirrorX, mirrorY);
}
