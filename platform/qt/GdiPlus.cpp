// GDI+ on QPainter. Anti-aliased GDI+ puts pixel centres on whole coordinates where Qt puts them at
// .5, so with anti-aliasing every shape is moved by half a pixel (a one-pixel line on a whole
// coordinate stays sharp, as in GDI+). Aliased shapes and images keep their coordinates, which
// covers the same pixels as GDI+ does.
#include <QLinearGradient>
#include <QPainterPath>

#include <cmath>
#include <vector>

#include "platform/gdi/GdiPlus.h"
#include "platform/qt/QtGdiObjects.h"

namespace Gdiplus {

struct ImageData {
  QImage image;
};

// The painter is either borrowed from a DC (ownsPainter false; its state is saved in the
// constructor and restored in the destructor) or created on an image (ownsPainter true; it is
// ended and deleted). A null painter means the constructor failed, and Begin then turns every
// drawing call into WrongState.
struct Graphics::State {
  QPainter* painter = nullptr;
  bool ownsPainter = false;
};

namespace {
// Written by Begin at the start of each drawing call and read by the Shape helpers. Being
// thread_local, a Graphics drawing on one thread cannot change the offset another thread's
// Graphics is using.
thread_local qreal t_offset = 0;  // the shape offset of the Graphics drawing now
}  // namespace

namespace {

QColor ToQColor(const Color& c) { return QColor(c.GetR(), c.GetG(), c.GetB(), c.GetA()); }

// Only the position moves by t_offset; ShapeRect keeps the width and height. With anti-aliasing
// on, (10, 4) becomes (10.5, 4.5), and with it off the point is unchanged.
QPointF Shape(REAL x, REAL y) { return QPointF(x + t_offset, y + t_offset); }
QPointF Shape(const PointF& p) { return Shape(p.X, p.Y); }
QPointF Shape(const Point& p) { return Shape(static_cast<REAL>(p.X), static_cast<REAL>(p.Y)); }
QRectF ShapeRect(REAL x, REAL y, REAL w, REAL h) { return QRectF(x + t_offset, y + t_offset, w, h); }

QPen ToQPen(const Pen& pen) {
  Color color;
  pen.GetColor(&color);
  const REAL width = pen.GetWidth();
  QPen q(ToQColor(color));
  // A width of zero or less is drawn as one pixel wide.
  q.setWidthF(width <= 0 ? 1.0 : width);
  q.setCapStyle(Qt::FlatCap);
  q.setJoinStyle(Qt::MiterJoin);
  // Qt measures dash patterns in pen widths, so {3, 1} on a 2-pixel pen gives 6-pixel dashes and
  // 2-pixel gaps. Any other dash style stays solid.
  switch (pen.GetDashStyle()) {
    case DashStyleDash: q.setDashPattern({3, 1}); break;
    case DashStyleDot: q.setDashPattern({1, 1}); break;
    case DashStyleDashDot: q.setDashPattern({3, 1, 1, 1}); break;
    case DashStyleDashDotDot: q.setDashPattern({3, 1, 1, 1, 1, 1}); break;
    default: break;
  }
  return q;
}

template <typename P>
std::vector<QPointF> ShapePoints(const P* points, INT count) {
  std::vector<QPointF> out;
  // count is taken as non-negative here; every caller has already rejected counts below 2 or 3.
  out.reserve(static_cast<size_t>(count));
  for (INT i = 0; i < count; ++i) out.push_back(Shape(points[i]));
  return out;
}

// Cardinal spline as cubic Bezier pieces: the tangent at a point is tension times the chord between
// its neighbours (the end points use themselves as the missing neighbour), so 0.5 gives the
// Catmull-Rom curve and 0 straight lines.
QPainterPath CardinalPath(const std::vector<QPointF>& p, REAL tension) {
  // p must not be empty because of front(); DrawCurveOf passes at least two points. Example with
  // tension 0.5 (k = 1/6) and points (0,0), (10,0), (20,10): the first piece has c1 = (1.67, 0)
  // and c2 = (6.67, -1.67).
  QPainterPath path(p.front());
  const size_t n = p.size();
  const qreal k = tension / 3.0;
  for (size_t i = 0; i + 1 < n; ++i) {
    const QPointF& prev = p[i == 0 ? 0 : i - 1];
    // On the last piece i + 2 runs past the end, so the last point stands in as its own next
    // neighbour.
    const QPointF& next2 = p[i + 2 < n ? i + 2 : n - 1];
    const QPointF c1 = p[i] + (p[i + 1] - prev) * k;
    const QPointF c2 = p[i + 1] - (next2 - p[i]) * k;
    path.cubicTo(c1, c2, p[i + 1]);
  }
  return path;
}

}  // namespace

// No real start-up happens: the token is always 1 and output is left untouched.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  *token = 1;
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {}

// Images.

Image::Image() : m_data(std::make_unique<ImageData>()) {}
Image::~Image() = default;

UINT Image::GetWidth() const { return static_cast<UINT>(m_data->image.width()); }
UINT Image::GetHeight() const { return static_cast<UINT>(m_data->image.height()); }

// A Bitmap is returned even when decoding fails. The caller owns it and must check GetLastStatus.
Image* Image::FromMemory(const void* data, size_t size) { return new Bitmap(data, size); }

Bitmap::Bitmap(const void* data, size_t size) {
  // The upper bound exists because loadFromData takes an int length.
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    m_status = InvalidParameter;
    return;
  }
  QImage decoded;
  if (!decoded.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size))) {
    m_status = UnknownImageFormat;
    return;
  }
  // Every decoded bitmap is stored in the one premultiplied format that GetPixel, SetPixel and
  // painting rely on.
  m_data->image = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  m_status = m_data->image.isNull() ? OutOfMemory : Ok;
}

Bitmap::Bitmap(INT width, INT height, PixelFormat format) {
  // The product is computed in 64 bits so it cannot overflow. For example, 20000 x 20000 =
  // 400,000,000 exceeds 268,435,456 and is rejected.
  if (width <= 0 || height <= 0 || static_cast<qint64>(width) * height > 16384LL * 16384LL) {
    m_status = InvalidParameter;
    return;
  }
  m_data->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  if (m_data->image.isNull()) {
    m_status = OutOfMemory;
    return;
  }
  // A 32bppRGB bitmap has no alpha, so it starts opaque black; every other format starts fully
  // transparent.
  m_data->image.fill(format == PixelFormat32bppRGB ? Qt::black : Qt::transparent);
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const {
  // valid() rejects negative and out-of-range coordinates alike.
  if (!color || !m_data->image.valid(x, y)) return InvalidParameter;
  // The image is held premultiplied; GDI+ answers the colour with straight alpha.
  const QRgb rgb = qUnpremultiply(m_data->image.pixel(x, y));
  *color = Color(static_cast<BYTE>(qAlpha(rgb)), static_cast<BYTE>(qRed(rgb)), static_cast<BYTE>(qGreen(rgb)),
                 static_cast<BYTE>(qBlue(rgb)));
  return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
  if (!m_data->image.valid(x, y)) return InvalidParameter;
  // The colour arrives with straight alpha and is premultiplied before it is stored: Color(128,
  // 255, 0, 0) is stored as alpha 128, red 128.
  m_data->image.setPixel(x, y, qPremultiply(ToQColor(color).rgba()));
  return Ok;
}

// Graphics.

Graphics::Graphics(HDC hdc) : m_state(std::make_unique<State>()) {
  HDC__* dc = krv::gdi::ToDc(hdc);
  if (!dc || !dc->painter) {
    m_status = InvalidParameter;
    return;
  }
  m_state->painter = dc->painter;
  // Saving here lets the destructor's restore undo whatever this Graphics changes on the shared
  // painter: anti-aliasing, pen, brush and composition mode.
  m_state->painter->save();
  // Drawing starts aliased, with no half-pixel shift, until SetSmoothingMode turns anti-aliasing
  // on.
  m_state->painter->setRenderHint(QPainter::Antialiasing, false);
}

Graphics::Graphics(Image* image) : m_state(std::make_unique<State>()) {
  if (!image || image->m_data->image.isNull()) {
    m_status = InvalidParameter;
    return;
  }
  // The painter works directly on the image's QImage, so the image must outlive this Graphics
  // until the destructor ends the painter.
  m_state->painter = new QPainter(&image->m_data->image);
  m_state->ownsPainter = true;
}

Graphics::~Graphics() {
  if (!m_state->painter) return;
  if (m_state->ownsPainter) {
    m_state->painter->end();
    delete m_state->painter;
  } else {
    m_state->painter->restore();
  }
}

// Each drawing method must call this before using the Shape helpers, so that t_offset matches this
// painter's current anti-aliasing. It also reports WrongState when the constructor failed.
Status Graphics::Begin() const {
  if (!m_state->painter) return WrongState;
  t_offset = m_state->painter->testRenderHint(QPainter::Antialiasing) ? 0.5 : 0.0;
  return Ok;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
  // Begin serves here only as the painter check; the new offset takes effect at the next drawing
  // call's Begin.
  if (Begin() != Ok) return SetStatus(WrongState);
  if (mode == SmoothingModeInvalid) return SetStatus(InvalidParameter);
  m_smoothing = mode;
  // Only these three modes turn anti-aliasing on; every other mode turns it off.
  const bool smooth = mode == SmoothingModeAntiAlias || mode == SmoothingModeAntiAlias8x8 || mode == SmoothingModeHighQuality;
  m_state->painter->setRenderHint(QPainter::Antialiasing, smooth);
  return SetStatus(Ok);
}

Status Graphics::Clear(const Color& color) {
  if (Begin() != Ok) return SetStatus(WrongState);
  QPainter* p = m_state->painter;
  const QPainter::CompositionMode mode = p->compositionMode();
  // Source composition replaces pixels, alpha included, instead of blending. Clearing to a
  // transparent colour therefore really empties the image, and the previous mode is put back
  // afterwards.
  p->setCompositionMode(QPainter::CompositionMode_Source);
  p->fillRect(QRectF(QPointF(0, 0), QSizeF(p->device()->width(), p->device()->height())), ToQColor(color));
  p->setCompositionMode(mode);
  return SetStatus(Ok);
}

// Turns the brush's kind, colours and end points into a Qt brush.
struct BrushAccess {
  static QBrush ToQBrush(const Brush& brush) {
    // Every kind other than Linear becomes a solid brush of the first colour.
    if (brush.m_kind != Brush::Kind::Linear) return QBrush(ToQColor(brush.m_color1));
    // The end points pass through Shape so the gradient shifts together with the shape it fills.
    QLinearGradient gradient(Shape(brush.m_p1), Shape(brush.m_p2));
    gradient.setColorAt(0, ToQColor(brush.m_color1));
    gradient.setColorAt(1, ToQColor(brush.m_color2));
    // Beyond its end points the gradient keeps the end colours.
    gradient.setSpread(QGradient::PadSpread);
    return QBrush(gradient);
  }
};

namespace {

// The painter set up to outline a shape with the pen, or to fill one with the brush and no outline.
QPainter* Outlining(QPainter* p, const Pen& pen) {
  // Pen and brush persist on the painter, so each call sets both: this keeps an earlier fill brush
  // from filling an outline.
  p->setPen(ToQPen(pen));
  p->setBrush(Qt::NoBrush);
  return p;
}

QPainter* Filling(QPainter* p, const Brush& brush) {
  p->setPen(Qt::NoPen);
  p->setBrush(BrushAccess::ToQBrush(brush));
  return p;
}

}  // namespace

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (!pen) return SetStatus(InvalidParameter);
  if (Begin() != Ok) return SetStatus(WrongState);
  // Lines, polylines and arcs are never filled, so only the pen needs setting here.
  m_state->painter->setPen(ToQPen(*pen));
  m_state->painter->drawLine(Shape(x1, y1), Shape(x2, y2));
  return SetStatus(Ok);
}

template <typename P>
Status Graphics::DrawLinesOf(const Pen* pen, const P* points, INT count) {
  // A polyline needs at least two points.
  if (!pen || !points || count < 2) return SetStatus(InvalidParameter);
  if (Begin() != Ok) return SetStatus(WrongState);
  const std::vector<QPointF> pts = ShapePoints(points, count);
  m_state->painter->setPen(ToQPen(*pen));
  m_state->painter->drawPolyline(pts.data(), count);
  return SetStatus(Ok);
}

Status Graphics::DrawLines(const Pen* pen, const PointF* points, INT count) { return DrawLinesOf(pen, points, count); }
Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count) { return DrawLinesOf(pen, points, count); }

template <typename P>
Status Graphics::DrawCurveOf(const Pen* pen, const P* points, INT count, REAL tension) {
  // Negative tension is rejected; 0 gives straight segments between the points.
  if (!pen || !points || count < 2 || tension < 0) return SetStatus(InvalidParameter);
  if (Begin() != Ok) return SetStatus(WrongState);
  Outlining(m_state->painter, *pen)->drawPath(CardinalPath(ShapePoints(points, count), tension));
  return SetStatus(Ok);
}

Status Graphics::DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension) {
  return DrawCurveOf(pen, points, count, tension);
}
Status Graphics::DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension) {
  return DrawCurveOf(pen, points, count, tension);
}

Status Graphics::DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  if (!pen) return SetStatus(InvalidParameter);
  if (Begin() != Ok) return SetStatus(WrongState);
  Outlining(m_state->painter, *pen)->drawRect(ShapeRect(x, y, width, height));
  return SetStatus(Ok);
}

Status Graphics::DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height) {
  if (!pen) return SetStatus(InvalidParameter);
  if (Begin() != Ok) return SetStatus(WrongState);
  Outlining(m_state->painter, *pen)->drawEllipse(ShapeRect(x, y, width, height));
  return SetStatus(Ok);
}

template <typename P>
Status Graphics::DrawPolygonOf(const Pen* pen, const P* points, INT count) {
  // Qt closes the outline back to the first point, so two points produce a single line drawn out
  // and back.
  if (!pen || !points || count < 2) return SetStatus(InvalidParameter);
  if (Begin() != Ok) return SetStatus(WrongState);
  const std::vector<QPointF> pts = ShapePoints(points, count);
  Outlining(m_state->painter, *pen)->drawPolygon(pts.data(), count);
  return SetStatus(Ok);
}

Status Graphics::DrawPolygon(const Pen* pen, const PointF* points, INT count) { return DrawPolygonOf(pen, points, count); }
Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count) { return DrawPolygonOf(pen, points, count); }

// GDI+ angles run clockwise in degrees; Qt's run counter-clockwise in sixteenths of a degree.
namespace {
// Example: a GDI+ start of 90 degrees clockwise becomes -1440 sixteenths, and a sweep of 45
// becomes -720. lround rounds to the nearest sixteenth.
int QtAngle(REAL degrees) { return static_cast<int>(std::lround(-degrees * 16.0)); }
}  // namespace

Status Graphics::DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  // Arcs and pies with zero or negative size are rejected before any drawing.
  if (!pen || width <= 0 || height <= 0) return SetStatus(InvalidParameter);
  if (Begin() != Ok) return SetStatus(WrongState);
  m_state->painter->setPen(ToQPen(*pen));
  m_state->painter->drawArc(ShapeRect(x, y, width, height), QtAngle(startAngle), QtAngle(sweepAngle));
  return SetStatus(Ok);
}

Status Graphics::DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  if (!pen || width <= 0 || height <= 0) return SetStatus(InvalidParameter);
  if (Begin() != Ok) return SetStatus(WrongState);
  Outlining(m_state->painter, *pen)->drawPie(ShapeRect(x, y, width, height), QtAngle(startAngle), QtAngle(sweepAngle));
  return SetStatus(Ok);
}

Status Graphics::FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
  if (!brush) return SetStatus(InvalidParameter);
  if (Begin() != Ok) return SetStatus(WrongState);
  // fillRect takes the brush directly and ignores the painter's pen and brush, so the state left
  // by earlier calls does not matter here.
  m_state->painter->fillRect(ShapeRect(x, y, width, height), BrushAccess::ToQBrush(*brush));
  return SetStatus(Ok);
}

template <typename P>
Status Graphics::FillPolygonOf(const Brush* brush, const P* points, INT count, FillMode mode) {
  if (!brush || !points || count < 3) return SetStatus(InvalidParameter);
  if (Begin() != Ok) return SetStatus(WrongState);
  const std::vector<QPointF> pts = ShapePoints(points, count);
  Filling(m_state->painter, *brush)
      ->drawPolygon(pts.data(), count, mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
  return SetStatus(Ok);
}

Status Graphics::FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode mode) {
  return FillPolygonOf(brush, points, count, mode);
}
Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode) {
  return FillPolygonOf(brush, points, count, mode);
}

Status Graphics::FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height) {
  if (!brush) return SetStatus(InvalidParameter);
  if (Begin() != Ok) return SetStatus(WrongState);
  Filling(m_state->painter, *brush)->drawEllipse(ShapeRect(x, y, width, height));
  return SetStatus(Ok);
}

Status Graphics::FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  if (!brush || width <= 0 || height <= 0) return SetStatus(InvalidParameter);
  if (Begin() != Ok) return SetStatus(WrongState);
  Filling(m_state->painter, *brush)->drawPie(ShapeRect(x, y, width, height), QtAngle(startAngle), QtAngle(sweepAngle));
  return SetStatus(Ok);
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
  if (!image) return SetStatus(InvalidParameter);
  // Every DrawImage overload ends up in the RectF-with-source version, with the whole image as the
  // source and UnitPixel.
  return DrawImage(image, x, y, static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()));
}

Status Graphics::DrawImage(Image* image, REAL x, REAL y) {
  if (!image) return SetStatus(InvalidParameter);
  return DrawImage(image, RectF(x, y, static_cast<REAL>(image->GetWidth()), static_cast<REAL>(image->GetHeight())));
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
  return DrawImage(image, RectF(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height)));
}

Status Graphics::DrawImage(Image* image, const RectF& dest) {
  if (!image) return SetStatus(InvalidParameter);
  return DrawImage(image, dest, 0, 0, static_cast<REAL>(image->GetWidth()), static_cast<REAL>(image->GetHeight()), UnitPixel);
}

Status Graphics::DrawImage(Image* image, const Rect& dest, INT srcX, INT srcY, INT srcWidth, INT srcHeight, Unit unit,
                           const void* attributes) {
  return DrawImage(image, RectF(dest), static_cast<REAL>(srcX), static_cast<REAL>(srcY), static_cast<REAL>(srcWidth),
                   static_cast<REAL>(srcHeight), unit, attributes);
}

Status Graphics::DrawImage(Image* image, const RectF& dest, REAL srcX, REAL srcY, REAL srcWidth, REAL srcHeight, Unit unit,
                           const void* attributes) {
  // A Bitmap whose decoding failed keeps a status other than Ok and is refused here.
  if (!image || image->GetLastStatus() != Ok || image->m_data->image.isNull()) return SetStatus(InvalidParameter);
  // Pixel and world units are both treated as pixel coordinates.
  if (unit != UnitPixel && unit != UnitWorld) return SetStatus(NotImplemented);
  if (Begin() != Ok) return SetStatus(WrongState);
  // An empty destination or source draws nothing but still counts as success.
  if (dest.Width <= 0 || dest.Height <= 0 || srcWidth <= 0 || srcHeight <= 0) return SetStatus(Ok);
  QPainter* p = m_state->painter;
  const QRectF target(dest.X, dest.Y, dest.Width, dest.Height);
  const QRectF source(srcX, srcY, srcWidth, srcHeight);
  // Scaled images are interpolated, as GDI+ does by default.
  const bool scaled = target.size() != source.size();
  const bool hint = p->testRenderHint(QPainter::SmoothPixmapTransform);
  if (scaled) p->setRenderHint(QPainter::SmoothPixmapTransform, true);
  p->drawImage(target, image->m_data->image, source);
  // The caller's smoothing hint is put back, so it does not leak into later drawing on a shared
  // painter.
  if (scaled) p->setRenderHint(QPainter::SmoothPixmapTransform, hint);
  return SetStatus(Ok);
}

}  // namespace Gdiplus
